/*
 * Runs whole applications against injected input and checks start-up, settings, the frame loop,
 * suspension and the ways to quit. A test fills a record, calls Initialize and then either steps
 * frames with Tick and PostFrame or lets Run do it. CTestApplication supplies a state machine
 * whose states add to one counter, so the number of processed frames can be read from outside.
 * Message boxes are recorded instead of shown, and the settings are read back through the
 * registry. That registry and the instance lock are shared beyond one application, so names and
 * clean-up matter.
 */
#include "core/CoreApplication.h"
#include "core/CoreKeyListHolder.h"
#include "core/CoreRegistry.h"
#include "core/CoreScreen.h"
#include "core/CoreStateMachine.h"
#include "core/DrawingPipeline.h"
#include "tests/core/CoreTestSupport.h"
#include "tests/core/shell/ShellTestSupport.h"

#include "plat/PlatClock.h"
#include "plat/PlatInput.h"
#include "plat/PlatMessageQueue.h"
#include "plat/PlatPresenter.h"
#include "plat/PlatRegistryStore.h"
#include "plat/PlatWindow.h"

#include <gtest/gtest.h>

namespace
{
// A screen that counts its frames; a request for a screen change can be set from outside.
class CCountingState : public CCoreState
{
public:
    // The counter belongs to the application and is only borrowed, so it must still exist whenever
    // Process runs.
    CCountingState(int32_t id, int32_t* processed) : CCoreState(id), m_processed(processed) {}
    void Enter(CCoreStateTransition*) override {}
    void Process(CCoreStateMachine*) override { ++*m_processed; }
    void Exit(CCoreStateMachine*) override {}

private:
    int32_t* m_processed;
};

class CCountingMachine : public CCoreStateMachine
{
public:
    explicit CCountingMachine(int32_t* processed) : m_processed(processed) {}
    // Every id gives the same kind of state with the same counter, so the count would carry on
    // across a change of state.
    CCoreState* CreateState(int32_t id) override { return new CCountingState(id, m_processed); }

private:
    int32_t* m_processed;
};

class CTestApplication : public CCoreApplication
{
public:
    // Initialize comes here when the record asks for a state machine; the base class's version
    // reports an error instead.
    void CreateStateMachine() override
    {
        // The machine has to be set before Start, because GetStateMachine returns the one that was
        // set.
        SetStateMachine(new CCountingMachine(&m_processed));
        GetStateMachine()->Start(0);
    }
    // Members of this class end before the base class's destructor runs, so states must not touch
    // the counter during that time; Exit leaves it alone.
    int32_t m_processed = 0;
};

std::string RegistryKey(const char* name)
{
    return std::string("Software\\Lexavant Tests\\") + name;
}

uint32_t RegistryDword(const char* name, const char* value)
{
    CCoreRegistry registry;
    // Returned when the key does not open or the value is not there, so a test can tell a value
    // that was not written from one written as 0.
    uint32_t word = 0xDEADBEEF;
    if (registry.Open(RegistryKey(name).c_str(), false) == CORE_REGISTRY_OK)
        registry.GetDword(value, &word);
    return word;
}

// The registry outlives a test run: each test that reads it starts from a key without values.
void ForgetSettings(const char* name)
{
    // A value that a test expects to be absent or fresh has to be listed here, or it carries over
    // from an earlier run.
    for (const char* value :
         {"Window Width", "Window Height", "Window Bit Depth", "Screen Width", "Screen Height",
          "Window FullScreen", "Use Direct Draw", "Major Version", "Minor Version", "Zone Version",
          "Default Font Archive"})
        CPlatRegistryStore::Machine().DeleteValue(RegistryKey(name), value);
}

class CoreApplicationTest : public ::testing::Test
{
protected:
    // Built before the test body and destroyed after it, so it is in place for the whole life of
    // the applications in a test.
    CRecordedMessageBoxes m_boxes;
};

TEST_F(CoreApplicationTest, StartsTheScreenAndSaysWhichServicesItSkipped)
{
    CCapturedDebugOutput debug;
    CTestApplication application;
    CCoreAppInitRecord record = TestRecord("Startup");
    // The sound engine needs a sound archive: its start-up is tested with the sound.
    record.m_menuSystem = record.m_defaultFontArchiveFlag = 1;
    record.m_cdAudio = record.m_moviePlayers = record.m_keyListHolder = 1;
    record.m_stateMachine = 1;
    CoreWindowHandle window = nullptr;
    ASSERT_TRUE(application.Initialize(&record, nullptr, 0, &window));
    EXPECT_TRUE(m_boxes.m_boxes.empty());
    EXPECT_EQ(window, application.GetMainWindow());
    ASSERT_TRUE(PlatIsWindow(window));
    EXPECT_TRUE(window->IsVisible());
    // The 800-wide window is centred on the 1024-wide desktop: (1024 - 800) / 2 = 112.
    EXPECT_EQ(window->GetClientRect().left, 112);
    ASSERT_NE(application.GetScreen(), nullptr);
    EXPECT_EQ(g_pScreen, application.GetScreen());
    EXPECT_NE(application.GetScreen()->GetPipeline(), nullptr);
    ASSERT_NE(application.GetKeyListHolder(), nullptr);
    EXPECT_EQ(application.GetKeyListHolder()->GetKeyboard(), &application.GetKeyboard());
    EXPECT_NE(application.GetStateMachine(), nullptr);
    EXPECT_EQ(g_pApplication, &application);
    EXPECT_NE(application.GetVideoManager(), nullptr);
    EXPECT_EQ(application.GetSettings().m_cdAudio, 0u) << "without a drive CD audio is off";

    const char* const skipped[] = {"default font archive", "menu system"};
    size_t at = 0;
    for (const char* service : skipped)
    {
        // Each search begins where the previous one matched, so the messages must appear in the
        // order of the list and not merely somewhere.
        const size_t found = debug.m_text.find(service, at);
        ASSERT_NE(found, std::string::npos) << service << " in order in\n" << debug.m_text;
        at = found;
    }
    application.Shutdown();
    EXPECT_EQ(application.GetScreen(), nullptr);
    EXPECT_EQ(g_pScreen, nullptr);
    // The handle is stale by now, so it is handed to PlatIsWindow and not dereferenced.
    EXPECT_FALSE(PlatIsWindow(window));
    // A second Shutdown must do no harm, since the destructor still follows an explicit call.
    application.Shutdown();
}

TEST_F(CoreApplicationTest, ASecondInstanceIsRefusedBeforeItMakesAWindow)
{
    CTestApplication first;
    const CCoreAppInitRecord record = TestRecord("Twice");
    ASSERT_TRUE(first.Initialize(&record, nullptr, 0, nullptr));
    {
        CTestApplication second;
        // The refusal comes early: neither a screen nor file paths exist afterwards, and the user
        // is told in one box.
        EXPECT_FALSE(second.Initialize(&record, nullptr, 0, nullptr));
        EXPECT_EQ(second.GetScreen(), nullptr);
        EXPECT_EQ(second.GetFilePaths(), nullptr);
    }
    ASSERT_EQ(m_boxes.m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes.m_boxes[0].caption, "CCoreApplication Error");
    EXPECT_EQ(m_boxes.m_boxes[0].text, "Twice is already running.");
    first.Shutdown();
    // The first object still exists here, so the lock must have been given up by Shutdown and not
    // by the destructor.
    CTestApplication third;
    EXPECT_TRUE(third.Initialize(&record, nullptr, 0, nullptr)) << "the lock goes with Shutdown";
}

TEST_F(CoreApplicationTest, SettingsComeFromTheRegistryAndAreAllWrittenAtExit)
{
    // Without this, values left by an earlier run would take precedence over the record's.
    ForgetSettings("Settings");
    {
        // No Shutdown is called: the end of the block destroys the application, and that alone
        // must write the settings read below.
        CTestApplication application;
        CCoreAppInitRecord record = TestRecord("Settings");
        record.m_defaultFontArchiveFlag = 1;
        record.m_defaultFontArchive = "Alliance10.vkf";
        record.m_minorVersion = 3;
        ASSERT_TRUE(application.Initialize(&record, nullptr, 0, nullptr));
        // In a window the screen's size is the desktop's (SDL's dummy desktop).
        EXPECT_EQ(application.GetSettings().m_screenWidth, 1024u);
    }
    EXPECT_EQ(RegistryDword("Settings", "Window Width"), 800u);
    EXPECT_EQ(RegistryDword("Settings", "Window Height"), 600u);
    EXPECT_EQ(RegistryDword("Settings", "Window Bit Depth"), 16u);
    EXPECT_EQ(RegistryDword("Settings", "Screen Width"), 1024u);
    EXPECT_EQ(RegistryDword("Settings", "Screen Height"), 768u);
    // Settings that this test did not set are expected as well, because the whole set is written
    // and not just the changed ones.
    EXPECT_EQ(RegistryDword("Settings", "Window FullScreen"), 0u);
    EXPECT_EQ(RegistryDword("Settings", "Use Direct Draw"), 1u);
    EXPECT_EQ(RegistryDword("Settings", "Major Version"), 1u);
    EXPECT_EQ(RegistryDword("Settings", "Minor Version"), 3u);
    EXPECT_EQ(RegistryDword("Settings", "Zone Version"), 0u);
    {
        CCoreRegistry registry;
        ASSERT_EQ(registry.Open(RegistryKey("Settings").c_str(), false), CORE_REGISTRY_OK);
        char font[64] = {};
        ASSERT_EQ(registry.GetString("Default Font Archive", font, sizeof font), CORE_REGISTRY_OK);
        EXPECT_STREQ(font, "Alliance10.vkf");
        // Changed while no application is running, so that an exit cannot overwrite the values
        // before the next start reads them.
        registry.SetDword("Window Width", 640);
        registry.SetDword("Major Version", 7);
        registry.SetString("Default Font Archive", "Other.vkf");
        registry.Close();
    }
    CTestApplication again;
    // This record names no font archive and no size of 640, so the values checked below can only
    // come from the registry.
    CCoreAppInitRecord record = TestRecord("Settings");
    record.m_defaultFontArchiveFlag = 1;
    ASSERT_TRUE(again.Initialize(&record, nullptr, 0, nullptr));
    EXPECT_EQ(again.GetSettings().m_windowWidth, 640u);
    EXPECT_EQ(again.GetSettings().m_majorVersion, 7u);
    // The cast is needed because GetAnsi is not a const method.
    EXPECT_STREQ(const_cast<CCoreString&>(again.GetSettings().m_defaultFontArchive).GetAnsi(),
                 "Other.vkf");
    EXPECT_EQ(again.GetMainWindow()->GetClientRect().right -
                  again.GetMainWindow()->GetClientRect().left,
              640);
    EXPECT_TRUE(m_boxes.m_boxes.empty());
}

TEST_F(CoreApplicationTest, WithoutDirectDrawTheSameScreenStarts)
{
    CTestApplication application;
    CCoreAppInitRecord record = TestRecord("NoDirectDraw");
    record.m_useDirectDraw = 0;
    ASSERT_TRUE(application.Initialize(&record, nullptr, 0, nullptr));
    // Turning the option off changes neither the success of the start nor the reported type of the
    // screen.
    EXPECT_EQ(application.GetScreen()->GetType(), CORE_SCREEN_DIRECTDRAW);
}

TEST_F(CoreApplicationTest, TheMenuSystemNeedsTheDrawingPipeline)
{
    CTestApplication application;
    CCoreAppInitRecord record = TestRecord("NoPipeline");
    record.m_screenUsesPipeline = 0;
    record.m_menuSystem = 1;
    // The combination is refused as a whole: Initialize fails with one box instead of starting
    // without a menu system.
    EXPECT_FALSE(application.Initialize(&record, nullptr, 0, nullptr));
    ASSERT_EQ(m_boxes.m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes.m_boxes[0].text, "CCoreApplication::Initialize  Must use a drawing pipeline "
                                       "if you are using the menu system");
}

TEST_F(CoreApplicationTest, TheEnginesStateMachineIsTheGamesToMake)
{
    // The base class is used on purpose: it makes no machine, says so in one box and still starts,
    // which leaves GetStateMachine null.
    CCoreApplication application;
    CCoreAppInitRecord record = TestRecord("BaseMachine");
    record.m_stateMachine = 1;
    EXPECT_TRUE(application.Initialize(&record, nullptr, 0, nullptr));
    ASSERT_EQ(m_boxes.m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes.m_boxes[0].text, "CCoreApplication::This Should be overloaded in the sub "
                                       "class to customize the state machine");
    EXPECT_EQ(application.GetStateMachine(), nullptr);
}

TEST_F(CoreApplicationTest, OneMessageAFrameAndKeysAndCharactersInTheirOwnFrames)
{
    CTestApplication application;
    CCoreAppInitRecord record = TestRecord("Frames");
    record.m_stateMachine = 1;
    ASSERT_TRUE(application.Initialize(&record, nullptr, 0, nullptr));
    application.Tick();
    application.PostFrame();
    // Counted from after the first frame, so that the start-up does not enter the total.
    const int32_t before = application.m_processed;

    ASSERT_TRUE(PlatInjectKey("A", true, PLAT_MOD_SHIFT));
    ASSERT_TRUE(PlatInjectText("A"));
    ASSERT_TRUE(PlatInjectKey("Backspace", true, 0));
    ASSERT_TRUE(PlatInjectMouseButton(1, true, 30, 40));
    CCoreKeyboard& keys = application.GetKeyboard();
    CCoreMouse& mouse = application.GetMouse();
    struct SFrame
    {
        uint8_t virtualKey;
        uint8_t character;
        bool leftDown;
    };
    // Four inputs fill five frames, because Backspace yields a key and then the character 0x08,
    // while the text "A" is injected separately. The sixth frame has no input and shows that the
    // values of the frame before are cleared.
    const SFrame frames[] = {{'A', 0, false},  {0, 'A', false}, {0x08, 0, false},
                             {0, 0x08, false}, {0, 0, true},    {0, 0, false}};
    for (const SFrame& frame : frames)
    {
        application.Tick();
        EXPECT_EQ(keys.GetLastVirtualKey(), frame.virtualKey);
        EXPECT_EQ(keys.GetLastChar(), frame.character);
        EXPECT_EQ(mouse.GetFlag(CCoreMouse::LEFT_DOWN), frame.leftDown);
        // Ends the frame; the last key, last character and LEFT_DOWN must not be seen again in the
        // next one.
        application.PostFrame();
    }
    EXPECT_EQ(application.m_processed - before, 6) << "the state machine runs every frame";
    // GetChar reads a queue that outlasts the frames, so both characters are still there in the
    // order typed.
    EXPECT_EQ(keys.GetChar(), 'A');
    EXPECT_EQ(keys.GetChar(), 0x08);
    EXPECT_EQ(mouse.GetX(), 30);
    // LEFT_DOWN lasted one frame, but LEFT_HELD stays set because no release was injected.
    EXPECT_EQ(mouse.GetFlag(CCoreMouse::LEFT_HELD), 1);
}

TEST_F(CoreApplicationTest, InTheBackgroundFramesRunButNothingIsShownUntilItReturns)
{
    CCapturedDebugOutput debug;
    CTestApplication application;
    CCoreAppInitRecord record = TestRecord("Background");
    record.m_stateMachine = 1;
    ASSERT_TRUE(application.Initialize(&record, nullptr, 0, nullptr));
    CDrawingPipeline* pipeline = application.GetScreen()->GetPipeline();
    const uint32_t layer = pipeline->AddLayerBottom(0, 0, 800, 600, 2, 0);
    application.Tick();
    const CPlatPresenter* presenter = application.GetMainWindow()->GetPresenter();

    ASSERT_TRUE(PlatInjectFocus(false));
    application.Tick();
    EXPECT_EQ(application.IsSuspended(), 1);
    EXPECT_EQ(pipeline->IsEnabled(), 0);
    EXPECT_NE(debug.m_text.find("Application Suspended"), std::string::npos);
    // Read after the frame that handled the loss of focus, so that whatever this frame showed does
    // not count.
    const uint32_t presents = presenter->GetPresentCount();
    const int32_t processed = application.m_processed;
    const CCoreRect r{0, 0, 100, 100};
    // Drawn while the pipeline is disabled: the layer takes the fill now, and the picture shows it
    // after the return.
    pipeline->FillRect(layer, &r, 0x7C00);
    application.Tick();
    application.Tick();
    EXPECT_EQ(presenter->GetPresentCount(), presents);
    // Two Ticks in the background are two processed frames, so the game goes on while nothing is
    // presented.
    EXPECT_EQ(application.m_processed, processed + 2);

    ASSERT_TRUE(PlatInjectFocus(true));
    application.Tick();
    EXPECT_EQ(application.IsSuspended(), 0);
    EXPECT_NE(debug.m_text.find("Application Resumed"), std::string::npos);
    EXPECT_GT(presenter->GetPresentCount(), presents);
    // Resuming draws everything again.
    const std::vector<uint32_t>& picture = presenter->GetPicture();
    // Pixel (50, 50) lies in the filled square, where the 555 red 0x7C00 has become opaque red;
    // (500, 500) lies outside and is black.
    EXPECT_EQ(picture[50 * 800 + 50], 0xFFFF0000u);
    EXPECT_EQ(picture[500 * 800 + 500], 0xFF000000u);
}

TEST_F(CoreApplicationTest, RunEndsOnAltF4WithTheLastParameterAndOnClose)
{
    CTestApplication application;
    CCoreAppInitRecord record = TestRecord("Run");
    ASSERT_TRUE(application.Initialize(&record, nullptr, 0, nullptr));
    ASSERT_TRUE(PlatInjectKey("F4", true, PLAT_MOD_ALT));
    // 0x73 is the virtual key code of F4: Run returns the first parameter of the message that
    // ended it.
    EXPECT_EQ(application.Run(), 0x73);
    EXPECT_EQ(application.IsQuitting(), 1);

    // Run leaves the quit flag set, so it is cleared before each new run.
    application.SetQuit(0);
    ASSERT_TRUE(PlatInjectClose());
    EXPECT_EQ(application.Run(), 0);
    application.SetQuit(0);
    ASSERT_TRUE(PlatPostMessage(application.GetMainWindow(), WM_DESTROY, 5, 0));
    // The 5 posted as the first parameter comes back as the result, where a close gives 0.
    EXPECT_EQ(application.Run(), 5);
}

TEST_F(CoreApplicationTest, AnIdleFrameWaitsForInputInsteadOfSpinning)
{
    // Frames that neither take a message nor draw wait about a millisecond each; a run of 40 ms
    // would otherwise be many thousands of frames.
    class CTimedApplication : public CTestApplication
    {
    public:
        void Tick() override
        {
            CTestApplication::Tick();
            ++m_frames;
            // The difference of two unsigned tick counts stays right even if the counter wraps in
            // between.
            if (PlatTickCount() - m_start >= 40)
                SetQuit(1);
        }
        uint32_t m_start = 0;
        uint32_t m_frames = 0;
    } application;
    CCoreAppInitRecord record = TestRecord("Idle");
    ASSERT_TRUE(application.Initialize(&record, nullptr, 0, nullptr));
    application.Tick();
    application.m_frames = 0;
    application.m_start = PlatTickCount();
    application.Run();
    EXPECT_LT(application.m_frames, 200u);

    // A posted message ends the wait at once.
    ASSERT_TRUE(PlatPostMessage(application.GetMainWindow(), WM_USER, 0, 0));
    const uint32_t start = PlatTickCount();
    // The message is already queued, so the wait must return long before its 10 seconds; the limit
    // of 5 seconds separates the two cases clearly.
    PlatWaitMessage(10000);
    EXPECT_LT(PlatTickCount() - start, 5000u);
}

TEST_F(CoreApplicationTest, FullScreenIsWrittenAtOnceOnlyWhenItChanges)
{
    // The check for an absent value below needs a key without values from earlier runs.
    ForgetSettings("FullScreen");
    CTestApplication application;
    CCoreAppInitRecord record = TestRecord("FullScreen");
    ASSERT_TRUE(application.Initialize(&record, nullptr, 0, nullptr));
    application.SetFullScreen(0);
    // The window is not full screen yet, so this call changes nothing and writes nothing; the
    // marker value shows that Initialize did not write the setting either.
    EXPECT_EQ(RegistryDword("FullScreen", "Window FullScreen"), 0xDEADBEEFu);
    application.SetFullScreen(1);
    // Read while the application is still running, so the value was written by the call and not at
    // exit.
    EXPECT_EQ(RegistryDword("FullScreen", "Window FullScreen"), 1u);
    EXPECT_EQ(application.GetScreen()->IsFullScreen(), 1);
    EXPECT_EQ(application.GetMainWindow()->GetPresenter()->IsFullScreen(), true);
    application.SetFullScreen(0);
    EXPECT_EQ(RegistryDword("FullScreen", "Window FullScreen"), 0u);
}
} // namespace
