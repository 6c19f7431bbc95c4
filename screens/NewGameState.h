#pragma once

#include "screens/MenuScreenState.h"

#include <cstdint>
#include <string>

// The new local game: up to four seat rows read from the normal-game handler's next-game
// setup, adding a human (through the player picker) or a computer, removing a seat, the game
// preferences, and the start, which hands the setup to the normal-game handler.
class CInterfaceNewGameState : public CMenuScreenState
{
public:
    CInterfaceNewGameState();

    void Enter(CCoreStateTransition* record) override;
    void Process(CCoreStateMachine* machine) override;
    void Exit(CCoreStateMachine* machine) override;

    void RefreshPlayerRows();
    void UpdateButtons();

    bool IsRemoveMode() const { return m_removeMode; }
    int32_t GetHighlightedSeat() const { return m_highlightedSeat; }

private:
    void ShowStartWhenHumanSeated();
    void ClearHighlights();
    void HighlightRowUnderPointer();

    bool m_removeMode = false;
    bool m_rowHighlighted = false;
    int32_t m_highlightedSeat = -1;
};

// The label of a computer seat's strength: "Custom" for a custom one, else the text of the
// preset it equals, empty for none.
std::string ComputerStrengthLabel(int32_t strength, int32_t playerId);
