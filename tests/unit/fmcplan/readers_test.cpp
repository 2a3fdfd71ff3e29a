// The pieces the source readers stand on: positions in every form sources
// write them, text encodings, names and idents.
#include <gtest/gtest.h>

#include <cmath>

#include "fmcplan/names.h"
#include "fmcplan/numbers.h"
#include "fmcplan/plan.h"
#include "fmcplan/text_input.h"

using namespace fmcplan;

TEST(Readers, AnglesInEveryFormSourcesWrite)
{
    struct Case {
        const char *text;
        bool latitude;
        double degrees;
    } cases[] = {
        {"N47\xC2\xB0 26' 58.80\"", true, 47 + 26 / 60.0 + 58.8 / 3600},
        {"W122\xC2\xB0 18' 32.40\"", false, -(122 + 18 / 60.0 + 32.4 / 3600)},
        {"E9\xC2\xB0 59' 6.80\"", false, 9 + 59 / 60.0 + 6.8 / 3600}, // not zero-padded
        {"N59* 52.88'", true, 59 + 52.88 / 60},                        // decimal minutes, "*"
        {"W2* 28.54'", false, -(2 + 28.54 / 60)},
        {"S33 56 47.5", true, -(33 + (56 + 47.5 / 60) / 60)}, // blanks as separators
        {"54.285833", true, 54.285833},                       // decimal degrees
        {"-130.444678", false, -130.444678},
        {"+45.5", true, 45.5},
    };
    for (const Case &c : cases) {
        auto v = ParseAngle(c.text, c.latitude);
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_NEAR(*v, c.degrees, 1e-9) << c.text;
    }
    for (const char *bad : {"", "N", "N91 00 00", "E181 0 0", "N47 61 00", "X47 10 00",
                            "47,5", "N-47 10"})
        EXPECT_FALSE(ParseAngle(bad, bad[0] != 'E').has_value()) << bad;
}

TEST(Readers, NumbersIgnoreTheLocaleAndTakeNoComma)
{
    EXPECT_EQ(ParseNumber("+000433.00"), 433.0);
    EXPECT_EQ(ParseNumber(" 35000 "), 35000.0);
    EXPECT_FALSE(ParseNumber("433,5").has_value());
    EXPECT_FALSE(ParseNumber("FL350").has_value());
}

TEST(Readers, EncodingsBecomeUtf8)
{
    EXPECT_EQ(DecodeText("\xEF\xBB\xBFN47\xC2\xB0"), "N47\xC2\xB0");   // UTF-8 with a mark
    EXPECT_EQ(DecodeText("N47\xB0 12"), "N47\xC2\xB0 12");             // Windows-1252
    EXPECT_EQ(DecodeText(std::string("\xFF\xFEZ\0\xFC\0", 6)), "Z\xC3\xBC"); // UTF-16 LE
    EXPECT_EQ(DecodeText(std::string("\xFE\xFF\0Z\0\xFC", 6)), "Z\xC3\xBC"); // UTF-16 BE
    EXPECT_EQ(DecodeText("\x80"), "\xE2\x82\xAC"); // the euro sign of Windows-1252
    // UTF-16 without a byte-order mark, told by the zero byte of each pair.
    EXPECT_EQ(DecodeText(std::string("[\0f\0p\0]\0\xFC\0", 10)), "[fp]\xC3\xBC"); // LE
    EXPECT_EQ(DecodeText(std::string("\0[\0f\0p\0]\0\xFC", 10)), "[fp]\xC3\xBC"); // BE
    EXPECT_EQ(DecodeText(std::string("ab\0", 3)), std::string("ab\0", 3)); // a stray zero is not UTF-16
}

TEST(Readers, NamesBecomePrintableAsciiAndIdentsFiveLettersOrDigits)
{
    EXPECT_EQ(ToPlanText("Z\xC3\xBCrich-Kloten"), "ZURICH-KLOTEN");
    EXPECT_EQ(ToPlanText("K\xC3\xB8" "benhavn  Kastrup"), "KOBENHAVN KASTRUP");
    EXPECT_EQ(ToPlanText("Stra\xC3\x9F" "e"), "STRASSE");
    EXPECT_EQ(ToPlanText("a=b [c]"), "A-B -C-");
    EXPECT_EQ(ToPlanText("\xE5\x8C\x97\xE4\xBA\xAC Capital"), "CAPITAL");
    EXPECT_TRUE(IsPlanIdent("KLAX"));
    EXPECT_TRUE(IsPlanIdent("D205T"));
    for (const char *bad : {"", "RW27.L", "WPT_1", "SEATTLE", "+41.88", "ab"})
        EXPECT_FALSE(IsPlanIdent(bad)) << bad;
}

TEST(Readers, PositionsAreWrittenToAHundredthOfAnArcSecond)
{
    EXPECT_EQ(FormatLatitude(33.942500), "N33 56 33.00");
    EXPECT_EQ(FormatLongitude(-118.408), "W118 24 28.80");
    EXPECT_EQ(FormatLatitude(-0.0000001), "N00 00 00.00");
    EXPECT_EQ(FormatLongitude(9.99999999), "E010 00 00.00"); // rounding carries into degrees
    EXPECT_EQ(FormatLatitude(-12.5 - 0.005 / 3600), "S12 30 00.01");
}
