#pragma once

#include <cstdint>

// What the opponent character drives: its movie player in the game layer, the idle sprite's
// frames, the clock, and the board's effects query. The application's stage sits on the
// engine's movie player and sprite; tests use a scripted one.
class ICharacterStage
{
public:
    virtual ~ICharacterStage() = default;

    virtual uint32_t Now() = 0;
    // True while the board view runs effect animations.
    virtual bool EffectsRunning() = 0;

    // A clip of the "Movies" folder; false when it cannot be opened.
    virtual bool OpenClip(const char* fileName) = 0;
    virtual void PlayClipOnce() = 0;
    virtual bool IsClipPlaying() = 0;
    virtual void CloseClip() = 0;
    // The clip's sound: silent, or a level of 0 to 10,000 for 0 to 100 %.
    virtual void SetClipSound(bool on, int32_t level) = 0;
    virtual void ShowLayer(bool shown) = 0;

    // The idle frames of the background set; their number, 0 when there are none.
    virtual int32_t LoadIdleFrames(int32_t set) = 0;
    virtual void FreeIdleFrames() = 0;
    // Draws the frame in the corner, erasing the one before.
    virtual void DrawIdleFrame(int32_t frame) = 0;
};
