// The probe gauge, loaded the way simhost loads a gauge: the load entry
// point, and the picture of icons and overlays from the library's bitmaps.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "simhost/gauge.h"
#include "simhost/gauge_picture.h"
#include "simhost/host_state.h"

typedef int (*LoadEntryPoint)(HostHandle module, uint32_t reason, void *reserved);
typedef HostHandle (*HandleQuery)(void);
typedef const unsigned char *(*ResourceLookup)(const char *type, uint32_t id, uint32_t *size);

// The load entry point reports success on every call, unloading included,
// and keeps the handle of its latest call; resources are still found.
TEST(ProbeGauge, LoadEntryPointKeepsTheLatestHandle)
{
    void *library = dlopen(PROBE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto entry = (LoadEntryPoint)dlsym(library, "DllMain");
    auto handle = (HandleQuery)dlsym(library, "ProbeModuleHandle");
    auto find = (ResourceLookup)dlsym(library, "GaugeFindResource");
    ASSERT_TRUE(entry != nullptr && handle != nullptr && find != nullptr);
    struct Call {
        HostHandle module;
        uint32_t reason;
    } calls[] = {{0x1000, 1}, {0x2000, 1}, {0x3000, 0}, {0x4000, 0}};
    for (const Call &call : calls) {
        EXPECT_EQ(entry(call.module, call.reason, nullptr), 1);
        EXPECT_EQ(handle(), call.module);
        uint32_t size = 0;
        EXPECT_NE(find("BITMAP", 101, &size), nullptr);
        EXPECT_EQ(size, 246u - 14u); // the file without its header
    }
    dlclose(library);
}

class ProbePicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Host().events.SetPanelThread();
        std::string why;
        gauge = Gauge::Load(PROBE_LIBRARY, "probe", &why);
        ASSERT_TRUE(gauge) << why;
    }
    void TearDown() override { gauge.reset(); }

    Canvas picture()
    {
        Canvas c;
        std::string why;
        EXPECT_TRUE(RenderGauge(*gauge, 1, &c, &why)) << why;
        return c;
    }
    std::unique_ptr<Gauge> gauge;
};

// Icon state k is drawn with bitmap id + 3k; black in icons and overlays is
// transparent; a state out of range draws nothing; the probe has no
// background bitmap, so its picture is grey and as large as its areas.
TEST_F(ProbePicture, IconStatesAndTransparency)
{
    struct Case {
        double value;
        uint32_t top, bottom; // the icon's upper and lower half
    } cases[] = {
        {0, 0xFF0000, 0xFF0000},
        {1, 0x00FF00, 0x00FF00},
        {2, MissingBackground, 0x0000FF},
        {2.9, MissingBackground, 0x0000FF}, // the fraction is dropped
        {3, MissingBackground, MissingBackground},
        {-1, MissingBackground, MissingBackground},
    };
    for (const Case &c : cases) {
        Host().variables.Set(0x20, c.value);
        gauge->Frame();
        Canvas canvas = picture();
        ASSERT_EQ(canvas.width, 250);
        ASSERT_EQ(canvas.height, 200);
        EXPECT_EQ(canvas.Get(201, 11), c.top) << c.value;
        EXPECT_EQ(canvas.Get(201, 16), c.bottom) << c.value;
    }
    Canvas canvas = picture();
    EXPECT_EQ(canvas.Get(181, 12), MissingBackground); // overlay's black half
    EXPECT_EQ(canvas.Get(186, 12), 0xFFFFFFu);
    EXPECT_EQ(canvas.Get(0, 0), MissingBackground);
}
