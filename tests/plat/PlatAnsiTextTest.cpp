#include "plat/PlatAnsiText.h"

#include <gtest/gtest.h>

namespace
{
TEST(PlatAnsiText, Windows1252AndUtf8BothWays)
{
    // Plain letters, a Latin-1 letter, and the euro sign and a left quote from 0x80 to 0x9F.
    const std::string ansi = "ab\xE9\x80\x93";
    const std::string utf8 = PlatAnsiToUtf8(ansi.c_str());
    EXPECT_EQ(utf8, "ab\xC3\xA9\xE2\x82\xAC\xE2\x80\x9C");
    EXPECT_EQ(PlatUtf8ToAnsi(utf8.c_str()), ansi);
}

TEST(PlatAnsiText, WhatTheCodePageLacksIsDropped)
{
    EXPECT_EQ(PlatUtf8ToAnsi("a\xE6\x97\xA5"
                             "b"),
              "ab"); // a CJK character
    EXPECT_EQ(PlatUtf8ToAnsi("a\xF0\x9F\x98\x80"
                             "b"),
              "ab"); // beyond 16 bits
    EXPECT_EQ(PlatUtf8ToAnsi("a\x80"
                             "b"),
              "ab");                           // a stray continuation
    EXPECT_EQ(PlatUtf8ToAnsi("a\xC3"), "a");   // cut short
    EXPECT_EQ(PlatAnsiToUtf8("x\x81y"), "xy"); // no character at 0x81
    EXPECT_EQ(PlatAnsiToUtf8(nullptr), "");
}
} // namespace
