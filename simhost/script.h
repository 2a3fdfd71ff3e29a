// The simhost script interpreter: one command a line, `#` comments, and the
// command table of the design (load, use, var, get, model, frame, click,
// sleep, screen, icons, events, shm, poke, file, png, kill, unload) plus
// trace, elements and areas for tests, and clock (simulated or wall time). A script error prints
// "error <line>: <reason>" on standard error and ends the run with status 1.
// State: the current gauge and where gauge libraries are looked for; the
// gauges themselves live in the host state.
#pragma once

#include <filesystem>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

struct ScriptPlaces {
    std::filesystem::path startDir; // where simhost was started
    std::string gaugeDir;           // SIMHOST_GAUGE_DIR, or empty
};

// One script line cut into words, with where each word starts, so that a
// command may take the rest of the line as one argument. A '#' at the start
// of a word starts a comment.
struct ScriptLine {
    std::string_view text;
    std::vector<std::string_view> words;
    std::vector<size_t> starts;
    // The line from word `i` on, trailing blanks cut.
    std::string_view RestFrom(size_t i) const;
};
ScriptLine SplitScriptLine(std::string_view text);

class Script {
public:
    explicit Script(ScriptPlaces places) : places_(std::move(places)) {}
    // Runs every line; unloads every gauge at the end, or at the first
    // error. Returns the exit status: 0, or 1 after a script error.
    int Run(std::istream &in);

private:
    void Execute(const ScriptLine &line);
    class Gauge &Current();
    std::string ResolveLibrary(const std::string &path) const;
    void UnloadAll();

    void Load(const ScriptLine &line);
    void Use(const ScriptLine &line);
    void Var(const ScriptLine &line);
    void Get(const ScriptLine &line);
    void Model(const ScriptLine &line);
    void Wind(const ScriptLine &line);
    void Frame(const ScriptLine &line);
    void Click(const ScriptLine &line);
    void Sleep(const ScriptLine &line);
    void Screen(const ScriptLine &line);
    void Icons(const ScriptLine &line);
    void Events(const ScriptLine &line);
    void Shm(const ScriptLine &line);
    void Poke(const ScriptLine &line);
    void File(const ScriptLine &line);
    void Files(const ScriptLine &line);
    void Png(const ScriptLine &line);
    void Pixel(const ScriptLine &line);
    void Kill(const ScriptLine &line);
    void Unload(const ScriptLine &line);
    void Trace(const ScriptLine &line);
    void Elements(const ScriptLine &line);
    void Areas(const ScriptLine &line);
    void Clock(const ScriptLine &line);

    ScriptPlaces places_;
    std::string current_; // the current gauge's name
    bool loadedOnce_ = false; // a gauge was loaded: the clock can no longer change
};
