// The MENU page, the FMC's home page: its opener (run by the MENU key and by
// install) and the MENU key. Holds no state of its own.
#include "fmc/pages.h"
#include "fmc/screen.h"
#include "host/bounded_text.h"
#include "sound/sound_player.h"

// The menu items stand on data lines 2, 4 and 6, level with L1, L2 and L3.
static const char *const MenuItems[] = {"LOAD A FLIGHT PLAN", "AIRCRAFT PERFORMANCE", "POSITION"};

// PlanPathList keeps its content: only the pages reached from here replace it.
void OpenMenuPage(void)
{
    ClearDataAndLabels();
    FmcPage = PAGE_MENU;
    SetLine(0, "             MENU             ");
    SetLine(1, DashLine);
    for (int line = 3; line <= 11; line += 2)
        SetLine(line, "");
    SetLine(FMC_BOTTOM_LINE, ExecLine);
    SetBottomHighlight(-1, -1);
    for (int i = 0; i < 3; ++i)
        TextCopy(DataList[i], DATA_ENTRY_SIZE, MenuItems[i]);
}

int GAUGE_CALL MenuKey(void *point, uint32_t flags)
{
    (void)point;
    (void)flags;
    PlayClick(FMC_CLICK_SOUND);
    OpenMenuPage();
    DetailsShown = 0;
    RedrawCounter += 1;
    return 0;
}
