// The script interpreter: line splitting, the command table and each
// command's work. State: the current gauge's name and the places where
// libraries are looked for.
//
// Contents: line splitting; running a script; gauges (load, use, kill,
// unload); variables and the model; frames and clicks; what the gauge
// shows (screen, icons, elements, areas, png); events, shared blocks and
// files; trace.
#include "simhost/script.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "platform/platform.h"
#include "simhost/escape.h"
#include "simhost/gauge.h"
#include "simhost/gauge_picture.h"
#include "simhost/host_state.h"
#include "simhost/numbers.h"
#include "simhost/output.h"
#include "simhost/simulated_clock.h"

namespace fs = std::filesystem;

struct ScriptError {
    std::string reason;
};
[[noreturn]] static void fail(const std::string &reason) { throw ScriptError{reason}; }

static std::string hex(uint32_t n)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", n);
    return text;
}

// ---- Line splitting ---------------------------------------------------

static bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

ScriptLine SplitScriptLine(std::string_view text)
{
    ScriptLine line;
    line.text = text;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && blank(text[i]))
            ++i;
        if (i >= text.size() || text[i] == '#')
            break;
        size_t start = i;
        while (i < text.size() && !blank(text[i]))
            ++i;
        line.words.push_back(text.substr(start, i - start));
        line.starts.push_back(start);
    }
    return line;
}

std::string_view ScriptLine::RestFrom(size_t i) const
{
    if (i >= words.size())
        return std::string_view();
    // The words end where a comment starts; the rest runs to the last word.
    size_t end = starts.back() + words.back().size();
    return text.substr(starts[i], end - starts[i]);
}

static void want_words(const ScriptLine &line, size_t least, size_t most, const char *usage)
{
    size_t n = line.words.size() - 1;
    if (n < least || n > most)
        fail(std::string("usage: ") + usage);
}

static uint32_t word_arg(std::string_view text, const char *what)
{
    auto n = ParseWord(text);
    if (!n)
        fail("bad " + std::string(what) + " '" + std::string(text) + "'");
    return *n;
}

static int32_t int_arg(std::string_view text, const char *what)
{
    auto n = ParseInt(text);
    if (!n)
        fail("bad " + std::string(what) + " '" + std::string(text) + "'");
    return *n;
}

// ---- Running a script ---------------------------------------------------

using Command = void (Script::*)(const ScriptLine &);

int Script::Run(std::istream &in)
{
    std::string text;
    int number = 0;
    try {
        while (std::getline(in, text)) {
            ++number;
            ScriptLine line = SplitScriptLine(text);
            if (!line.words.empty())
                Execute(line);
        }
    } catch (const ScriptError &error) {
        FlushOutput();
        std::fprintf(stderr, "error %d: %s\n", number, error.reason.c_str());
        std::fflush(stderr);
        UnloadAll();
        FlushOutput();
        return 1;
    }
    UnloadAll();
    // What the script printed is its result: output that did not reach its
    // file is a failure, not a success.
    if (!OutputWritten()) {
        std::fprintf(stderr, "simhost: cannot write the output\n");
        return 1;
    }
    return 0;
}

void Script::Execute(const ScriptLine &line)
{
    static const std::map<std::string_view, Command> commands = {
        {"load", &Script::Load},     {"use", &Script::Use},       {"var", &Script::Var},
        {"get", &Script::Get},       {"model", &Script::Model},   {"frame", &Script::Frame},
        {"click", &Script::Click},   {"sleep", &Script::Sleep},   {"screen", &Script::Screen},
        {"icons", &Script::Icons},   {"events", &Script::Events}, {"shm", &Script::Shm},
        {"poke", &Script::Poke},     {"file", &Script::File},     {"files", &Script::Files},
        {"png", &Script::Png},       {"pixel", &Script::Pixel},
        {"kill", &Script::Kill},     {"unload", &Script::Unload}, {"trace", &Script::Trace},
        {"elements", &Script::Elements}, {"areas", &Script::Areas},   {"clock", &Script::Clock},
        {"wind", &Script::Wind},
    };
    auto it = commands.find(line.words[0]);
    if (it == commands.end())
        fail("unknown command '" + std::string(line.words[0]) + "'");
    (this->*(it->second))(line);
}

// ---- Gauges -----------------------------------------------------------

static Gauge *find_gauge(const std::string &name)
{
    for (auto &gauge : Host().gauges)
        if (gauge->name == name)
            return gauge.get();
    return nullptr;
}

Gauge &Script::Current()
{
    Gauge *gauge = find_gauge(current_);
    if (gauge == nullptr)
        fail("no gauge is loaded");
    return *gauge;
}

// A relative path is looked for where simhost was started, then in
// SIMHOST_GAUGE_DIR; a path without an extension gets the system's suffix.
// A .gau named where the system's libraries are .so is refused with the
// name to load instead and where that was looked for.
std::string Script::ResolveLibrary(const std::string &path) const
{
    fs::path file(path);
    if (!file.has_extension())
        file += LibrarySuffix();
    const std::string suffix = LibrarySuffix();
    bool windowsName = file.extension() == ".gau" && suffix != ".gau";
    if (windowsName)
        file.replace_extension(suffix);
    std::vector<fs::path> candidates;
    if (file.is_absolute())
        candidates.push_back(file);
    else {
        candidates.push_back(places_.startDir / file);
        if (!places_.gaugeDir.empty())
            candidates.push_back(fs::path(places_.gaugeDir) / file);
    }
    std::string found, looked;
    for (const fs::path &candidate : candidates) {
        std::error_code ignored;
        looked += (looked.empty() ? "" : " or ") + candidate.parent_path().string();
        if (found.empty() && fs::is_regular_file(candidate, ignored))
            found = fs::absolute(candidate, ignored).lexically_normal().string();
    }
    if (windowsName) {
        std::string system = suffix == ".so" ? "Linux" : "this system";
        std::string name = file.filename().string();
        if (!found.empty())
            fail("cannot load " + path + ": a .gau is the Windows library; on " + system +
                 " the gauge library is " + name + ", found as " + found + " (write 'load " +
                 file.stem().string() + "' for both systems)");
        fail("cannot load " + path + ": a .gau is the Windows library; on " + system +
             " the gauge library is " + name + ", and it is not in " + looked);
    }
    if (found.empty())
        fail("gauge library not found: " + path);
    return found;
}

// `load PATH[!GAUGE] [NAME]`: as a panel configuration names a gauge
// (file!gauge name), PATH may carry the gauge name that the library's
// header must hold.
void Script::Load(const ScriptLine &line)
{
    want_words(line, 1, 2, "load PATH[!GAUGE] [NAME]");
    std::string path(line.words[1]), wanted;
    size_t bang = path.rfind('!');
    if (bang != std::string::npos) {
        wanted = path.substr(bang + 1);
        path.erase(bang);
        if (path.empty() || wanted.empty())
            fail("usage: load PATH[!GAUGE] [NAME]");
    }
    std::string name = line.words.size() > 2 ? std::string(line.words[2])
                                             : fs::path(path).stem().string();
    if (find_gauge(name) != nullptr)
        fail("a gauge named " + name + " is already loaded");
    std::string resolved = ResolveLibrary(path);
    // One library holds one gauge's state: a second install of the same
    // library would take over the first one's records.
    for (auto &gauge : Host().gauges) {
        std::error_code ignored;
        if (fs::equivalent(gauge->path, resolved, ignored))
            fail(path + " is already loaded as " + gauge->name);
    }
    std::string why;
    loadedOnce_ = true;
    std::unique_ptr<Gauge> gauge = Gauge::Load(resolved, name, &why);
    if (!gauge)
        fail("cannot load gauge library " + path + ": " + why);
    gauge->path = resolved;
    std::string holds = gauge->gaugeName;
    Host().gauges.push_back(std::move(gauge));
    current_ = name;
    if (!wanted.empty() && holds != wanted)
        fail(path + " holds the gauge " + holds + ", not " + wanted);
}

void Script::Use(const ScriptLine &line)
{
    want_words(line, 1, 1, "use NAME");
    std::string name(line.words[1]);
    if (find_gauge(name) == nullptr)
        fail("no gauge named " + name);
    current_ = name;
}

void Script::Kill(const ScriptLine &line)
{
    want_words(line, 0, 0, "kill");
    Gauge &gauge = Current();
    if (gauge.killed())
        fail(gauge.name + " is already killed");
    gauge.Kill();
}

void Script::Unload(const ScriptLine &line)
{
    want_words(line, 0, 0, "unload");
    Gauge &gauge = Current();
    gauge.Unload();
    auto &gauges = Host().gauges;
    gauges.erase(std::find_if(gauges.begin(), gauges.end(),
                              [&](const auto &g) { return g.get() == &gauge; }));
    current_ = gauges.empty() ? std::string() : gauges.back()->name;
}

void Script::UnloadAll()
{
    auto &gauges = Host().gauges;
    while (!gauges.empty()) {
        gauges.back()->Unload();
        gauges.pop_back();
    }
    current_.clear();
}

// ---- Variables and the model -------------------------------------------

void Script::Var(const ScriptLine &line)
{
    want_words(line, 2, 2, "var TOKEN VALUE");
    uint32_t token = word_arg(line.words[1], "token");
    auto value = ParseValue(line.words[2]);
    if (!value)
        fail("bad value '" + std::string(line.words[2]) + "'");
    Host().variables.Set(token, *value);
}

void Script::Get(const ScriptLine &line)
{
    want_words(line, 1, 1, "get TOKEN");
    uint32_t token = word_arg(line.words[1], "token");
    char value[64];
    std::snprintf(value, sizeof value, "%.17g", Host().variables.Get(token));
    PrintLine("var " + hex(token) + " " + value);
}

void Script::Model(const ScriptLine &line)
{
    want_words(line, 1, 1, "model on|off");
    if (line.words[1] != "on" && line.words[1] != "off")
        fail("usage: model on|off");
    if (Host().aircraft.switchTo == nullptr)
        fail("this host has no simulated aircraft");
    Host().aircraft.switchTo(line.words[1] == "on");
}

// The wind the aircraft flies in, as the simulator serves it: direction
// (0x158) and speed (0x157).
void Script::Wind(const ScriptLine &line)
{
    want_words(line, 1, 1, "wind DIR/KT");
    std::optional<::Wind> wind = ParseWind(line.words[1]);
    if (!wind)
        fail("usage: wind DIR/KT (degrees 0-360 it blows from / knots 0-250), not '" +
             std::string(line.words[1]) + "'");
    Host().variables.Set(0x158, wind->fromDeg);
    Host().variables.Set(0x157, wind->speedKt);
}

// ---- Frames and clicks ---------------------------------------------------

void Script::Frame(const ScriptLine &line)
{
    want_words(line, 0, 1, "frame [N]");
    uint32_t count = line.words.size() > 1 ? word_arg(line.words[1], "frame count") : 1;
    for (uint32_t i = 0; i < count; ++i) {
        // The aircraft moves first, then every gauge sees it.
        if (SimulatedClockOn())
            AdvanceSimulatedClock(SimulatedClockNow() + ScriptFrameSeconds * 1000.0);
        if (Host().aircraft.frame != nullptr)
            Host().aircraft.frame(ScriptFrameSeconds);
        for (size_t g = 0; g < Host().gauges.size(); ++g)
            Host().gauges[g]->Frame();
    }
}

void Script::Click(const ScriptLine &line)
{
    want_words(line, 2, 2, "click X Y");
    int32_t x = int_arg(line.words[1], "x");
    int32_t y = int_arg(line.words[2], "y");
    Current().Click(x, y);
}

void Script::Sleep(const ScriptLine &line)
{
    want_words(line, 1, 1, "sleep MS");
    uint32_t ms = word_arg(line.words[1], "time");
    if (SimulatedClockOn())
        AdvanceSimulatedClock(SimulatedClockNow() + ms);
    else
        PlatformSleep(ms);
}

// `clock simulated` puts the gauges' threads on the host's simulated clock
// for the rest of the run; `clock wall` keeps the wall clock. The libraries
// take the clock when they start their first thread, so it is chosen
// before the first load.
void Script::Clock(const ScriptLine &line)
{
    want_words(line, 1, 1, "clock simulated|wall");
    std::string_view mode = line.words[1];
    if (mode != "simulated" && mode != "wall")
        fail("usage: clock simulated|wall");
    if (loadedOnce_)
        fail("the clock is chosen before the first load");
    if (mode == "wall") {
        if (SimulatedClockOn())
            fail("the simulated clock stays on for the rest of the run");
        return;
    }
    const char *why = "";
    if (!SimulatedClockOn() && !StartSimulatedClock(&why))
        fail(why);
}

// ---- What the gauge shows ------------------------------------------------

void Script::Screen(const ScriptLine &line)
{
    want_words(line, 0, 0, "screen");
    const Gauge &gauge = Current();
    for (size_t i = 0; i < gauge.elements.texts.size(); ++i) {
        const TextLine &text = gauge.elements.texts[i];
        std::string out = "text " + std::to_string(i) + " [" + EscapeBytes(text.shown) + "]";
        if (text.highlightEnd > text.highlightStart)
            out += " hl " + std::to_string(text.highlightStart) + "," + std::to_string(text.highlightEnd);
        PrintLine(out);
    }
}

void Script::Icons(const ScriptLine &line)
{
    want_words(line, 0, 0, "icons");
    const Gauge &gauge = Current();
    for (size_t i = 0; i < gauge.elements.icons.size(); ++i)
        PrintLine("icon " + std::to_string(i) + " " + std::to_string(gauge.elements.icons[i].state));
}

void Script::Elements(const ScriptLine &line)
{
    want_words(line, 0, 0, "elements");
    const Gauge &gauge = Current();
    const auto &entries = gauge.elements.entries;
    for (size_t n = 0; n < entries.size(); ++n) {
        const GaugeElementHead *head = entries[n].head;
        std::string at = " at " + std::to_string(head->x) + "," + std::to_string(head->y);
        std::string out = "element " + std::to_string(n);
        if (entries[n].text >= 0) {
            const auto *e = (const TextElement *)head;
            out += " text " + std::to_string(entries[n].text) + at + " box " + std::to_string(e->width) +
                   "x" + std::to_string(e->height) + " length " + std::to_string(e->textLength) +
                   " flags " + hex(e->formatFlags) + " colours " + hex(e->textColour) + "," +
                   hex(e->backgroundColour) + "," + hex(e->highlightColour) + " sources " +
                   hex(e->sources[0].token) + "," + hex(e->sources[1].token) + "," +
                   hex(e->sources[2].token);
        } else if (entries[n].icon >= 0) {
            const auto *e = (const IconElement *)head;
            out += " icon " + std::to_string(entries[n].icon) + " " + std::to_string(head->resourceId) +
                   at + " states " + std::to_string(e->stateCount) + " source " + hex(e->source.token);
        } else {
            out += " image " + std::to_string(head->resourceId) + at;
        }
        out += " drawflags " + std::to_string(head->drawFlags);
        PrintLine(out);
    }
}

void Script::Areas(const ScriptLine &line)
{
    want_words(line, 0, 0, "areas");
    const Gauge &gauge = Current();
    for (size_t i = 0; gauge.mouse.table != nullptr && i < gauge.mouse.rows; ++i) {
        const MouseArea &row = gauge.mouse.table[i];
        PrintLine("row " + std::to_string(i) + " kind " + std::to_string(row.kind) + " at " +
                  std::to_string(row.x) + "," + std::to_string(row.y) + " size " +
                  std::to_string(row.width) + "x" + std::to_string(row.height) + " cursor " +
                  std::to_string(row.cursor) + " help " + std::to_string(row.helpId) + " flags " +
                  hex(row.mouseFlags) + " event " + hex(row.event) + " handler " +
                  (row.handler != nullptr ? "yes" : "no"));
    }
}

// `pixel X Y` prints the colour of one pixel of the current gauge's
// picture, as drawn at scale 1: `pixel X Y rrggbb` (hex), or `pixel X Y
// outside` for a point off the picture.
void Script::Pixel(const ScriptLine &line)
{
    want_words(line, 2, 2, "pixel X Y");
    int32_t x = int_arg(line.words[1], "x");
    int32_t y = int_arg(line.words[2], "y");
    Canvas canvas;
    std::string why;
    if (!RenderGauge(Current(), 1, &canvas, &why))
        fail(why);
    std::string out = "pixel " + std::to_string(x) + " " + std::to_string(y) + " ";
    if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) {
        PrintLine(out + "outside");
        return;
    }
    char colour[8];
    std::snprintf(colour, sizeof colour, "%06x", (unsigned)(canvas.Get(x, y) & 0xFFFFFF));
    PrintLine(out + colour);
}

// `png PATH [SCALE]` draws at a whole scale; `png PATH WIDTHxHEIGHT` at the
// size a panel configuration gives the gauge: drawn at the next whole scale
// up and resampled, as a panel window scales its gauges.
void Script::Png(const ScriptLine &line)
{
    want_words(line, 1, 2, "png PATH [SCALE|WIDTHxHEIGHT]");
    std::string path(line.words[1]);
    std::string size = line.words.size() > 2 ? std::string(line.words[2]) : std::string("3");
    size_t x = size.find('x');
    std::string why;
    if (x == std::string::npos || size.compare(0, 2, "0x") == 0) {
        int32_t scale = int_arg(size, "scale");
        if (scale < 1 || scale > MaxRenderScale)
            fail("scale must be 1 to " + std::to_string(MaxRenderScale));
        if (!WriteGaugePng(Current(), path, scale, &why))
            fail(why);
        return;
    }
    int32_t width = int_arg(size.substr(0, x), "width");
    int32_t height = int_arg(size.substr(x + 1), "height");
    Canvas base;
    if (!RenderGauge(Current(), 1, &base, &why))
        fail(why);
    if (width < 1 || height < 1 || width > base.width * MaxRenderScale ||
        height > base.height * MaxRenderScale)
        fail("size " + size + " is not 1x1 to " + std::to_string(MaxRenderScale) + " times " +
             std::to_string(base.width) + "x" + std::to_string(base.height));
    int scale = std::max((width + base.width - 1) / base.width, (height + base.height - 1) / base.height);
    Canvas drawn;
    if (scale > 1 && !RenderGauge(Current(), scale, &drawn, &why))
        fail(why);
    Canvas sized = ResizeCanvas(scale > 1 ? drawn : base, width, height);
    if (!WritePng(path, sized))
        fail("cannot write " + path);
}

// ---- Events, shared blocks and files ---------------------------------------

void Script::Events(const ScriptLine &line)
{
    want_words(line, 0, 0, "events");
    for (const KeyEvent &e : Host().events.Drain())
        PrintLine("event " + hex(e.event) + " " + std::to_string(e.value));
}

void Script::Shm(const ScriptLine &line)
{
    want_words(line, 1, 1, "shm NAME");
    std::string name(line.words[1]);
    PlatformSharedBlock block;
    if (!PlatformAttachSharedBlock(name.c_str(), &block)) {
        PrintLine("shm " + name + " missing");
        return;
    }
    PrintLine("shm " + name + " " + std::to_string(block.size) + " " + EscapeBytes(block.bytes, block.size));
    PlatformCloseSharedBlock(&block);
}

void Script::Poke(const ScriptLine &line)
{
    if (line.words.size() < 4)
        fail("usage: poke NAME OFFSET BYTES");
    std::string name(line.words[1]);
    uint32_t offset = word_arg(line.words[2], "offset");
    auto bytes = UnescapeBytes(line.RestFrom(3));
    if (!bytes)
        fail("bad bytes '" + std::string(line.RestFrom(3)) + "'");
    PlatformSharedBlock block;
    if (!PlatformAttachSharedBlock(name.c_str(), &block))
        fail("no shared block " + name);
    if ((uint64_t)offset + bytes->size() > block.size) {
        uint32_t size = block.size;
        PlatformCloseSharedBlock(&block);
        fail("poke past the end of " + name + " (" + std::to_string(size) + " bytes)");
    }
    std::copy(bytes->begin(), bytes->end(), block.bytes + offset);
    PlatformCloseSharedBlock(&block);
}

// The gauges write paths with backslashes; on a system whose separator is
// the slash, a script's path is read the same way.
static fs::path native_path(std::string path)
{
    if (fs::path::preferred_separator == '/')
        std::replace(path.begin(), path.end(), '\\', '/');
    return fs::path(path);
}

void Script::File(const ScriptLine &line)
{
    want_words(line, 1, 1, "file PATH");
    std::string path(line.words[1]);
    std::error_code ignored;
    fs::path file = native_path(path);
    std::ifstream in(file, std::ios::binary);
    if (!fs::is_regular_file(file, ignored) || !in) {
        PrintLine("file " + path + " missing");
        return;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PrintLine("file " + path + " " + std::to_string(bytes.size()) + " " + EscapeBytes(bytes));
}

// The names in a folder under DIR, sorted, each escaped as file bytes are:
// what a gauge left there, temporary files included, whatever their names.
void Script::Files(const ScriptLine &line)
{
    want_words(line, 1, 1, "files FOLDER");
    std::string path(line.words[1]);
    std::error_code failed;
    fs::directory_iterator entry(native_path(path), failed);
    std::vector<std::string> names;
    for (; !failed && entry != fs::directory_iterator(); entry.increment(failed))
        names.push_back(entry->path().filename().string());
    if (failed) {
        PrintLine("files " + path + " missing");
        return;
    }
    std::sort(names.begin(), names.end());
    std::string text = "files " + path;
    for (const std::string &name : names) {
        // A blank inside a name is escaped too, so that each name is one word.
        std::string escaped = EscapeBytes(name);
        for (size_t at = escaped.find(' '); at != std::string::npos; at = escaped.find(' ', at))
            escaped.replace(at, 1, "\\x20");
        text += " " + escaped;
    }
    PrintLine(text);
}

// ---- Trace ------------------------------------------------------------------

void Script::Trace(const ScriptLine &line)
{
    if (line.words.size() < 2 || (line.words[1] != "on" && line.words[1] != "off"))
        fail("usage: trace on [NAME...] | trace off");
    std::vector<std::string> names;
    for (size_t i = 2; i < line.words.size(); ++i)
        names.emplace_back(line.words[i]);
    SetTrace(line.words[1] == "on", names);
}
