#pragma once

#include "game/GameOptions.h"
#include "screens/MenuScreenState.h"

#include <cstdint>

// The game preferences: the nine game options and the custom dictionary, edited on a working
// copy that OK writes to the running options and the registry. The timer penalty needs the
// timers, and the tournament option is on exactly when the other eight match the tournament
// settings. During a game, and on a machine that joined a network session, the options are
// shown locked; a network session's host edits them for every machine, without the automatic
// challenge and the custom dictionary.
class CInterfacePreferencesState : public CMenuScreenState
{
public:
    CInterfacePreferencesState();

    void Enter(CCoreStateTransition* record) override;
    void Process(CCoreStateMachine* machine) override;
    void Exit(CCoreStateMachine* machine) override;

    // Sets the nine boxes from the working copy and redraws every menu.
    void RefreshCheckBoxes();

private:
    void FillDictionaryList();
    void LockAll();
    void LockOption(EGameOption option);
    void ForceAutoChallengeOff();
    void WriteWorkingOptions();
    // Acts on a released item of the screen's menu; false when the item is ignored.
    bool ActOnOwnItem(CCoreStateMachine* machine, int16_t item);
    void SetWorking(EGameOption option, bool on);
    void CheckTournament();
    void PickDictionaryRow(int16_t item);

    bool m_fromLobby = false;
    bool m_editable = false;
    bool m_saveOnExit = false;
    uint8_t m_options[GAME_OPTION_COUNT] = {};
    char m_dictionaryName[256] = {};
};
