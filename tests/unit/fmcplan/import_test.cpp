// Imports of the sample sources of every format: the records written, their
// positions, distances, TOC and TOD, the warnings, and the check of each
// result; the sources that are refused, with their messages; round trips
// through every export format.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cmath>

#include "planfile/plan_format.h"
#include "fmcplan/check.h"
#include "fmcplan/geodesy.h"
#include "fmcplan/plan_view.h"
#include "fmcplan/show.h"
#include "test_support.h"

using namespace fmcplan;

namespace {

std::string kinds_and_idents(const Plan &plan)
{
    std::string s;
    for (const PlanRecord &r : plan.records)
        s += (s.empty() ? "" : " ") + r.kind + ":" + r.ident;
    return s;
}

bool has_warning(const Plan &plan, const std::string &part)
{
    for (const std::string &w : plan.warnings)
        if (w.find(part) != std::string::npos)
            return true;
    return false;
}

} // namespace

struct ImportCase {
    const char *file;
    SourceFormat format;
    const char *records;        // kind:ident of every record
    const char *firstPosition;  // record 0's latitude and longitude columns
    int cruise;                 // CRUISE_ALTITUDE= written
    double total;               // NM, the destination's distance
    const char *warning;        // a warning the import must give, or ""
};

class Import : public testing::TestWithParam<ImportCase> {};

TEST_P(Import, WritesRecordsTheFmcReadsAndCheckPasses)
{
    const ImportCase &c = GetParam();
    ImportResult result = ImportSample(c.file);
    const Plan &plan = result.plan;
    EXPECT_EQ(result.format, c.format);
    EXPECT_EQ(kinds_and_idents(plan), c.records);
    EXPECT_EQ(FormatLatitude(plan.records[0].latitude) + " " +
                  FormatLongitude(plan.records[0].longitude),
              c.firstPosition);
    EXPECT_EQ(plan.cruiseAltitude, c.cruise);
    EXPECT_NEAR(plan.records.back().distance, c.total, 0.05);
    if (*c.warning) {
        EXPECT_TRUE(has_warning(plan, c.warning)) << c.warning;
    }

    // The text: CR LF lines, 105-byte records, read back by the gauge's readers.
    PlanView view = ReadPlanView(result.text);
    ASSERT_EQ(view.records.size(), plan.records.size());
    EXPECT_EQ(view.header.cruiseAltitude, c.cruise);
    size_t tocs = 0, tods = 0;
    double tocAt = 0, todAt = 0;
    for (size_t i = 0; i < view.records.size(); ++i) {
        const RecordView &r = view.records[i];
        EXPECT_EQ(result.text.substr(r.offset + 103, 2), "\r\n");
        // Positions to 0.01 arc-second; cumulative distances along the
        // geodesics, to the written decimal.
        EXPECT_NEAR(WaypointLatitude(r.text), plan.records[i].latitude, 0.006 / 3600);
        EXPECT_NEAR(WaypointLongitude(r.text), plan.records[i].longitude, 0.006 / 3600);
        EXPECT_NEAR(WaypointDistance(r.text), plan.records[i].distance, 0.051);
        if (WaypointKindIs(r.text, "TOC")) {
            ++tocs;
            tocAt = WaypointDistance(r.text);
        }
        if (WaypointKindIs(r.text, "TOD")) {
            ++tods;
            todAt = WaypointDistance(r.text);
        }
        if (i > 0 && i + 1 < view.records.size()) {
            EXPECT_EQ(WaypointAltitude(r.text) % 100, 0) << "record " << i;
        }
    }
    EXPECT_EQ(tocs, 1u);
    EXPECT_EQ(tods, 1u);
    EXPECT_LE(tocAt, todAt);
    if (c.format != SourceFormat::Ofp && std::string(c.file) != "xp11-kbos-kpvd.fms") {
        // TOC at least 2 NM from every waypoint, TOD 1 NM (the OFP keeps
        // its own TOC; the Boston legs are too short).
        for (const PlanRecord &r : plan.records)
            if (r.kind != "TOC" && r.kind != "TOD") {
                EXPECT_GE(std::fabs(r.distance - tocAt), 1.95) << r.ident;
                EXPECT_GE(std::fabs(r.distance - todAt), 0.95) << r.ident;
            }
    }
    CheckResult check = CheckPlan(result.text, result.defaultName);
    EXPECT_EQ(check.errors, 0) << FormatCheck(check, result.defaultName);
    EXPECT_EQ(check.warnings, 0) << FormatCheck(check, result.defaultName);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, Import,
    testing::Values(
        // FSX: BOM, CR LF, a user point renamed, a route too short for its 12000 ft.
        ImportCase{"fsx-ksea-kolm.pln", SourceFormat::XmlPln,
                   "APT:KSEA FIX:USR01 TOC:***** TOD:***** FIX:NISQU APT:KOLM",
                   "N47 26 58.80 W122 18 32.40", 7300, 41.0, "too short to cruise at 12000 ft"},
        // MSFS 2020: unpadded fields, a decimal position, LF only, a quote in the title.
        ImportCase{"msfs2020-eddh-edhk.pln", SourceFormat::XmlPln,
                   "APT:EDDH VOR:HAM TOC:***** TOD:***** FIX:USR01 APT:EDHK",
                   "N53 37 49.00 E009 59 18.00", 9000, 54.0, "\"WPT_1\""},
        // MSFS 2024 with positions but no airports: the ends are its first and last points.
        ImportCase{"msfs2024-no-airports.pln", SourceFormat::XmlPln,
                   "FIX:ALPHA TOC:***** FIX:BRAVO TOD:***** FIX:CHARL",
                   "N45 00 00.00 E005 00 00.00", 8000, 61.6, "no departure airport"},
        // FS2004: Windows-1252 degree signs and "*", a line without its region.
        ImportCase{"fs9-egpb-egpa.pln", SourceFormat::Fs9Pln,
                   "APT:EGPB VOR:SUM TOC:***** FIX:D205T TOD:***** APT:EGPA",
                   "N59 52 43.20 W001 17 43.80", 7000, 75.4, ""},
        // X-Plane 11: tabs, no final newline, NUMENR wrong, a lat/lon point.
        ImportCase{"xp11-kbos-kpvd.fms", SourceFormat::Fms,
                   "APT:KBOS TOC:***** FIX:SCUPP TOD:***** FIX:USR01 NDB:LQ APT:KPVD",
                   "N42 21 46.60 W071 00 23.00", 7900, 42.2, "renamed USR01"},
        // X-Plane version 3 with its own profile: the cruise is its highest
        // altitude, the waypoints' altitudes are the FMC's.
        ImportCase{"xp-v3-eddf-edds.fms", SourceFormat::Fms,
                   "APT:EDDF VOR:TAU TOC:***** FIX:ROLUN VOR:SUL TOD:***** APT:EDDS",
                   "N50 02 00.00 E008 34 14.00", 11000, 104.5, "altitudes at the waypoints are replaced"},
        // GPX in UTF-16: accented names, metres, a track beside the route.
        ImportCase{"route-lszh-lszb.gpx", SourceFormat::Gpx,
                   "APT:LSZH FIX:USR01 TOC:***** TOD:***** VOR:WIL APT:LSZB",
                   "N47 27 53.00 E008 32 57.00", 11500, 54.2, "\"Z\xC3\xBCrich-Ost\""},
        // SimBrief: its own TOC kept (the climb rate from it), the TOD the
        // FMC's; SFO 0.1 NM from KSFO merged.
        ImportCase{"simbrief-ksfo-ksmf.xml", SourceFormat::Ofp,
                   "APT:KSFO TOC:***** TOD:***** FIX:SAU VOR:SAC APT:KSMF",
                   "N37 37 08.30 W122 22 29.60", 16000, 78.6, "top of climb is kept"}),
    [](const testing::TestParamInfo<ImportCase> &info) {
        std::string name = info.param.file;
        for (char &ch : name)
            if (!isalnum((unsigned char)ch))
                ch = '_';
        return name;
    });

TEST(ImportDetails, NamesFrequenciesElevationsAndTheDestinationsFieldElevation)
{
    Plan plan = ImportSample("simbrief-ksfo-ksmf.xml").plan;
    EXPECT_EQ(plan.records[4].ident, "SAC");
    EXPECT_DOUBLE_EQ(plan.records[4].frequency, 115.2);
    EXPECT_EQ(plan.records.back().altitude, 27); // <destination> elevation, not the fix's 1527
    EXPECT_EQ(plan.departureRunway, "28R");

    Plan gpx = ImportSample("route-lszh-lszb.gpx").plan;
    EXPECT_EQ(gpx.records[0].altitude, 1417); // 432 m
    EXPECT_EQ(gpx.records[1].name, "WEGPUNKT UBER WURENLOS");

    Plan fsx = ImportSample("fsx-ksea-kolm.pln").plan;
    EXPECT_EQ(fsx.records[0].name, "SEATTLE-TACOMA INTL");
    EXPECT_EQ(fsx.records[1].name, "SEA.TURN+1"); // the renamed point keeps its name
    EXPECT_EQ(fsx.records[4].name, "NISQUALLY");
}

TEST(ImportDetails, OptionsSetTheHeaderRunwaysAndProfile)
{
    PlanOptions options;
    options.aircraft = "Airbus A321neo";
    options.cruiseAltitude = 5000;
    options.climbRate = 1500;
    options.descentRate = 1400;
    options.climbSpeed = 250;
    options.cruiseSpeed = 240;
    options.descentSpeed = 240;
    options.departureRunway = "22R/215/10005";
    options.arrivalRunway = "05/047/07166";
    ImportResult result = ImportSample("xp11-kbos-kpvd.fms", options);
    const Plan &plan = result.plan;
    EXPECT_EQ(plan.records[0].course, 215); // the runway's heading
    PlanView view = ReadPlanView(result.text);
    EXPECT_STREQ(view.header.aircraft, "Airbus A321neo");
    EXPECT_EQ(view.header.cruiseAltitude, 5000);
    EXPECT_EQ(view.header.climbRate, 1500);
    EXPECT_EQ(view.header.cruiseSpeed, 240);
    EXPECT_EQ(std::string(view.departure.runway.heading.text, 3), "215");
    EXPECT_EQ(std::string(view.arrival.runway.designator.text, view.arrival.runway.designator.length), "05 ");
    EXPECT_EQ(std::string(view.arrival.runway.length.text, 5), "07166");
    // TOC where 5000 ft is reached from 20 ft at 1500 ft/min and 250 kt.
    double toc = 0;
    for (const PlanRecord &r : plan.records)
        if (r.kind == "TOC")
            toc = r.distance;
    EXPECT_NEAR(toc, (5000 - 20) / 1500.0 * 250 / 60, 2.0);
    CheckResult check = CheckPlan(result.text, "x.pln");
    EXPECT_EQ(check.errors + check.warnings, 0) << FormatCheck(check, "x.pln");
}

TEST(ImportDetails, DuplicatesAndClosePointsAreMergedWithAWarning)
{
    std::string fms = "I\n1100 Version\nADEP KAAA\nADES KBBB\nNUMENR 5\n"
                      "1 KAAA ADEP 100 40.0 -75.0\n"
                      "11 ALPHA DRCT 0 40.5 -75.0\n"
                      "11 ALPHA DRCT 0 40.5 -75.0\n"
                      "11 BRAVO DRCT 0 40.51 -75.0\n"
                      "1 KBBB ADES 200 41.0 -75.0\n";
    Plan plan = ImportSource(fms, "dup.fms", SourceFormat::Unknown, {}).plan;
    EXPECT_TRUE(has_warning(plan, "merged ALPHA into ALPHA: the same point twice"));
    EXPECT_TRUE(has_warning(plan, "merged BRAVO into ALPHA: 0.6 NM apart"));
    int alphas = 0;
    for (const PlanRecord &r : plan.records)
        alphas += r.ident == "ALPHA" || r.ident == "BRAVO";
    EXPECT_EQ(alphas, 1);
}

TEST(ImportDetails, ALongRouteCruisesAtTheDefaultAltitude)
{
    // Four points 100 NM apart (about 1.67 degrees of latitude each).
    std::string fms = "I\n3 version\n1\n3\n"
                      "1 KAAA 0 30.0 -80.0\n11 ONE 0 31.667 -80.0\n11 TWO 0 33.333 -80.0\n"
                      "1 KBBB 0 35.0 -80.0\n";
    ImportResult result = ImportSource(fms, "long.fms", SourceFormat::Fms, {});
    EXPECT_EQ(result.plan.cruiseAltitude, 35000);
    EXPECT_TRUE(result.plan.warnings.empty());
    double toc = 0;
    for (const PlanRecord &r : result.plan.records)
        if (r.kind == "TOC")
            toc = r.distance;
    // 96.6 NM: the take-off roll, then 2000 ft/min at the true airspeed of
    // 250 kt indicated through the standard atmosphere (131 kt more at the
    // top than at sea level); clear of every waypoint.
    EXPECT_NEAR(toc, 96.57, 0.05);
    EXPECT_EQ(result.plan.records[1].kind, "TOC");
    EXPECT_EQ(result.plan.records[1].altitude, 35000);
    EXPECT_EQ(result.plan.records[2].altitude, 35000); // ONE, in cruise
}

TEST(ImportDetails, ALocalRoundTripAndAnOfpWithoutFixes)
{
    // Departure and destination the same airport, around one fix.
    std::string round = "I\n1100 Version\nADEP KAAA\nADES KAAA\nNUMENR 3\n"
                        "1 KAAA ADEP 50 40.0 -75.0\n11 TURN DRCT 0 40.5 -75.3\n"
                        "1 KAAA ADES 50 40.0 -75.0\n";
    ImportResult local = ImportSource(round, "local.fms", SourceFormat::Unknown, {});
    EXPECT_EQ(kinds_and_idents(local.plan), "APT:KAAA TOC:***** TOD:***** FIX:TURN APT:KAAA");
    EXPECT_EQ(local.defaultName, "KAAA-KAAA.pln");
    EXPECT_EQ(CheckPlan(local.text, "local.pln").errors, 0);

    // A SimBrief plan of direct legs only: no fixes, the profile planned anew.
    std::string ofp = "<OFP><general><initial_altitude>11000</initial_altitude></general>"
                      "<origin><icao_code>KAAA</icao_code><pos_lat>40.0</pos_lat>"
                      "<pos_long>-75.0</pos_long><elevation>50</elevation></origin>"
                      "<destination><icao_code>KBBB</icao_code><pos_lat>41.0</pos_lat>"
                      "<pos_long>-75.0</pos_long><elevation>150</elevation></destination>"
                      "<navlog></navlog></OFP>";
    ImportResult direct = ImportSource(ofp, "direct.xml", SourceFormat::Unknown, {});
    EXPECT_EQ(kinds_and_idents(direct.plan), "APT:KAAA TOC:***** TOD:***** APT:KBBB");
    EXPECT_EQ(direct.plan.cruiseAltitude, 11000);
    EXPECT_EQ(direct.plan.records.back().altitude, 150);
}

// A GPX route's own TOC and TOD are kept only as fmcplan's export writes
// them: one of each, in order, between the ends; others are left out.
TEST(ImportDetails, GpxTocAndTodKeptOnlyInOrderBetweenTheEnds)
{
    auto route = [](const char *kinds) {
        std::string gpx = "<gpx version=\"1.1\"><rte>";
        for (int i = 0; kinds[i] != '\0'; ++i) {
            const char *type = kinds[i] == 'C' ? "TOC" : kinds[i] == 'D' ? "TOD" : "FIX";
            gpx += "<rtept lat=\"40." + std::to_string(10 + 20 * i) + "\" lon=\"-75\"><name>P" +
                   std::to_string(i) + "</name><type>" + type + "</type></rtept>";
        }
        ImportResult r = ImportSource(gpx + "</rte></gpx>", "r.gpx", SourceFormat::Unknown, {});
        return kinds_and_idents(r.plan);
    };
    // One of each in order: taken as the source's profile (its TOC sets the
    // climb rate; TOD goes where the FMC's descent starts).
    EXPECT_EQ(route("FCFDF"), "FIX:P0 TOC:***** TOD:***** FIX:P2 FIX:P4");
    // At the ends, or out of order: left out, and the profile planned anew.
    EXPECT_EQ(route("CFFFD"), "FIX:P1 TOC:***** FIX:P2 TOD:***** FIX:P3");
    std::string reversed = route("FDFCF");
    EXPECT_EQ(reversed.find("P1"), std::string::npos) << reversed;
    EXPECT_EQ(reversed.find("P3"), std::string::npos) << reversed;
}

// FS2004 waypoints whose ident or name is written like a position are read
// by their fields: the position is the one after the TYPE field.
TEST(ImportDetails, Fs2004WaypointsNamedLikePositions)
{
    std::string plan = "[flightplan]\ncruising_altitude=7000\n"
                       "waypoint.0=, EGPB, , EGPB, A, N59* 52.72', W001* 17.73', +000020.00,\n"
                       "waypoint.1=, N5930, , N59 30 W001 30, I, N59* 30.00', W001* 30.00', +000000.00,\n"
                       "waypoint.2=N5920, I, N59* 20.00', W2* 5.00', +000000.00,\n"
                       "waypoint.3=EG, N59W2, N59 10 W002 10, U, N59* 10.00', W2* 10.00', +000000.00,\n"
                       "waypoint.4=, EGPA, , EGPA, A, N58* 57.48', W002* 54.03', +000050.00,\n";
    ImportResult r = ImportSource(plan, "named.pln", SourceFormat::Unknown, {});
    std::string points;
    for (const PlanRecord &p : r.plan.records)
        if (p.kind != "TOC" && p.kind != "TOD")
            points += p.ident + " " + p.name + " " + FormatLatitude(p.latitude) + " " +
                      FormatLongitude(p.longitude) + "|";
    EXPECT_EQ(points, "EGPB EGPB N59 52 43.20 W001 17 43.80|"
                      "N5930 N59 30 W001 30 N59 30 00.00 W001 30 00.00|"
                      "N5920  N59 20 00.00 W002 05 00.00|"
                      "N59W2 N59 10 W002 10 N59 10 00.00 W002 10 00.00|"
                      "EGPA EGPA N58 57 28.80 W002 54 01.80|");
}

struct RefusedCase {
    const char *file;
    const char *message; // the whole ImportError text
};

class Refused : public testing::TestWithParam<RefusedCase> {};

TEST_P(Refused, SaysWhyAndWhere)
{
    const RefusedCase &c = GetParam();
    try {
        ImportSample(c.file);
        FAIL() << c.file << " was imported";
    } catch (const ImportError &e) {
        EXPECT_EQ(std::string(e.what()), c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Samples, Refused,
    testing::Values(
        RefusedCase{"msfs2024-no-positions.pln",
                    "msfs2024-no-positions.pln:9: waypoint \"OKRIX\" has no WorldPosition: this "
                    "MSFS 2024 plan leaves positions to the simulator's navigation database, which "
                    "this tool does not have; save the plan with positions (or as MSFS 2020 .pln)"},
        RefusedCase{"track-only.gpx", "track-only.gpx:3: this GPX file holds a flown track "
                                      "(<trk>), not a route (<rte>)"},
        RefusedCase{"broken.gpx", "broken.gpx:6: not well-formed XML: Start-end tags mismatch"}));

TEST(Refused, OurOwnPlansAndUnknownTextAndBadLines)
{
    auto message = [](const std::string &bytes, const char *name) {
        try {
            ImportSource(bytes, name, SourceFormat::Unknown, {});
        } catch (const ImportError &e) {
            return std::string(e.what());
        }
        return std::string("imported");
    };
    EXPECT_EQ(message("[WAYPOINTS]\r\n", "a.pln"),
              "a.pln: this is already an FMC plan; check it with: fmcplan check a.pln");
    EXPECT_NE(message("hello", "b.txt").find("b.txt: not a plan this tool can import"),
              std::string::npos);
    EXPECT_EQ(message("I\n1100 Version\n1 KAAA ADEP 0 40.0\n", "c.fms"),
              "c.fms:3: a point line needs 6 fields: type, ident, via, altitude, latitude, longitude");
    EXPECT_EQ(message("[flightplan]\nwaypoint.0=, KAAA, , KAAA, A, N40* 61.0', W075* 0.0', +0\n"
                      "waypoint.1=, KBBB, , KBBB, A, N41* 0.0', W075* 0.0', +0\n",
                      "d.pln"),
              "d.pln:2: cannot read the position \"N40* 61.0', W075* 0.0'\"");
    // A waypoint number far past any route (found by fuzzing) is refused,
    // not converted past the range of a whole number.
    EXPECT_EQ(message("[flightplan]\nwaypoint.0=, KAAA, , KAAA, A, N40* 0.0', W075* 0.0', +0\n"
                      "waypoint.3e24=, KBBB, , KBBB, A, N41* 0.0', W075* 0.0', +0\n",
                      "f.pln"),
              "f.pln:3: waypoint key \"waypoint.3e24\" has no number");
    // A simulator version far past any there is (found by fuzzing) names no
    // simulator: the refusal of a plan without positions stays the plain one.
    EXPECT_EQ(message("<?xml version=\"1.0\"?>\n<SimBase.Document><FlightPlan.FlightPlan>\n"
                      "<AppVersion><AppVersionMajor>177778000000000000</AppVersionMajor></AppVersion>\n"
                      "<ATCWaypoint id=\"KAAA\"></ATCWaypoint>\n"
                      "</FlightPlan.FlightPlan></SimBase.Document>\n",
                      "g.pln"),
              "g.pln:4: waypoint \"KAAA\" has no WorldPosition: this plan leaves positions to the "
              "simulator's navigation database, which this tool does not have; save the plan with "
              "positions (or as MSFS 2020 .pln)");
    // A waypoint the FMC cannot fly past, near a pole.
    EXPECT_EQ(message("I\n1100 Version\nADEP KAAA\nADES KBBB\nNUMENR 3\n1 KAAA ADEP 0 78.0 15.0\n"
                      "28 POLE DRCT 0 89.6 0.0\n1 KBBB ADES 0 78.5 -80.0\n",
                      "h.fms"),
              "h.fms: waypoint \"POLE\" (line 7) at N89 36 00.00 lies within half a degree of the pole: the "
              "FMC cannot fly to or past it");
    // More records than the FMC holds.
    std::string fms = "I\n3 version\n1\n300\n";
    for (int i = 0; i < 300; ++i)
        fms += "28 P" + std::to_string(i) + " 0 " + std::to_string(10 + i * 0.05) + " 20.0\n";
    EXPECT_EQ(message(fms, "e.fms"),
              "e.fms: the plan would have 302 records; the FMC holds at most 255");
}

// Export, then import again: the same records (kinds, idents, positions
// within 0.01 arc-second), TOC and TOD in the same places.
// Round trips: every sample imported (with the header's defaults, and with
// every header value and whole runways set), exported to each format and
// imported again. What the format carries comes back; where the export
// says it drops nothing, the plan comes back byte for byte; everything the
// format cannot carry that the plan holds is said.
struct Carried {
    const char *format;
    SourceFormat source; // what the import recognises the export as
    bool names, arrivalRunway, wholeRunways, header, frequencies;
};

class RoundTrip : public testing::TestWithParam<Carried> {};

std::vector<std::string> importable_samples()
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(FMCPLAN_SAMPLES)) {
        std::string name = entry.path().filename().string();
        try {
            ImportSample(name);
            names.push_back(name);
        } catch (const ImportError &) {
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string waypoint_text(const Plan &plan, bool names)
{
    std::string out;
    for (const PlanRecord &r : plan.records)
        if (r.kind != "TOC" && r.kind != "TOD")
            out += r.kind + ":" + r.ident + (names ? ":" + r.name : "") + " ";
    return out;
}

bool says(const std::vector<std::string> &dropped, const std::string &what)
{
    return std::any_of(dropped.begin(), dropped.end(),
                       [&](const std::string &d) { return d.find(what) != std::string::npos; });
}

TEST_P(RoundTrip, GivesBackWhatTheFormatCarriesAndSaysWhatItDrops)
{
    const Carried &c = GetParam();
    PlanOptions everything;
    everything.aircraft = "Test Jet 100";
    everything.climbSpeed = 240;
    everything.cruiseSpeed = 270;
    everything.descentSpeed = 240;
    everything.climbRate = 2400;
    everything.descentRate = 1600;
    everything.departureRunway = "27L/268/04200";
    everything.arrivalRunway = "09/090/03902";
    std::vector<std::string> samples = importable_samples();
    ASSERT_GE(samples.size(), 8u);
    for (const std::string &sample : samples) {
        for (const PlanOptions &options : {PlanOptions(), everything}) {
            std::string what = sample + (options.aircraft ? " with every option" : "") + " to " + c.format;
            ImportResult first = ImportSample(sample, options);
            std::vector<std::string> dropped;
            std::string exported = ExportPlan(first.text, c.format, &dropped);
            ASSERT_FALSE(exported.empty()) << what;
            ImportResult second = ImportSource(exported, "exported", SourceFormat::Unknown, {});
            EXPECT_EQ(second.format, c.source) << what;
            const Plan &a = first.plan;
            Plan &b = second.plan;

            if (says(dropped, "are airports")) {
                EXPECT_EQ(b.records.front().kind + b.records.back().kind, "APTAPT") << what;
                b.records.front().kind = a.records.front().kind;
                b.records.back().kind = a.records.back().kind;
            }
            EXPECT_EQ(waypoint_text(b, c.names), waypoint_text(a, c.names)) << what;
            std::vector<const PlanRecord *> pa, pb;
            for (const PlanRecord &r : a.records)
                if (r.kind != "TOC" && r.kind != "TOD")
                    pa.push_back(&r);
            for (const PlanRecord &r : b.records)
                if (r.kind != "TOC" && r.kind != "TOD")
                    pb.push_back(&r);
            ASSERT_EQ(pa.size(), pb.size()) << what;
            bool frequencies = false;
            for (size_t i = 0; i < pa.size(); ++i) {
                EXPECT_NEAR(pa[i]->latitude, pb[i]->latitude, 0.01 / 3600) << what << " " << i;
                EXPECT_NEAR(pa[i]->longitude, pb[i]->longitude, 0.01 / 3600) << what << " " << i;
                frequencies = frequencies || pa[i]->frequency > 0;
                if (c.frequencies) {
                    EXPECT_EQ(pa[i]->frequency, pb[i]->frequency) << what << " " << i;
                }
            }
            EXPECT_EQ(b.records.front().altitude, a.records.front().altitude) << what;
            EXPECT_EQ(b.records.back().altitude, a.records.back().altitude) << what;

            auto designator = [](const std::string &r) { return r.substr(0, r.find('/')); };
            EXPECT_EQ(designator(b.departureRunway), designator(a.departureRunway)) << what;
            if (c.wholeRunways) {
                EXPECT_EQ(b.departureRunway, a.departureRunway) << what;
            }
            if (c.arrivalRunway) {
                EXPECT_EQ(b.arrivalRunway, c.wholeRunways ? a.arrivalRunway : designator(a.arrivalRunway)) << what;
            } else if (!a.arrivalRunway.empty()) {
                EXPECT_TRUE(says(dropped, "the arrival runway")) << what;
            }
            if (!c.wholeRunways && options.departureRunway) {
                EXPECT_TRUE(says(dropped, "runway's heading and length")) << what;
            }

            // The cruise altitude comes back unless dropped, or lowered to
            // fit the header's rates when those are dropped.
            if (!says(dropped, "cruise altitude") && !says(dropped, "speeds and rates")) {
                EXPECT_EQ(b.cruiseAltitude, a.cruiseAltitude) << what;
            }
            if (c.header) {
                EXPECT_EQ(b.aircraft, a.aircraft) << what;
                EXPECT_EQ(std::vector<int>({b.climbSpeed, b.cruiseSpeed, b.descentSpeed, b.climbRate, b.descentRate}),
                          std::vector<int>({a.climbSpeed, a.cruiseSpeed, a.descentSpeed, a.climbRate, a.descentRate}))
                    << what;
            } else if (options.aircraft) {
                EXPECT_TRUE(says(dropped, "speeds and rates")) << what;
                EXPECT_TRUE(says(dropped, "the aircraft")) << what;
            }
            bool named = std::any_of(pa.begin(), pa.end(), [](const PlanRecord *r) { return !r->name.empty(); });
            if (!c.names && named) {
                EXPECT_TRUE(says(dropped, "waypoint names")) << what;
            }
            if (!c.frequencies && frequencies) {
                EXPECT_TRUE(says(dropped, "frequencies")) << what;
            }
            // Nothing dropped: the same plan, byte for byte.
            if (dropped.empty()) {
                EXPECT_EQ(second.text, first.text) << what;
            } else {
                EXPECT_NE(c.format, std::string("gpx")) << what << ": " << dropped.front();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, RoundTrip,
    testing::Values(Carried{"gpx", SourceFormat::Gpx, true, true, true, true, true},
                    Carried{"fms", SourceFormat::Fms, false, true, false, false, false},
                    Carried{"xml-pln", SourceFormat::XmlPln, true, true, false, false, false},
                    Carried{"fs9-pln", SourceFormat::Fs9Pln, true, false, false, false, false},
                    Carried{"ofp", SourceFormat::Ofp, true, true, false, false, true}),
    [](const testing::TestParamInfo<Carried> &info) {
        std::string n = info.param.format;
        std::replace(n.begin(), n.end(), '-', '_');
        return n;
    });
