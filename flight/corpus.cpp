// The flight corpus runner (corpus.h): the route list, the summary reader,
// the checks, the runs (each route imported with fmcplan and flown by a
// simhost process of its own, with a named-block prefix of its own, so that
// flights side by side never meet), and the report. State: one run's
// results, behind a lock while the workers fill them.
#include "flight/corpus.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <thread>

#include "toolfile/whole_file.h"

namespace fs = std::filesystem;

namespace {

std::string trim(const std::string &s)
{
    size_t b = s.find_first_not_of(" \t\r");
    size_t e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

std::vector<std::string> split(const std::string &s, char by)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, by))
        parts.push_back(part);
    return parts;
}

// A file the runs wrote (a plan, a summary); empty when it cannot be read.
std::string read_file(const fs::path &path)
{
    std::string text, why;
    toolfile::ReadPlanFile(path.string(), &text, &why);
    return text;
}

// A word for the shell, in single quotes.
std::string shell_word(const std::string &word)
{
    std::string out = "'";
    for (char c : word)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The line of `text` that starts with `prefix`, less the prefix; empty
// when there is none.
std::string line_after(const std::string &text, const std::string &prefix)
{
    size_t at = text.rfind("\n" + prefix);
    if (text.compare(0, prefix.size(), prefix) == 0)
        at = 0;
    else if (at != std::string::npos)
        at += 1;
    else
        return "";
    size_t start = at + prefix.size();
    return text.substr(start, text.find('\n', start) - start);
}

struct Outcome {
    CorpusRoute route;
    std::string name;        // the file name without its extension: DEP-ARR
    std::string format;
    FlightFigures figures;
    std::string failure;     // empty: passed
    double wallSeconds = 0;
    int planRecords = 0;
};

std::string format_of(const CorpusRoute &r)
{
    for (size_t i = 0; i + 1 < r.importOptions.size(); ++i)
        if (r.importOptions[i] == "--format")
            return r.importOptions[i + 1];
    return "auto";
}

int plan_records(const fs::path &plan)
{
    std::string text = read_file(plan);
    size_t at = text.find("[WAYPOINTS]\r\n");
    return at == std::string::npos ? 0 : (int)((text.size() - at - 13) / 105);
}

void fly_one(const CorpusOptions &o, Outcome *out, int job)
{
    const CorpusRoute &r = out->route;
    fs::path folder = fs::path(o.outDir) / out->name;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder, ignored);
    fs::path plan = folder / (out->name + ".pln");
    std::string import = shell_word(o.fmcplan) + " import " + shell_word((fs::path(o.routeDir) / r.file).string()) +
                         " -o " + shell_word(plan.string());
    for (const std::string &option : r.importOptions) {
        import += ' ';
        import += shell_word(option);
    }
    import += " >";
    import += shell_word((folder / "import.log").string());
    import += " 2>&1";
    if (std::system(import.c_str()) != 0) {
        out->failure = "fmcplan import failed (" + (folder / "import.log").string() + ")";
        return;
    }
    out->planRecords = plan_records(plan);

    const char *base = std::getenv("GAUGE_SHM_PREFIX");
    std::string prefix = std::string(base != nullptr ? base : "") + "corpus" + std::to_string(job) + "_";
    // Without --gauges, simhost finds the libraries of its own build tree,
    // not those a SIMHOST_GAUGE_DIR of the caller's names.
    std::string fly = o.gauges.empty() ? "unset SIMHOST_GAUGE_DIR; " : "";
    fly += "GAUGE_SHM_PREFIX=" + shell_word(prefix) + " " + shell_word(o.simhost) + " fly --time simulated" +
           " --plan " + shell_word(plan.string()) + " --out " + shell_word(folder.string());
    if (!r.wind.empty())
        fly += " --wind " + shell_word(r.wind);
    if (!o.gauges.empty()) {
        fly += " --gauges ";
        fly += shell_word(o.gauges);
    }
    fly += " >";
    fly += shell_word((folder / "fly.log").string());
    fly += " 2>&1 </dev/null";
    auto start = std::chrono::steady_clock::now();
    std::system(fly.c_str()); // its outcome is read from the summary
    out->wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    out->figures = ReadSummary(read_file(folder / "summary.txt"));
    std::string destination = out->name.substr(out->name.find('-') + 1);
    out->failure = CheckFlight(out->figures, destination, r.limitNm);
}

std::string figure(double value) { return value < 0 ? "-" : [&] {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return std::string(text);
}(); }

std::string report(const std::vector<Outcome> &outcomes, double wall)
{
    int passed = (int)std::count_if(outcomes.begin(), outcomes.end(),
                                    [](const Outcome &o) { return o.failure.empty(); });
    std::ostringstream md;
    md << "# Flight corpus\n\n"
       << "Every route imported with `fmcplan import` and flown with `simhost fly --time simulated`. "
       << "A route passes when every waypoint between its ends was sequenced in order, EXEC ended within "
       << "3 NM of the destination, the FMC showed no fault, the track stayed within the route's own "
       << "limit of the planned route, and the flight reached the destination in three dimensions: at the "
       << "end of EXEC 500 to 1,500 ft above the field and no faster than 250 kt, never faster than 250 kt "
       << "below 10,000 ft, and no overspeed. Speeds are indicated airspeeds.\n\n"
       << passed << " of " << outcomes.size() << " routes passed; the whole run took ";
    char text[64];
    std::snprintf(text, sizeof text, "%.1f s", wall);
    md << text << " of wall time.\n\n"
       << "| Route | Format | Wind | Records | Sequenced in order | EXEC ended | Above the field ft | "
          "Speed at end kt | Fastest below 10,000 ft kt | Overspeed | Longest level in descent s | "
          "Largest distance (limit) NM | Flown | Wall s | Result | Track |\n"
       << "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (const Outcome &o : outcomes) {
        const FlightFigures &f = o.figures;
        std::snprintf(text, sizeof text, "%.2f", o.wallSeconds);
        auto whole = [](double v) {
            char t[32];
            std::snprintf(t, sizeof t, "%.0f", v);
            return std::string(t);
        };
        md << "| " << o.name << " | " << o.format << " | " << (o.route.wind.empty() ? "calm" : o.route.wind)
           << " | " << o.planRecords << " | "
           << (f.summaryRead ? std::to_string(f.sequenced) + " of " + std::to_string(f.between) : "-")
           << " | " << (f.execEnded ? figure(f.execEndNm) + " NM from " + f.execEndAt : "no") << " | "
           << (f.endFigures ? whole(f.heightAboveFieldFt) : "-") << " | "
           << (f.endFigures ? whole(f.speedAtEndKt) : "-") << " | "
           << (f.fastestBelowLimitKt > 0 ? whole(f.fastestBelowLimitKt) : "-") << " | "
           << (f.overspeed.empty() ? "-" : f.overspeed) << " | "
           << (f.summaryRead ? whole(f.longestLevelSeconds) : "-") << " | "
           << figure(f.largestNm) << " (" << figure(o.route.limitNm) << ") | "
           << (f.timeFlown.empty() ? "-" : f.timeFlown) << " | " << text << " | "
           << (o.failure.empty() ? "pass" : "**FAIL**: " + o.failure) << " | [track](" << o.name
           << "/track.png) |\n";
    }
    md << "\n## Why each limit\n\n";
    for (const Outcome &o : outcomes)
        md << "- **" << o.name << "** (" << figure(o.route.limitNm) << " NM): " << o.route.reason << "\n";
    return md.str();
}

} // namespace

bool ReadRouteList(const std::string &path, std::vector<CorpusRoute> *routes, std::string *why)
{
    std::string list;
    if (!toolfile::ReadPlanFile(path, &list, why)) {
        *why = path + ": cannot be read: " + *why;
        return false;
    }
    std::istringstream in(list);
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        std::string line = trim(text);
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields = split(line, '|');
        CorpusRoute r;
        r.line = number;
        char *end = nullptr;
        if (fields.size() == 5) {
            // The wind column: "calm" or DIR/KT.
            std::string wind = trim(fields[2]);
            fields.erase(fields.begin() + 2);
            size_t slash = wind.find('/');
            if (wind != "calm" &&
                (slash == std::string::npos || slash == 0 || slash + 1 == wind.size() ||
                 wind.find_first_not_of("0123456789./") != std::string::npos))
                fields.clear();
            else if (wind != "calm")
                r.wind = wind;
        }
        if (fields.size() == 4) {
            r.file = trim(fields[0]);
            std::string limit = trim(fields[1]);
            r.limitNm = std::strtod(limit.c_str(), &end);
            if (end != limit.c_str() && *end == '\0' && r.limitNm > 0 && r.file.find('-') != std::string::npos) {
                std::istringstream words(fields[2]);
                for (std::string word; words >> word;)
                    r.importOptions.push_back(word);
                r.reason = trim(fields[3]);
                routes->push_back(r);
                continue;
            }
        }
        *why = path + ":" + std::to_string(number) +
               ": not \"DEP-ARR.ext | LIMIT NM | calm or DIR/KT | import options | why that limit\"";
        return false;
    }
    return true;
}

FlightFigures ReadSummary(const std::string &text)
{
    FlightFigures f;
    std::string sequenced = line_after(text, "waypoints sequenced: ");
    if (std::sscanf(sequenced.c_str(), "%d of %d", &f.sequenced, &f.between) != 2)
        return f;
    f.summaryRead = true;
    f.inOrder = sequenced.find(", in order") != std::string::npos;
    std::sscanf(line_after(text, "largest distance from the planned route: ").c_str(), "%lf", &f.largestNm);
    std::string exec = line_after(text, "EXEC ended: ");
    size_t nm = exec.find(" NM from ");
    size_t comma = exec.rfind(", ", nm);
    if (nm != std::string::npos && comma != std::string::npos) {
        f.execEnded = true;
        f.execEndNm = std::strtod(exec.c_str() + comma + 2, nullptr);
        size_t from = nm + 9;
        f.execEndAt = exec.substr(from, exec.find(',', from) - from);
    }
    std::string flown = line_after(text, "time flown: ");
    f.timeFlown = flown.substr(0, flown.find(' '));
    f.result = line_after(text, "result: ");
    f.fault = line_after(text, "FMC fault: ");
    // "1,314 ft above the field (KSAN, 17 ft), 280 kt": the thousands
    // separators dropped before the numbers are read.
    auto number = [](std::string text) {
        text.erase(std::remove(text.begin(), text.end(), ','), text.end());
        return std::strtod(text.c_str(), nullptr);
    };
    std::string end = line_after(text, "at the end of EXEC: ");
    size_t above = end.find(" ft above the field");
    size_t kt = end.rfind("), ");
    if (above != std::string::npos && kt != std::string::npos) {
        f.endFigures = true;
        f.heightAboveFieldFt = number(end.substr(0, above));
        f.speedAtEndKt = number(end.substr(kt + 3));
    }
    f.fastestBelowLimitKt = number(line_after(text, "fastest below 10,000 ft: "));
    std::string overspeed = line_after(text, "overspeed: ");
    f.overspeed = overspeed == "none" ? overspeed : overspeed.substr(0, overspeed.find(' '));
    f.longestLevelSeconds = number(line_after(text, "longest level in the descent: "));
    f.wind = line_after(text, "wind: ");
    return f;
}

std::string CheckFlight(const FlightFigures &f, const std::string &destination, double limitNm)
{
    if (!f.summaryRead)
        return "no summary";
    std::vector<std::string> failed;
    if (!f.inOrder || f.sequenced != f.between)
        failed.push_back("sequenced " + std::to_string(f.sequenced) + " of " + std::to_string(f.between) +
                         (f.inOrder ? "" : ", not in order"));
    if (!f.execEnded)
        failed.push_back("EXEC did not end");
    else if (f.execEndAt != destination || f.execEndNm > 3.0)
        failed.push_back("EXEC ended " + figure(f.execEndNm) + " NM from " + f.execEndAt + ", not within 3 NM of " +
                         destination);
    if (f.fault != "none")
        failed.push_back("FMC fault: " + f.fault);
    if (f.largestNm < 0 || f.largestNm > limitNm)
        failed.push_back("largest distance from the route " + figure(f.largestNm) + " NM, over its limit of " +
                         figure(limitNm));
    if (f.result != "destination reached")
        failed.push_back(f.result.empty() ? "no result" : f.result);
    std::string out;
    for (const std::string &s : failed)
        out += out.empty() ? s : "; " + s;
    return out;
}

int RunCorpus(const CorpusOptions &o)
{
    std::vector<CorpusRoute> routes;
    std::string why;
    if (!ReadRouteList((fs::path(o.routeDir) / "routes.txt").string(), &routes, &why)) {
        std::fprintf(stderr, "fly_corpus: %s\n", why.c_str());
        return 2;
    }
    std::error_code ignored;
    fs::create_directories(o.outDir, ignored);
    std::vector<Outcome> outcomes(routes.size());
    for (size_t i = 0; i < routes.size(); ++i) {
        outcomes[i].route = routes[i];
        outcomes[i].name = fs::path(routes[i].file).stem().string();
        outcomes[i].format = format_of(routes[i]);
    }

    auto start = std::chrono::steady_clock::now();
    std::atomic<size_t> next{0};
    std::mutex printing;
    auto worker = [&](int job) {
        for (size_t i; (i = next.fetch_add(1)) < outcomes.size();) {
            fly_one(o, &outcomes[i], job);
            std::lock_guard<std::mutex> held(printing);
            const Outcome &r = outcomes[i];
            const FlightFigures &f = r.figures;
            std::printf("%s %-10s %6.2f s  %s  %5.0f ft above the field, %3.0f kt, fastest below 10,000 ft %3.0f kt, "
                        "overspeed %s, level in descent %3.0f s%s%s\n",
                        r.failure.empty() ? "ok  " : "FAIL", r.name.c_str(), r.wallSeconds,
                        f.timeFlown.empty() ? "-" : f.timeFlown.c_str(), f.heightAboveFieldFt, f.speedAtEndKt,
                        f.fastestBelowLimitKt, f.overspeed.empty() ? "-" : f.overspeed.c_str(),
                        f.longestLevelSeconds, r.failure.empty() ? "" : ": ", r.failure.c_str());
            std::fflush(stdout);
        }
    };
    std::vector<std::thread> workers;
    for (int j = 0; j < std::max(1, o.jobs); ++j)
        workers.emplace_back(worker, j);
    for (std::thread &w : workers)
        w.join();
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    fs::path reportPath = fs::path(o.outDir) / "report.md";
    if (!toolfile::WriteWholeFile(reportPath.string(), report(outcomes, wall), &why)) {
        std::fprintf(stderr, "fly_corpus: cannot write %s: %s\n", reportPath.string().c_str(), why.c_str());
        return 2;
    }
    int passed = (int)std::count_if(outcomes.begin(), outcomes.end(),
                                    [](const Outcome &r) { return r.failure.empty(); });
    std::printf("report: %s (%.1f s)\n", reportPath.string().c_str(), wall);
    std::printf("%d passed, %d failed\n", passed, (int)outcomes.size() - passed);
    return passed == (int)outcomes.size() ? 0 : 1;
}
