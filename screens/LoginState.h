#pragma once

#include "screens/MenuScreenState.h"

#include <cstdint>
#include <vector>

// The player picker: the chosen player's card between the previous and the next player's, the
// arrows between them, a name entry to create a player, deleting one and the player options;
// OK continues by the mode the screen was pushed with, which survives the screens that cover it.
class CInterfaceLoginState : public CMenuScreenState
{
public:
    enum EMode : int32_t
    {
        MODE_LOCAL_GAME = 1,
        MODE_NETWORK_GAME = 2,
        MODE_ADD_HUMAN = 3,
        MODE_TRAINING = 4,
    };

    CInterfaceLoginState();

    void Enter(CCoreStateTransition* record) override;
    void Process(CCoreStateMachine* machine) override;
    void Exit(CCoreStateMachine* machine) override;

    void BuildPlayerList();
    void ShowPlayerCards();
    bool CreatePlayerFromEntry(CCoreStateMachine* machine);
    void CancelNameEntry();

    int32_t GetMode() const { return m_mode; }
    int32_t GetChosen() const { return m_chosen; }
    int32_t GetPlayerCount() const { return int32_t(m_playerIds.size()); }

private:
    void OpenNameEntry();
    bool NameEntryShown() const;
    void ShowArrows();
    void ShowCard(int16_t firstItem, int32_t index);
    void ContinueWithPlayer(CCoreStateMachine* machine, int32_t id, bool created);
    void ConfirmDeletion();
    void AskDeletion();

    std::vector<int32_t> m_playerIds;
    int32_t m_chosen = 0;
    int32_t m_mode = MODE_LOCAL_GAME;
};

// The name entry's key filter: the ASCII letters and digits.
uint32_t IsAlphaNumericChar(uint8_t character);
