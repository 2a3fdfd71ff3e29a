// The bounded text helpers on the Windows C runtime: formatting must follow
// C99 as on Linux, so that a line holds the same text on both systems, and a
// cut must leave the field terminated (the old runtime's snprintf returns -1
// and leaves it open).
#include "host/bounded_text.h"

#include <gtest/gtest.h>

#include <string>

#define FORMATTED(...) \
    ([&] { char b[32]; TextFormat(b, sizeof b, __VA_ARGS__); return std::string(b); }())

TEST(TextFormatOnWindows, ACutReportsWhatWasWrittenAndTerminates)
{
    char field[8];
    EXPECT_EQ(TextFormat(field, sizeof field, "%d", 123456789), 7u);
    EXPECT_STREQ(field, "1234567");
    EXPECT_EQ(TextFormat(field, 4, "%s", "ROUTE"), 3u);
    EXPECT_STREQ(field, "ROU");
    EXPECT_EQ(TextFormat(field, 1, "%d", 5), 0u);
    EXPECT_STREQ(field, "");
}

TEST(TextFormatOnWindows, ConversionsAsInC99)
{
    EXPECT_EQ(FORMATTED("%05.1f", 3.14159), "003.1");
    EXPECT_EQ(FORMATTED("%.2e", 12345.0), "1.23e+04"); // two exponent digits, not three
    EXPECT_EQ(FORMATTED("%02X", 0x1E), "1E");
    EXPECT_EQ(FORMATTED("%zu", (size_t)42), "42");
    EXPECT_EQ(FORMATTED("%lld", -9000000000LL), "-9000000000");
    EXPECT_EQ(FORMATTED("%.17g", 0.1), "0.10000000000000001");
    EXPECT_EQ(FORMATTED("FL%03d", 35), "FL035");
}
