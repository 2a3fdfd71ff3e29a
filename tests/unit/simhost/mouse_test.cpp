// Hit-testing clicks against a mouse table, and finding the table's end.
#include <gtest/gtest.h>

#include "simhost/mouse.h"

static MouseArea row(uint32_t kind, int32_t x, int32_t y, int32_t w, int32_t h)
{
    return MouseArea{kind, x, y, w, h, 5, 0, MOUSE_PUSH, 0, nullptr, 0};
}

TEST(Mouse, FirstAreaUnderTheClickInTableOrder)
{
    MouseArea table[] = {
        row(MOUSE_GROUP_START, 0, 0, 0, 0),
        row(MOUSE_AREA, 10, 10, 20, 10),         // 1
        row(MOUSE_GROUP_START, 40, 10, 20, 10),  // 2: a help group takes no click
        row(MOUSE_GROUP_END, 0, 0, 0, 0),
        row(MOUSE_AREA, 0, 0, 100, 100),         // 4: under the others
        row(MOUSE_AREA, 200, 0, 0x7FFFFFFF, 10), // 5: huge width must not wrap
        row(MOUSE_GROUP_END, 0, 0, 0, 0),
        row(MOUSE_END, 0, 0, 0, 0),
    };
    size_t rows = MouseTableRows(table, MaxMouseRows);
    ASSERT_EQ(rows, 8u);
    struct Case {
        int32_t x, y;
        int row;
    } cases[] = {
        {10, 10, 1}, {29, 19, 1}, {30, 10, 4}, {10, 20, 4}, {9, 10, 4}, {45, 15, 4},
        {99, 99, 4}, {100, 50, -1}, {-1, 5, -1}, {250, 5, 5}, {2147483647, 5, 5}, {150, 50, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HitTestMouseTable(table, rows, c.x, c.y), c.row) << c.x << "," << c.y;
}

TEST(Mouse, TableWithoutEndRow)
{
    MouseArea table[3] = {row(MOUSE_GROUP_START, 0, 0, 0, 0), row(MOUSE_AREA, 0, 0, 5, 5),
                          row(MOUSE_GROUP_END, 0, 0, 0, 0)};
    EXPECT_EQ(MouseTableRows(table, 3), 0u);
    MouseArea empty[1] = {row(MOUSE_END, 0, 0, 0, 0)};
    EXPECT_EQ(MouseTableRows(empty, 1), 1u);
    EXPECT_EQ(HitTestMouseTable(empty, 1, 0, 0), -1);
}
