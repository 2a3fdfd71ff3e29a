// The display's declarations to the host: one element, the self-drawn
// 512 x 512 image (its background bitmap gives the host the size), and the
// mouse table with the two lower corners that step the PLAN centre. The host
// reads these records in place. Owns DisplayImage, whose image record and
// on-screen bit the host and the drawing share.
#include "display/tables.h"

#include "host/gauge_frame.h"

#define BITMAP_FACE 6144u
#define DRAW_DISPLAY (1u | IMAGE_CREATE_DIBSECTION)

static DrawnImageElement DisplayImage = {
    {ELEMENT_STATIC_IMAGE, BITMAP_FACE, 0, 0, {0, 0, 0, 0}, &GaugeHeaderRecord, 0, nullptr,
     ElementPairList, DRAW_DISPLAY, 0, 0},
    nullptr,
    {nullptr, nullptr, nullptr, nullptr},
    nullptr,
    nullptr,
    nullptr};

GaugeElementHead *GaugeRootElement = &DisplayImage.head;

HostImage *NdDisplayImage(void)
{
    HostImage *image = DisplayImage.image;
    if (image == nullptr || image->pixels == nullptr || image->width <= 0 || image->height <= 0)
        return nullptr;
    return image;
}

void NdDisplayDrawn(void) { DisplayImage.head.drawFlags &= ~IMAGE_ON_SCREEN; }

static int GAUGE_CALL CentreBack(void *point, uint32_t flags)
{
    (void)point;
    (void)flags;
    NdCornerClicked(-1);
    return 0;
}

static int GAUGE_CALL CentreOn(void *point, uint32_t flags)
{
    (void)point;
    (void)flags;
    NdCornerClicked(1);
    return 0;
}

MouseArea GaugeMouseTable[] = {
    {MOUSE_GROUP_START, 0, 0, 0, 0, -1, 0, 0, 0, nullptr, 0},
    {MOUSE_AREA, 0, 448, 64, 64, 1, 0, MOUSE_PUSH, 0, CentreBack, 0},
    {MOUSE_AREA, 448, 448, 64, 64, 1, 0, MOUSE_PUSH, 0, CentreOn, 0},
    {MOUSE_GROUP_END, 0, 0, 0, 0, -1, 0, 0, 0, nullptr, 0},
    {MOUSE_END, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, 0},
};
