// The module resources the player finds in the test binary, in place of a
// gauge's embedded table: both click formats and two broken WAVEs.
#include "host/gauge_frame.h"
#include "platform/resource_table.h"

#include "tests/unit/sound/riff_builder.h"
#include "tests/unit/sound/test_resources.h"

HostHandle ModuleHandle = 0;

static const Bytes Fmc = FmcClick();
static const Bytes Panel = PanelClick();
static const Bytes ShortFormat = Riff({Chunk("fmt ", Bytes(12, 1)), Chunk("data", Bytes(8, 2))});
static const Bytes NotWave = Riff({Chunk("fmt ", PcmFormat(1, 11025, 16, false)),
                                   Chunk("data", Bytes(8, 2))}, "AVI ");

const PlatformResource PlatformResources[] = {
    {"WAVE", FMC_CLICK, Fmc.data(), (uint32_t)Fmc.size()},
    {"WAVE", PANEL_CLICK, Panel.data(), (uint32_t)Panel.size()},
    {"WAVE", SHORT_FORMAT_WAVE, ShortFormat.data(), (uint32_t)ShortFormat.size()},
    {"WAVE", NOT_A_WAVE, NotWave.data(), (uint32_t)NotWave.size()},
    {nullptr, 0, nullptr, 0},
};
