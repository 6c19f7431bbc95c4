#pragma once

#include "screens/MenuScreenState.h"
#include "screens/SavedGameList.h"

#include <cstdint>
#include <string>

// The save screen: saves the running normal game over a saved game of the "Save" folder or
// under a new name typed into the entry that opens over the list's last row, then goes back to
// the board.
class CInterfaceSaveGameState : public CMenuScreenState
{
public:
    CInterfaceSaveGameState();

    void Enter(CCoreStateTransition* record) override;
    void Process(CCoreStateMachine* machine) override;
    void Exit(CCoreStateMachine* machine) override;

    int16_t GetChosenRow() const { return m_chosenRow; }
    bool IsSaveAvailable() const { return m_saveAvailable; }

private:
    void ChooseRow(int16_t line);
    void OpenNameEntry(int16_t line);
    void CloseNameEntry();
    void DeleteChosenGame();
    // Saves to the path, asking first when the file exists.
    void SaveTo(const std::string& path, CCoreStateMachine* machine);
    void WriteSave(CCoreStateMachine* machine);
    void ShowFailure(const std::string& text);
    std::string TypedName() const;

    CSavedGameRows m_rows;
    std::string m_chosenName;
    std::string m_targetPath;
    int16_t m_chosenRow = -1;
    bool m_saveAvailable = false;
    // The message box open: 1 the question before saving over a file, 5 a failure.
    int32_t m_popup = 0;
};

// A new saved game's name: not empty, letters, digits, '_', '-' and blanks only.
bool IsValidSaveName(const char* name);
