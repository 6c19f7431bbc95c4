/*
 * Checks how folder indices and file names become full paths below the program folder, the user
 * home or, with the fallback on, a disc. The fixture gives each test its own program folder and
 * home and points the override and the environment variable at them before a CCoreFilePaths is
 * made. Constructing that object also sets g_pFilePaths, which the plain functions GetFolderPath
 * and FindDataFile need. Lookups succeed only after Init, and many cases run through both the
 * member and the buffer form, which must agree.
 */
#include "core/CoreFilePaths.h"

#include "plat/PlatDrives.h"
#include "plat/PlatUserHome.h"

#include "tests/support/TemporaryFolder.h"

#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace
{
// Copies the text into a std::string, so that comparisons look at characters and not at pointers.
std::string Narrow(CCoreString& s)
{
    return s.GetAnsi();
}

// One CD-ROM drive per entry, with its label and the folder holding its files.
class CFakeDrives : public IPlatDriveProvider
{
public:
    // The provider is installed for the lifetime of this object. The destructor puts null back, so
    // a later test cannot reach a destroyed fake.
    CFakeDrives() { PlatSetDriveProvider(this); }
    ~CFakeDrives() override { PlatSetDriveProvider(nullptr); }
    bool IsCdRomDrive(char letter) override { return m_drives.count(letter) != 0; }
    // An empty label counts as a failed query and leaves the output untouched. Drive F in the disc
    // test takes this path.
    bool GetVolumeLabel(char letter, std::string* label) override
    {
        auto found = m_drives.find(letter);
        if (found == m_drives.end() || found->second.label.empty())
            return false;
        *label = found->second.label;
        return true;
    }
    std::string GetRootFolder(char letter) override { return m_drives[letter].root; }

    struct SDrive
    {
        std::string label, root;
    };
    // Keyed by drive letter. A test fills it directly, after construction and before the first
    // lookup.
    std::map<char, SDrive> m_drives;
};

// A program folder and a user home of its own for each test.
class CoreFilePathsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Both roots end in a slash because the expected paths are formed by appending names such
        // as "Data" straight to them.
        m_program = m_folder.Path() + "/program/";
        m_home = m_folder.Path() + "/home/";
        // The home is deliberately not created here, so a test can tell whether the code under
        // test makes its folders.
        std::filesystem::create_directories(m_program);
        const char* home = std::getenv("LEXAVANT_HOME");
        // Copied at once, because the text returned by getenv may not survive the setenv below.
        m_oldHome = home ? home : "";
        setenv("LEXAVANT_HOME", m_home.c_str(), 1);
        SetProgramFolderOverride(m_program.c_str());
    }
    void TearDown() override
    {
        // Clears the override while m_program still exists, so no later test resolves against this
        // one's folder.
        SetProgramFolderOverride(nullptr);
        setenv("LEXAVANT_HOME", m_oldHome.c_str(), 1);
    }

    CTemporaryFolder m_folder;
    std::string m_program, m_home, m_oldHome;
};
} // namespace

TEST_F(CoreFilePathsTest, FoldersResolveBelowTheirRoots)
{
    CCoreFilePaths paths;
    EXPECT_EQ(g_pFilePaths, &paths);
    // The preset text shows that a failed call does not write to its output.
    CCoreString out("unchanged");
    EXPECT_FALSE(paths.GetFolder(&out, 1, false)) << "before Init";
    EXPECT_EQ(Narrow(out), "unchanged");
    ASSERT_TRUE(paths.Init(0, nullptr));

    struct SCase
    {
        uint32_t index;
        bool found;
        std::string path;
    };
    // Index 9 is the program root itself and keeps its trailing slash, while the other folders
    // found come without one. Index 10 is the one resolved below the home, and 13 names no folder.
    const SCase cases[] = {
        {0, true, m_program + "Obj"},     {1, true, m_program + "Data"},
        {3, true, m_program + "Menu"},    {6, true, m_program + "Sounds"},
        {7, true, m_program + "Music"},   {9, true, m_program},
        {10, true, m_home + "Save"},      {11, true, m_program + "Graphics"},
        {12, true, m_program + "Movies"}, {13, false, ""},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.index);
        CCoreString folder;
        EXPECT_EQ(paths.GetFolder(&folder, test.index, false), test.found);
        if (test.found)
        {
            EXPECT_EQ(Narrow(folder), test.path);
        }
    }
    // The fixture never made the home, so both folders must come from the calls above.
    EXPECT_TRUE(std::filesystem::is_directory(m_home + "Save")) << "the written folders exist";
    EXPECT_TRUE(std::filesystem::is_directory(m_home + "Data"));
    CCoreString disc;
    EXPECT_FALSE(paths.GetFolder(&disc, 1, true)) << "no disc";
}

TEST_F(CoreFilePathsTest, OnlySaveAndDataAreWrittenBelowTheUserHome)
{
    CCoreFilePaths paths;
    CCoreString out("unchanged");
    EXPECT_FALSE(paths.GetWrittenFolder(&out, CORE_FOLDER_DATA)) << "before Init";
    ASSERT_TRUE(paths.Init(0, nullptr));
    // Data lies below the home here, although GetFolder places it below the program folder. An
    // index without a written folder is refused, even if GetFolder knows it.
    const struct
    {
        uint32_t index;
        bool written;
        std::string path;
    } cases[] = {
        {CORE_FOLDER_DATA, true, m_home + "Data"},
        {CORE_FOLDER_SAVE, true, m_home + "Save"},
        {CORE_FOLDER_MENU, false, ""},
        {CORE_FOLDER_PROGRAM, false, ""},
        {13, false, ""},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.index);
        CCoreString folder("unchanged");
        EXPECT_EQ(paths.GetWrittenFolder(&folder, test.index), test.written);
        EXPECT_EQ(Narrow(folder), test.written ? test.path : "unchanged");
    }
}

TEST_F(CoreFilePathsTest, TheProgramFolderIsThatOfTheRunningProgram)
{
    // Undoes the override from SetUp, so the folder has to come from the running process.
    SetProgramFolderOverride(nullptr);
    CCoreFilePaths paths;
    ASSERT_TRUE(paths.Init(0, nullptr));
    CCoreString folder = paths.GetProgramFolder();
    // On Linux /proc/self/exe links to the executable, so its parent folder plus a slash is the
    // expected result.
    const std::string expected =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/";
    EXPECT_EQ(Narrow(folder), expected);
}

TEST_F(CoreFilePathsTest, FilesAreFoundIgnoringCaseAndInTheUserHomeFirst)
{
    m_folder.Write("program/Data/USEng.dta", "installed");
    m_folder.Write("program/Data/PlayerDataBase.dat", "installed");
    m_folder.Write("home/Data/PlayerDataBase.dat", "written");
    m_folder.Write("home/Save/autosave.sav", "saved");
    m_folder.Write("program/Save/stale.sav", "never read");
    m_folder.Write("program/lexavant.ini", "root");
    CCoreFilePaths paths;
    ASSERT_TRUE(paths.Init(0, nullptr));

    struct SCase
    {
        const char* name;
        uint32_t index;
        bool found;
        std::string path;
    };
    // A match returns the spelling on disk, so "useng.DTA" gives "USEng.dta". PlayerDataBase.dat
    // exists in both places and the home copy wins. Index 10 looks in the home alone, which is why
    // stale.sav in the program's Save folder is not found. Index 13 and the empty name fail as
    // well.
    const SCase cases[] = {
        {"USEng.dta", 1, true, m_program + "Data/USEng.dta"},
        {"useng.DTA", 1, true, m_program + "Data/USEng.dta"},
        {"PlayerDataBase.dat", 1, true, m_home + "Data/PlayerDataBase.dat"},
        {"AUTOSAVE.SAV", 10, true, m_home + "Save/autosave.sav"},
        {"stale.sav", 10, false, ""},
        {"lexavant.ini", 9, true, m_program + "lexavant.ini"},
        {"missing.dta", 1, false, ""},
        {"USEng.dta", 13, false, ""},
        {"", 1, false, ""},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        CCoreString name(test.name);
        EXPECT_EQ(paths.FindFile(&name, test.index), test.found);
        // On success the name is replaced by the full path; on failure it keeps the text passed
        // in.
        EXPECT_EQ(Narrow(name), test.found ? test.path : std::string(test.name));

        // Repeats the lookup through the buffer form, which must give the same answer and the same
        // text.
        char buffer[CORE_MAX_PATH];
        std::strcpy(buffer, test.name);
        EXPECT_EQ(FindDataFile(buffer, test.index), test.found);
        EXPECT_EQ(std::string(buffer), test.found ? test.path : std::string(test.name));
    }
}

TEST_F(CoreFilePathsTest, APathThatDoesNotFitItsBufferIsNotFound)
{
    const std::string deep = "program/Data/" + std::string(120, 'd') + "/" + std::string(120, 'e');
    m_folder.Write(deep + "/file.dat", "x");
    CCoreFilePaths paths;
    ASSERT_TRUE(paths.Init(0, nullptr));
    // 120 + 1 + 120 + 9 gives 250 characters, which fit the buffer on their own but not once the
    // program and Data folders are put in front.
    const std::string relative = std::string(120, 'd') + "/" + std::string(120, 'e') + "/file.dat";
    CCoreString name(relative.c_str());
    ASSERT_TRUE(paths.FindFile(&name, 1)) << "the string form has room";
    ASSERT_GE(std::strlen(name.GetAnsi()), CORE_MAX_PATH);

    char buffer[CORE_MAX_PATH];
    std::strcpy(buffer, relative.c_str());
    EXPECT_FALSE(FindDataFile(buffer, 1));
    EXPECT_EQ(std::string(buffer), relative) << "left as it was";

    // With no terminator anywhere in the buffer, the function has to stop at CORE_MAX_PATH and
    // refuse the name.
    char unterminated[CORE_MAX_PATH];
    std::memset(unterminated, 'u', sizeof unterminated);
    EXPECT_FALSE(FindDataFile(unterminated, 1));

    // This 250-character folder is never created, yet Init succeeds. The length matters only when
    // the path has to go into a fixed buffer.
    SetProgramFolderOverride((m_folder.Path() + "/" + std::string(250, 'p')).c_str());
    CCoreFilePaths longPaths;
    ASSERT_TRUE(longPaths.Init(0, nullptr));
    char folder[CORE_MAX_PATH] = "unchanged";
    EXPECT_FALSE(GetFolderPath(folder, 1, false));
    // On overflow GetFolderPath empties its buffer, whereas FindDataFile above leaves its own as
    // it was.
    EXPECT_STREQ(folder, "") << "never a cut path";
}

TEST_F(CoreFilePathsTest, PlainFormsNeedTheProcessFilePaths)
{
    char folder[CORE_MAX_PATH] = "unchanged";
    char name[CORE_MAX_PATH] = "USEng.dta";
    // The fixture makes no CCoreFilePaths, so the pointer is null here. It is null again after the
    // inner scope, because destroying the object clears it.
    EXPECT_EQ(g_pFilePaths, nullptr);
    EXPECT_FALSE(GetFolderPath(folder, 1, false));
    EXPECT_STREQ(folder, "unchanged");
    EXPECT_FALSE(FindDataFile(name, 1));
    {
        CCoreFilePaths paths;
        ASSERT_TRUE(paths.Init(0, nullptr));
        EXPECT_TRUE(GetFolderPath(folder, 1, false));
        EXPECT_EQ(std::string(folder), m_program + "Data");
        EXPECT_FALSE(GetFolderPath(folder, 13, false));
    }
    EXPECT_EQ(g_pFilePaths, nullptr);
}

TEST_F(CoreFilePathsTest, TheDiscIsLookedAtOnlyWithTheFallback)
{
    CFakeDrives drives;
    // D holds a file of the same name under another label, so a search that ignored labels could
    // return the wrong movie.
    drives.m_drives['D'] = {"OTHERDISC", m_folder.Path() + "/d/"};
    // This root lacks its trailing slash, yet FindDiscRoot must return it with one.
    drives.m_drives['E'] = {"LEXAVANTV20", m_folder.Path() + "/e"};
    drives.m_drives['F'] = {"", m_folder.Path() + "/f/"};
    m_folder.Write("d/Movies/intro.bik", "wrong disc");
    m_folder.Write("e/Movies/intro.bik", "movie");
    const CCoreString discName("LEXAVANTV20");

    CCoreFilePaths withFallback;
    // The first argument of Init switches the disc fallback on or off, and the second is the
    // volume label to look for.
    ASSERT_TRUE(withFallback.Init(1, &discName));
    CCoreString root;
    ASSERT_TRUE(withFallback.FindDiscRoot(&root));
    EXPECT_EQ(Narrow(root), m_folder.Path() + "/e/");
    CCoreString folder;
    ASSERT_TRUE(withFallback.GetFolder(&folder, 12, true));
    EXPECT_EQ(Narrow(folder), m_folder.Path() + "/e/Movies");
    CCoreString name("INTRO.BIK");
    // The program folder has no such movie, so the search goes on to the disc, where the name
    // again matches without regard to case.
    ASSERT_TRUE(withFallback.FindFile(&name, 12));
    EXPECT_EQ(Narrow(name), m_folder.Path() + "/e/Movies/intro.bik");

    CCoreFilePaths withoutFallback;
    // The right disc is still present, but with the fallback off FindFile must not look there.
    ASSERT_TRUE(withoutFallback.Init(0, &discName));
    CCoreString again("intro.bik");
    EXPECT_FALSE(withoutFallback.FindFile(&again, 12));

    const CCoreString lowerName("lexavantv20");
    CCoreFilePaths caseDiffers;
    // Init accepts any label; a mismatch shows only when the disc is searched for.
    ASSERT_TRUE(caseDiffers.Init(1, &lowerName));
    EXPECT_FALSE(caseDiffers.FindDiscRoot(&root)) << "labels compare with case";
}

TEST_F(CoreFilePathsTest, WithoutDrivesTheFallbackFindsNothing)
{
    const CCoreString discName("LEXAVANTV20");
    CCoreFilePaths paths;
    // No drive provider is installed here. Init still succeeds, and the two lookups report the
    // absence.
    ASSERT_TRUE(paths.Init(1, &discName));
    CCoreString root;
    EXPECT_FALSE(paths.FindDiscRoot(&root));
    CCoreString name("intro.bik");
    EXPECT_FALSE(paths.FindFile(&name, 12));
}
