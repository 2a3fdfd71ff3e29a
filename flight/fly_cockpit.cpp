// Pressing the FMC's keys and reading its screen for `simhost fly`. No state.
#include "flight/fly_cockpit.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "simhost/gauge.h"

namespace {

struct KeyBox {
    int x, y, w, h;
};

// The FMC's mouse areas: six line-select keys down the left side, then the
// function keys in two rows under the screen.
KeyBox box_of(FmcKey key)
{
    switch (key) {
    case FmcKey::L1: return {5, 36, 23, 15};
    case FmcKey::L2: return {5, 66, 23, 15};
    case FmcKey::L3: return {5, 96, 23, 15};
    case FmcKey::L4: return {5, 126, 23, 15};
    case FmcKey::L5: return {5, 156, 23, 15};
    case FmcKey::L6: return {5, 186, 23, 15};
    case FmcKey::Menu: return {29, 225, 32, 19};
    case FmcKey::Route: return {67, 225, 32, 19};
    case FmcKey::Legs: return {105, 225, 32, 19};
    case FmcKey::PrevPage: return {143, 225, 32, 19};
    case FmcKey::NextPage: return {181, 225, 32, 19};
    case FmcKey::Prog: return {29, 251, 32, 19};
    case FmcKey::Exec: return {67, 251, 32, 19};
    }
    return {0, 0, 0, 0};
}

// Screen lines of the FMC: the title, the data lines of the six line keys
// (2, 4, ... 12), the TO row of PROGRESS and the bottom line.
constexpr size_t TitleLine = 0;
constexpr size_t FirstDataLine = 2;
constexpr size_t ProgressToLine = 6;
constexpr size_t BottomLine = 13;
constexpr int LineKeys = 6;
constexpr size_t NameColumns = 25; // a longer plan name shows cut to this
// Enough NEXT PAGE presses for the FMC's 255-entry lists.
constexpr int MaxListPages = 43;

std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return (char)std::toupper(c); });
    return text;
}

std::string trimmed(const std::string &text)
{
    size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos)
        return std::string();
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

// The title's page indicator "p/n": false when there is none.
bool page_indicator(const std::string &title, int *page, int *pages)
{
    size_t slash = title.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return false;
    size_t start = title.find_last_not_of("0123456789", slash - 1);
    start = start == std::string::npos ? 0 : start + 1;
    return std::sscanf(title.c_str() + start, "%d/%d", page, pages) == 2;
}

} // namespace

void PressFmcKey(Gauge &fmc, FmcKey key)
{
    KeyBox b = box_of(key);
    fmc.Click(b.x + b.w / 2, b.y + b.h / 2);
}

std::string ScreenLine(const Gauge &gauge, size_t i)
{
    if (i >= gauge.elements.texts.size())
        return std::string();
    std::string text = gauge.elements.texts[i].shown;
    size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::string FmcBottomLine(const Gauge &fmc) { return trimmed(ScreenLine(fmc, BottomLine)); }

bool FmcExecShown(const Gauge &fmc) { return FmcBottomLine(fmc).find(" EXEC ") != std::string::npos; }

bool FmcExecOffShown(const Gauge &fmc)
{
    std::string line = FmcBottomLine(fmc);
    return !line.empty() && line.find_first_not_of('-') == std::string::npos;
}

std::string ProgressToIdent(const Gauge &fmc)
{
    if (ScreenLine(fmc, TitleLine).find("PROGRESS") == std::string::npos)
        return std::string();
    return trimmed(ScreenLine(fmc, ProgressToLine).substr(0, 5));
}

bool SelectFmcPlan(Gauge &fmc, const std::string &name, const std::function<void()> &frame,
                   std::string *error)
{
    PressFmcKey(fmc, FmcKey::Menu);
    frame();
    PressFmcKey(fmc, FmcKey::L1); // LOAD A FLIGHT PLAN
    frame();
    if (ScreenLine(fmc, TitleLine).find("LOAD A FLIGHT PLAN") == std::string::npos) {
        *error = "the FMC's MENU did not open LOAD A FLIGHT PLAN (title '" +
                 ScreenLine(fmc, TitleLine) + "')";
        return false;
    }
    const std::string wanted = upper(name);
    for (int pass = 0; pass < MaxListPages; ++pass) {
        for (int k = 0; k < LineKeys; ++k) {
            std::string shown = upper(trimmed(ScreenLine(fmc, FirstDataLine + 2 * k)));
            bool cut = shown.size() >= NameColumns && wanted.compare(0, shown.size(), shown) == 0;
            if (shown.empty() || (shown != wanted && !cut))
                continue;
            PressFmcKey(fmc, (FmcKey)((int)FmcKey::L1 + k));
            frame();
            frame();
            if (ScreenLine(fmc, TitleLine).find("ROUTE") == std::string::npos) {
                *error = "the FMC did not load " + name + " (it shows '" +
                         trimmed(ScreenLine(fmc, FirstDataLine + 2 * k)) + "')";
                return false;
            }
            return true;
        }
        int page = 0, pages = 0;
        if (!page_indicator(ScreenLine(fmc, TitleLine), &page, &pages) || page >= pages)
            break;
        PressFmcKey(fmc, FmcKey::NextPage);
        frame();
    }
    *error = "the FMC does not list the plan " + name;
    return false;
}
