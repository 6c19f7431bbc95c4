// The opponent character in the demonstration: shown in its corner with the sound events and
// clips printed as they are queued during a game, or its corner written frame by frame.

#include "game/Lexavant2Application.h"
#include "game/OrvexCharacter.h"
#include "game/PlaySurfaceFiles.h"
#include "game/SoundEventHandler.h"
#include "plat/PlatClock.h"
#include "tools/gamedemo/GameDemo.h"
#include "tools/gamedemo/GameDemoPicture.h"

#include <cstdio>
#include <filesystem>

namespace
{
// The corner's rectangle on the screen, in pixels: x 661 to 788 and y 23 to 166.
constexpr int32_t kCornerX = 661;
constexpr int32_t kCornerY = 23;
constexpr int32_t kCornerWidth = 128;
constexpr int32_t kCornerHeight = 144;
// The clips' frame time: 15 frames a second.
constexpr uint32_t kFrameMs = 67;
// Bounds the wait for the opening clip to hand over to the queued one.
constexpr int32_t kSettleFrames = 400;

void PrintSound(const char* name)
{
    std::printf("sound: %s\n", name);
}

void PrintClip(const char* clip)
{
    std::printf("clip: %s\n", clip);
}

// Null both when there is no character and when it is still not shown after being enabled, so
// callers need only one check.
COrvexCharacter* ShowCharacter(CLexavant2_Application& application)
{
    COrvexCharacter* character = application.GetCharacter();
    if (!character)
        return nullptr;
    WriteOptionDword(LexavantInitRecord().m_registryKeyPath.GetAnsi(), "OrvexCharacter", 1);
    character->SetCharacterEnabled(true, false);
    return character->IsShown() ? character : nullptr;
}
} // namespace

void ShowCharacterAndPrintEvents(CLexavant2_Application& application)
{
    // This observer is set before the character is shown, so sounds queued by showing it are
    // printed too, and sounds are printed even when no character can be shown.
    if (CSoundEventHandler* sounds = application.GetSoundEvents())
        sounds->SetPlayObserver(PrintSound);
    if (COrvexCharacter* character = ShowCharacter(application))
        character->SetQueueObserver(PrintClip);
}

int32_t RenderCharacter(CLexavant2_Application& application, const CDemoOptions& options)
{
    // Checked before the clock is replaced, so this exit has nothing to put back.
    const int32_t emotion = COrvexCharacter::EmotionOfTag(options.m_emotion.c_str());
    if (emotion < 0)
    {
        std::fprintf(stderr, "gamedemo: %s is no emotion\n", options.m_emotion.c_str());
        return 2;
    }
    // Starts at the present tick count and then moves only by Advance, so frames lie 67 ms apart
    // however long a PNG takes to write. The clock lives on this function's stack: every return
    // below must unset it first.
    CPlatFakeClock clock(PlatTickCount());
    PlatSetClock(&clock);
    application.GetPlaySurface().m_now = nullptr;
    COrvexCharacter* character = application.GetCharacter();
    if (character)
        character->SetBackgroundSet(options.m_set);
    character = ShowCharacter(application);
    if (!character)
    {
        PlatSetClock(nullptr);
        std::fprintf(stderr, "gamedemo: the character could not be shown\n");
        return 1;
    }
    if (options.m_clip >= 0)
        character->PlayEmotionClip(emotion, options.m_clip);
    else
        character->PlayEmotion(emotion);
    // At most 400 frames of 67 ms, about 27 seconds of the fake clock. A clip still pending after
    // that makes the result 1, and no frame is written.
    for (int32_t frame = 0; frame < kSettleFrames && character->IsPending(); ++frame)
    {
        clock.Advance(kFrameMs);
        application.Tick();
    }
    std::error_code error;
    // With the error code given, a folder that cannot be made does not throw; the write of the
    // first PNG decides the result.
    std::filesystem::create_directories(options.m_output, error);
    int32_t result = character->IsPending() ? 1 : 0;
    for (int32_t frame = 0; frame < options.m_frames && result == 0; ++frame)
    {
        char name[32];
        std::snprintf(name, sizeof name, "/character-%03d.png", frame);
        // The picture is taken before the clock moves, so character-000.png shows the state in
        // which the wait above ended.
        if (!WriteScreenPng(application, options.m_output + name, kCornerX, kCornerY, kCornerWidth,
                            kCornerHeight))
            result = 1;
        clock.Advance(kFrameMs);
        application.Tick();
    }
    PlatSetClock(nullptr);
    if (result)
        std::fprintf(stderr, "gamedemo: the character's frames could not be written to %s\n",
                     options.m_output.c_str());
    return result;
}
