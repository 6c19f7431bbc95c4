/*
 * Loads numbered texts from a language file picked by a registry value, looks them up by id and
 * running number, and runs the command-line tool that makes such files. A test writes the Language
 * value and a file in the program's Data folder, then loads a table, or lets the first lookup load
 * it, and compares the texts. Both writes must come before that first use, because a table that
 * counts as loaded does not read its file again. Failures are observed through captured debug
 * output, recorded message boxes and the tool's exit code.
 */
#include "core/LocalizationTable.h"
#include "core/CoreFilePaths.h"

#include "plat/PlatRegistryStore.h"

#include "tests/core/CoreTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace
{
// A program folder, file paths and an application whose registry key is this test's own.
class LocalizationTest : public testing::Test
{
protected:
    // The application is created with the key before any table loads, and the program folder is
    // replaced before m_paths.Init, so that Init runs with the test's folder in force.
    void SetUp() override
    {
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        m_key = "Software\\Lexavant Tests\\Localization\\" + name;
        // A value left in the registry by an earlier run would otherwise break the tests that
        // expect no language to be set.
        CPlatRegistryStore::Machine().DeleteValue(m_key, "Language");
        m_application = std::make_unique<CFakeApplication>(m_key);
        SetProgramFolderOverride((m_folder.Path() + "/program").c_str());
        m_paths.Init(0, nullptr);
    }
    // The folder override lives outside the fixture, so it has to be taken back here or the next
    // user of the program folder would get this test's temporary one.
    void TearDown() override
    {
        m_application.reset();
        SetProgramFolderOverride(nullptr);
    }

    void WriteLanguageFile(const std::string& name, const std::string& contents)
    {
        m_folder.Write("program/Data/" + name, contents);
    }
    // The stored length counts the terminating zero, so "Test" becomes 5 bytes. A failed ASSERT in
    // here leaves only this helper; the calling test goes on.
    void SetLanguage(const char* language)
    {
        CPlatRegistryStore& store = CPlatRegistryStore::Machine();
        ASSERT_TRUE(store.CreateKey(m_key));
        ASSERT_TRUE(
            store.SetValue(m_key, "Language", PLAT_REG_SZ, language, std::strlen(language) + 1));
    }
    // Gives the raw bytes of the value, terminator included, so a comparison has to append '\0' to
    // the expected name. "(missing)" stands for a failed query.
    std::string StoredLanguage()
    {
        CPlatRegistryStore::Value value;
        if (!CPlatRegistryStore::Machine().QueryValue(m_key, "Language", &value))
            return "(missing)";
        return std::string(value.data.begin(), value.data.end());
    }

    CTemporaryFolder m_folder;
    CCoreFilePaths m_paths;
    std::string m_key;
    std::unique_ptr<CFakeApplication> m_application;
};

// Each line is a case of its own: a repeated id, an id that returns after another one, blank
// lines, an id above 16 bits, an empty text, a missing space, escapes, an OEM character, and a
// second entry behind a long rest of the line. The last line has no line end on purpose. There are
// 15 lines; the one with 300 extra characters counts once.
const std::string kFixture = "/ Test texts\n"
                             "10 \"Yes\"\n"
                             "10 \"No\"\n"
                             "11 \"Eleven\"\n"
                             "12 \"First twelve\"\n"
                             "11 \"Eleven again\"\n"
                             "\n"
                             "   \t\n"
                             "70000 \"too high\"\n"
                             "13 \"\"\n"
                             "14\"glued\"\n"
                             "15 \"say \\\"hi\\\"\\tthen\\xend\"\n"
                             "16 \"caf\x82\"\n"
                             "17 \"long rest\" " +
                             std::string(300, 'r') +
                             " 18 \"no entry\"\n"
                             "19 \"last\"";
} // namespace

TEST_F(LocalizationTest, LooksTextsUpByIdAndRunningNumber)
{
    SetLanguage("Test");
    WriteLanguageFile("Test.dta", kFixture);
    CLocalizationTable table;
    ASSERT_TRUE(table.Load());
    EXPECT_EQ(table.GetLineNumber(), 15u) << "empty lines and comments are counted";

    struct SCase
    {
        uint32_t id;
        int32_t n;
        const char* text;
    };
    // A running number below zero acts as 0. Id 11 has no text number 1 although two lines carry
    // it, because 12 stands between them: texts of one id must be adjacent. 4464 is 70000 - 65536,
    // so its empty result shows that the high id was not stored cut to 16 bits. In 15 the unknown
    // escape \x keeps its backslash and loses the x, and in 16 the OEM byte 0x82 comes back as
    // 0xE9.
    const SCase cases[] = {
        {10, 0, "Yes"},
        {10, -3, "Yes"},
        {10, 1, "No"},
        {10, 2, ""},
        {11, 0, "Eleven"},
        {11, 1, ""},
        {12, 0, "First twelve"},
        {70000, 0, ""},
        {4464, 0, ""},
        {13, 0, ""},
        {14, 0, ""},
        {15, 0, "say \"hi\"\tthen\\end"},
        {16, 0, "caf\xE9"},
        {17, 0, "long rest"},
        {18, 0, ""},
        {19, 0, "last"},
        {99, 0, ""},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.id << "/" << test.n);
        EXPECT_STREQ(table.GetString(test.id, test.n), test.text);
    }
    // Eight of the lookups above give a text, so the ninth counted entry is one whose lookup gives
    // an empty string.
    EXPECT_EQ(table.GetCount(), 9);
}

TEST_F(LocalizationTest, ReadsWindowsLineEndsAndStopsAtControlZ)
{
    std::string windows;
    // Each \n becomes \r\n, so the expected texts and the count stay those of the plain fixture; a
    // \r left in a text would show up in the comparisons.
    for (char c : std::string(kFixture))
        windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
    SetLanguage("Test");
    // The first \r\n ends the fixture's open last line. The literal is split after \x1A because
    // the digits 20 in the same literal would be read as part of the hex escape.
    WriteLanguageFile("Test.dta", windows + "\r\n\x1A" + "20 \"after the end\"\r\n");
    CLocalizationTable table;
    ASSERT_TRUE(table.Load());
    EXPECT_STREQ(table.GetString(10, 1), "No");
    EXPECT_STREQ(table.GetString(15, 0), "say \"hi\"\tthen\\end");
    EXPECT_STREQ(table.GetString(19, 0), "last");
    EXPECT_STREQ(table.GetString(20, 0), "");
    EXPECT_EQ(table.GetCount(), 9);
}

TEST_F(LocalizationTest, WithoutALanguageUSEngIsWrittenAndRead)
{
    // The name differs in case from the USEng default, so on a file system that tells case apart
    // the loader has to search for it.
    WriteLanguageFile("useng.DTA", "1 \"found ignoring case\"\n");
    EXPECT_EQ(StoredLanguage(), "(missing)");
    CLocalizationTable table;
    ASSERT_TRUE(table.Load());
    EXPECT_EQ(StoredLanguage(), std::string("USEng") + '\0');
    EXPECT_STREQ(table.GetString(1, 0), "found ignoring case");
}

TEST_F(LocalizationTest, AMissingFileShowsItsBoxAtEveryLookup)
{
    CRecordedMessageBoxes boxes;
    CCapturedDebugOutput output;
    SetLanguage("Klingon");
    CLocalizationTable table;
    EXPECT_STREQ(table.GetString(10, 0), "");
    EXPECT_STREQ(table.GetString(10, 0), "");
    ASSERT_EQ(boxes.m_boxes.size(), 2u);
    EXPECT_EQ(boxes.m_boxes[0].text, "Could not open the language file.");
    EXPECT_EQ(boxes.m_boxes[0].caption, "Lexavant 2.0");
    EXPECT_NE(
        output.m_text.find(
            "\nError reading Localization Table on line 0:\nCould not open the language file."),
        std::string::npos);
    EXPECT_FALSE(table.IsLoaded());

    // Once the file exists the same table recovers without being rebuilt, and the number of boxes
    // stays at 2.
    WriteLanguageFile("Klingon.dta", "10 \"Qapla'\"\n");
    EXPECT_STREQ(table.GetString(10, 0), "Qapla'") << "the next lookup tries again";
    EXPECT_EQ(boxes.m_boxes.size(), 2u);
}

TEST_F(LocalizationTest, ACorruptLineEndsTheReadingAndKeepsWhatCameBefore)
{
    CCapturedDebugOutput output;
    SetLanguage("Test");
    WriteLanguageFile("Test.dta", "1 \"one\"\n2 \"two\"\n/ note\n3 \"broken\\");
    CLocalizationTable table;
    EXPECT_FALSE(table.Load());
    // Load's result and IsLoaded differ here: the first reports the bad line, the second that the
    // table holds texts. That is why the second Load below returns true without reading the
    // corrupt line again.
    EXPECT_TRUE(table.IsLoaded());
    EXPECT_NE(output.m_text.find(
                  "\nError reading Localization Table on line 4:\nLocalization Line is corrupt."),
              std::string::npos);
    EXPECT_STREQ(table.GetString(2, 0), "two");
    EXPECT_STREQ(table.GetString(3, 0), "");
    EXPECT_TRUE(table.Load()) << "loaded once";
}

TEST_F(LocalizationTest, AnUnusableRegistryKeyGivesEmptyTextsWithoutABox)
{
    CRecordedMessageBoxes boxes;
    // With the application gone the table has no registry key to ask. EXPECT_STREQ tells null from
    // an empty text, so the lookup must still return a real string.
    m_application.reset();
    CLocalizationTable table;
    EXPECT_FALSE(table.Load());
    EXPECT_STREQ(table.GetString(1, 0), "");
    EXPECT_TRUE(boxes.m_boxes.empty());

    CFakeApplication badKey("");
    EXPECT_FALSE(table.Load());
    EXPECT_TRUE(boxes.m_boxes.empty());
}

TEST_F(LocalizationTest, AnUnreadableLanguageValueIsLeftAlone)
{
    // A value of 300 characters cannot be used as a language, so USEng is read. Unlike a missing
    // value, it is not replaced by the default name.
    const std::string tooLong(300, 'L');
    SetLanguage(tooLong.c_str());
    WriteLanguageFile("USEng.dta", "1 \"fallback\"\n");
    CLocalizationTable table;
    ASSERT_TRUE(table.Load());
    EXPECT_STREQ(table.GetString(1, 0), "fallback");
    EXPECT_EQ(StoredLanguage(), tooLong + '\0');
}

TEST_F(LocalizationTest, PlainFunctionsUseTheProcessTable)
{
    SetLanguage("Test");
    WriteLanguageFile("Test.dta", kFixture);
    ASSERT_TRUE(LoadLocalization());
    EXPECT_STREQ(GetLocalizedString(10, 1), "No");
    // The integer is the address of the text. The two lookups must therefore return the same
    // pointer and not a fresh copy per call.
    EXPECT_EQ(GetLocalizedText(12, 0), reinterpret_cast<intptr_t>(GetLocalizedString(12, 0)));

    // The buffer is larger than the size passed, so the x at index 6 shows where writing stops.
    // "Yes" fills 3 of 6 bytes and the rest becomes zero; "First twelve" is cut to 5 characters
    // plus a terminator. A null buffer or a size of 0 still returns 1.
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(CopyLocalizedString(10, buffer, 6, 0), 1);
    EXPECT_EQ(std::string(buffer, 6), std::string("Yes\0\0\0", 6)) << "padded with zeros";
    EXPECT_EQ(buffer[6], 'x');
    EXPECT_EQ(CopyLocalizedString(12, buffer, 6, 0), 1);
    EXPECT_STREQ(buffer, "First") << "cut, with its terminator";
    EXPECT_EQ(CopyLocalizedString(12, nullptr, 6, 0), 1);
    EXPECT_EQ(CopyLocalizedString(12, buffer, 0, 0), 1);
}

TEST_F(LocalizationTest, TheBuiltLanguageFileLoads)
{
    // This replaces the folder from SetUp, and TearDown clears it as usual. No language is set, so
    // the table falls back to USEng; empty debug output means that no line was reported.
    SetProgramFolderOverride(LEXAVANT_PROGRAM_DIR);
    CCoreFilePaths paths;
    ASSERT_TRUE(paths.Init(0, nullptr));
    CCapturedDebugOutput output;
    CLocalizationTable table;
    EXPECT_TRUE(table.Load());
    EXPECT_EQ(output.m_text, "");
}

TEST_F(LocalizationTest, TheToolBuildsWhatTheLoaderReads)
{
    // The source is UTF-8 and mixes both line ends, while the tool writes OEM bytes and \r\n. The
    // é goes from C3 A9 to 0x82 in the file and to 0xE9 after loading. In entry 2 the quote right
    // after the two backslashes belongs to the text, since a quote behind a backslash does not
    // close it.
    m_folder.Write("source.txt", "/ comment\n"
                                 "1 \"Caf\xC3\xA9 \xC2\xBD \\\"quoted\\\"\"\n"
                                 "2 \"C:\\\\Games\\\\\"x\"\n"
                                 "3 \"tab\\there\"\r\n"
                                 "3 \"second of three\"\n"
                                 "\n"
                                 "4 \"line\\nbreak\"\n");
    const std::string output = m_folder.File("program/Data/Tool.dta");
    // Nothing has been written below the program folder in this test yet, so the tool's output
    // folder is made first.
    std::filesystem::create_directories(m_folder.File("program/Data"));
    const std::string command =
        std::string(MAKEDTA) + " " + m_folder.File("source.txt") + " " + output;
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_NE(m_folder.Read("program/Data/Tool.dta").find("1 \"Caf\x82 \xAB \\\"quoted\\\"\"\r\n"),
              std::string::npos)
        << "written in the OEM code page";

    SetLanguage("Tool");
    CLocalizationTable table;
    ASSERT_TRUE(table.Load());
    EXPECT_STREQ(table.GetString(1, 0), "Caf\xE9 \xBD \"quoted\"");
    EXPECT_STREQ(table.GetString(2, 0), "C:\\Games\\\"x");
    EXPECT_STREQ(table.GetString(3, 0), "tab\there");
    EXPECT_STREQ(table.GetString(3, 1), "second of three");
    EXPECT_STREQ(table.GetString(4, 0), "line\nbreak");
}

TEST_F(LocalizationTest, TheToolRefusesSourcesTheGameWouldMisread)
{
    // Several of these would load without an error but lose text: a glued quote, an id above
    // 65535, or an id that returns after another one. A text ending in a backslash would hide its
    // closing quote from the loader. E2 82 AC is valid UTF-8 without an OEM character, while in C3
    // 28 the second byte is no continuation byte.
    const char* sources[] = {
        "10\"glued\"\n",
        "10 \"\"\n",
        "70000 \"too high\"\n",
        "10 \"unclosed\n",
        "10 \"bad \\d escape\"\n",
        "10 \"ends with \\\\\"\n",
        "10 \"a\"\n11 \"b\"\n10 \"split list\"\n",
        "10 \"\xE2\x82\xAC is not in the OEM code page\"\n",
        "10 \"\xC3\x28 is not UTF-8\"\n",
    };
    int number = 0;
    for (const char* source : sources)
    {
        SCOPED_TRACE(source);
        // A fresh name for each source keeps an output of one case from being taken for that of
        // another.
        const std::string name = "bad" + std::to_string(number++) + ".txt";
        m_folder.Write(name, source);
        const std::string output = m_folder.File(name + ".dta");
        const std::string command =
            std::string(MAKEDTA) + " " + m_folder.File(name) + " " + output + " 2>/dev/null";
        // A refusal has two parts: an exit code other than zero and no output file left behind.
        EXPECT_NE(std::system(command.c_str()), 0);
        EXPECT_FALSE(std::filesystem::exists(output));
    }
}
