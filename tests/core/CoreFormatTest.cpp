/*
 * Checks CoreFormat, a printf-like formatter for narrow and wide text whose conversions follow the
 * Windows rules. The helpers format into a 128-character buffer and return a string, which keeps
 * an expectation on one line. The limits of the buffer are tested by calling CoreFormat directly.
 */
#include "core/CoreFormat.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
template <typename... Arguments>
std::string Narrow(const char* format, const Arguments&... arguments)
{
    char out[128];
    CoreFormat(out, sizeof out, format, arguments...);
    return out;
}

template <typename... Arguments>
std::u16string Wide(const char16_t* format, const Arguments&... arguments)
{
    char16_t out[128];
    // The size counts characters and not bytes, so sizeof, which gives 256 here, would be wrong.
    CoreFormat(out, 128, format, arguments...);
    return out;
}
} // namespace

TEST(CoreFormat, TextConversionsKeepTheWindowsMeanings)
{
    // A narrow format: %s narrow, %S wide. A wide format: %s wide, %S narrow.
    EXPECT_EQ(Narrow("%S is already running.", u"Lexavant2"), "Lexavant2 is already running.");
    EXPECT_EQ(Narrow("%s and %S", "narrow", u"wide"), "narrow and wide");
    EXPECT_EQ(Wide(u"%s and %S", u"wide", "narrow"), u"wide and narrow");
    EXPECT_EQ(Wide(u"%hs|%ls|%ws", "h", u"l", u"w"), u"h|l|w");
    EXPECT_EQ(Wide(u"%S", "caf\xE9"), u"caf\u00E9") << "a narrow byte widens by its value";
    // U+0141 is 321 and becomes a question mark, while U+00E9 is 233 and fits one byte.
    EXPECT_EQ(Narrow("%S", u"\u0141\u00E9"), "?\xE9") << "no narrow form above 255";
    EXPECT_EQ(Narrow("%s", static_cast<const char*>(nullptr)), "(null)");
    EXPECT_EQ(Narrow("[%5s|%-5s|%.2s]", "ab", "cd", "efgh"), "[   ab|cd   |ef]");
}

TEST(CoreFormat, NumbersAndCharacters)
{
    struct SCase
    {
        std::string expected, actual;
    };
    // Integers are cut to the size the conversion names: %hd turns 65535 into -1, and %d turns 2
    // to the power of 32 into 0, while %lld and %I64d keep it. A plain l means 32 bits. An unknown
    // conversion is copied as it stands, and a missing or mismatched argument prints nothing.
    const SCase cases[] = {
        {"42", Narrow("%d", 42)},
        {"-7", Narrow("%i", -7)},
        {"+5", Narrow("%+d", 5)},
        {" 5", Narrow("% d", 5)},
        {"00042", Narrow("%05d", 42)},
        {"-0042", Narrow("%05d", -42)},
        {"42   |", Narrow("%-5d|", 42)},
        {"   42", Narrow("%*d", 5, 42)},
        {"007", Narrow("%.3d", 7)},
        {"", Narrow("%.0d", 0)},
        {"4294967295", Narrow("%u", -1)},
        {"ff FF 0xff 17", Narrow("%x %X %#x %o", 255, 255, 255, 15)},
        {"-1", Narrow("%hd", 65535)},
        {"-1", Narrow("%ld", 0xFFFFFFFFu)},
        {"4294967296", Narrow("%lld", int64_t{1} << 32)},
        {"4294967296", Narrow("%I64d", int64_t{1} << 32)},
        {"0", Narrow("%d", int64_t{1} << 32)},
        {"A:\\", Narrow("%c:\\", 'A')},
        {"3.14", Narrow("%.2f", 3.14159)},
        {"100%", Narrow("%d%%", 100)},
        {"%q", Narrow("%q")},
        {"x=", Narrow("x=%d")},
        {"", Narrow("%d", "text")},
    };
    for (const SCase& test : cases)
        EXPECT_EQ(test.actual, test.expected);
    EXPECT_EQ(Wide(u"%d %c %C", 12, u'\u0141', 'z'), u"12 \u0141 z");
}

TEST(CoreFormat, OutputIsCutToItsBufferAndTerminated)
{
    char out[6] = "?????";
    // The result is the number of characters stored without the terminator, so 6 places give 5.
    EXPECT_EQ(CoreFormat(out, sizeof out, "%s", "abcdefgh"), 5u);
    EXPECT_STREQ(out, "abcde");
    // One place has room for the terminator alone.
    EXPECT_EQ(CoreFormat(out, 1, "%d", 123), 0u);
    EXPECT_STREQ(out, "");
    // The huge width must stop at the buffer, leaving five of the padding spaces.
    EXPECT_EQ(CoreFormat(out, sizeof out, "%*d", 2000000000, 1), 5u);
    EXPECT_STREQ(out, "     ");
    char untouched = 'u';
    // With size 0 not even a terminator may be written.
    EXPECT_EQ(CoreFormat(&untouched, 0, "abc"), 0u);
    EXPECT_EQ(untouched, 'u');
}
