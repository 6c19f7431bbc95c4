/*
 * Lists games in rows, lets one be chosen and hands it to the matching event handler before
 * changing screens. Enter picks one of two modes from the previous screen and keeps it in
 * m_recordedGames, which decides whether a row stands for a game number or a file. A click on a
 * line goes through ChooseRow, which sets the row and m_loadAvailable together; the load button
 * then goes through RequestLoad. In file mode an open message box, noted in m_popup, takes the
 * clicks until it is answered.
 */
#include "screens/LoadGameState.h"

#include "core/CoreStateMachine.h"
#include "game/GameTexts.h"
#include "game/Lexavant2Application.h"
#include "game/OrvexGameEventHandler.h"
#include "game/OrvexGameRecapEventHandler.h"
#include "game/PlayerDatabase.h"
#include "game/SavedGameProblems.h"
#include "plat/PlatFile.h"
#include "screens/InterfaceStateIds.h"
#include "screens/Popup.h"
#include "screens/ScreenServices.h"

#include <cstdio>

namespace
{
constexpr int16_t kListMenu = 2;
constexpr int16_t kLines = 11;
constexpr int16_t kButtonMenu = 3;
constexpr int16_t kBackItem = 15;
constexpr int16_t kLoadItem = 16;
constexpr uint8_t kDeleteScanCode = 0x53;
constexpr uint32_t kLoadOverGameText = 34;
constexpr int32_t kReviewMode = 5;
constexpr const char* kLoadFailedText = "The saved game could not be loaded.";

// A school handler takes precedence over the normal game handler, so the question about a running
// game concerns the school game when there is one. The result is null without an application.
CAbstractOrvexEventHandler* PlayingHandler(CLexavant2_Application* application)
{
    if (!application)
        return nullptr;
    if (CAbstractOrvexEventHandler* school = application->GetSchoolHandler())
        return school;
    return application->GetGameHandler();
}
} // namespace

CInterfaceLoadGameState::CInterfaceLoadGameState()
    : CMenuScreenState(INTERFACE_LOAD_GAME, "Load.mnu")
{
}

void CInterfaceLoadGameState::Enter(CCoreStateTransition* record)
{
    ShowScreenMenu();
    m_rows.Reset();
    m_recordedGames = true;
    m_previousState = PreviousScreen(record);
    m_playerId = -1;
    m_popup = 0;
    if (m_previousState == INTERFACE_CHOOSE_SCHOOL)
    {
        ReadScreenParameter(record, &m_playerId);
        CLexavant2_Application* application = ScreenApplication();
        CPlayerDatabase* players = application ? application->GetPlayerDatabase() : nullptr;
        const int32_t games = players ? players->GetGamesPlayed(m_playerId) : 0;
        // Numbering starts at 1 and the rows are added in that order, which lets RequestLoad turn
        // a row back into a game index by subtracting 1.
        for (int32_t game = 1; game <= games; ++game)
        {
            char label[32] = {};
            std::snprintf(label, sizeof label, " Game %d", game);
            // The file name and last text stay empty: a recorded game is found by its number, not
            // by a file.
            m_rows.Add("", label, "");
        }
    }
    else
    {
        ListSavedGames();
        m_recordedGames = false;
    }
    m_rows.Show();
    m_chosenRow = -1;
    m_chosenName.clear();
    m_loadAvailable = false;
    ProcessMenus();
}

void CInterfaceLoadGameState::ListSavedGames()
{
    m_rows.AddSavedGames(FindSavedGames(SavedGameFolder()));
}

void CInterfaceLoadGameState::Process(CCoreStateMachine* machine)
{
    ProcessMenus();
    // Deletion works only on a chosen row of the file list and not while a box is open, so the row
    // cannot vanish between the question and its answer.
    if (KeyWentDown() == kDeleteScanCode && m_chosenRow > 0 && !m_recordedGames && !m_popup)
        DeleteChosenGame();
    if (!LeftButtonReleased())
        return;
    if (m_popup)
    {
        const int32_t button = PopupResult(m_menuId, m_itemId);
        // No button of the box was hit, so it stays open and the click has no other effect.
        if (button == 0)
            return;
        // Must be cleared before LoadChosenGame, which can open a failure box and set m_popup to
        // 5. Clearing it afterwards would lose track of that box.
        m_popup = 0;
        ForgetItem();
        if (button == 1)
            LoadChosenGame(machine);
        return;
    }
    if (m_menuId == kListMenu && m_itemId >= 1 && m_itemId <= kLines)
        ChooseRow(m_itemId);
    else if (m_menuId == kButtonMenu && m_itemId == kBackItem)
    {
        PlayScreenSound("PopupButton");
        machine->RequestTransition(-1, CORE_TRANSITION_POP);
        // The school choice gets the player id back, so that it can go on with the same player.
        if (m_previousState == INTERFACE_CHOOSE_SCHOOL)
            machine->SetTransitionUserData(m_playerId);
    }
    else if (m_menuId == kButtonMenu && m_itemId == kLoadItem && m_loadAvailable)
    {
        PlayScreenSound("PopupButton");
        RequestLoad(machine);
    }
    ForgetItem();
}

void CInterfaceLoadGameState::ChooseRow(int16_t line)
{
    const int16_t row = m_rows.RowOfLine(line);
    // A click on a line without a row, or on a row with an empty label, gives an empty name and so
    // cancels the choice below.
    m_chosenName = row > 0 ? m_rows.Label(row) : std::string();
    // The old highlight goes off before the new one goes on. When row 3 is clicked twice it is
    // switched off and on again and stays marked.
    if (m_chosenRow > 0)
        m_rows.Highlight(m_chosenRow, false);
    if (!m_chosenName.empty())
    {
        m_rows.Highlight(row, true);
        m_chosenRow = row;
        m_loadAvailable = true;
    }
    else
    {
        m_chosenRow = -1;
        m_loadAvailable = false;
    }
}

void CInterfaceLoadGameState::DeleteChosenGame()
{
    // The highlight and the deletion both need the old row number, so m_chosenRow is reset only
    // after them.
    m_rows.Highlight(m_chosenRow, false);
    m_rows.DeleteSavedGame(m_chosenRow);
    m_loadAvailable = false;
    m_chosenRow = -1;
    m_chosenName.clear();
}

void CInterfaceLoadGameState::RequestLoad(CCoreStateMachine* machine)
{
    CLexavant2_Application* application = ScreenApplication();
    if (m_recordedGames)
    {
        if (!application)
            return;
        application->CreateOrvexSchoolHandler(kReviewMode);
        // The cast gives null when no handler was made or it has another type; the setup is then
        // skipped, but the change of screen is still requested.
        if (auto* review =
                dynamic_cast<COrvexGameRecapEventHandler*>(application->GetSchoolHandler()))
        {
            review->SetActive(true);
            // Rows count from 1 and game indexes from 0: row 3, " Game 3", becomes index 2.
            review->SetGameIndex(m_chosenRow - 1);
        }
        machine->RequestTransition(INTERFACE_SCHOOL, CORE_TRANSITION_CHANGE);
        machine->SetTransitionUserData(m_playerId);
        return;
    }
    CAbstractOrvexEventHandler* handler = PlayingHandler(application);
    if (handler && handler->IsGameInProgress())
    {
        ShowPopup(1, 3, GetGameText(kLoadOverGameText).c_str(), 1, 0, kPopupKeepPlace,
                  kPopupKeepPlace);
        // Loading stops here for now. Process calls LoadChosenGame when the box returns button 1;
        // another button just closes it and leaves the running game alone.
        m_popup = 1;
        return;
    }
    LoadChosenGame(machine);
}

// Reached directly from RequestLoad or after the question was answered. The screen changes only
// after the file was loaded; on a failure this screen stays open with its list and choice
// unchanged.
void CInterfaceLoadGameState::LoadChosenGame(CCoreStateMachine* machine)
{
    const std::string file = m_rows.FileName(m_chosenRow);
    const std::string folder = SavedGameFolder();
    COrvexGameEventHandler* game = ScreenGameHandler();
    if (file.empty() || folder.empty() || !game)
    {
        ShowFailure(kLoadFailedText);
        return;
    }
    const std::string path = PlatJoinPath(folder, file);
    if (!game->LoadGameBlock(path.c_str()))
    {
        // The fixed sentence is followed by the reason found for this particular file.
        ShowFailure(std::string(kLoadFailedText) + " " + DescribeRefusedSavedGame(path));
        return;
    }
    machine->RequestTransition(INTERFACE_GAME, CORE_TRANSITION_CHANGE);
}

void CInterfaceLoadGameState::ShowFailure(const std::string& text)
{
    ShowPopup(5, 0, text.c_str(), 1, 0, kPopupKeepPlace, kPopupKeepPlace);
    // Process sees the non-zero value and sends the next clicks to the box.
    m_popup = 5;
}

void CInterfaceLoadGameState::Exit(CCoreStateMachine* machine)
{
    m_rows.Reset();
    CloseStateMenu(machine);
}
