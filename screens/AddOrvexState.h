#pragma once

#include "screens/MenuScreenState.h"

#include <cstdint>

// The strength of a computer opponent: one of the five presets or a custom rating from 2100
// down to 900 in steps of 50. OK seats a computer named "Orvex" in the next game's setup.
class CInterfaceAddOrvexState : public CMenuScreenState
{
public:
    CInterfaceAddOrvexState();

    void Enter(CCoreStateTransition* record) override;
    void Process(CCoreStateMachine* machine) override;
    void Exit(CCoreStateMachine* machine) override;

    void ClearLevelSelection();

    int32_t GetChosenButton() const { return m_chosenButton; }
    int32_t GetCustomIndex() const { return m_customIndex; }

private:
    void Choose(int16_t item);
    void ShowPresetRatings();
    void ShowCustomRating();
    void SeatComputer();

    int32_t m_chosenButton = -1;
    int32_t m_customIndex = 10;
};

// The custom rating of an index 0-24: 2100 at 0, 50 less for each step.
int32_t CustomRating(int32_t index);
