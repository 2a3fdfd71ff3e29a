// The flight corpus runner: every route of a route list (routes.txt beside
// the route files: file, the largest distance from the route its flight may
// show, the wind it is flown in, `fmcplan import` options, and why that
// limit) is imported with
// fmcplan and flown with `simhost fly --time simulated`, several at once;
// each flight's summary is held against what a flight must do, and a
// report in Markdown is written with one row per route. State: none beyond
// one run.
#pragma once

#include <string>
#include <vector>

struct CorpusRoute {
    std::string file;    // the route file, relative to the route folder
    double limitNm = 0;  // largest distance from the route allowed
    std::string wind;    // "DIR/KT" for `simhost fly --wind`; empty: calm
    std::vector<std::string> importOptions;
    std::string reason;  // why that limit
    int line = 0;        // in the route list
};

// Reads a route list: "FILE | LIMIT | WIND | OPTIONS | REASON" a line (WIND
// "calm" or DIR/KT; a line without it is flown calm), `#` comments and
// blank lines skipped. False with "LIST:LINE: what" in `why` for a line it
// cannot read.
bool ReadRouteList(const std::string &path, std::vector<CorpusRoute> *routes, std::string *why);

// What a flight's summary.txt says, as far as the checks need it.
struct FlightFigures {
    bool summaryRead = false;
    int sequenced = 0, between = 0; // waypoints sequenced in order, of those between the ends
    bool inOrder = false;
    bool execEnded = false;
    double execEndNm = 0;           // from the destination
    std::string execEndAt;          // the waypoint it was measured from
    double largestNm = -1;          // largest distance from the route
    std::string timeFlown;          // hh:mm:ss simulated
    std::string result;             // the summary's result line
    std::string fault;              // the FMC's fault report, "none" without one
    // The flight in three dimensions, at the end of EXEC and on the way.
    bool endFigures = false;
    double heightAboveFieldFt = 0, speedAtEndKt = 0;
    double fastestBelowLimitKt = 0;  // 0: never airborne below 10,000 ft
    std::string overspeed;           // "none", or how long
    double longestLevelSeconds = 0;  // in the descent
    std::string wind;                // "calm" or DIR/KT
};

FlightFigures ReadSummary(const std::string &text);

// The checks of one flight: every waypoint sequenced in order, EXEC ended
// within 3 NM of the destination, no fault, the largest distance within the
// route's limit, and the flight's own result "destination reached" (which
// holds the three-dimensional judgement). Empty when it passed; otherwise
// what failed, "; " between.
std::string CheckFlight(const FlightFigures &f, const std::string &destination, double limitNm);

struct CorpusOptions {
    std::string routeDir;  // the route files and routes.txt
    std::string outDir;    // one folder per route, and report.md
    std::string fmcplan;   // the fmcplan program
    std::string simhost;   // the simhost program
    std::string gauges;    // the gauge libraries' folder, for simhost fly --gauges
    int jobs = 2;
};

// Imports and flies every route, `jobs` at a time; prints a line per route
// and a closing "N passed, N failed"; writes report.md. Returns 0 when
// every route passed, 1 when one did not, 2 when the list cannot be read.
int RunCorpus(const CorpusOptions &options);
