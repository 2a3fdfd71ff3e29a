// Fuzz target: the guidance panel's "NDPassData" block as a partner
// instrument writes it. The input is a list of steps: write bytes anywhere
// into the 60-byte block (as the display instrument would, between the
// panel's frames), click the panel anywhere, set one of the panel's
// variables, or run frames (each reads the four slots back). Install
// publishes the panel's settings and kill and unload end every input.
#include <cstring>

#include "platform/platform.h"
#include "simhost/gauge.h"
#include "simhost/host_state.h"
#include "tests/fuzz/fuzz_host.h"

#define MAX_STEPS 200

// The variables the panel reads.
static const uint32_t Tokens[] = {0x14F, 0x49, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D,
                                  0x6F,  0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x78, 0x7B};

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzHostStart();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzReader steps{data, size};
    std::unique_ptr<Gauge> panel = FuzzLoadGauge("GuidancePanel");
    PlatformSharedBlock partner;
    bool attached = PlatformAttachSharedBlock("NDPassData", &partner);
    for (int n = 0; n < MAX_STEPS && !steps.empty(); ++n) {
        switch (steps.Byte() % 4) {
        case 0: {
            uint32_t offset = steps.Byte() % 60;
            uint32_t length = steps.Byte() % 16;
            for (uint32_t i = 0; i < length && attached && offset + i < partner.size; ++i)
                partner.bytes[offset + i] = steps.Byte();
            break;
        }
        case 1: {
            int32_t x = steps.Word() % 720;
            int32_t y = steps.Byte() % 112;
            panel->Click(x, y);
            break;
        }
        case 2: {
            uint32_t token = Tokens[steps.Byte() % (sizeof Tokens / sizeof Tokens[0])];
            Host().variables.Set(token, steps.Range(-100000, 100000));
            break;
        }
        case 3:
            for (int frames = steps.Byte() % 4 + 1; frames > 0; --frames)
                panel->Frame();
            break;
        }
    }
    panel->Frame();
    if (attached)
        PlatformCloseSharedBlock(&partner);
    panel.reset(); // kill and unload
    FuzzDropEvents();
    return 0;
}
