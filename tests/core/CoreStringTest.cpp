/*
 * Checks two string classes: one holds 16-bit text and hands out a narrow copy, the other holds
 * narrow text only. Capacity is tested along with content; it counts characters including the
 * terminator and shows how an operation sized its buffer. Several tests hand a string its own
 * buffer, which works only if the source is read before the old buffer is given up. After a failed
 * allocation the 16-bit string's text pointer is null, so callers of GetText have to expect that.
 */
#include "core/CoreString.h"
#include "core/CoreAnsiString.h"

#include "tests/core/CoreTestSupport.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace
{
std::u16string Text(const CCoreString& s)
{
    // Null becomes an empty string here, so a test that cares about the difference checks GetText
    // itself.
    return s.GetText() ? std::u16string(s.GetText()) : std::u16string();
}

struct SCapacityCase
{
    const char* name;
    std::function<void(CCoreString&)> make;
    std::u16string text;
    uint32_t capacity;
};
} // namespace

TEST(CoreString, CapacityAndLengthAfterEachOperation)
{
    // Assignments and the wide, string and character appends end with length + 1. Appending narrow
    // text adds its length + 1 to the present capacity instead: 2 + 3 + 1 is 6 for "abc", then 6 +
    // 2 + 1 is 9 for "de". Reserve and Format take the given length + 1, however short the text,
    // and Empty goes back to the default 2.
    const SCapacityCase cases[] = {
        {"default", [](CCoreString&) {}, u"", 2},
        {"reserve 10", [](CCoreString& s) { s.Reserve(10); }, u"", 11},
        {"append narrow to default", [](CCoreString& s) { s += "abc"; }, u"abc", 6},
        {"append narrow twice (capacity grows by length + 1)",
         [](CCoreString& s)
         {
             s += "abc";
             s += "de";
         },
         u"abcde", 9},
        {"append wide", [](CCoreString& s) { s += u"abc"; }, u"abc", 4},
        {"append string",
         [](CCoreString& s)
         {
             s = "ab";
             s += CCoreString("cde");
         },
         u"abcde", 6},
        {"append character", [](CCoreString& s) { s += 'x'; }, u"x", 2},
        {"append character to text",
         [](CCoreString& s)
         {
             s = "ab";
             s += 'c';
         },
         u"abc", 4},
        {"assign narrow", [](CCoreString& s) { s = "hello"; }, u"hello", 6},
        {"assign string", [](CCoreString& s) { s = CCoreString("hi"); }, u"hi", 3},
        {"empty after text",
         [](CCoreString& s)
         {
             s = "something long";
             s.Empty();
         },
         u"", 2},
        {"reserve drops text",
         [](CCoreString& s)
         {
             s = "abc";
             s.Reserve(4);
         },
         u"", 5},
        {"format", [](CCoreString& s) { CCoreString::Format(&s, 20, u"%d-%s", 42, u"x"); }, u"42-x",
         21},
        {"format cut to its length",
         [](CCoreString& s) { CCoreString::Format(&s, 3, u"%s", u"abcdef"); }, u"abc", 4},
    };
    for (const SCapacityCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        CCoreString s;
        test.make(s);
        EXPECT_EQ(Text(s), test.text);
        EXPECT_EQ(s.GetLength(), test.text.size());
        EXPECT_EQ(s.GetCapacity(), test.capacity);
    }
}

TEST(CoreString, ConstructorsSetCapacityFromTheirSource)
{
    CCoreString reserved(10);
    EXPECT_EQ(reserved.GetCapacity(), 11u);
    EXPECT_EQ(Text(reserved), u"");
    // The whole reserve is zeroed, not just its first character.
    for (uint32_t i = 0; i < reserved.GetCapacity(); ++i)
        EXPECT_EQ(reserved.GetText()[i], 0);

    CCoreString narrow("abc");
    EXPECT_EQ(narrow.GetCapacity(), 4u);
    CCoreString copy(narrow);
    EXPECT_EQ(Text(copy), u"abc");
    EXPECT_EQ(copy.GetCapacity(), 4u);

    // The cast picks the narrow constructor; null gives an empty text.
    CCoreString fromNull(static_cast<const char*>(nullptr));
    EXPECT_EQ(Text(fromNull), u"");
}

TEST(CoreString, NarrowCopyGivesEveryByteBack)
{
    CCoreString empty;
    ASSERT_NE(empty.GetAnsi(), nullptr);
    EXPECT_STREQ(empty.GetAnsi(), "");

    std::string bytes;
    // Starts at 1 because a 0 byte would end the text, so the byte of value c sits at index c - 1.
    for (int c = 1; c < 256; ++c)
        bytes += static_cast<char>(c);
    CCoreString constructed(bytes.c_str());
    EXPECT_EQ(constructed.GetText()[0xE9 - 1], 0xE9) << "a narrow byte widens by its value";
    EXPECT_EQ(std::string(constructed.GetAnsi()), bytes);

    CCoreString assigned;
    assigned = bytes.c_str();
    EXPECT_EQ(std::string(assigned.GetAnsi()), bytes);

    CCoreString appended;
    appended += bytes.c_str();
    EXPECT_EQ(std::string(appended.GetAnsi()), bytes);

    CCoreString characters;
    for (char c : bytes)
        characters += c;
    // 0xE9 as a signed char is -23, which is 0xFFE9 in 16 bits. The low byte is still 0xE9, so the
    // narrow copy comes back right.
    EXPECT_EQ(characters.GetText()[0xE9 - 1], 0xFFE9) << "a character widens by its signed value";
    EXPECT_EQ(std::string(characters.GetAnsi()), bytes);

    CCoreString wide;
    wide += u"\u0141x";
    // 0x0141 has the low byte 0x41, which is 'A'.
    EXPECT_STREQ(wide.GetAnsi(), "Ax") << "characters above 255 come back as their low byte";
}

TEST(CoreString, AssigningItselfOrItsOwnNarrowCopyIsSafe)
{
    CCoreString s("round trip");
    CCoreString& same = s;
    s = same;
    EXPECT_EQ(Text(s), u"round trip");

    // The source is the string's own narrow copy, so it must be read before it is freed.
    s = s.GetAnsi();
    EXPECT_EQ(Text(s), u"round trip");

    // The length to append has to be fixed before the string grows, since source and target are
    // the same text.
    s += s;
    EXPECT_EQ(Text(s), u"round tripround trip");

    s = "ab";
    s += s.GetAnsi();
    EXPECT_EQ(Text(s), u"abab");

    CCoreString::Format(&s, 30, u"[%s]", s.GetText());
    EXPECT_EQ(Text(s), u"[abab]");
}

TEST(CoreString, SplitPathGivesDriveDirectoryNameAndExtension)
{
    struct SCase
    {
        const char* path;
        std::u16string drive, directory, name, extension;
    };
    // Both slashes separate; the directory keeps its last separator and the extension its dot.
    // Only the last dot of the name counts, and a dot inside a directory, as in dir.d/name, starts
    // no extension.
    const SCase cases[] = {
        {"C:\\Games\\Data\\file.dta", u"C:", u"\\Games\\Data\\", u"file", u".dta"},
        {"/opt/lexavant/lexavant", u"", u"/opt/lexavant/", u"lexavant", u""},
        {"archive.tar.gz", u"", u"", u"archive.tar", u".gz"},
        {"dir.d/name", u"", u"dir.d/", u"name", u""},
        {"", u"", u"", u"", u""},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.path);
        CCoreString path(test.path), drive, directory, name, extension;
        path.SplitPath(&drive, &directory, &name, &extension);
        EXPECT_EQ(Text(drive), test.drive);
        EXPECT_EQ(Text(directory), test.directory);
        EXPECT_EQ(Text(name), test.name);
        EXPECT_EQ(Text(extension), test.extension);
        // Capacity follows the room given to a part plus a terminator, 3 + 1 and 256 + 1, whatever
        // the part's real length.
        EXPECT_EQ(drive.GetCapacity(), 4u);
        EXPECT_EQ(directory.GetCapacity(), 257u);
    }

    CCoreString path("C:\\x\\y.z"), name;
    path.SplitPath(nullptr, nullptr, &name, nullptr);
    EXPECT_EQ(Text(name), u"y");
    // The path is both source and output, so the part must be taken out before the path is
    // overwritten.
    path.SplitPath(nullptr, &path, nullptr, nullptr);
    EXPECT_EQ(Text(path), u"\\x\\") << "the string may receive its own part";
}

TEST(CoreString, SplitPathCutsOverLongPartsToTheirRoom)
{
    const std::string longName(600, 'n');
    CCoreString path(("/dir/" + longName + ".ext").c_str()), name, extension;
    path.SplitPath(nullptr, nullptr, &name, &extension);
    // The name is cut from 600 to 256 characters, yet the extension behind it is still found.
    EXPECT_EQ(name.GetLength(), 256u);
    EXPECT_EQ(Text(extension), u".ext");
}

TEST(CoreString, OutOfMemoryLeavesANullText)
{
    CCoreString s("abc");
    {
        CAllocationFailure failure(0);
        // The old text is gone although the call fails, and capacity and length drop to 0 with it.
        // The assignment after the block makes the string usable again.
        EXPECT_FALSE(s.Reserve(5));
        EXPECT_EQ(s.GetText(), nullptr);
        EXPECT_EQ(s.GetCapacity(), 0u);
        EXPECT_EQ(s.GetLength(), 0u);
        EXPECT_EQ(s.GetAnsi(), nullptr);
        EXPECT_EQ(CCoreString::Format(&s, 10, u"%d", 5), 0u);
        EXPECT_EQ(s.GetText(), nullptr);
    }
    s = "back";
    EXPECT_EQ(Text(s), u"back");
}

TEST(CoreAnsiString, EmptyTextsAreHeldAsNull)
{
    CCoreAnsiString holder;
    holder = "";
    EXPECT_EQ(holder.GetText(), nullptr);
    // Filled with x so that the terminator written for a null holder shows.
    char out[8] = "xxxxxxx";
    holder.CopyTo(out);
    EXPECT_STREQ(out, "");
    holder.CopyTo(nullptr);

    holder = "kept";
    holder = static_cast<const char*>(nullptr);
    EXPECT_STREQ(holder.GetText(), "kept") << "a null text changes nothing";
    CCoreAnsiString none;
    holder = none;
    EXPECT_STREQ(holder.GetText(), "kept") << "a null holder changes nothing";

    CCoreAnsiString other;
    other = holder;
    EXPECT_STREQ(other.GetText(), "kept");
    // Each holder has its own copy, so freeing one leaves the other intact.
    EXPECT_NE(other.GetText(), holder.GetText());

    holder = holder;
    EXPECT_STREQ(holder.GetText(), "kept");
    holder = holder.GetText();
    EXPECT_STREQ(holder.GetText(), "kept");

    holder.Free();
    EXPECT_EQ(holder.GetText(), nullptr);
}

TEST(CoreAnsiString, SetLengthKeepsTheStartOrMakesAnEmptyText)
{
    CCoreAnsiString holder;
    holder = "abcdef";
    holder.SetLength(3);
    EXPECT_STREQ(holder.GetText(), "abc");
    // A greater length neither pads the text nor brings back what was cut.
    holder.SetLength(10);
    EXPECT_STREQ(holder.GetText(), "abc");

    CCoreAnsiString empty;
    // On a null holder this makes a real, empty text, where assigning an empty one leaves it null.
    empty.SetLength(3);
    ASSERT_NE(empty.GetText(), nullptr);
    EXPECT_STREQ(empty.GetText(), "");
}
