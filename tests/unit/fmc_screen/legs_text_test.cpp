// The fixed-format writer against printf (its integers are also the
// PROGRESS rows' distances and times and the POSITION REF texts), and the
// LEGS page's texts, written by it, against the
// printf formatting they replace: the writer's numbers against snprintf over
// edge values and a sweep of others, then every entry of the LEGS page over
// every sample and fixture plan (and damaged copies of them, whose distances
// and speeds run wild) against entries built the printf way from the same
// records. The two must agree byte for byte.
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fmc/flightplan.h"
#include "fmc/pages.h"
#include "planfile/plan_format.h"
#include "fmc/screen.h"
#include "host/bounded_text.h"

namespace fs = std::filesystem;

namespace {

std::string Written(void (*write)(TextWriter *, double, int), double value, int width, size_t capacity)
{
    char text[80];
    TextWriter w = TextWriterStart(text, capacity);
    write(&w, value, width);
    return text;
}

std::string Printed(const char *format, int width, double value, size_t capacity)
{
    char text[400];
    snprintf(text, sizeof text, format, width, value);
    text[capacity - 1 < sizeof text ? capacity - 1 : sizeof text - 1] = '\0';
    return text;
}

void WriteOneDecimal(TextWriter *w, double value, int width) { TextWriteOneDecimal(w, value, width); }

TEST(FixedFormatWriter, OneDecimalIsPrintfsOwn)
{
    std::vector<double> values = {0.0,  -0.0, 0.04,  0.05,  0.15,  0.25, 0.35,   0.45,   0.95,
                                  9.95, 2.25, 99.95, 1e12 + 0.25, 9.999999999999e12, 1e13, 1e300,
                                  -1.25, -0.04, INFINITY, -INFINITY, NAN, 5e-324, 123456.75};
    std::mt19937_64 random(13);
    for (int i = 0; i < 100000; ++i) {
        uint64_t r = random();
        switch (i % 3) {
        case 0: values.push_back((double)(r % 10000000) / 100.0); break;  // plan distances
        case 1: values.push_back((double)(r % 100000) / 1000.0 - 20.0); break;
        default: values.push_back(std::ldexp((double)(r >> 11), -(int)(r % 64))); break;
        }
    }
    for (double v : values)
        for (int width : {0, 3, 8})
            for (size_t capacity : {size_t(64), size_t(4)})
                ASSERT_EQ(Written(WriteOneDecimal, v, width, capacity), Printed("%*.1f", width, v, capacity))
                    << v << " width " << width << " capacity " << capacity;
}

TEST(FixedFormatWriter, IntegersArePrintfsOwn)
{
    const int64_t values[] = {0, 7, -7, 42, -42, 59, 999, 1000, -1000, 2147483647, -2147483647 - 1};
    for (int64_t v : values)
        for (int width : {0, 1, 2, 3, 5})
            for (bool zeros : {false, true}) {
                char written[32];
                TextWriter w = TextWriterStart(written, sizeof written);
                TextWriteInt(&w, v, width, zeros);
                char printed[32];
                snprintf(printed, sizeof printed, zeros ? "%0*" PRId64 : "%*" PRId64, width, v);
                EXPECT_STREQ(written, printed) << v << " width " << width << " zeros " << zeros;
            }
    // Cut at the field like every bounded helper.
    char small[4];
    TextWriter w = TextWriterStart(small, sizeof small);
    TextWriteInt(&w, -12345, 0, false);
    EXPECT_STREQ(small, "-12");
}

// ---- The LEGS page against the printf way --------------------------------

void ReferenceLabel(char *label, const char *record, const char *previous)
{
    TextCopyN(label, LABEL_ENTRY_SIZE, record + WPT_COURSE, WPT_COURSE_WIDTH);
    TextAppend(label, LABEL_ENTRY_SIZE, "\xB0         ");
    char length[24];
    TextFormat(length, sizeof length, "%3.1f NM",
               WaypointDistance(record) - WaypointDistance(previous));
    TextAppend(label, LABEL_ENTRY_SIZE, length);
}

void ReferenceData(char *data, const char *record, int32_t speed)
{
    TextCopyN(data, DATA_ENTRY_SIZE, record + WPT_IDENT, WPT_IDENT_WIDTH);
    if (strcmp(data, "*****") == 0)
        for (int k = 0; k < 3 && record[k] != '\0'; ++k)
            data[1 + k] = record[k];
    TextAppend(data, DATA_ENTRY_SIZE, "          ");
    char piece[16];
    TextFormat(piece, sizeof piece, "%03d/", (int)speed);
    TextAppend(data, DATA_ENTRY_SIZE, piece);
    TextCopyN(piece, sizeof piece, record + WPT_ALTITUDE, WPT_ALTITUDE_WIDTH);
    TextAppend(data, DATA_ENTRY_SIZE, piece);
}

class LegsText : public ::testing::Test {
protected:
    char lines[FMC_LINE_COUNT][64] = {};
    fs::path folder;

    void SetUp() override
    {
        for (int i = 0; i < FMC_LINE_COUNT; ++i)
            FmcLineElements[i].text = lines[i];
        folder = fs::temp_directory_path() / ("legs_text_test." + std::to_string(getpid()));
        fs::create_directories(folder / "NavData" / "FlightPlans");
        fs::current_path(folder);
    }

    void TearDown() override
    {
        ReleasePlanBlock();
        for (int i = 0; i < FMC_LINE_COUNT; ++i)
            FmcLineElements[i].text = nullptr;
        fs::current_path(folder.parent_path());
        fs::remove_all(folder);
    }

    // Loads `text` as a plan and checks every LEGS entry; the number of
    // legs compared is added to `legs`.
    void Check(const std::string &text, const std::string &what, int *legs)
    {
        std::ofstream(folder / "NavData" / "FlightPlans" / "P.pln", std::ios::binary) << text;
        TextCopy(PlanPathList[0], PATH_ENTRY_SIZE, "NavData\\FlightPlans\\P.pln");
        ListPage = 1;
        LoadFlightPlan(0);
        ShowLegsPage(nullptr, 0);
        const AircraftPerformanceRecord &performance = FlightPlan.AircraftPerformance;
        bool cruise = false, descent = false;
        int32_t n = 1;
        for (; n < FMC_LIST_ENTRIES; ++n) {
            const char *record = WaypointAt(n);
            const char *previous = WaypointAt(n - 1);
            if (record == nullptr || previous == nullptr)
                break;
            cruise = cruise || WaypointKindIs(record, "TOC");
            descent = descent || WaypointKindIs(record, "TOD");
            int32_t speed = descent  ? performance.descentSpeed
                            : cruise ? performance.cruiseSpeed
                                     : performance.climbSpeed;
            char label[LABEL_ENTRY_SIZE] = {};
            char data[DATA_ENTRY_SIZE] = {};
            ReferenceLabel(label, record, previous);
            ReferenceData(data, record, speed);
            ASSERT_STREQ(LabelList[n - 1], label) << what << " leg " << n;
            ASSERT_STREQ(DataList[n - 1], data) << what << " leg " << n;
            ++*legs;
        }
        for (; n < FMC_LIST_ENTRIES; ++n) {
            ASSERT_STREQ(LabelList[n - 1], "") << what << " leg " << n;
            ASSERT_STREQ(DataList[n - 1], "") << what << " leg " << n;
        }
    }
};

std::vector<fs::path> PlanFiles()
{
    std::vector<fs::path> plans;
    fs::path source = GAUGES_SOURCE_DIR;
    for (const auto &entry : fs::recursive_directory_iterator(source / "data"))
        if (entry.path().extension() == ".pln")
            plans.push_back(entry.path());
    for (const auto &entry : fs::recursive_directory_iterator(source / "tests"))
        if (entry.path().extension() == ".pln")
            plans.push_back(entry.path());
    return plans;
}

// Each plan as it is, then damaged copies: digits, signs, points, letters
// and blanks thrown over the distance, altitude, course and speed columns.
TEST_F(LegsText, EveryEntryOfEveryPlanIsByteForByteThePrintfOne)
{
    std::vector<fs::path> plans = PlanFiles();
    ASSERT_GE(plans.size(), 20u);
    std::mt19937 random(7);
    const char noise[] = "0123456789-+.eE 9*\xB0X";
    int legs = 0;
    for (const fs::path &plan : plans) {
        std::ifstream in(plan, std::ios::binary);
        std::stringstream whole;
        whole << in.rdbuf();
        std::string text = whole.str();
        Check(text, plan.string(), &legs);
        for (int copy = 0; copy < 8 && !text.empty(); ++copy) {
            std::string damaged = text;
            for (int k = 0; k < 40; ++k)
                damaged[random() % damaged.size()] = noise[random() % (sizeof noise - 1)];
            Check(damaged, plan.string() + " damaged copy " + std::to_string(copy), &legs);
        }
    }
    EXPECT_GT(legs, 1000);
}

// Distances in every form the fast and the general way of writing a leg's
// length divide between: whole tenths short and long, more digits than the
// whole-tenths reading takes, hundredths, exponents, signs, a point without
// digits, distances going back, and blanks before and after.
TEST_F(LegsText, DistancesOfEveryFormAgreeWithThePrintfOnes)
{
    std::ifstream in(fs::path(GAUGES_SOURCE_DIR) / "data/NavData/FlightPlans/KJFK-KMIA.pln",
                     std::ios::binary);
    std::stringstream whole;
    whole << in.rdbuf();
    const std::string text = whole.str();
    uint32_t offsets[WAYPOINT_TABLE_SIZE];
    uint32_t count = WaypointRecordOffsets(text.c_str(), (uint32_t)text.size(), offsets,
                                           WAYPOINT_TABLE_SIZE);
    ASSERT_GE(count, 4u);
    const char *fields[] = {"0000.0  ", "  12.3  ", "999999999.9", "99999999.9", "1234567890.1",
                            "0012.30 ", "12.34   ", "1e2     ", "12.3E1  ", "-3.0    ",
                            "+4.5    ", "12.     ", ".5      ", "7.5.5   ", "0.1     ",
                            "0.3     ", "000.2   ", "        "};
    int legs = 0;
    for (size_t shift = 0; shift < std::size(fields); ++shift) {
        std::string plan = text;
        for (uint32_t i = 0; i < count && i < WAYPOINT_TABLE_SIZE; ++i) {
            const char *field = fields[(i + shift) % std::size(fields)];
            // Eight columns up to the hours; a longer field runs on into them.
            plan.replace(offsets[i] + WPT_DISTANCE, std::max<size_t>(strlen(field), 8), field);
        }
        Check(plan, std::string("distances from ") + fields[shift], &legs);
    }
    EXPECT_GE(legs, (int)(std::size(fields) * 3));
}

} // namespace
