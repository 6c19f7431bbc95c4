/*
 * Checks the readers that take configuration lines, raw lines and tokens from an open file. Each
 * test writes its bytes to a temporary file, then calls a reader until it reports the end or looks
 * at single calls and the buffer they leave. The buffer size counts the terminator, so a size of
 * 256 holds 255 characters. Messages logged by the readers are caught by a debug sink that is in
 * place only while its object lives.
 */
#include "guisys/GuiSysTextReaders.h"

#include "plat/PlatDebugOutput.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{

// An in-memory file holding the given bytes.
class CTextFile
{
public:
    // A temporary file is opened in binary mode, so "\r\n" reaches the reader as two bytes on
    // every platform. The rewind is required between writing and reading the same stream.
    explicit CTextFile(const std::string& contents) : m_file(std::tmpfile())
    {
        std::fwrite(contents.data(), 1, contents.size(), m_file);
        std::rewind(m_file);
    }
    // Closing the file also deletes it. Copies are forbidden because two owners would close the
    // same stream twice.
    ~CTextFile() { std::fclose(m_file); }
    CTextFile(const CTextFile&) = delete;
    CTextFile& operator=(const CTextFile&) = delete;

    std::FILE* Get() const { return m_file; }

private:
    std::FILE* m_file;
};

// Gathers debug text while it exists. Creating another one takes the sink over, so the earlier
// object receives nothing more; destroying one leaves no sink set.
class CDebugText : public IPlatDebugSink
{
public:
    CDebugText() { PlatSetDebugSink(this); }
    ~CDebugText() override { PlatSetDebugSink(nullptr); }
    void Write(const char* text) override { m_text += text; }

    std::string m_text;
};

// Reads to the end of the file with one buffer, copying each line out before the next call
// overwrites it.
std::vector<std::string> ConfigLines(const std::string& contents, int32_t size = 256)
{
    CTextFile file(contents);
    std::vector<std::string> lines;
    std::vector<char> buf(size);
    while (ReadConfigLine(buf.data(), size, file.Get()))
        lines.push_back(buf.data());
    return lines;
}

std::vector<std::string> Tokens(const std::string& contents, int32_t size = 16)
{
    CTextFile file(contents);
    std::vector<std::string> tokens;
    std::vector<char> buf(size);
    while (ReadToken(buf.data(), size, file.Get()))
        tokens.push_back(buf.data());
    return tokens;
}

using Lines = std::vector<std::string>;

TEST(ReadConfigLine, CutsCommentsAndCollapsesBlanks)
{
    // A run of blanks shrinks to its first character: " \t\t " becomes a space, but "\t\t" stays a
    // tab. Lines left empty are skipped, and a carriage return is dropped only before a line feed.
    const struct
    {
        const char* contents;
        Lines lines;
    } cases[] = {
        {"   a \t\t b   # comment\n", {"a b"}},    {"\ta\t\tb\n", {"a\tb"}},
        {"Title: Main ; menu\n", {"Title: Main"}}, {"# only\n\n   \n; comments\n\t\n", {}},
        {"one\n\n# gap\ntwo", {"one", "two"}},     {"crlf\r\nends\r\n", {"crlf", "ends"}},
        {"lone\rcarriage\n", {"lone\rcarriage"}},  {"#\n;x\n", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConfigLines(c.contents), c.lines) << c.contents;
}

TEST(ReadConfigLine, EndOfFileLeavesTheBufferAlone)
{
    CTextFile file("last\n# trailing comment\n\n");
    char buf[32];
    ASSERT_NE(ReadConfigLine(buf, sizeof buf, file.Get()), nullptr);
    // This call passes over the comment and the empty line before it meets the end, and must not
    // touch the earlier result while doing so.
    EXPECT_EQ(ReadConfigLine(buf, sizeof buf, file.Get()), nullptr);
    EXPECT_STREQ(buf, "last");
}

TEST(ReadConfigLine, LongLineIsCutAndItsRestConsumed)
{
    CDebugText debug;
    const std::string longLine(300, 'x');
    // Of 300 letters 255 are kept. The other 45 and the line ending must be consumed, or they
    // would come back as the next line.
    const Lines lines = ConfigLines(longLine + "\r\nnext\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(255, 'x'));
    EXPECT_EQ(lines[1], "next");
    EXPECT_NE(debug.m_text.find("cut"), std::string::npos);

    // A line of exactly the room left, with its "\r\n", is whole and logs nothing.
    CDebugText quiet;
    EXPECT_EQ(ConfigLines(std::string(255, 'y') + "\r\n"), Lines{std::string(255, 'y')});
    EXPECT_EQ(quiet.m_text, "");
}

TEST(ReadConfigLine, RefusesBuffersWithoutRoom)
{
    CTextFile file("text\n");
    char buf[1] = {'z'};
    // One byte has room for the terminator alone, so the call is refused and not even that is
    // written.
    EXPECT_EQ(ReadConfigLine(buf, 1, file.Get()), nullptr);
    EXPECT_EQ(buf[0], 'z');
}

TEST(ReadRawLine, KeepsTheLineAsItStands)
{
    CTextFile file("  a ; b  \r\n\nlast");
    char buf[256];
    ASSERT_NE(ReadRawLine(buf, sizeof buf, file.Get()), nullptr);
    EXPECT_STREQ(buf, "  a ; b  ");
    ASSERT_NE(ReadRawLine(buf, sizeof buf, file.Get()), nullptr);
    // Empty lines are returned here, so only a null result means the end of the file.
    EXPECT_STREQ(buf, "");
    ASSERT_NE(ReadRawLine(buf, sizeof buf, file.Get()), nullptr);
    EXPECT_STREQ(buf, "last");
    EXPECT_EQ(ReadRawLine(buf, sizeof buf, file.Get()), nullptr);
}

TEST(ReadToken, SplitsOnSeparatorsAndComments)
{
    // A "#" met between tokens starts a comment, but one that ends a token is used up as a
    // separator, so "cd" survives in "ab#cd". A token too long for the buffer continues in the
    // next one, unlike a cut line. A 0xFF byte ends the reading for good.
    const struct
    {
        std::string contents;
        int32_t size;
        Lines tokens;
    } cases[] = {
        {"  12,,34 #c\n56", 16, {"12", "34", "56"}},
        {"# whole line\nword", 16, {"word"}},
        {"ab#cd ef", 16, {"ab", "cd", "ef"}},
        {"\r\n\t,\n", 16, {}},
        {"abcdefgh", 4, {"abc", "def", "gh"}},
        {"one\xFFtwo", 16, {"one"}},
        {"\xFF"
         "after",
         16,
         {}},
        {"# comment to the end", 16, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tokens(c.contents, c.size), c.tokens) << c.contents;
}

TEST(ReadToken, RefusesBuffersWithoutRoom)
{
    CTextFile file("word");
    char buf[2] = {'z', 'z'};
    EXPECT_EQ(ReadToken(buf, 1, file.Get()), 0);
    EXPECT_EQ(buf[0], 'z');
    // The refused call consumed nothing: the word's first letter is still there to be read.
    EXPECT_EQ(ReadToken(buf, 2, file.Get()), 1);
    EXPECT_STREQ(buf, "w");
}

} // namespace
