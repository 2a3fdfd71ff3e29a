// fly_corpus: imports and flies every route of the flight corpus on the
// simulated clock and writes the report (corpus.h).
//
//   fly_corpus --routes DIR --fmcplan PROGRAM --simhost PROGRAM
//              [--gauges DIR] [--out DIR] [--jobs N]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "flight/corpus.h"

static int usage()
{
    std::fprintf(stderr,
                 "usage: fly_corpus --routes DIR --fmcplan PROGRAM --simhost PROGRAM [--gauges DIR]\n"
                 "                  [--out DIR] [--jobs N]\n"
                 "  --routes   the route files and their list, routes.txt\n"
                 "  --fmcplan  the fmcplan program that imports each route\n"
                 "  --simhost  the simhost program that flies it\n"
                 "  --gauges   the folder of the NavComputer and GuidancePanel libraries\n"
                 "  --out      one folder per route and report.md (default out/flights)\n"
                 "  --jobs     flights at once (default 2)\n");
    return 2;
}

int main(int argc, char **argv)
{
    CorpusOptions o;
    o.outDir = "out/flights";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc)
            return usage();
        std::string value = argv[++i];
        if (arg == "--routes")
            o.routeDir = value;
        else if (arg == "--fmcplan")
            o.fmcplan = value;
        else if (arg == "--simhost")
            o.simhost = value;
        else if (arg == "--gauges")
            o.gauges = value;
        else if (arg == "--out")
            o.outDir = value;
        else if (arg == "--jobs") {
            char *end = nullptr;
            o.jobs = (int)std::strtol(value.c_str(), &end, 10);
            if (*end != '\0' || o.jobs < 1 || o.jobs > 64)
                return usage();
        } else
            return usage();
    }
    if (o.routeDir.empty() || o.fmcplan.empty() || o.simhost.empty())
        return usage();
    return RunCorpus(o);
}
