#pragma once

#include "game/CharacterStage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CCoreGraphic;
class CCoreScreen;
class CCoreSoundEngine;
class CCoreVideoBinkObj;

// The character's stage in the application: a movie player in its own layer just above the
// game layer, at the top right corner (661, 23), whose layer also shows the idle frames of
// "OrvexCharacterIdle%d.gra"; the clock and the board's effects come from the caller.
class CCharacterMovieStage : public ICharacterStage
{
public:
    CCharacterMovieStage(CCoreScreen* screen, int32_t gameLayer, CCoreSoundEngine* sound,
                         std::function<uint32_t()> now, std::function<bool()> effectsRunning);
    ~CCharacterMovieStage() override;
    CCharacterMovieStage(const CCharacterMovieStage&) = delete;
    CCharacterMovieStage& operator=(const CCharacterMovieStage&) = delete;

    uint32_t Now() override;
    bool EffectsRunning() override;
    bool OpenClip(const char* fileName) override;
    void PlayClipOnce() override;
    bool IsClipPlaying() override;
    void CloseClip() override;
    void SetClipSound(bool on, int32_t level) override;
    void ShowLayer(bool shown) override;
    int32_t LoadIdleFrames(int32_t set) override;
    void FreeIdleFrames() override;
    void DrawIdleFrame(int32_t frame) override;

    // The layer of the clips and idle frames, or -1.
    int32_t GetLayer() const;

private:
    void EraseDrawnFrame();

    CCoreScreen* m_screen;
    std::unique_ptr<CCoreVideoBinkObj> m_movie;
    bool m_open = false;
    std::vector<std::unique_ptr<CCoreGraphic>> m_frames;
    int32_t m_drawn = -1;
    std::function<uint32_t()> m_now;
    std::function<bool()> m_effectsRunning;
};
