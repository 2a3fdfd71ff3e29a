// The corpus runner's pure parts: a flight's summary read into figures, the
// checks a flight must pass, and the route list with its refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "flight/corpus.h"

namespace {

const char *const Passed =
    "plan: KLAX-KSAN (KLAX to KSAN, 8 waypoints, 116.9 NM, planned 25 min)\n"
    "waypoints sequenced: 5 of 5, in order\n"
    "   1 SXC    sequenced 00:08:09 flown       closest 1.6 NM\n"
    "largest distance from the planned route: 2.2 NM, 00:01:23 flown, near leg KLAX-SXC\n"
    "EXEC ended: 00:23:24 flown, 3.0 NM from KSAN, at N32 46.87 W117 12.47, 2796 ft\n"
    "autopilot disconnected: 00:23:24 flown, 3.0 NM from KSAN, at N32 46.87 W117 12.47, 2795 ft\n"
    "at the end of EXEC: 1,014 ft above the field (KSAN, 17 ft), 250 kt\n"
    "fastest below 10,000 ft: 250 kt, 00:02:21 flown\n"
    "overspeed: none\n"
    "longest level in the descent: 12 s\n"
    "wind: 270/30\n"
    "FMC fault: none\n"
    "time flown: 00:23:39 simulated, on the simulated clock\n"
    "result: destination reached\n";

TEST(Corpus, SummaryReadIntoFigures)
{
    FlightFigures f = ReadSummary(Passed);
    EXPECT_TRUE(f.summaryRead);
    EXPECT_EQ(f.sequenced, 5);
    EXPECT_EQ(f.between, 5);
    EXPECT_TRUE(f.inOrder);
    EXPECT_TRUE(f.execEnded);
    EXPECT_DOUBLE_EQ(f.execEndNm, 3.0);
    EXPECT_EQ(f.execEndAt, "KSAN");
    EXPECT_DOUBLE_EQ(f.largestNm, 2.2);
    EXPECT_EQ(f.timeFlown, "00:23:39");
    EXPECT_EQ(f.fault, "none");
    EXPECT_TRUE(f.endFigures);
    EXPECT_DOUBLE_EQ(f.heightAboveFieldFt, 1014.0);
    EXPECT_DOUBLE_EQ(f.speedAtEndKt, 250.0);
    EXPECT_DOUBLE_EQ(f.fastestBelowLimitKt, 250.0);
    EXPECT_EQ(f.overspeed, "none");
    EXPECT_DOUBLE_EQ(f.longestLevelSeconds, 12.0);
    EXPECT_EQ(f.wind, "270/30");
    EXPECT_EQ(CheckFlight(f, "KSAN", 5.0), "");
    // An overspeed is read as its time.
    std::string text = Passed;
    text.replace(text.find("overspeed: none"), 15, "overspeed: 00:05:00 in 1 stretch, up to 163 kt past the limit");
    EXPECT_EQ(ReadSummary(text).overspeed, "00:05:00");
}

TEST(Corpus, EachCheckFailsOnItsOwn)
{
    struct Case {
        const char *from, *to; // a line of the passing summary, and what replaces it
        const char *destination;
        double limit;
        const char *failure;
    } cases[] = {
        {"5 of 5, in order", "4 of 5, in order", "KSAN", 5.0, "sequenced 4 of 5"},
        {"5 of 5, in order", "5 of 5, NOT in order", "KSAN", 5.0, "sequenced 5 of 5, not in order"},
        {"EXEC ended: 00:23:24 flown, 3.0 NM", "EXEC ended: 00:23:24 flown, 3.4 NM", "KSAN", 5.0,
         "EXEC ended 3.4 NM from KSAN, not within 3 NM of KSAN"},
        {"EXEC ended: 00:23:24 flown, 3.0 NM from KSAN, at N32 46.87 W117 12.47, 2796 ft", "EXEC ended: no",
         "KSAN", 5.0, "EXEC did not end"},
        {"", "", "KLAX", 5.0, "EXEC ended 3.0 NM from KSAN, not within 3 NM of KLAX"},
        {"", "", "KSAN", 2.0, "largest distance from the route 2.2 NM, over its limit of 2.0"},
        {"FMC fault: none", "FMC fault: EXCEPTION 0x1, 00:10:00 flown", "KSAN", 5.0,
         "FMC fault: EXCEPTION 0x1, 00:10:00 flown"},
        {"result: destination reached", "result: time limit reached before the end of the route", "KSAN", 5.0,
         "time limit reached before the end of the route"},
        {"result: destination reached", "result: arrived 4,300 ft above the field; 280 kt below 10,000 ft", "KSAN",
         5.0, "arrived 4,300 ft above the field; 280 kt below 10,000 ft"},
    };
    for (const Case &c : cases) {
        std::string text = Passed;
        if (*c.from != '\0')
            text.replace(text.find(c.from), std::string(c.from).size(), c.to);
        EXPECT_EQ(CheckFlight(ReadSummary(text), c.destination, c.limit), c.failure) << c.to;
    }
    EXPECT_EQ(CheckFlight(ReadSummary(""), "KSAN", 5.0), "no summary");
}

TEST(Corpus, RouteListReadAndRefused)
{
    std::string path = testing::TempDir() + "corpus_routes.txt";
    std::ofstream(path) << "# comment\n\n"
                        << "routes/KLAX-KSAN.fms | 8.0 | --format fms --cruise 14000 | a sharp turn\n"
                        << "routes/KSFO-KSJC.pln | 6.0 | 320/25 | --format xml-pln | in a wind\n"
                        << "routes/PHNL-PHMK.gpx | 5.0 | calm | --format gpx | calm\n";
    std::vector<CorpusRoute> routes;
    std::string why;
    ASSERT_TRUE(ReadRouteList(path, &routes, &why)) << why;
    ASSERT_EQ(routes.size(), 3u);
    EXPECT_EQ(routes[0].wind, "");
    EXPECT_EQ(routes[1].wind, "320/25");
    EXPECT_EQ(routes[1].importOptions, (std::vector<std::string>{"--format", "xml-pln"}));
    EXPECT_EQ(routes[1].reason, "in a wind");
    EXPECT_EQ(routes[2].wind, "");
    EXPECT_EQ(routes[0].file, "routes/KLAX-KSAN.fms");
    EXPECT_DOUBLE_EQ(routes[0].limitNm, 8.0);
    EXPECT_EQ(routes[0].importOptions, (std::vector<std::string>{"--format", "fms", "--cruise", "14000"}));
    EXPECT_EQ(routes[0].reason, "a sharp turn");
    EXPECT_EQ(routes[0].line, 3);

    for (const char *bad : {"routes/KLAX-KSAN.fms | 8.0 | --format fms\n", "routes/KLAX-KSAN.fms | x | | why\n",
                            "routes/KLAX-KSAN.fms | -1 | | why\n", "KLAXKSAN.fms | 8 | | why\n",
                            "routes/KLAX-KSAN.fms | 8.0 | west 20 | --format fms | why\n"}) {
        std::ofstream(path) << "# comment\n" << bad;
        routes.clear();
        EXPECT_FALSE(ReadRouteList(path, &routes, &why)) << bad;
        EXPECT_EQ(why, path + ":2: not \"DEP-ARR.ext | LIMIT NM | calm or DIR/KT | import options | why that limit\"");
    }
    EXPECT_FALSE(ReadRouteList(path + ".missing", &routes, &why));
    EXPECT_EQ(why, path + ".missing: cannot be read: No such file or directory");
    EXPECT_FALSE(ReadRouteList(testing::TempDir(), &routes, &why));
    EXPECT_EQ(why, testing::TempDir() + ": cannot be read: it is a folder");
    std::remove(path.c_str());
}

// A report that cannot be written fails the run (here its name is taken
// by a folder), rather than passing with no report.
TEST(Corpus, AReportThatCannotBeWrittenFailsTheRun)
{
    std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "corpus_report";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "out" / "report.md");
    std::ofstream((dir / "routes.txt").string()) << "# no routes\n";
    CorpusOptions options;
    options.routeDir = dir.string();
    options.outDir = (dir / "out").string();
    EXPECT_EQ(RunCorpus(options), 2);
    std::filesystem::remove(dir / "out" / "report.md");
    EXPECT_EQ(RunCorpus(options), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "out" / "report.md"));
    std::filesystem::remove_all(dir);
}

} // namespace
