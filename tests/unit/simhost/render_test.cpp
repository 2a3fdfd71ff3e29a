// Drawing scenes: the background and its stand-in, black as the transparent
// colour of pictures, and text boxes with their colours, highlight and
// alignment, never drawn outside their box.
#include <gtest/gtest.h>

#include <map>

#include "simhost/render.h"

static Bitmap solid(int w, int h, uint32_t colour)
{
    Bitmap b;
    b.width = w;
    b.height = h;
    b.pixels.assign((size_t)w * (size_t)h, colour);
    return b;
}

struct Pictures {
    std::map<uint32_t, Bitmap> byId;
    BitmapSource source()
    {
        return [this](uint32_t id) -> const Bitmap * {
            auto it = byId.find(id);
            return it == byId.end() ? nullptr : &it->second;
        };
    }
};

static SceneItem picture(uint32_t id, int32_t x, int32_t y)
{
    SceneItem item{};
    item.kind = SceneItem::Picture;
    item.x = x;
    item.y = y;
    item.picture.resourceId = id;
    return item;
}

static SceneItem text(int32_t x, int32_t y, uint32_t w, uint32_t h, const char *s, uint32_t length,
                      uint32_t flags, int hlStart = 0, int hlEnd = 0)
{
    SceneItem item{};
    item.kind = SceneItem::Text;
    item.x = x;
    item.y = y;
    // Colours are 0x00BBGGRR: text yellow, background blue, highlight red.
    item.text = SceneText{w, h, 0x0000FFFF, 0x00FF0000, 0x000000FF, flags, length, s, hlStart, hlEnd};
    return item;
}

TEST(Render, MissingBackgroundIsGreyOfTheFallbackSize)
{
    Pictures none;
    Scene scene;
    scene.fallbackWidth = 280;
    scene.fallbackHeight = 100;
    scene.items.push_back(picture(1000, 0, 0));
    Canvas c = RenderScene(scene, none.source(), 3);
    EXPECT_EQ(c.width, 840);
    EXPECT_EQ(c.height, 300);
    EXPECT_EQ(c.Get(0, 0), MissingBackground);
    EXPECT_EQ(c.Get(839, 299), MissingBackground);
}

TEST(Render, BlackIsTransparentExceptInTheBackground)
{
    Pictures p;
    p.byId[1] = solid(4, 4, 0x000000);                    // background: black stays
    Bitmap overlay = solid(2, 1, 0xFFFFFF);
    overlay.pixels[0] = 0x000000;                         // left pixel transparent
    p.byId[2] = overlay;
    p.byId[3] = solid(1, 1, 0x010101);                    // near-black is a colour
    Scene scene;
    scene.items = {picture(1, 0, 0), picture(2, 1, 1), picture(3, 3, 3), picture(99, 0, 0)};
    Canvas c = RenderScene(scene, p.source(), 2);
    ASSERT_EQ(c.width, 8);
    EXPECT_EQ(c.Get(0, 0), 0x000000u);
    EXPECT_EQ(c.Get(2, 2), 0x000000u); // overlay's black: background shows
    EXPECT_EQ(c.Get(4, 2), 0xFFFFFFu);
    EXPECT_EQ(c.Get(5, 3), 0xFFFFFFu); // scaled by nearest neighbour
    EXPECT_EQ(c.Get(7, 7), 0x010101u);
}

// The columns of a box row that hold the text colour (or a mix toward it).
struct Columns {
    int first, last;
};
static Columns inked_columns(const Canvas &c, int x0, int x1, int y0, int y1)
{
    int first = -1, last = -1;
    for (int x = x0; x < x1; ++x)
        for (int y = y0; y < y1; ++y) {
            uint32_t p = c.Get(x, y);
            if ((p >> 8 & 0xFF) > 0x80) { // green comes only from the yellow text
                if (first < 0)
                    first = x;
                last = x;
            }
        }
    return {first, last};
}

TEST(Render, TextBoxColoursHighlightAndAlignment)
{
    Pictures none;
    Scene scene;
    scene.fallbackWidth = 100;
    scene.fallbackHeight = 60;
    scene.items = {picture(1000, 0, 0), text(10, 10, 60, 10, "AB", 6, 0, 0, 1),
                   text(10, 30, 60, 10, "AB", 6, 0x25)};
    Canvas c = RenderScene(scene, none.source(), 3);
    // The box is filled with its background, the highlight cell with its colour.
    EXPECT_EQ(c.Get(3 * 10 + 31, 3 * 10 + 1), 0x0000FFu);   // past the highlight: background
    EXPECT_EQ(c.Get(3 * 10, 3 * 10), 0xFF0000u);            // highlight (first cell)
    EXPECT_EQ(c.Get(3 * 69, 3 * 39), 0x0000FFu);
    // Nothing outside the boxes changed.
    EXPECT_EQ(c.Get(3 * 10 - 1, 3 * 10), MissingBackground);
    EXPECT_EQ(c.Get(3 * 70, 3 * 15), MissingBackground);
    EXPECT_EQ(c.Get(3 * 15, 3 * 20), MissingBackground);

    // Left-aligned text starts at the box's left; centred text sits in the middle.
    auto left = inked_columns(c, 30, 210, 30, 60);
    auto centred = inked_columns(c, 30, 210, 90, 120);
    ASSERT_GE(left.first, 0);
    ASSERT_GE(centred.first, 0);
    EXPECT_LT(left.first, 30 + 15);
    int middle = (centred.first + centred.last) / 2;
    EXPECT_NEAR(middle, 120, 8);
}

TEST(Render, FontSizeFitsTheTextLengthInTheBox)
{
    // A wide, low box: the height limits the size; a narrow, tall one: the
    // width. Either way a full line fills its limit and stays inside.
    struct Case {
        uint32_t w, h;
    } cases[] = {{60, 10}, {30, 40}};
    for (const Case &k : cases) {
        Pictures none;
        Scene scene;
        scene.fallbackWidth = 100;
        scene.fallbackHeight = 60;
        scene.items = {picture(1000, 0, 0), text(0, 0, k.w, k.h, "MMMMMM", 6, 0)};
        Canvas c = RenderScene(scene, none.source(), 3);
        Columns ink = inked_columns(c, 0, 3 * (int)k.w, 0, 3 * (int)k.h);
        ASSERT_GE(ink.first, 0);
        EXPECT_LT(ink.first, 10);
        EXPECT_LT(ink.last, 3 * (int)k.w);
        if (k.w * 2 < k.h * 3) { // the width is the limit: the line fills it
            EXPECT_GT(ink.last, 3 * (int)k.w - 15);
        }
    }
}

TEST(Render, TextLongerThanItsBoxIsCutAtTheBox)
{
    Pictures none;
    Scene scene;
    scene.fallbackWidth = 60;
    scene.fallbackHeight = 30;
    scene.items = {picture(1000, 0, 0), text(10, 10, 20, 10, "WWWWWWWWWWWW", 2, 0, -5, 400)};
    Canvas c = RenderScene(scene, none.source(), 1);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            if (x < 10 || x >= 30 || y < 10 || y >= 20) {
                ASSERT_EQ(c.Get(x, y), MissingBackground) << x << "," << y;
            }
}
