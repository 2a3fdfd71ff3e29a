// The byte escaping of shm/file/screen output and of poke input.
#include <gtest/gtest.h>

#include "simhost/escape.h"

TEST(Escape, EachClassOfByte)
{
    const unsigned char bytes[] = {'A', ' ', '~', 0, '\r', '\n', '\\', '\t', 0x7F, 0xB0, 0xFF, 0x1F};
    EXPECT_EQ(EscapeBytes(bytes, sizeof bytes), "A ~\\0\\r\\n\\\\\\x09\\x7f\\xb0\\xff\\x1f");
    EXPECT_EQ(EscapeBytes(std::string_view("HDG 090\xb0")), "HDG 090\\xb0");
    EXPECT_EQ(EscapeBytes(nullptr, 0), "");
}

TEST(Escape, EveryByteRoundTrips)
{
    std::string all;
    for (int c = 0; c < 256; ++c)
        all += (char)c;
    auto back = UnescapeBytes(EscapeBytes(all));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, all);
}

TEST(Escape, Unescaping)
{
    EXPECT_EQ(UnescapeBytes("a\\0b"), std::string("a\0b", 3));
    EXPECT_EQ(UnescapeBytes("\\01"), std::string("\0" "1", 2)); // \0 is one byte, then '1'
    EXPECT_EQ(UnescapeBytes("\\xB0\\x0a"), std::string("\xb0\n"));
    EXPECT_EQ(UnescapeBytes("#x y"), std::string("#x y"));
    for (const char *bad : {"\\", "ab\\", "\\x", "\\x1", "\\xg0", "\\t", "\\q"})
        EXPECT_FALSE(UnescapeBytes(bad)) << bad;
}
