// Fuzz target: the navigation display drawing from what its partners
// publish. The input starts with a plan block as an FMC would publish it:
// one byte for the name's digit ("fltplanMap0" to "fltplanMap9"), two for
// its size and that many bytes of contents (a seed holds a plan as the FMC
// leaves it in its block). Steps follow: write bytes anywhere into the
// settings block "NDPassData" (slot texts as a panel would write them),
// rewrite bytes of the plan block, set one of the display's variables to a
// value (finite or not), click the display anywhere, or run frames (each
// reads the slots, looks at the plan and draws when something changed).
// Kill and unload end every input.
#include <cmath>
#include <cstring>

#include "platform/platform.h"
#include "simhost/gauge.h"
#include "simhost/host_state.h"
#include "tests/fuzz/fuzz_host.h"

// Each frame may draw the whole picture: few steps keep the runs quick.
#define MAX_STEPS 48

// The variables the display reads.
static const uint32_t Tokens[] = {0x47, 0x48, 0x49, 0x3D, 0x56, 0x6B, 0x2D,
                                  0x157, 0x158, 0x03, 0x04, 0x05, 0x29, 0x2B};

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzHostStart();
    return 0;
}

static double value_of(FuzzReader &steps)
{
    switch (steps.Byte() % 8) {
    case 0:
        return std::nan("");
    case 1:
        return steps.Byte() % 2 ? HUGE_VAL : -HUGE_VAL;
    case 2: {
        double v;
        uint8_t raw[sizeof v];
        for (uint8_t &b : raw)
            b = steps.Byte();
        memcpy(&v, raw, sizeof v);
        return v;
    }
    default:
        return std::ldexp(steps.Range(-2e13, 2e13), -(steps.Byte() % 40));
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzReader steps{data, size};
    char name[16];
    snprintf(name, sizeof name, "fltplanMap%d", steps.Byte() % 10);
    uint32_t planSize = steps.Word();
    PlatformSharedBlock plan = {};
    bool published = planSize > 0 && PlatformCreateSharedBlock(name, planSize, &plan);
    for (uint32_t i = 0; i < planSize; ++i) {
        uint8_t b = steps.Byte();
        if (published)
            plan.bytes[i] = b;
    }
    for (uint32_t token : Tokens)
        Host().variables.Set(token, 0.0);

    std::unique_ptr<Gauge> display = FuzzLoadGauge("NavDisplay");
    PlatformSharedBlock settings;
    bool attached = PlatformAttachSharedBlock("NDPassData", &settings);
    for (int n = 0; n < MAX_STEPS && !steps.empty(); ++n) {
        switch (steps.Byte() % 5) {
        case 0: {
            uint32_t offset = steps.Byte() % 60;
            uint32_t length = steps.Byte() % 16;
            for (uint32_t i = 0; i < length && attached && offset + i < settings.size; ++i)
                settings.bytes[offset + i] = steps.Byte();
            break;
        }
        case 1: {
            uint32_t offset = steps.Word();
            uint32_t length = steps.Byte() % 16;
            for (uint32_t i = 0; i < length && published && offset + i < plan.size; ++i)
                plan.bytes[offset + i] = steps.Byte();
            break;
        }
        case 2:
            Host().variables.Set(Tokens[steps.Byte() % (sizeof Tokens / sizeof Tokens[0])],
                                 value_of(steps));
            break;
        case 3: {
            int32_t x = steps.Word() % 520;
            int32_t y = steps.Word() % 520;
            display->Click(x, y);
            break;
        }
        case 4:
            for (int frames = steps.Byte() % 2 + 1; frames > 0; --frames)
                display->Frame();
            break;
        }
    }
    display->Frame();
    if (attached)
        PlatformCloseSharedBlock(&settings);
    display.reset(); // kill and unload
    if (published)
        PlatformCloseSharedBlock(&plan);
    FuzzDropEvents();
    return 0;
}
