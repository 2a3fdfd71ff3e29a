// Drawing into the display's bitmap: anti-aliased lines, outlines and filled
// shapes with Anti-Grain Geometry, and text from the glyph cache. Every
// primitive is clipped to the bitmap and to the current clip rectangle.
// State: the bitmap being drawn and AGG's rasterizer and scanline, whose
// buffers grow at the first draw and are reused after it.
#pragma once

#include <cstdint>

// Colours 0x00RRGGBB.
#define ND_BLACK 0x000000u
#define ND_WHITE 0xFFFFFFu
#define ND_GREEN 0x00FF00u
#define ND_CYAN 0x00FFFFu
#define ND_YELLOW 0xFFFF00u
#define ND_MAGENTA 0xFF00FFu
#define ND_AMBER 0xFFA500u
#define ND_RED 0xFF0000u

enum NdTextSize { ND_TEXT_SMALL, ND_TEXT_LARGE, ND_TEXT_SIZES };
enum NdTextAlign { ND_ALIGN_LEFT, ND_ALIGN_CENTRE, ND_ALIGN_RIGHT };

// Starts drawing into `pixels` (32 bits a pixel, `pitch` bytes a row):
// false when there is nothing to draw into.
bool CanvasBegin(uint32_t *pixels, int width, int height, int pitch);
void CanvasClear(uint32_t colour);
// Limits drawing to a rectangle (x0, y0 inclusive, x1, y1 exclusive).
void CanvasClip(int x0, int y0, int x1, int y1);
void CanvasNoClip(void);

void CanvasLine(double x0, double y0, double x1, double y1, double width, uint32_t colour);
// A closed outline or a filled shape through `count` points (x, y pairs).
void CanvasOutline(const double *xy, int count, double width, uint32_t colour);
void CanvasFill(const double *xy, int count, uint32_t colour);
// Many lines of one colour: each CanvasAddLine gathers a line, and
// CanvasPaint draws all that were gathered at once (a route's legs).
void CanvasAddLine(double x0, double y0, double x1, double y1, double width);
void CanvasPaint(uint32_t colour);
// The closed outline through `count` points (x, y pairs about 0, 0, no
// farther from it than 9 pixels less the width) moved to x, y, from a mask
// drawn once for the shape at each quarter-pixel offset: much cheaper than
// CanvasOutline for a symbol drawn many times over. A shape that does not
// fit is drawn in place.
void CanvasStampOutline(double x, double y, const double *xy, int count, double width, uint32_t colour);
// A circle's arc from `fromDegrees` to `toDegrees` (clockwise from up).
void CanvasArc(double cx, double cy, double radius, double fromDegrees, double toDegrees,
               double width, uint32_t colour);

// Text with its baseline at y; the glyphs are rendered once (the first
// call) from the embedded Liberation Sans.
void CanvasText(double x, double y, const char *text, int size, int align, uint32_t colour);
