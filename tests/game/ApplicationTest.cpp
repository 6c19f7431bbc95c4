/*
 * Runs the whole game application headless and checks what it leaves in the registry, in its game
 * objects and in the process's thread list. The suite's set-up points the program and install
 * folders at the test program directory, registers the developer screens and puts a fake in place
 * of the processor clock measurement, all before an application is initialized. Tests that need
 * the table write their registry values, call Initialize, run frames until the table's state is
 * current, look, and call Shutdown. The registry, the fake clock's numbers and the list of played
 * sounds outlive a single test, so tests set what they depend on first.
 */
#include "core/CoreCpuClock.h"
#include "core/CoreFilePaths.h"
#include "core/CoreRegistry.h"
#include "game/DeveloperScreens.h"
#include "game/Lexavant2Application.h"
#include "game/OrvexCharacter.h"
#include "game/OrvexGameEventHandler.h"
#include "game/SongPlayer.h"
#include "game/SoundEventHandler.h"
#include "guisys/GuiSysContext.h"
#include "plat/PlatFile.h"
#include "plat/PlatMessageQueue.h"
#include "plat/PlatRegistryStore.h"
#include "plat/PlatUserHome.h"
#include "plat/PlatWindow.h"
#include "tests/core/CoreTestSupport.h"
#include "wordgame/RegistryValue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{
// The helpers below append a subkey such as Options after a backslash; a null subkey stands for
// this key itself.
const char* const kKey = "Software\\Corvix Interactive\\Lexavant v2.0";

// Threads of the process; a thread started and ended first lets a sanitizer's own helper thread
// start before the count is taken.
size_t CountThreads()
{
    std::thread([] {}).join();
    size_t count = 0;
    // Linux keeps one entry per thread under this folder, so the calling thread is counted too and
    // the result is at least 1.
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

// How often the fake measurement was asked, set back to 0 for each case that checks it.
int32_t g_measurements = 0;
double g_measuredHz = 0;

// Returns the frequency the case chose and counts the call, so a test can tell what was decided
// from the value as well as whether a measurement took place at all.
double FakeMeasurement()
{
    ++g_measurements;
    return g_measuredHz;
}

class ApplicationTest : public ::testing::Test
{
protected:
    // Runs once, before the first test of the suite: these settings belong to the process, not to
    // one application object, and must stand before any Initialize.
    static void SetUpTestSuite()
    {
        SetProgramFolderOverride(LEXAVANT_PROGRAM_DIR);
        SetInstallPathOverride(LEXAVANT_PROGRAM_DIR);
        RegisterGameScreens(DeveloperGameScreens());
        SetCpuClockMeasurement(FakeMeasurement);
    }
    static void TearDownTestSuite()
    {
        SetCpuClockMeasurement(nullptr);
        SetProgramFolderOverride(nullptr);
    }

    // Frames until the developer table is the current screen.
    static bool ReachTable(CLexavant2_Application& application)
    {
        // The limit turns a start-up that never arrives into a false result instead of a hang. The
        // state is tested before the frame is run, so a table that is already current costs no
        // frame.
        for (int32_t frame = 0; frame < 100; ++frame)
        {
            // Asked for again each round; a null machine counts as not there yet.
            CCoreStateMachine* machine = application.GetStateMachine();
            if (machine && machine->GetCurrentStateId() == kGameScreenState)
                return true;
            application.Tick();
            application.PostFrame();
        }
        return false;
    }

    // Puts a value into a known state: written when given, missing when the pointer is null. A
    // failed open ends only this helper, because ASSERT returns from the function it stands in;
    // the test itself goes on, already marked as failed.
    static void SetValue(const char* subkey, const char* name, const uint32_t* value)
    {
        const std::string key = subkey ? std::string(kKey) + "\\" + subkey : kKey;
        // Deleted in both cases, so a value left by an earlier test or case cannot pass for a
        // missing one.
        CPlatRegistryStore::Machine().DeleteValue(key, name);
        if (!value)
            return;
        CCoreRegistry registry;
        ASSERT_EQ(registry.Open(key.c_str(), true), CORE_REGISTRY_OK);
        registry.SetDword(name, *value);
        registry.Close();
    }

    // Tells a missing value from one that is 0: the answer comes from the size, which is negative
    // when there is no such value. If the key does not open, the caller's variable keeps what it
    // held.
    static bool ReadValue(const char* subkey, const char* name, uint32_t* value)
    {
        const std::string key = subkey ? std::string(kKey) + "\\" + subkey : kKey;
        CCoreRegistry registry;
        if (registry.Open(key.c_str(), false) != CORE_REGISTRY_OK)
            return false;
        const bool present = registry.GetValueSize(name) >= 0;
        registry.GetDword(name, value);
        registry.Close();
        return present;
    }
};

// The table stands for the game screen after the opening: the character shows in its corner
// (the option, when missing, is written on) and the music begins; with the option off the
// character stays hidden.
TEST_F(ApplicationTest, TheTableShowsTheCharacterAndStartsTheMusic)
{
    // Serves twice: as the option's value in the second case and as the 0 that unmutes the music
    // in both.
    const uint32_t off = 0;
    const struct
    {
        const char* name;
        const uint32_t* option;
        bool shown;
    } cases[] = {{"option missing", nullptr, true}, {"option off", &off, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetValue("Options", "OrvexCharacter", c.option);
        // The check for a playing song rests on this; a mute left in the registry would decide the
        // result instead of the start-up.
        SetValue("Options", "MusicMuted", &off);
        CLexavant2_Application application;
        const CCoreAppInitRecord record = LexavantInitRecord();
        CoreWindowHandle window = nullptr;
        ASSERT_TRUE(application.Initialize(&record, nullptr, 0, &window));
        ASSERT_TRUE(ReachTable(application));
        ASSERT_NE(application.GetCharacter(), nullptr);
        EXPECT_EQ(application.GetCharacter()->IsShown(), c.shown);
        // 7 is neither of the expected values, so a number that was never read cannot pass. The
        // missing option must now be 1, and the one that was off must still be 0.
        uint32_t option = 7;
        EXPECT_TRUE(ReadValue("Options", "OrvexCharacter", &option));
        EXPECT_EQ(option, c.shown ? 1u : 0u);
        ASSERT_NE(application.GetSongPlayer(), nullptr);
        EXPECT_NE(application.GetSongPlayer()->GetPlaying(), CORE_SOUND_NO_HANDLE);
        application.Shutdown();
    }
}

// One whole life of the application: start, table, a few frames, a close message, shutdown. The
// thread count is taken before the object exists and again after the inner block has destroyed it.
TEST_F(ApplicationTest, StartsHeadlessReachesTheTableAndQuitsWithNoThreadLeft)
{
    // Removed so that the Path read further down can only come from this start-up.
    CPlatRegistryStore::Machine().DeleteValue(kKey, "Path");
    const size_t threads = CountThreads();
    {
        CLexavant2_Application application;
        const CCoreAppInitRecord record = LexavantInitRecord();
        CoreWindowHandle window = nullptr;
        ASSERT_TRUE(application.Initialize(&record, nullptr, 0, &window));
        ASSERT_TRUE(ReachTable(application));
        EXPECT_TRUE(application.HasGameObjects());
        EXPECT_NE(application.GetGameInterface(), nullptr);
        EXPECT_NE(application.GetPlayerDatabase(), nullptr);
        EXPECT_NE(application.GetGameDatabase(), nullptr);
        EXPECT_GE(application.GetGameLayer(), 0);

        // For 7 no handler may come into being, and the frame that follows must run without one.
        application.CreateOrvexSchoolHandler(7);
        EXPECT_EQ(application.GetSchoolHandler(), nullptr);
        application.Tick();
        application.PostFrame();

        CCoreRegistry registry;
        ASSERT_EQ(registry.Open(kKey, false), CORE_REGISTRY_OK);
        char path[16] = {};
        ASSERT_EQ(registry.GetString("Path", path, sizeof path), CORE_REGISTRY_OK);
        EXPECT_STREQ(path, ".\\");
        registry.Close();

        // Posted before Run is entered, so the message loop finds the close already waiting and
        // returns 0.
        PlatPostMessage(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(application.Run(), 0);
        application.Shutdown();
        // A second Shutdown must find nothing left to do, and the destructor still follows at the
        // end of the block.
        application.Shutdown();
    }
    // Threads of earlier tests may end meanwhile; none of this application's may be left.
    EXPECT_LE(CountThreads(), threads) << "the referee's slot threads ended";
}

// With FirstTime at 1 the start-up measures the clock once, sets FirstTime to 0 and, on a slow
// machine, turns off both the board animations and the character. 150 MHz counts as slow and 250
// MHz does not, so the limit lies between them. Without FirstTime nothing is measured, and even
// 150 MHz leaves both options at 1.
TEST_F(ApplicationTest, AFirstRunOnASlowMachineSwitchesAnimationsOff)
{
    const struct
    {
        const char* m_case;
        bool m_firstTime;
        double m_hz;
        bool m_switchedOff;
    } cases[] = {
        {"150 MHz", true, 150e6, true},
        {"250 MHz", true, 250e6, false},
        {"no FirstTime", false, 150e6, false},
    };
    const uint32_t one = 1;
    for (const auto& test : cases)
    {
        SetValue(nullptr, "FirstTime", test.m_firstTime ? &one : nullptr);
        // Both options start at 1, so a 0 found afterwards was written by the application.
        SetValue("Options", "BoardAnimations", &one);
        SetValue("Options", "OrvexCharacter", &one);
        g_measurements = 0;
        g_measuredHz = test.m_hz;
        {
            CLexavant2_Application application;
            const CCoreAppInitRecord record = LexavantInitRecord();
            CoreWindowHandle window = nullptr;
            ASSERT_TRUE(application.Initialize(&record, nullptr, 0, &window)) << test.m_case;
            // No frame is run in between: the options must be settled by Initialize and Shutdown
            // alone.
            application.Shutdown();
        }
        EXPECT_EQ(g_measurements, test.m_firstTime ? 1 : 0) << test.m_case;
        uint32_t firstTime = 7;
        // A FirstTime that was missing must stay missing, not be created as 0.
        EXPECT_EQ(ReadValue(nullptr, "FirstTime", &firstTime), test.m_firstTime) << test.m_case;
        if (test.m_firstTime)
        {
            EXPECT_EQ(firstTime, 0u) << test.m_case;
        }
        uint32_t animations = 7;
        uint32_t character = 7;
        ASSERT_TRUE(ReadValue("Options", "BoardAnimations", &animations));
        ASSERT_TRUE(ReadValue("Options", "OrvexCharacter", &character));
        EXPECT_EQ(animations, test.m_switchedOff ? 0u : 1u) << test.m_case;
        EXPECT_EQ(character, test.m_switchedOff ? 0u : 1u) << test.m_case;
    }
}

// The start-up stops at once, whatever stands in the database's place, and says which file
// it is and why; the thing itself is left as it was.
TEST_F(ApplicationTest, APlayerDatabaseThatCannotBeOpenedEndsTheStartUp)
{
    const std::string blocker = PlatJoinPath(PlatUserHome(), "Data/PlayerDataBase.dat");
    // Each case knows how to put its obstacle in place, how to see that it is still there and
    // which reason the message must give. The kind has to be found out before reading: opening a
    // pipe can wait for a writer without end, and /dev/zero never reaches an end of file.
    const struct
    {
        const char* m_case;
        std::function<void()> m_make;
        std::function<bool()> m_leftAlone;
        const char* m_reason;
    } cases[] = {
        {"a folder", [&] { PlatCreateFolders(blocker + "/in the way"); },
         [&] { return std::filesystem::is_directory(blocker + "/in the way"); },
         "it is a folder, not a file"},
        {"a named pipe", [&] { PlatMakeNamedPipe(blocker); },
         [&] { return std::filesystem::is_fifo(blocker); }, "it is a named pipe, not a file"},
        {"a link to a device", [&] { std::filesystem::create_symlink("/dev/zero", blocker); },
         [&] { return std::filesystem::is_symlink(blocker); }, "it is a device, not a file"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.m_case);
        // Clears the obstacle of the case before. A link is removed itself, not what it points to,
        // so the device is not touched.
        std::filesystem::remove_all(blocker);
        // The pipe and the link need their parent folder to exist already.
        PlatCreateFolders(PlatJoinPath(PlatUserHome(), "Data"));
        test.m_make();
        const size_t threads = CountThreads();
        CRecordedMessageBoxes boxes;
        int32_t result = 0;
        {
            // The block destroys the application before the threads are counted; only the result
            // outlives it.
            CLexavant2_Application application;
            result = RunLexavant(application, LexavantInitRecord());
        }
        EXPECT_EQ(result, -1);
        ASSERT_FALSE(boxes.m_boxes.empty());
        const std::string& text = boxes.m_boxes.back().text;
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix and leaves open what follows the reason.
        EXPECT_EQ(text.rfind("CLexavant2_Application::Initialize FAILED to Open the Player "
                             "Database\n\nThe player database \"" +
                                 blocker + "\" cannot be read: " + test.m_reason,
                             0),
                  0u)
            << text;
        EXPECT_EQ(boxes.m_boxes.back().caption, "CCoreApplication Error");
        EXPECT_EQ(CountThreads(), threads);
        EXPECT_TRUE(test.m_leftAlone());
    }
    // The last link must go, or later applications in this process would fail to open their player
    // database too.
    std::filesystem::remove_all(blocker);
}
} // namespace

namespace
{
TEST_F(ApplicationTest, SoundFilesAreLookedForInTheirFolderByType)
{
    // Initialised ahead of the look-ups and kept alive through them, though the loop never names
    // it.
    CCoreFilePaths paths;
    ASSERT_TRUE(paths.Init(0, nullptr));
    // The type chooses the folder: 0 and 5 find the archive under Sounds, 4 finds the song under
    // Music. A right name under the wrong type is not found, as with song01.wav under 1, and
    // letter case in the name does not matter.
    const struct
    {
        const char* m_name;
        int32_t m_type;
        bool m_found;
        const char* m_folder;
    } cases[] = {
        {"Lexavant.vks", 0, true, "/Sounds/"}, {"lexavant.VKS", 5, true, "/Sounds/"},
        {"song01.wav", 4, true, "/Music/"},    {"song01.wav", 1, false, ""},
        {"Lexavant.vks", 4, false, ""},        {"Lexavant.vks", 6, false, ""},
    };
    for (const auto& test : cases)
    {
        // The name is replaced in place by the full path, so the call needs a writable buffer with
        // room for one. When nothing is found the buffer must still hold the bare name.
        char name[CORE_MAX_PATH] = {};
        std::snprintf(name, sizeof name, "%s", test.m_name);
        EXPECT_EQ(LocateSoundFile(name, test.m_type), test.m_found) << test.m_name << test.m_type;
        if (test.m_found)
        {
            EXPECT_NE(std::string(name).find(test.m_folder), std::string::npos) << name;
        }
        else
        {
            EXPECT_STREQ(name, test.m_name);
        }
    }
}
} // namespace

namespace
{
// Filled by NotePlayed, which as a plain function has no object to keep the names in.
std::vector<std::string> g_played;

void NotePlayed(const char* name)
{
    // Copies the text, so the list does not depend on how long the caller's pointer stays valid.
    g_played.emplace_back(name);
}
} // namespace

// The program folder's sounds and character as the game objects load them: every event the
// game plays resolves to a sound of the archive, every set has the clip ranges its reactions
// address, and the music pauses while the window is in the background.
TEST_F(ApplicationTest, TheGameObjectsResolveEverySoundEventAndEveryClipRange)
{
    CLexavant2_Application application;
    const CCoreAppInitRecord record = LexavantInitRecord();
    CoreWindowHandle window = nullptr;
    ASSERT_TRUE(application.Initialize(&record, nullptr, 0, &window));
    ASSERT_TRUE(ReachTable(application));
    CSoundEventHandler* sounds = application.GetSoundEvents();
    ASSERT_NE(sounds, nullptr);
    std::vector<std::string> events = {
        "GameBarButton",     "PopupButton",         "EffectVolumeChange",
        "NormalButton",      "PlaceTileOnBoard",    "PickupTileFromBoard",
        "TypingOnBoard",     "PlaceTileOnRack",     "PickupTileFromRack",
        "ExchangeThisTile",  "ShuffleTiles",        "OrvexGetMove",
        "OrvexGetChallenge", "OrvexStartNewGame",   "OrvexWordPlayed",
        "OrvexDoubleLetter", "OrvexTripleLetter",   "OrvexDoubleWord",
        "OrvexTripleWord",   "OrvexBingoFireWorks", "OrvexWordChallengedSuccessful",
        "OrvexEndOfGame"};
    // Adds QuickSound0 to QuickSound9 to the 22 names above, 32 events in all.
    for (int32_t quick = 0; quick < 10; ++quick)
        events.push_back("QuickSound" + std::to_string(quick));
    // Cleared, and the observer set, only now that the table is up, so sounds played during the
    // start-up are not in the list.
    g_played.clear();
    sounds->SetPlayObserver(NotePlayed);
    for (const std::string& event : events)
        sounds->PlaySoundEventAtFullVolume(event.c_str());
    sounds->SetPlayObserver(nullptr);
    // Compares the lists as wholes: a missing, repeated or misplaced name fails.
    EXPECT_EQ(g_played, events);

    const COrvexCharacter* character = application.GetCharacter();
    ASSERT_NE(character, nullptr);
    for (int32_t set = 0; set < COrvexCharacter::kSets; ++set)
        for (int32_t emotion = 0; emotion < ORVEX_EMOTION_COUNT; ++emotion)
        {
            const int32_t first = character->GetFirstClip(set, emotion);
            // Both ends belong to the range, so clips 0 to 9 make 10.
            const int32_t count = character->GetLastClip(set, emotion) - first + 1;
            ASSERT_GE(first, 0) << "set " << set << " emotion " << emotion;
            // The least number of clips for each emotion: 10 encouraging, 13 scoring, 26 for the
            // letters, one each, and 1 for the others. A set may hold more.
            const int32_t needed = emotion == ORVEX_EMOTION_ENCOURAGING ? 10
                                   : emotion == ORVEX_EMOTION_SCORING   ? 13
                                   : emotion == ORVEX_EMOTION_LETTER    ? 26
                                                                        : 1;
            EXPECT_GE(count, needed) << "set " << set << " emotion " << emotion;
        }
    EXPECT_EQ(character->GetFirstClip(0, ORVEX_EMOTION_IDLE), 0);

    CSongPlayer* music = application.GetSongPlayer();
    ASSERT_NE(music, nullptr);
    // Changed in the running application's settings, so it holds whatever the registry said at the
    // start.
    application.GetAudioSettings().m_musicMuted = 0;
    music->Play();
    EXPECT_NE(music->GetPlaying(), CORE_SOUND_NO_HANDLE);
    // Pretends that a menu is being dragged, to see that losing the foreground ends it.
    GuiSysContext().m_frame.m_dragging = 1;
    // Handed straight to the window procedure, past the queue, so its effects can be checked as
    // soon as it returns. A wParam of 0 means the application is being deactivated, 1 that it is
    // active again.
    application.WindowProc(window, WM_ACTIVATEAPP, 0, 0);
    EXPECT_FALSE(application.GetAudioSettings().m_active);
    EXPECT_EQ(GuiSysContext().m_frame.m_dragging, 0) << "the menus forget a drag under way";
    EXPECT_TRUE(PlatIsCursorShown()) << "the system's pointer is back while the game is inactive";
    application.WindowProc(window, WM_ACTIVATEAPP, 1, 0);
    EXPECT_TRUE(application.GetAudioSettings().m_active);
    EXPECT_FALSE(PlatIsCursorShown()) << "over the active game only the game's own pointer";
    application.Shutdown();
    EXPECT_EQ(application.GetSongPlayer(), nullptr);
}
