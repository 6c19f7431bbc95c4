#pragma once

#include "screens/MenuScreenState.h"

#include <cstdint>

// The training choice: one button an exercise. A choice makes the training handler of the
// exercise's mode with its lesson and goes to the training screen (the review of a recorded
// game first to the load screen, to pick the game); back returns to where it came from.
class CInterfaceChooseSchoolState : public CMenuScreenState
{
public:
    CInterfaceChooseSchoolState();

    void Enter(CCoreStateTransition* record) override;
    void Process(CCoreStateMachine* machine) override;
    void Exit(CCoreStateMachine* machine) override;

private:
    void StartExercise(int16_t item, CCoreStateMachine* machine) const;
    void GoBack(CCoreStateMachine* machine) const;

    int32_t m_playerId = -1;
    int32_t m_previousState = -1;
};

// The training mode (1 to 6) and lesson (-1 none) an item of the choice starts; false for an
// item that starts none (back, or an unknown id).
bool SchoolExercise(int16_t item, int32_t* mode, int32_t* lesson);
