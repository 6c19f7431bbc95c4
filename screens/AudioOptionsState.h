#pragma once

#include "screens/MenuScreenState.h"

#include <cstdint>

// The audio options: the music and effects switches and volumes act at once so that the user
// hears them, and Cancel puts them back as they were on entry; the playlist's tracks and its
// random order change only with OK.
class CInterfaceAudioOptionsState : public CMenuScreenState
{
public:
    CInterfaceAudioOptionsState();

    void Enter(CCoreStateTransition* record) override;
    void Process(CCoreStateMachine* machine) override;
    void Exit(CCoreStateMachine* machine) override;

private:
    void SwitchEffects();
    void MoveEffectsSlider();
    void SwitchMusic();
    void MoveMusicSlider();
    void Cancel();
    void Keep();

    int32_t m_musicVolumeOnEntry = 100;
    int32_t m_effectsVolumeOnEntry = 100;
    bool m_musicMutedOnEntry = false;
    bool m_effectsMutedOnEntry = false;
};
