// What a click on the panel does: the autopilot buttons and the speed knob
// send key events, LevelOff sets the selected altitude, and the speed mode
// and navigation display controls change PanelState (the display settings
// then go to the display instrument's block). Reads and writes PanelState;
// refreshes LevelOff's three variable records.
//
// Nothing here checks a result: a key event the simulator ignores or a click
// that cannot sound leaves PanelState as the handler set it.
#include "panel/controls.h"

#include "host/gauge_frame.h"
#include "panel/level_off.h"
#include "panel/nd_link.h"
#include "panel/state.h"
#include "sound/sound_player.h"

// Key events the panel sends itself (the knobs of heading, altitude, V/S and
// course carry theirs in the mouse table).
enum PanelEvent : uint32_t {
    EVENT_AP = 0x1002C,
    EVENT_LOC = 0x100BB,
    EVENT_APPR = 0x100BC,
    EVENT_LVL = 0x100BF,
    EVENT_BC = 0x100C0,
    EVENT_NAV = 0x100C1,
    EVENT_YD = 0x10101,
    EVENT_HDG = 0x10106,
    EVENT_ALT = 0x10107,
    EVENT_ATHR = 0x10144,
    EVENT_SPD_HOLD = 0x10163,
    EVENT_MACH_HOLD = 0x1017B,
    EVENT_SPEED_UP = 0x10168,
    EVENT_SPEED_DOWN = 0x10169,
    EVENT_MACH_UP = 0x1017C,
    EVENT_MACH_DOWN = 0x1017D,
};

static void click(void) { PlayClick(PANEL_CLICK_SOUND); }

static void send(uint32_t event, uint32_t value) { Host()->SendKeyEvent(event, value); }

static int event_button(uint32_t event)
{
    click();
    send(event, 0);
    return 0;
}

int GAUGE_CALL ApButton(void *, uint32_t) { return event_button(EVENT_AP); }
int GAUGE_CALL HdgButton(void *, uint32_t) { return event_button(EVENT_HDG); }
int GAUGE_CALL AltButton(void *, uint32_t) { return event_button(EVENT_ALT); }
int GAUGE_CALL NavButton(void *, uint32_t) { return event_button(EVENT_NAV); }
int GAUGE_CALL BcButton(void *, uint32_t) { return event_button(EVENT_BC); }
int GAUGE_CALL AthrButton(void *, uint32_t) { return event_button(EVENT_ATHR); }
int GAUGE_CALL YdButton(void *, uint32_t) { return event_button(EVENT_YD); }
int GAUGE_CALL LvlButton(void *, uint32_t) { return event_button(EVENT_LVL); }
int GAUGE_CALL ApprButton(void *, uint32_t) { return event_button(EVENT_APPR); }
int GAUGE_CALL LocButton(void *, uint32_t) { return event_button(EVENT_LOC); }

// The speed knob turns silently, in knots or in Mach as the SPD window shows.
int GAUGE_CALL SpeedUp(void *, uint32_t)
{
    send(PanelState.SpeedIsMach == 1 ? EVENT_MACH_UP : EVENT_SPEED_UP, 0);
    return 0;
}

int GAUGE_CALL SpeedDown(void *, uint32_t)
{
    send(PanelState.SpeedIsMach == 1 ? EVENT_MACH_DOWN : EVENT_SPEED_DOWN, 0);
    return 0;
}

// Changes only what the SPD window shows and what the knob sends: no click,
// and the simulator's speed or Mach hold is left as it is.
int GAUGE_CALL SpdMachToggle(void *, uint32_t)
{
    PanelState.SpeedIsMach = PanelState.SpeedIsMach == 0 ? 1 : 0;
    return 0;
}

int GAUGE_CALL SpdButton(void *, uint32_t)
{
    PanelState.SpeedIsMach = 0;
    return event_button(EVENT_SPD_HOLD);
}

int GAUGE_CALL MchButton(void *, uint32_t)
{
    PanelState.SpeedIsMach = 1;
    return event_button(EVENT_MACH_HOLD);
}

int GAUGE_CALL LevelOff(void *, uint32_t)
{
    HostServices *host = Host();
    for (FreeVariable &record : LevelOffVariables)
        host->RefreshVariable(&record.var);
    LevelOffCommand command = LevelOffTarget(LevelOffVariables[LEVEL_OFF_ALTITUDE].var.value,
                                             LevelOffVariables[LEVEL_OFF_UNITS].var.value,
                                             LevelOffVariables[LEVEL_OFF_VERTICAL_SPEED].var.value);
    send(command.event, (uint32_t)command.value);
    click();
    return 0;
}

// The mode selector publishes both settings even when the pair was already
// selected.
static int select_mode(int32_t ndMode, int32_t mapMode)
{
    click();
    PanelState.NDMode = ndMode;
    PanelState.MapMode = mapMode;
    NdSettingsModeChanged();
    return 0;
}

int GAUGE_CALL ModeRoseMap(void *, uint32_t) { return select_mode(ND_MODE_ROSE, MAP_MODE_MAP); }
int GAUGE_CALL ModeRoseVor(void *, uint32_t) { return select_mode(ND_MODE_ROSE, MAP_MODE_VOR); }
int GAUGE_CALL ModeArcMap(void *, uint32_t) { return select_mode(ND_MODE_ARC, MAP_MODE_MAP); }
int GAUGE_CALL ModeArcVor(void *, uint32_t) { return select_mode(ND_MODE_ARC, MAP_MODE_VOR); }
int GAUGE_CALL ModePlan(void *, uint32_t) { return select_mode(ND_MODE_ARC, MAP_MODE_PLAN); }

static int toggle_overlay(uint32_t bit)
{
    click();
    PanelState.Item ^= bit;
    NdSettingsItemChanged();
    return 0;
}

int GAUGE_CALL RteButton(void *, uint32_t) { return toggle_overlay(ITEM_RTE); }
int GAUGE_CALL WptButton(void *, uint32_t) { return toggle_overlay(ITEM_WPT); }
int GAUGE_CALL VordButton(void *, uint32_t) { return toggle_overlay(ITEM_VORD); }
int GAUGE_CALL NdbButton(void *, uint32_t) { return toggle_overlay(ITEM_NDB); }
int GAUGE_CALL ArptButton(void *, uint32_t) { return toggle_overlay(ITEM_ARPT); }

// The range steps by doubling and halving between 10 and 320. At either end
// (and from 0, which doubling keeps) the click still sounds but nothing
// changes and nothing is published.
static void set_range(uint32_t range)
{
    if (range == PanelState.Range)
        return;
    PanelState.Range = range;
    NdSettingsRangeChanged();
}

int GAUGE_CALL RangeUp(void *, uint32_t)
{
    click();
    set_range(PanelState.Range < RANGE_MAX ? PanelState.Range * 2 : PanelState.Range);
    return 0;
}

int GAUGE_CALL RangeDown(void *, uint32_t)
{
    click();
    set_range(PanelState.Range > RANGE_MIN ? PanelState.Range / 2 : PanelState.Range);
    return 0;
}

// The levers only move their own picture; nothing else reads them.
int GAUGE_CALL LeftLever(void *, uint32_t)
{
    click();
    PanelState.AdfVor1 = PanelState.AdfVor1 == 0 ? 1 : 0;
    return 0;
}

int GAUGE_CALL RightLever(void *, uint32_t)
{
    click();
    PanelState.AdfVor2 = PanelState.AdfVor2 == 0 ? 1 : 0;
    return 0;
}
