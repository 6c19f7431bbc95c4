/*
 * Opens and closes the popups that interrupt play and carries out their answers: the blank letter
 * chooser, the exchange, the game and training menus, and the message box. Opening one takes input
 * from the board, and closing it gives the input back and lets the board skip one input, so the
 * closing click does not land on a square. Questions do not wait for their answer: it comes in a
 * later call of HandlePopupResult, which uses m_quitPending and the school handler to tell which
 * question was asked. Resume restores play after a message.
 */
#include "core/CoreApplication.h"
#include "core/CoreStateMachine.h"
#include "game/GameTexts.h"
#include "game/Lexavant2Application.h"
#include "game/LexavantBoard.h"
#include "game/OrvexGameEventHandler.h"
#include "game/Rack.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysItemCalls.h"
#include "screens/GameInterface.h"
#include "screens/InterfaceStateIds.h"
#include "screens/Popup.h"
#include "screens/ScreenServices.h"
#include "wordgame/GameSetup.h"

namespace
{
constexpr int16_t kShown = 0;
constexpr int16_t kExchangeMenu = 15;
constexpr int16_t kExchangeConfirm = 1;
constexpr int16_t kExchangeCancel = 2;
constexpr int16_t kBlankMenu = 16;
constexpr int16_t kGameMenu = 57;
constexpr int16_t kTrainingMenu = 61;
constexpr int16_t kLetters = 26;
constexpr uint32_t kLeaveReviewQuestion = 428;
constexpr uint32_t kNewGameQuestion = 429;
// The training screen's parameter that plays the round again.
constexpr int32_t kRestartRound = -1;
constexpr uint32_t kResumedText = 432;

// These numbers are used both ways: passed to ShowPopup to choose the buttons, and compared with
// PopupResult to learn which was pressed.
enum EPopupButton : int32_t
{
    POPUP_YES = 2,
    POPUP_NO = 4,
    POPUP_OK = 5,
};

// False without a handler, so input is not given back when nothing is being played.
bool ActiveGameInProgress()
{
    CAbstractOrvexEventHandler* handler = ScreenActiveHandler();
    return handler && handler->IsGameInProgress();
}

void Show(int16_t menu, bool shown)
{
    SetMenuAttribute(menu, 0, kShown, shown ? 1 : 0);
}

void SkipBoardInput()
{
    if (CPlaySurface* surface = ScreenPlaySurface(); surface && surface->m_board)
        surface->m_board->SkipInputOnce();
}

// The recap and professor rounds, which ask before they are left.
bool IsReviewRound(int32_t trainingMode)
{
    return trainingMode == 5 || trainingMode == 6;
}

CAbstractOrvexEventHandler* SchoolHandler()
{
    CLexavant2_Application* application = ScreenApplication();
    return application ? application->GetSchoolHandler() : nullptr;
}

// Returns at once. A caller whose question needs its own treatment must leave a flag behind, as
// the quit items do with m_quitPending.
void Ask(uint32_t text, uint8_t style)
{
    ::ShowPopup(POPUP_YES, POPUP_NO, GetGameText(text).c_str(), style, 0, kPopupKeepPlace,
                kPopupKeepPlace);
}

void StartNewGame(CCoreStateMachine* machine)
{
    if (COrvexGameEventHandler* game = ScreenGameHandler())
        game->StartGame();
    SkipBoardInput();
    if (machine)
        machine->RequestTransition(INTERFACE_GAME, CORE_TRANSITION_CHANGE);
}
} // namespace

// A null text becomes an empty one. The bar is marked as having a popup open, and Resume removes
// that mark when button 5 is answered.
void CGameInterface::ShowPopup(const char* text, int32_t button)
{
    ::ShowPopup(button, 0, text ? text : "", 1, 0, kPopupKeepPlace, kPopupKeepPlace);
    m_bar.SetPopupOpen(true);
}

void CGameInterface::HidePopupMenu()
{
    Show(kPopupMenu, false);
}

void CGameInterface::ShowFinalScores(int32_t menu, const std::string (&items)[kFinalScoreItems])
{
    // Items count from 1 and the array from 0, so items[0] goes to item 1. The texts are set
    // before the menu is shown.
    for (int16_t item = 1; item <= kFinalScoreItems; ++item)
        SetMenuItemText(int16_t(menu), item, items[item - 1].c_str());
    Show(int16_t(menu), true);
    RefreshMenu(int16_t(menu), GUISYS_REFRESH_EVERY_ITEM);
}

// Only opens the chooser; the returned 0 is no letter. The choice comes later through the overload
// that takes an item and is passed to the board by TypeBlankLetter.
char CGameInterface::ChooseBlankLetter()
{
    ShowBlankLetterChooser();
    return 0;
}

void CGameInterface::ShowBlankLetterChooser()
{
    SetPlayInput(false, false);
    Show(kBlankMenu, true);
    m_bar.SetPopupOpen(true);
    m_blankChooserOpen = 1;
}

void CGameInterface::ChooseBlankLetter(int16_t item)
{
    // Item 1 gives 'a', item 3 gives 'c' and item 26 gives 'z'. Other items are ignored and the
    // chooser stays open.
    if (item >= 1 && item <= kLetters)
        CloseBlankChooser(char('a' + item - 1));
}

// For closing without a choice: the blank still gets a letter, 'a'. The check keeps a letter from
// being typed when no chooser is open.
void CGameInterface::CloseBlankChooser()
{
    if (m_blankChooserOpen)
        CloseBlankChooser('a');
}

void CGameInterface::CloseBlankChooser(char letter)
{
    PlayScreenSound("PopupButton");
    Show(kBlankMenu, false);
    m_blankChooserOpen = 0;
    // Input comes back before the letter is typed, and the board skips an input on either side of
    // the typing, so the click on the letter is not also taken as a click on a square.
    SetPlayInput(true, true);
    SkipBoardInput();
    if (CPlaySurface* surface = ScreenPlaySurface(); surface && surface->m_board)
        surface->m_board->TypeBlankLetter(letter);
    m_bar.SetPopupOpen(false);
    SkipBoardInput();
}

void CGameInterface::ShowExchangeButton(bool shown)
{
    SetMenuAttribute(kExchangeMenu, kExchangeConfirm, kShown, shown ? 1 : 0);
}

void CGameInterface::OpenExchangePopup()
{
    // Brings the turn's tiles back so that the exchange can choose from the whole rack.
    ReturnTurnTilesToRack();
    // Closing the popups may give the board its input back (the export dialog's close does).
    CloseAllPopups();
    if (CPlaySurface* surface = ScreenPlaySurface(); surface && surface->m_board)
        surface->m_board->SetInputEnabled(false);
    Show(kExchangeMenu, true);
    // The confirm button starts hidden, which leaves cancel as the way out until
    // ShowExchangeButton is called with true.
    ShowExchangeButton(false);
    m_bar.SetPopupOpen(true);
    // Unlike the board, the rack is not switched off here, as it takes part in the exchange.
    if (CPlaySurface* surface = ScreenPlaySurface(); surface && surface->m_rack)
        surface->m_rack->BeginExchange();
}

void CGameInterface::OnExchangePopupEvent(int16_t item)
{
    if (item != kExchangeConfirm && item != kExchangeCancel)
        return;
    CPlaySurface* surface = ScreenPlaySurface();
    PlayScreenSound("PopupButton");
    if (surface && surface->m_rack)
    {
        if (item == kExchangeConfirm)
            surface->m_rack->CommitExchange();
        else
            surface->m_rack->CancelExchange();
    }
    SkipBoardInput();
    Show(kExchangeMenu, false);
    m_bar.SetPopupOpen(false);
    // Confirming ends the turn, so the phase becomes 3 as after a move; cancelling returns to a
    // turn with no tiles laid.
    if (item == kExchangeConfirm)
    {
        m_bar.SetTurnPhase(3);
        m_wordsAdded = 1;
    }
    else
        m_bar.SetTurnPhase(kTurnNoTiles);
    if (surface && surface->m_board)
        surface->m_board->SetInputEnabled(true);
}

// Items outside 1 to 7 are dropped before the sound, so the default case below is reached by item
// 7 alone, the close button.
void CGameInterface::OnGameMenuEvent(int16_t item, CCoreStateMachine* machine)
{
    if (item < 1 || item > 7)
        return;
    PlayScreenSound("PopupButton");
    switch (item)
    {
    case 1:
        Show(kGameMenu, false);
        SetPlayInput(false, false);
        EnableChat(false);
        if (machine)
            machine->RequestTransition(INTERFACE_MAIN_MENU, CORE_TRANSITION_PUSH);
        break;
    case 2:
        Show(kGameMenu, false);
        // The question is asked only when there is a game to lose; otherwise the new game starts
        // at once. A yes reaches StartNewGame through HandlePopupResult.
        if (ActiveGameInProgress())
            Ask(kNewGameQuestion, 5);
        else
            StartNewGame(machine);
        break;
    case 3:
    case 4:
    case 5:
        Show(kGameMenu, false);
        EnableChat(false);
        if (machine)
            machine->RequestTransition(item == 3   ? INTERFACE_SAVE_GAME
                                       : item == 4 ? INTERFACE_LOAD_GAME
                                                   : INTERFACE_OPTIONS_MAIN,
                                       CORE_TRANSITION_PUSH);
        break;
    case 6:
        Show(kGameMenu, false);
        // Tells HandlePopupResult that the next yes means quitting and not a new game.
        m_quitPending = 1;
        Ask(QuitQuestionText(), 1);
        break;
    default:
        // Closing the menu gives input back only while a game is in progress; after its end the
        // board and the rack stay off.
        SetPlayInput(ActiveGameInProgress(), ActiveGameInProgress());
        Show(kGameMenu, false);
        SkipBoardInput();
        break;
    }
}

void CGameInterface::OnTrainingMenuEvent(int16_t item, CCoreStateMachine* machine)
{
    switch (item)
    {
    case 21:
        PlayScreenSound("PopupButton");
        // These rounds ask first and leave the training menu open; HandlePopupResult hides it on a
        // yes, and a no returns to it.
        if (IsReviewRound(m_bar.GetTrainingMode()))
        {
            Ask(kLeaveReviewQuestion, 5);
            break;
        }
        Show(kTrainingMenu, false);
        SetPlayInput(false, false);
        if (machine)
            machine->RequestTransition(INTERFACE_MAIN_MENU, CORE_TRANSITION_PUSH);
        break;
    case 22:
        if (machine)
        {
            // The user data goes with the transition, so it is set before the request; -1 makes
            // the training screen play the round again.
            machine->SetTransitionUserData(kRestartRound);
            machine->RequestTransition(INTERFACE_SCHOOL, CORE_TRANSITION_CHANGE);
        }
        PlayScreenSound("PopupButton");
        if (CAbstractOrvexEventHandler* school = SchoolHandler())
            school->SetGameInProgress(false);
        m_bar.SetTurnPhase(kTurnNoTiles);
        break;
    case 23:
        if (machine)
        {
            CAbstractOrvexEventHandler* school = SchoolHandler();
            // Hands over the index held for seat 0, or -1 when there is no school handler.
            machine->SetTransitionUserData(school ? school->GetSeatDatabaseIndex(0) : -1);
            machine->RequestTransition(INTERFACE_CHOOSE_SCHOOL, CORE_TRANSITION_PUSH);
        }
        PlayScreenSound("PopupButton");
        break;
    case 24:
        PlayScreenSound("PopupButton");
        Show(kTrainingMenu, false);
        m_quitPending = 1;
        Ask(QuitQuestionText(), 1);
        break;
    case 25:
        PlayScreenSound("PopupButton");
        SetPlayInput(ActiveGameInProgress(), ActiveGameInProgress());
        Show(kTrainingMenu, false);
        SkipBoardInput();
        break;
    default:
        break;
    }
}

// Menu and item are cleared only when a button was answered. With no answer the default case
// returns early and leaves the click for the table in DispatchClick.
void CGameInterface::HandlePopupResult(int16_t* menu, int16_t* item, CCoreStateMachine* machine)
{
    const int32_t button = PopupResult(*menu, *item);
    CLexavant2_Application* application = ScreenApplication();
    switch (button)
    {
    case POPUP_YES:
        // The quit question is tested first because it can be asked on either screen. Without it,
        // a school handler means the question was about leaving a review round, and otherwise it
        // was about a new game.
        if (m_quitPending)
        {
            if (application)
                application->SetQuit(1);
        }
        else if (application && application->GetSchoolHandler())
        {
            Show(kTrainingMenu, false);
            SetPlayInput(false, false);
            if (machine)
                machine->RequestTransition(INTERFACE_MAIN_MENU, CORE_TRANSITION_PUSH);
        }
        else
            StartNewGame(machine);
        m_quitPending = 0;
        break;
    case POPUP_NO:
        // Without this reset, a yes to some later question would quit the program.
        m_quitPending = 0;
        break;
    case POPUP_OK:
        // Play is restored before the game handler is told that the popup was answered.
        Resume();
        if (COrvexGameEventHandler* game = ScreenGameHandler())
            game->AnswerPopup();
        break;
    default:
        return;
    }
    *menu = 0;
    *item = 0;
}

void CGameInterface::Resume()
{
    CPlaySurface* surface = ScreenPlaySurface();
    COrvexGameEventHandler* game = ScreenGameHandler();
    const bool computerToMove =
        game && game->GetPlayerType(game->GetCurrentPlayer(), false) == int32_t(PT_AI);
    // The rack is hidden and switched off only when the computer is to move and the option to show
    // its tiles is off. With a person to move, or with the option on, it is shown and enabled.
    const bool hideRack = computerToMove && !game->GetOption(OPTION_SHOW_ORVEXS_TILES);
    if (surface && surface->m_rack)
    {
        surface->m_rack->SetEnabled(!hideRack);
        surface->m_rack->SetHidden(hideRack);
    }
    if (surface && surface->m_board)
    {
        surface->m_board->SetInputEnabled(ActiveGameInProgress());
        surface->m_board->SkipInputOnce();
    }
    m_bar.SetPopupOpen(false);
    // True only after a pause; an ordinary message leaves the clock running, so there is no status
    // to show and nothing to send to the other machines.
    if (game && game->IsClockPaused())
    {
        SetStatusText(GetGameText(kResumedText).c_str());
        game->SetClockPaused(false);
        SendPauseToOtherMachines(false);
    }
}
