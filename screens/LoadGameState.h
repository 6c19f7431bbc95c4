#pragma once

#include "screens/MenuScreenState.h"
#include "screens/SavedGameList.h"

#include <cstdint>
#include <string>

// The load screen: picks a saved game of the "Save" folder and resumes it as the normal game,
// or, opened from the training choice, one of the player's recorded games for its review.
class CInterfaceLoadGameState : public CMenuScreenState
{
public:
    CInterfaceLoadGameState();

    void Enter(CCoreStateTransition* record) override;
    void Process(CCoreStateMachine* machine) override;
    void Exit(CCoreStateMachine* machine) override;

    void ListSavedGames();
    bool IsRecordedGamesMode() const { return m_recordedGames; }
    int16_t GetChosenRow() const { return m_chosenRow; }
    bool IsLoadAvailable() const { return m_loadAvailable; }

private:
    void DeleteChosenGame();
    void ChooseRow(int16_t line);
    void RequestLoad(CCoreStateMachine* machine);
    void LoadChosenGame(CCoreStateMachine* machine);
    void ShowFailure(const std::string& text);

    CSavedGameRows m_rows;
    std::string m_chosenName;
    int16_t m_chosenRow = -1;
    bool m_loadAvailable = false;
    bool m_recordedGames = false;
    int32_t m_previousState = -1;
    int32_t m_playerId = -1;
    // The message box open: 1 the question before loading over a running game, 5 a failure.
    int32_t m_popup = 0;
};
