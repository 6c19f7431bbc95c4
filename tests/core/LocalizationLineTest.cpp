/*
 * Feeds single lines to ParseLocalizationLine and checks how it classifies them and which id and
 * text it extracts. Most cases go through Parse, which supplies the output buffers and blanks the
 * results of lines that are not entries. The last test calls the parser directly, because it needs
 * input memory that ends exactly with the line.
 */
#include "core/LocalizationLine.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
struct SParsed
{
    ELocalizationLine kind;
    uint32_t id;
    std::string text;
};

// Outputs count only for an entry; otherwise id 0 and an empty text are reported, whatever the
// parser left in the buffers.
SParsed Parse(const std::string& line, bool endsFile = false)
{
    // One byte more than the line leaves room for the terminator. The '#' filling keeps a
    // forgotten terminator from being hidden by zeros.
    std::vector<char> text(line.size() + 1, '#');
    // A non-zero start shows whether the parser really writes the id: the line without digits
    // expects 0, not 12345.
    uint32_t id = 12345;
    const ELocalizationLine kind = ParseLocalizationLine(
        line.data(), static_cast<uint32_t>(line.size()), endsFile, text.data(), &id);
    return {kind, kind == LOCALIZATION_LINE_ENTRY ? id : 0,
            kind == LOCALIZATION_LINE_ENTRY ? text.data() : ""};
}
} // namespace

TEST(LocalizationLine, WhatIsStoredAndHow)
{
    struct SCase
    {
        std::string line;
        ELocalizationLine kind;
        uint32_t id;
        std::string text;
    };
    // Ids end at 65535, and larger numbers are skipped, not wrapped. Reading stops at the first
    // non-digit, so "12ab" gives 12 and "abc" gives 0. A slash before the opening quote makes the
    // line a comment, while one inside the text is kept. An unknown escape leaves the backslash
    // and drops the letter, so a\xb becomes a\b. A quote right after a resulting backslash is text
    // and does not close the entry, which is why the line ending in two backslashes and a quote is
    // skipped.
    const SCase cases[] = {
        {"10 \"Yes\"", LOCALIZATION_LINE_ENTRY, 10, "Yes"},
        {"  \t31\t \"autosave.sav\"  trailing words", LOCALIZATION_LINE_ENTRY, 31, "autosave.sav"},
        {"65535 \"top\"", LOCALIZATION_LINE_ENTRY, 65535, "top"},
        {"65536 \"above\"", LOCALIZATION_LINE_SKIPPED, 0, ""},
        {"99999999999999999999999 \"many digits\"", LOCALIZATION_LINE_SKIPPED, 0, ""},
        {"abc \"no digits\"", LOCALIZATION_LINE_ENTRY, 0, "no digits"},
        {"12ab \"digits first\"", LOCALIZATION_LINE_ENTRY, 12, "digits first"},
        {"10 \"\"", LOCALIZATION_LINE_SKIPPED, 0, ""},
        {"10\"glued\"", LOCALIZATION_LINE_SKIPPED, 0, ""},
        {"10 \"unclosed", LOCALIZATION_LINE_SKIPPED, 0, ""},
        {"10 no quotes", LOCALIZATION_LINE_SKIPPED, 0, ""},
        {"10", LOCALIZATION_LINE_SKIPPED, 0, ""},
        {"/ 10 \"comment\"", LOCALIZATION_LINE_SKIPPED, 0, ""},
        {"10/x \"comment too\"", LOCALIZATION_LINE_SKIPPED, 0, ""},
        {"10 \"a/b\"", LOCALIZATION_LINE_ENTRY, 10, "a/b"},
        {"   \t ", LOCALIZATION_LINE_SKIPPED, 0, ""},
        {"", LOCALIZATION_LINE_SKIPPED, 0, ""},
        {"1 \"say \\\"hi\\\"\"", LOCALIZATION_LINE_ENTRY, 1, "say \"hi\""},
        {"1 \"a\\tb\\nc\\rd\"", LOCALIZATION_LINE_ENTRY, 1, "a\tb\nc\rd"},
        {"1 \"a\\xb\"", LOCALIZATION_LINE_ENTRY, 1, "a\\b"},
        {"1 \"C:\\\\dir\"", LOCALIZATION_LINE_ENTRY, 1, "C:\\dir"},
        {"1 \"a\\x\"b\"", LOCALIZATION_LINE_ENTRY, 1, "a\\\"b"},
        {"1 \"ends\\\\\"", LOCALIZATION_LINE_SKIPPED, 0, ""},
        {"1 \"line ends in a backslash\\", LOCALIZATION_LINE_SKIPPED, 0, ""},
        {"1 \"x\" " + std::string(1000, 'r') + " 2 \"not an entry\"", LOCALIZATION_LINE_ENTRY, 1,
         "x"},
    };
    for (const SCase& test : cases)
    {
        // Shortened so that the line with a thousand filler characters does not flood the output.
        SCOPED_TRACE(test.line.substr(0, 60));
        const SParsed parsed = Parse(test.line);
        EXPECT_EQ(parsed.kind, test.kind);
        EXPECT_EQ(parsed.id, test.id);
        EXPECT_EQ(parsed.text, test.text);
    }
}

// The same unfinished escape is merely skipped when more of the file follows. A backslash
// elsewhere in the last line does no harm.
TEST(LocalizationLine, ABackslashEndingTheFileIsCorrupt)
{
    EXPECT_EQ(Parse("1 \"text\\", true).kind, LOCALIZATION_LINE_CORRUPT);
    EXPECT_EQ(Parse("1 \"text\\", false).kind, LOCALIZATION_LINE_SKIPPED);
    EXPECT_EQ(Parse("1 \"te\\nxt\"", true).kind, LOCALIZATION_LINE_ENTRY);
}

TEST(LocalizationLine, NothingBeyondTheLineIsRead)
{
    // The line sits at the very end of a block that ASan guards; none of them is an entry, and
    // only the backslash that ends the file is damage.
    const struct
    {
        std::string line;
        ELocalizationLine kind;
        ELocalizationLine kindAtTheEnd;
    } cases[] = {
        {"1 \"abc\\", LOCALIZATION_LINE_SKIPPED, LOCALIZATION_LINE_CORRUPT},
        {"12345678901234567890", LOCALIZATION_LINE_SKIPPED, LOCALIZATION_LINE_SKIPPED},
        {"1 \"abc", LOCALIZATION_LINE_SKIPPED, LOCALIZATION_LINE_SKIPPED},
        {"1 \"a\\x", LOCALIZATION_LINE_SKIPPED, LOCALIZATION_LINE_SKIPPED},
    };
    for (const auto& test : cases)
    {
        // Unlike a std::string, this block has no terminator after the last character, so reading
        // even one byte too far leaves the allocation. The twenty-digit case checks this for the
        // number, the others for the text and its escapes.
        std::vector<char> exact(test.line.begin(), test.line.end());
        std::vector<char> text(test.line.size() + 1);
        uint32_t id = 0;
        EXPECT_EQ(ParseLocalizationLine(exact.data(), static_cast<uint32_t>(exact.size()), false,
                                        text.data(), &id),
                  test.kind)
            << test.line;
        EXPECT_EQ(ParseLocalizationLine(exact.data(), static_cast<uint32_t>(exact.size()), true,
                                        text.data(), &id),
                  test.kindAtTheEnd)
            << test.line;
    }
}
