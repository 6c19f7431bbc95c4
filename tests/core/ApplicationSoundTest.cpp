/*
 * Starts a whole CCoreApplication with sound and checks what start-up builds, what one frame
 * services and what a failure reports. The fixture writes a small archive into a temporary program
 * folder and switches the sound output to manual, so a sound moves on when the test calls the
 * mixer. A test may change m_record before Start, which passes it to Initialize. TearDown undoes
 * the process-wide overrides, since they would otherwise reach later tests.
 */
#include "core/CoreApplication.h"
#include "core/CoreFilePaths.h"
#include "core/CoreSoundEngine.h"
#include "core/CoreVideoManager.h"

#include "tests/core/CoreTestSupport.h"
#include "tests/core/SoundTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace
{
// The engine's services after the screen, as the application starts them: a program folder
// with a sound archive of its own, the sound played by the test rather than a device.
class ApplicationSound : public testing::Test
{
protected:
    void SetUp() override
    {
        // The record names the archive without a folder, and the engine looks for it in Sounds
        // under the program folder, so this path has to match.
        std::filesystem::create_directories(m_folder.File("Sounds"));
        WriteBytes(m_folder.File("Sounds/Lexavant.vks"),
                   MakeSoundArchive({SampleEntry("click", ConstantWave(10, 100))}));
        SetProgramFolderOverride(m_folder.Path().c_str());
        PlatSoundUseManualOutput(true);
        m_record.m_applicationName = "LexavantSoundTests";
        m_record.m_windowClassName = "LEXAVANTSOUNDTESTS";
        m_record.m_registryKeyPath = "Software\\Lexavant Sound Tests";
        m_record.m_soundArchive = "Lexavant.vks";
        m_record.m_windowStyle = 0x80000000;
        m_record.m_windowWidth = 800;
        m_record.m_windowHeight = 600;
        m_record.m_bitDepth = 16;
        m_record.m_screenWidth = 1280;
        m_record.m_screenHeight = 1024;
        m_record.m_useDirectDraw = 1;
        m_record.m_createLog = 1;
        m_record.m_soundEngine = 1;
        m_record.m_screenUsesPipeline = 1;
        m_record.m_cdAudio = 1;
        m_record.m_moviePlayers = 1;
    }
    void TearDown() override
    {
        PlatSoundSimulateOpenFailures(0);
        PlatSoundUseManualOutput(false);
        SetProgramFolderOverride(nullptr);
    }

    bool Start(CCoreApplication& application)
    {
        CoreWindowHandle window = nullptr;
        return application.Initialize(&m_record, nullptr, 0, &window);
    }

    CTemporaryFolder m_folder;
    CCoreAppInitRecord m_record;
};
} // namespace

TEST_F(ApplicationSound, StartUpMakesTheSoundEngineAndTheMovieDefaults)
{
    CCapturedDebugOutput output;
    CRecordedMessageBoxes boxes;
    CCoreApplication application;
    ASSERT_TRUE(Start(application));
    EXPECT_TRUE(boxes.m_boxes.empty());
    CCoreSoundEngine* engine = application.GetSoundEngine();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(g_pSoundEngine, engine);
    EXPECT_TRUE(engine->IsInitialised());
    const CPlatWaveFormat& format = engine->GetDigitalDriver()->Format();
    EXPECT_EQ(format.samplesPerSecond, 44100u);
    EXPECT_EQ(format.bitsPerSample, 16u);
    EXPECT_EQ(format.channels, 2u);
    // The names are loaded before the lookup; "Click" finds the entry stored as "click", the first
    // and so number 0.
    engine->LoadSoundNames();
    EXPECT_EQ(engine->FindSound("Click"), 0) << "the archive of the Sounds folder is open";
    EXPECT_EQ(application.GetSettings().m_cdAudio, 0u) << "no drive: CD audio is switched off";
    ASSERT_NE(application.GetVideoManager(), nullptr);
    const CCoreVideoParams& defaults = GetVideoDefaults();
    EXPECT_EQ(defaults.placementMode, CORE_VIDEO_EXISTING_LAYER);
    EXPECT_EQ(defaults.layerId, 0u);
    EXPECT_EQ(defaults.soundEngine, engine);
    EXPECT_EQ(defaults.playerType, CORE_VIDEO_BINK);
    EXPECT_EQ(defaults.screen, application.GetScreen());
    EXPECT_EQ(defaults.target, nullptr);

    // The frame serves the sound: an end reported by the mixer reaches its callback.
    static int s_ends;
    // The callback has no captures and can therefore be passed as a plain function pointer. It
    // counts in a static, which keeps its value when the test is repeated in one process, hence
    // the reset.
    s_ends = 0;
    uint32_t handle = 0;
    ASSERT_EQ(engine->PlayWithCallbackData(
                  0, [](uint32_t, uint32_t) { ++s_ends; }, &handle, 1.0f, 0, 0),
              CORE_SOUND_OK);
    // Two channels of 20 frames need 40 samples. Mixing past the end of the short sound makes the
    // mixer report it.
    std::vector<int16_t> out(2 * 20);
    engine->GetDigitalDriver()->Mixer().Mix(out.data(), 20);
    application.ServiceSubsystems(1, 0, 0, 0);
    EXPECT_EQ(s_ends, 1);

    // Called here rather than left to the end of the scope, so that the cleared pointers can be
    // checked.
    application.Shutdown();
    EXPECT_EQ(application.GetSoundEngine(), nullptr);
    EXPECT_EQ(g_pSoundEngine, nullptr);
    EXPECT_EQ(application.GetVideoManager(), nullptr);
}

TEST_F(ApplicationSound, StartUpEndsWhenTheSoundCannotStart)
{
    CCapturedDebugOutput output;
    {
        // Each block has its own recorder and application, so one box per failed start can be
        // counted.
        CRecordedMessageBoxes boxes;
        m_record.m_soundArchive = "Missing.vks";
        CCoreApplication application;
        EXPECT_FALSE(Start(application));
        ASSERT_EQ(boxes.m_boxes.size(), 1u);
        EXPECT_EQ(boxes.m_boxes[0].caption, "CCoreApplication Error");
        // Only the fixed start is compared whole; the folder differs from run to run, so the rest
        // is searched for its parts.
        const std::string expected = "Failed to find sound file ";
        EXPECT_EQ(boxes.m_boxes[0].text.substr(0, expected.size()), expected);
        EXPECT_NE(boxes.m_boxes[0].text.find("Sounds\\Missing.vks"), std::string::npos)
            << boxes.m_boxes[0].text;
        EXPECT_NE(boxes.m_boxes[0].text.find(m_folder.Path()), std::string::npos)
            << "the full path";
        application.Shutdown();
    }
    {
        CRecordedMessageBoxes boxes;
        m_record.m_soundArchive = "Lexavant.vks";
        // The archive is present again, so the refused open of the output is what stops this
        // start.
        PlatSoundSimulateOpenFailures(1);
        CCoreApplication application;
        EXPECT_FALSE(Start(application));
        ASSERT_EQ(boxes.m_boxes.size(), 1u);
        EXPECT_EQ(boxes.m_boxes[0].text, "Failed to initialize sound engine.");
        application.Shutdown();
    }
}
