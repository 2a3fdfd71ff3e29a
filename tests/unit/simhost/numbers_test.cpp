// Script numbers: words, signed integers and variable values, valid and not.
#include <cmath>
#include <gtest/gtest.h>

#include "simhost/numbers.h"

TEST(Numbers, WordsInHexAndDecimal)
{
    struct Case {
        const char *text;
        bool ok;
        uint32_t value;
    } cases[] = {
        {"0", true, 0},           {"109", true, 109},          {"0x6d", true, 0x6d},
        {"0X6D", true, 0x6d},     {"0xffffffff", true, 0xffffffffu}, {"4294967295", true, 0xffffffffu},
        {"4294967296", false, 0}, {"0x100000000", false, 0},  {"", false, 0},
        {"0x", false, 0},         {"12a", false, 0},           {"-1", false, 0},
        {"+1", false, 0},         {" 1", false, 0},            {"0x6g", false, 0},
        {"99999999999999999999999", false, 0},
    };
    for (const Case &c : cases) {
        auto n = ParseWord(c.text);
        EXPECT_EQ(n.has_value(), c.ok) << c.text;
        if (c.ok && n) {
            EXPECT_EQ(*n, c.value) << c.text;
        }
    }
}

TEST(Numbers, SignedIntegers)
{
    EXPECT_EQ(ParseInt("-5"), -5);
    EXPECT_EQ(ParseInt("0x10"), 16);
    EXPECT_EQ(ParseInt("-0x10"), -16);
    EXPECT_EQ(ParseInt("2147483647"), INT32_MAX);
    EXPECT_EQ(ParseInt("-2147483648"), INT32_MIN);
    EXPECT_FALSE(ParseInt("2147483648"));
    EXPECT_FALSE(ParseInt("-2147483649"));
    EXPECT_FALSE(ParseInt("-"));
    EXPECT_FALSE(ParseInt("--1"));
}

TEST(Numbers, Values)
{
    EXPECT_EQ(ParseValue("1.5"), 1.5);
    EXPECT_EQ(ParseValue("-2e3"), -2000.0);
    EXPECT_EQ(ParseValue("0x6d"), 109.0);
    EXPECT_EQ(ParseValue("-0x10"), -16.0);
    EXPECT_EQ(ParseValue("12"), 12.0);
    EXPECT_TRUE(std::isnan(*ParseValue("nan")));
    EXPECT_TRUE(std::isinf(*ParseValue("-inf")));
    for (const char *bad : {"", "1.5x", " 1", "1 ", "0x", "abc", "1e", "--1"})
        EXPECT_FALSE(ParseValue(bad)) << bad;
}

TEST(Numbers, Winds)
{
    struct Case {
        const char *text;
        double from, speed;
    } good[] = {{"270/35", 270, 35}, {"045/12.5", 45, 12.5}, {"360/10", 0, 10}, {"0/0", 0, 0}, {"90/250", 90, 250}};
    for (const Case &c : good) {
        std::optional<Wind> w = ParseWind(c.text);
        ASSERT_TRUE(w) << c.text;
        EXPECT_EQ(w->fromDeg, c.from) << c.text;
        EXPECT_EQ(w->speedKt, c.speed) << c.text;
    }
    for (const char *bad : {"", "270", "270/", "/30", "361/10", "270/251", "-10/5", "270/-5", "270/1e2", "nan/5",
                            "0x10/5", "270 /30", "270/30/5"})
        EXPECT_FALSE(ParseWind(bad)) << bad;
}
