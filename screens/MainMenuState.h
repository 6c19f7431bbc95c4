#pragma once

#include "core/CoreRand.h"
#include "screens/MenuScreenState.h"

#include <cstdint>

// The main menu: the way into a local, network or training game, back to the running game, the
// automatic save, saving, loading, help, the options and quitting. It shows a top-ten ranking
// of the player database whose criterion changes every ranking period.
class CInterfaceMainMenuState : public CMenuScreenState
{
public:
    CInterfaceMainMenuState();

    void Enter(CCoreStateTransition* record) override;
    void Process(CCoreStateMachine* machine) override;
    void Exit(CCoreStateMachine* machine) override;

    void RefreshPlayerRanking();
    void RequestNewGame(CCoreStateMachine* machine);
    // Loads the automatic save and changes to the board, or says it could not be loaded.
    void ResumeAutoSave(CCoreStateMachine* machine);
    void HandlePopupResult(CCoreStateMachine* machine);

    int32_t GetRankingCriterion() const { return m_rankingCriterion; }
    // The ranking draws its criterion from source from now on (tests script the draws).
    void UseRandomSource(CCoreRand* source) { m_source = source; }
    bool IsQuitPopupOpen() const { return m_quitPopupOpen != 0; }

private:
    uint8_t m_quitPopupOpen = 0;
    uint32_t m_nextRankingChange = 0;
    int32_t m_rankingCriterion = -1;
    int32_t m_pendingNewGameItem = 0;
    // Draws from the run's one sequence, so a scripted run with its seed repeats the rotation.
    CCoreRand m_random{false};
    CCoreRand* m_source = &m_random;
};

// Readies the game objects for a new game's seats and pushes the player picker in the mode of
// the main menu's item (22 local, 23 network, 24 training).
void StartNewGameSetup(int32_t item, CCoreStateMachine* machine);
