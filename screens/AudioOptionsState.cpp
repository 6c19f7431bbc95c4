/*
 * Runs the sound options: mute switches and volume sliders for effects and music, a tick for each
 * track and one for random order. Switches and sliders write to the settings at once and act on
 * the song player or the character, so changes take effect while the screen is open. Ticks change
 * just the menu until OK, when Keep passes them on. Enter records the settings as they were, and
 * Cancel writes them back.
 */
#include "screens/AudioOptionsState.h"

#include "core/CoreStateMachine.h"
#include "game/AudioSettings.h"
#include "game/Lexavant2Application.h"
#include "game/OrvexCharacter.h"
#include "game/SongPlayer.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysItemCalls.h"
#include "screens/InterfaceStateIds.h"
#include "screens/ScreenServices.h"

namespace
{
constexpr int16_t kEffectsOffItem = 1;
constexpr int16_t kEffectsSlider = 2;
constexpr int16_t kMusicOffItem = 3;
constexpr int16_t kMusicSlider = 4;
// Track k sits at item 5 + k; with random order at 15, there is room for ten tracks.
constexpr int16_t kFirstTrackItem = 5;
constexpr int16_t kRandomOrderItem = 15;
constexpr int16_t kCancelItem = 16;
constexpr int16_t kOkItem = 17;
constexpr int16_t kSliderValue = 8;

CAudioSettings* Audio()
{
    // Null without an application; callers test for it and the menu items still change.
    CLexavant2_Application* application = ScreenApplication();
    return application ? &application->GetAudioSettings() : nullptr;
}

CSongPlayer* Songs()
{
    CLexavant2_Application* application = ScreenApplication();
    return application ? application->GetSongPlayer() : nullptr;
}

void SetCharacterSound(bool on, int32_t effectsVolume)
{
    CLexavant2_Application* application = ScreenApplication();
    if (COrvexCharacter* character = application ? application->GetCharacter() : nullptr)
        character->SetSound(on, effectsVolume);
}

// A slider whose value cannot be read counts as full.
int32_t SliderPercent(int16_t item)
{
    int16_t value = 0;
    return GetMenuAttribute(2, item, kSliderValue, &value) ? value : 100;
}
} // namespace

CInterfaceAudioOptionsState::CInterfaceAudioOptionsState()
    : CMenuScreenState(INTERFACE_AUDIO_OPTIONS, "AudioOptions.mnu")
{
}

void CInterfaceAudioOptionsState::Enter(CCoreStateTransition*)
{
    ShowScreenMenu();
    if (const CAudioSettings* audio = Audio())
    {
        // Taken before a control can change the settings, as Cancel has no other source for the
        // old values.
        m_musicVolumeOnEntry = audio->m_musicVolume;
        m_effectsVolumeOnEntry = audio->m_effectsVolume;
        m_musicMutedOnEntry = audio->m_musicMuted != 0;
        m_effectsMutedOnEntry = audio->m_effectsMuted != 0;
    }
    SetMenuAttribute(2, kMusicSlider, kSliderValue, int16_t(m_musicVolumeOnEntry));
    SetMenuAttribute(2, kEffectsSlider, kSliderValue, int16_t(m_effectsVolumeOnEntry));
    SetItemValueFlag(2, kEffectsOffItem, m_effectsMutedOnEntry);
    SetItemValueFlag(2, kMusicOffItem, m_musicMutedOnEntry);
    const CSongPlayer* songs = Songs();
    SetItemValueFlag(2, kRandomOrderItem, songs && songs->IsRandomOrder());
    // Without a song player the tracks show as ticked and random order as off.
    for (int32_t k = 0; k < CSongPlayer::kPlaylistSize; ++k)
        SetItemValueFlag(2, int16_t(kFirstTrackItem + k),
                         !songs || songs->IsSongEnabled(CSongPlayer::MusicId(k)));
    ProcessMenus();
}

void CInterfaceAudioOptionsState::Process(CCoreStateMachine* machine)
{
    ProcessMenus();
    const int16_t item = ReleasedOwnItem();
    // The bounds matter to the default case below, which toggles whatever number reaches it: the
    // tracks from 5 up and random order at 15.
    if (item < 1 || item > kOkItem)
        return;
    switch (item)
    {
    case kEffectsOffItem:
        SwitchEffects();
        break;
    case kEffectsSlider:
        MoveEffectsSlider();
        break;
    case kMusicOffItem:
        SwitchMusic();
        break;
    case kMusicSlider:
        MoveMusicSlider();
        break;
    case kCancelItem:
        PlayScreenSound("PopupButton");
        machine->RequestTransition(-1, CORE_TRANSITION_POP);
        Cancel();
        break;
    case kOkItem:
        PlayScreenSound("PopupButton");
        machine->RequestTransition(-1, CORE_TRANSITION_POP);
        Keep();
        break;
    default:
        PlayScreenSound("PopupButton");
        ToggleItemValue(2, item);
        break;
    }
    ForgetItem();
}

// The click is heard both ways: played after the effects come on, before they go off.
void CInterfaceAudioOptionsState::SwitchEffects()
{
    CAudioSettings* audio = Audio();
    ToggleItemValue(2, kEffectsOffItem);
    // Read after the toggle, so this is the new state.
    const bool off = IsItemValueSet(2, kEffectsOffItem);
    const int32_t volume = SliderPercent(kEffectsSlider);
    // The character has a sound switch of its own and is told in both directions, apart from the
    // settings.
    SetCharacterSound(!off, volume);
    if (!off)
    {
        if (audio)
        {
            // Slider moves made while the effects were off were not stored, so the value is picked
            // up here.
            audio->m_effectsMuted = 0;
            audio->m_effectsVolume = volume;
        }
        PlayScreenSound("PopupButton");
        return;
    }
    PlayScreenSound("PopupButton");
    if (audio)
        audio->m_effectsMuted = 1;
}

// While the effects are off the slider is ignored: its value is taken when they come on.
void CInterfaceAudioOptionsState::MoveEffectsSlider()
{
    if (IsItemValueSet(2, kEffectsOffItem))
        return;
    const int32_t volume = SliderPercent(kEffectsSlider);
    SetCharacterSound(true, volume);
    if (CAudioSettings* audio = Audio())
        audio->m_effectsVolume = volume;
    // Played last, once the character and the settings have the new volume.
    PlayScreenSound("EffectVolumeChange");
}

void CInterfaceAudioOptionsState::SwitchMusic()
{
    PlayScreenSound("PopupButton");
    ToggleItemValue(2, kMusicOffItem);
    const bool off = IsItemValueSet(2, kMusicOffItem);
    CAudioSettings* audio = Audio();
    CSongPlayer* songs = Songs();
    if (off)
    {
        if (songs)
            songs->Stop();
        // The stored volume stays as it is; just the mute flag records the change.
        if (audio)
            audio->m_musicMuted = 1;
        return;
    }
    const int32_t volume = SliderPercent(kMusicSlider);
    if (audio)
    {
        audio->m_musicMuted = 0;
        audio->m_musicVolume = volume;
    }
    if (songs)
    {
        // Volume first, so that the track does not start at the old level.
        songs->SetVolume(volume);
        songs->Play();
    }
}

void CInterfaceAudioOptionsState::MoveMusicSlider()
{
    // Ignored while the music is off; SwitchMusic reads the slider when it comes back on.
    if (IsItemValueSet(2, kMusicOffItem))
        return;
    const int32_t volume = SliderPercent(kMusicSlider);
    if (CAudioSettings* audio = Audio())
        audio->m_musicVolume = volume;
    if (CSongPlayer* songs = Songs())
        songs->SetVolume(volume);
}

// Everything goes back as it was on entry, the opponent's own sound switch and volume too, so
// that he is not left silent while the effects are on.
void CInterfaceAudioOptionsState::Cancel()
{
    CAudioSettings* audio = Audio();
    // Must be read before the flag is overwritten below, since it decides whether the music has to
    // be started again.
    const bool mutedNow = audio && audio->m_musicMuted != 0;
    if (audio)
    {
        audio->m_musicVolume = m_musicVolumeOnEntry;
        audio->m_effectsVolume = m_effectsVolumeOnEntry;
        audio->m_musicMuted = m_musicMutedOnEntry ? 1 : 0;
        audio->m_effectsMuted = m_effectsMutedOnEntry ? 1 : 0;
    }
    SetCharacterSound(!m_effectsMutedOnEntry, m_effectsVolumeOnEntry);
    CSongPlayer* songs = Songs();
    if (!songs)
        return;
    // On at entry but muted now means SwitchMusic stopped the music, so it is started again. If it
    // was on at both times, neither call is made here.
    if (m_musicMutedOnEntry)
        songs->Stop();
    else if (mutedNow)
        songs->Play();
}

void CInterfaceAudioOptionsState::Keep()
{
    // Volumes and mutes took effect when they were changed, so what remains are the ticks, read
    // from the menu while it is still open.
    CSongPlayer* songs = Songs();
    if (!songs)
        return;
    songs->SetRandomOrder(IsItemValueSet(2, kRandomOrderItem));
    for (int32_t k = 0; k < CSongPlayer::kPlaylistSize; ++k)
        songs->SetSongEnabled(CSongPlayer::MusicId(k),
                              IsItemValueSet(2, int16_t(kFirstTrackItem + k)));
}

// Every way out with the music on starts the current track again, at the volume now set.
void CInterfaceAudioOptionsState::Exit(CCoreStateMachine* machine)
{
    // The switch is read from the menu, so this has to come before CloseStateMenu.
    if (!IsItemValueSet(2, kMusicOffItem))
        if (CSongPlayer* songs = Songs())
            songs->Play();
    CloseStateMenu(machine);
}
