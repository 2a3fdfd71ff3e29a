// Mouse table walking and hit-testing. Pure functions, no state.
#include "simhost/mouse.h"

size_t MouseTableRows(const MouseArea *table, size_t limit)
{
    for (size_t i = 0; i < limit; ++i)
        if (table[i].kind == MOUSE_END)
            return i + 1;
    return 0;
}

int HitTestMouseTable(const MouseArea *table, size_t rows, int32_t x, int32_t y)
{
    for (size_t i = 0; i < rows; ++i) {
        const MouseArea &row = table[i];
        if (row.kind != MOUSE_AREA)
            continue;
        // In 64 bits: a huge width or height must not wrap around.
        int64_t left = row.x, top = row.y;
        if (x >= left && x < left + row.width && y >= top && y < top + row.height)
            return (int)i;
    }
    return -1;
}
