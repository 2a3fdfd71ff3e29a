// The parts of the panel's element records that the host takes as given and
// simhost does not print: the head word at byte 52, the font, the highlight
// span, the three-word list of the course window, and which elements point
// to the module's (1, 3) list. Boxes, positions, sources, states and the
// mouse table are pinned by the tables scenario.
#include <gtest/gtest.h>

#include <cstring>

#include "host/gauge_frame.h"
#include "panel/tables.h"
#include "platform/resource_table.h"

// The test program carries no resources.
const PlatformResource PlatformResources[] = {{nullptr, 0, nullptr, 0}};

struct WindowCase {
    const char *name;
    const TextElement *window;
    uint32_t word52;
    bool tripleList;
};

TEST(PanelTables, WindowsHandTheHostTheirFixedWords)
{
    const WindowCase cases[] = {
        {"HDG", &HdgWindow, 2, false},   {"ALT", &AltWindow, 1, false}, {"SPD", &SpdWindow, 0, false},
        {"V/S", &VsWindow, 0, false},    {"course", &CourseWindow, 0, true},
    };
    for (const WindowCase &c : cases) {
        const TextElement &w = *c.window;
        EXPECT_EQ(w.head.word52, c.word52) << c.name;
        EXPECT_EQ(w.head.word56, 0u) << c.name;
        EXPECT_STREQ(w.fontFace, "Courier New") << c.name;
        EXPECT_EQ(w.fontWeight, 400u) << c.name;
        EXPECT_EQ(w.charSet, 1u) << c.name;
        EXPECT_EQ(w.highlightStart, 0) << c.name;
        EXPECT_EQ(w.highlightEnd, 0) << c.name;
        const TripleEntry *list = w.tripleList;
        if (!c.tripleList) {
            EXPECT_EQ(list, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(list, nullptr) << c.name;
        EXPECT_EQ(list[0].a, 14u);
        EXPECT_EQ(list[0].b, 0u);
        EXPECT_EQ(list[0].c, 2u);
        EXPECT_EQ(list[1].a | list[1].b | list[1].c, 0u);
    }
}

// The root has no list; the selector knobs and levers (drawing flags 3) have
// none either; every other child points to the module's one list. (The
// records are packed to 4 bytes: fields are copied out before comparing.)
TEST(PanelTables, ListedElementsPointToTheModulesPairList)
{
    const PairEntry *rootList = GaugeRootElement->pairList;
    EXPECT_EQ(rootList, nullptr);
    int children = 0;
    for (GaugeElementHead **child = GaugeRootElement->children; *child != nullptr; ++child, ++children) {
        const PairEntry *expected = (*child)->drawFlags == 3 ? nullptr : ElementPairList;
        const PairEntry *pairList = (*child)->pairList;
        const GaugeHeader *header = (*child)->header;
        EXPECT_EQ(pairList, expected) << "child " << children + 1;
        EXPECT_EQ(header, &GaugeHeaderRecord) << "child " << children + 1;
    }
    EXPECT_EQ(children, 27);
}
