/*
 * Runs the controls of the game and training screens. On each call OnControlEvent updates the
 * clocks, takes the keys and the mouse releases, and passes a left click to DispatchClick, whose
 * table maps ranges of menus to the members that handle them. The menu and item numbers travel by
 * pointer, and a step that uses up an event sets both to 0 so that the later steps see no click.
 * What is open is read from the menus' own shown attributes. Actions that end a turn first put
 * loose tiles back, then call the event handler, and leave the bar in turn phase 3.
 */
#include "core/CoreApplication.h"
#include "core/CoreMouse.h"
#include "core/CoreStateMachine.h"
#include "game/GameTexts.h"
#include "game/Lexavant2Application.h"
#include "game/LexavantBoard.h"
#include "game/LexavantCursor.h"
#include "game/NetworkEngine.h"
#include "game/OrvexCharacter.h"
#include "game/OrvexGameEventHandler.h"
#include "game/Rack.h"
#include "guisys/GuiSysAttributes.h"
#include "screens/GameInterface.h"
#include "screens/GameTextFields.h"
#include "screens/InterfaceStateIds.h"
#include "screens/NetworkSetupState.h"
#include "screens/Popup.h"
#include "screens/ScreenItems.h"
#include "screens/ScreenServices.h"
#include <algorithm>
#include <iterator>

namespace
{
// Attribute 0 tells whether a menu or one of its items is shown; with item 0 it addresses the menu
// itself.
constexpr int16_t kShown = 0;
// The menus of the game and training screens' menu files.
constexpr int16_t kChatMenu = 4;
constexpr int16_t kGuidesMenu = 5;
constexpr int16_t kInfoMenu = 6;
constexpr int16_t kLegendMenu = 7;
constexpr int16_t kRackOrderMenu = 8;
constexpr int16_t kTipsMenu = 9;
constexpr int16_t kUnseenMenu = 10;
constexpr int16_t kExchangeMenu = 15;
constexpr int16_t kBlankMenu = 16;
constexpr int16_t kPlayedWordsMenu = 17;
constexpr int16_t kWordsPopupMenu = 18;
constexpr int16_t kHistoryMenu = 19;
constexpr int16_t kBestMovesMenu = 20;
constexpr int16_t kLookUpMenu = 21;
constexpr int16_t kLookUpWordMenu = 23;
constexpr int16_t kChatEntryMenu = 24;
constexpr int16_t kFirstFinderMenu = 25;
constexpr int16_t kExportMenu = 49;
constexpr int16_t kStepButtonsMenu = 50;
constexpr int16_t kHintMenu = 56;
constexpr int16_t kGameMenu = 57;
// The game menu's buttons, top to bottom.
constexpr int16_t kGameMenuColumn[] = {1, 2, 3, 4, 5, 6, 7};
// The game menu's panels, from the one for all its buttons down to one for three of them.
constexpr int16_t kGameMenuFullPanel = 380;
// Panel 380 holds seven buttons and each hidden button adds one, so 384 holds three;
// FitGameMenuPanel goes no further than this.
constexpr int16_t kGameMenuShortestPanel = 384;
constexpr int16_t kReviewButtonsMenu = 59;
constexpr int16_t kTrainingMenu = 61;
constexpr int16_t kFinalScoreMenus[] = {58, 558, 658, 758};
constexpr int16_t kFinalScoreClose = 13;
constexpr int16_t kTextFieldItem = 1;
// With fewer tiles than this in the bag, the exchange button of the bar does nothing.
constexpr int32_t kMinimumBagForExchange = 7;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kEscapeScanCode = 1;
// The close items of the two menus, which EscapeKey passes on as if the buttons had been clicked.
constexpr int16_t kGameMenuClose = 7;
constexpr int16_t kTrainingMenuClose = 25;
constexpr int16_t kPopupBoxMenu = 1000;
constexpr const char* kPausedStatus = "Game Paused";
constexpr uint32_t kPausedText = 431;
constexpr int32_t kNetworkGameType = 5;

// The menus that CloseAllPopups closes through the plain popups' close.
constexpr int16_t kPlainPopups[] = {kGuidesMenu, kInfoMenu,   kRackOrderMenu,
                                    kTipsMenu,   kUnseenMenu, kHistoryMenu};

// The handler of a range of menus, and the handlers' three shapes.
using CClick = void (*)(CGameInterface& ui, int16_t menu, int16_t item, CCoreStateMachine*);
// One row of the click table; both ends belong to the range, and a row for a single menu has them
// equal.
struct SMenuClicks
{
    int16_t m_first;
    int16_t m_last;
    CClick m_handle;
};

// These adapters turn a member function into a plain function of the CClick shape, so that one
// table can hold members with different parameters. This one drops the menu and the machine.
template <auto Handle> void ByItem(CGameInterface& ui, int16_t, int16_t item, CCoreStateMachine*)
{
    (ui.*Handle)(item);
}

// For the handlers that may request a change of screen and so need the state machine.
template <auto Handle>
void ByItemAndMachine(CGameInterface& ui, int16_t, int16_t item, CCoreStateMachine* machine)
{
    (ui.*Handle)(item, machine);
}

// For a handler that serves several menus and must know which one was clicked.
template <auto Handle>
void ByMenuAndItem(CGameInterface& ui, int16_t menu, int16_t item, CCoreStateMachine*)
{
    (ui.*Handle)(menu, item);
}

// The field to start is named by its menu, since item 1 is the field in each menu that uses this.
void StartTextField(CGameInterface&, int16_t menu, int16_t item, CCoreStateMachine*)
{
    if (item == kTextFieldItem)
        StartGameTextField(menu);
}

bool IsShown(int16_t menu, int16_t item = 0)
{
    // Starts at 0, so a menu or item whose attribute is not filled in counts as hidden.
    int16_t value = 0;
    GetMenuAttribute(menu, item, kShown, &value);
    return value != 0;
}

void Show(int16_t menu, bool shown)
{
    SetMenuAttribute(menu, 0, kShown, shown ? 1 : 0);
}

void ReturnCarriedTile()
{
    if (CPlaySurface* surface = ScreenPlaySurface(); surface && surface->m_cursor)
        surface->m_cursor->ReturnTileToRack();
}

bool IsLobbyLaunchedNetworkGame(const CGameBarState& bar)
{
    const CNetworkEngine* network = ScreenNetworkEngine();
    return bar.GetGameType() == kNetworkGameType && network && network->IsLobbyLaunch();
}

// A null handler counts as having no request, so callers may pass the game handler unchecked.
bool HasMoveRequest(const CAbstractOrvexEventHandler* handler)
{
    return handler && bool(handler->GetRequest(REQUEST_GET_MOVE));
}

// A popup that CloseAllPopups takes away: the information and guides menus and what they open,
// the word tools and the hint list.
bool IsClosablePopupShown()
{
    const auto shownIn = [](int16_t first, int16_t last)
    {
        for (int16_t menu = first; menu <= last; ++menu)
            if (IsShown(menu))
                return true;
        return false;
    };
    // The ranges are 5 to 10, 17 to 23, 25 to 49, and 56. The gaps matter: 15 and 16 are the
    // turn's own popups and 24 is the chat entry, and none of them may make Escape close the rest.
    return shownIn(kGuidesMenu, kUnseenMenu) || shownIn(kPlayedWordsMenu, kLookUpWordMenu) ||
           shownIn(kFirstFinderMenu, kExportMenu) || IsShown(kHintMenu);
}

// A question, one of the turn's own popups or the tile picker is open.
bool IsAnswerAwaited()
{
    return IsShown(kPopupBoxMenu) || IsShown(kExchangeMenu) || IsShown(kBlankMenu) ||
           IsShown(kBagMenu);
}

// Toggles one of the bar's information menus: every other popup closes first.
void TogglePopupMenu(CGameInterface& ui, int16_t menu)
{
    // Must be read before the popups close. Read afterwards, the menu would already be hidden, and
    // a second press of its button would open it again instead of closing it.
    const bool wasShown = IsShown(menu);
    ui.CloseAllPopups();
    Show(menu, !wasShown);
}
// The game menu's marble ends below its last shown button: a panel a button shorter for each
// button hidden.
void FitGameMenuPanel()
{
    // Counts up from the full panel, so the buttons' shown attributes must be set before this
    // runs. With items 2, 3 and 4 hidden the panel is 383; with item 1 hidden too it is 384, and
    // the limit below keeps any further hidden button from passing the last panel.
    int16_t panel = kGameMenuFullPanel;
    for (int16_t item : kGameMenuColumn)
        if (!IsItemShown(kGameMenu, item))
            ++panel;
    SetMenuAttribute(kGameMenu, 0, 1, std::min(panel, kGameMenuShortestPanel));
}

} // namespace

// Does nothing outside a network game or without a network engine, so callers need not check the
// game type.
void CGameInterface::SendPauseToOtherMachines(bool paused)
{
    CLexavant2_Application* application = ScreenApplication();
    COrvexGameEventHandler* game = application ? application->GetGameHandler() : nullptr;
    CNetworkEngine* network = application ? application->GetNetworkEngine() : nullptr;
    if (game && network && game->GetGameType() == kNetworkGameType)
        network->SendPause(uint16_t(game->GetCurrentPlayer()), paused ? 1 : 0);
}

// Sets both inputs outright, so a caller must give the state it wants for each; a missing board or
// rack is skipped.
void CGameInterface::SetPlayInput(bool board, bool rack)
{
    CPlaySurface* surface = ScreenPlaySurface();
    if (surface && surface->m_board)
        surface->m_board->SetInputEnabled(board);
    if (surface && surface->m_rack)
        surface->m_rack->SetEnabled(rack);
}

// Covers both places a tile of this turn can be: on the cursor, and newly laid on the board.
void CGameInterface::ReturnTurnTilesToRack()
{
    ReturnCarriedTile();
    if (CPlaySurface* surface = ScreenPlaySurface(); surface && surface->m_board)
        surface->m_board->ReturnNewTilesToRack();
}

// Each popup closes through its own close, which takes its overlays (fields, lists, dialogs)
// away before the popup under them: a hidden menu puts back the picture it covered, so an overlay
// hidden after its popup would paint the popup's stale picture over the board. The turn's own
// popups, the bag, the game menus, the chat and the message box stay.
void CGameInterface::CloseAllPopups()
{
    // The item -1 stands for no button; CloseLegend, for one, then closes without the click sound.
    CloseWordLists();
    OnWordsPopupEvent(-1);
    OnBestMovesEvent(-1);
    OnHintListEvent(-1);
    for (int16_t menu : kPlainPopups)
        OnPlainPopupEvent(menu, -1);
    CloseLegend(-1);
}

void CGameInterface::SetHintButtons(bool hints, bool guides)
{
    m_bar.SetHints(hints);
    m_bar.SetGuides(guides);
}

// Closes the popups and returns a carried tile before the commit, so nothing is left on the cursor
// when the handler takes the move. The rack is switched off only outside the training screen. The
// phase is set to 3 after the commit, so that value stands whatever the commit did to it.
void CGameInterface::PlayMove(bool onTrainingScreen)
{
    CloseAllPopups();
    if (!onTrainingScreen)
        if (CPlaySurface* surface = ScreenPlaySurface(); surface && surface->m_rack)
            surface->m_rack->SetEnabled(false);
    ReturnCarriedTile();
    m_bar.SetTurnPhase(kTurnNoTiles);
    if (CAbstractOrvexEventHandler* handler = ScreenActiveHandler())
        handler->CommitHumanMove();
    m_bar.SetTurnPhase(3);
}

void CGameInterface::TogglePause()
{
    COrvexGameEventHandler* game = ScreenGameHandler();
    if (!game)
        return;
    PlayScreenSound("GameBarButton");
    // The state flips here, and every later check of IsClockPaused in this function reads the new
    // state, as does the value sent to the other machines.
    game->SetClockPaused(!game->IsClockPaused());
    CloseAllPopups();
    SendPauseToOtherMachines(game->IsClockPaused());
    if (game->IsClockPaused())
    {
        // A pause hides the rack and blocks both inputs, then raises a popup with button 5. The
        // answer to that button reaches HandlePopupResult, whose call of Resume gives the rack and
        // the inputs back and restarts the clock.
        CPlaySurface* surface = ScreenPlaySurface();
        if (surface && surface->m_rack)
            surface->m_rack->SetHidden(true);
        SetPlayInput(false, false);
        m_bar.SetPopupOpen(true);
        SetStatusText(kPausedStatus);
        ::ShowPopup(5, 0, GetGameText(kPausedText).c_str(), 1, 0, kPopupKeepPlace, kPopupKeepPlace);
    }
    else
        SetStatusText("");
}

// Also called for the keys: Enter arrives as item 6 and Escape as item 1. Items without a case are
// ignored.
void CGameInterface::OnGameBarButton(int16_t item, CCoreStateMachine* machine)
{
    CPlaySurface* surface = ScreenPlaySurface();
    COrvexGameEventHandler* game = ScreenGameHandler();
    const bool training = !m_bar.IsNormalGame();
    switch (item)
    {
    case 1:
        PlayScreenSound("GameBarButton");
        SetPlayInput(false, false);
        // Item 3 leads to saving, offered only in a normal game while a move is being asked for;
        // item 4 leads to loading, offered in any normal game.
        SetMenuAttribute(kGameMenu, 3, kShown, !training && HasMoveRequest(game) ? 1 : 0);
        SetMenuAttribute(kGameMenu, 4, kShown, training ? 0 : 1);
        // A game a lobby program launched ends in that program, not in the main menu.
        SetMenuAttribute(kGameMenu, 1, kShown, IsLobbyLaunchedNetworkGame(m_bar) ? 0 : 1);
        // Comes after the lines above because it overrides them: a network game offers no new
        // game, saving or loading.
        if (m_bar.GetGameType() == kNetworkGameType)
            for (int16_t hidden : {2, 3, 4})
                SetMenuAttribute(kGameMenu, hidden, kShown, 0);
        // The column and then the panel are fitted to the buttons now shown, so both calls must
        // follow the last change of an item and come before the menu appears.
        CloseUpColumn(kGameMenu, kGameMenuColumn, int32_t(std::size(kGameMenuColumn)));
        FitGameMenuPanel();
        Show(training ? kTrainingMenu : kGameMenu, true);
        break;
    case 2:
    case 3:
    case 4:
        PlayScreenSound("GameBarButton");
        TogglePopupMenu(*this, item == 2 ? kInfoMenu : item == 3 ? kGuidesMenu : kRackOrderMenu);
        break;
    case 5:
        // The turn's tiles go back first so that the shuffle covers them as well.
        ReturnTurnTilesToRack();
        if (surface && surface->m_rack)
            surface->m_rack->Shuffle();
        if (surface && surface->m_character)
            surface->m_character->PlayRandomReaction();
        break;
    case 6:
        PlayScreenSound("GameBarButton");
        // Without a machine the screen counts as the game screen, and PlayMove switches the rack
        // off.
        PlayMove(machine && machine->GetCurrentStateId() == INTERFACE_SCHOOL);
        break;
    case 7:
        TogglePause();
        break;
    case 8:
        PlayScreenSound("GameBarButton");
        // A challenge uses the turn in place of a move, so the tiles laid so far are taken back
        // before it is sent.
        ReturnTurnTilesToRack();
        m_bar.SetTurnPhase(3);
        CloseAllPopups();
        if (game)
            game->AnswerWithChallenge();
        break;
    case 9:
        // Six tiles in the bag end here without a sound; seven open the popup.
        if (GetBagCount() < kMinimumBagForExchange)
            break;
        PlayScreenSound("GameBarButton");
        OpenExchangePopup();
        break;
    case 11:
        PlayScreenSound("GameBarButton");
        if (surface && surface->m_board)
            surface->m_board->ReturnNewTilesToRack();
        m_bar.SetTurnPhase(kTurnNoTiles);
        break;
    case 22:
        LetTheComputerPlay();
        break;
    case 23:
        StartNextRound();
        break;
    case 13:
        ToggleWordsPopup();
        break;
    case 10:
        ToggleHintList();
        break;
    case 12:
        // A pass is an answer to a request for a move, so without one the button does nothing. The
        // check is also false for a null game, which is why game is used below without another
        // test.
        if (!HasMoveRequest(game))
            break;
        PlayScreenSound("GameBarButton");
        CloseAllPopups();
        ReturnCarriedTile();
        game->ReplyPass();
        m_bar.SetTurnPhase(3);
        break;
    default:
        break;
    }
}

// Clears the turn's laid tiles off the board before the handler is set to commit by itself, then
// turns the hint and guide buttons off and marks the bar as it is marked while a popup is open.
void CGameInterface::LetTheComputerPlay()
{
    CPlaySurface* surface = ScreenPlaySurface();
    CloseAllPopups();
    SetWordsAutoUpdate(false);
    if (surface && surface->m_board)
        surface->m_board->ReturnNewTilesToRack();
    if (surface && surface->m_character)
        surface->m_character->ReactToEvent(false, true, false, false, 0, 0);
    if (CAbstractOrvexEventHandler* handler = ScreenActiveHandler())
        handler->SetAutoCommit(1);
    m_bar.SetHints(false);
    m_bar.SetGuides(false);
    m_bar.SetPopupOpen(true);
}

// Empties the board and the rack before the round starts, so nothing of the last round is mixed
// into the new one. The round starts with the index the school handler already holds for seat 0.
void CGameInterface::StartNextRound()
{
    CPlaySurface* surface = ScreenPlaySurface();
    CloseAllPopups();
    if (surface && surface->m_board)
        surface->m_board->Clear();
    if (surface && surface->m_rack)
        surface->m_rack->Clear();
    SetPlayInput(true, true);
    CLexavant2_Application* application = ScreenApplication();
    if (CAbstractOrvexEventHandler* school =
            application ? application->GetSchoolHandler() : nullptr)
        school->StartMiniGame(school->GetSeatDatabaseIndex(0));
    m_bar.SetTurnPhase(kTurnNoTiles);
    // Item 23 is the button that leads here; it is hidden so that the round just started is not
    // skipped by a second press.
    SetMenuAttribute(kGameBarMenu, 23, kShown, 0);
    // Drops the clicks still queued, so they do not act on the new round's board.
    FlushMouseMessages();
}

void CGameInterface::EnterKey(int16_t* menu, int16_t* item, CCoreStateMachine* machine)
{
    *menu = 0;
    *item = 0;
    // The order decides who gets the key: the word lists, then the chat, then the play button. The
    // tests stop at the first taker, so one press never both sends a chat line and plays a move,
    // and a hidden play button leaves the key without effect.
    if (TakeEnterForWordLists() || TakeEnterForChat() || !IsShown(kGameBarMenu, 6))
        return;
    CPlaySurface* surface = ScreenPlaySurface();
    // The search and the marks belong to the position before the move, so they are cleared before
    // it is played.
    if (COrvexGameEventHandler* game = ScreenGameHandler())
        game->ResetMoveSearch();
    if (surface && surface->m_board)
    {
        surface->m_board->ClearMarks();
        surface->m_board->ShowWordCursor(false);
    }
    OnGameBarButton(6, machine);
}

// Escape closes what is open, the game menus first; with nothing open it opens the game menu,
// the way out of a game or a round. A question, the turn's own popups and the picker wait for
// their answer.
void CGameInterface::EscapeKey(int16_t* menu, int16_t* item, CCoreStateMachine* machine)
{
    *menu = 0;
    *item = 0;
    // One press closes one layer. Going through the menus' own close items, 7 and 25, also gives
    // the board and the rack their input back.
    if (IsShown(kGameMenu))
        OnGameMenuEvent(kGameMenuClose, machine);
    else if (IsShown(kTrainingMenu))
        OnTrainingMenuEvent(kTrainingMenuClose, machine);
    else if (IsClosablePopupShown())
        CloseAllPopups();
    else if (!IsAnswerAwaited() && IsShown(kGameBarMenu, 1))
        OnGameBarButton(1, machine);
}

// The order matters: keys come before clicks because they clear menu and item, so a click in the
// same call cannot act on a menu the key has just closed.
void CGameInterface::OnControlEvent(int16_t* menu, int16_t* item, CCoreStateMachine* machine)
{
    COrvexGameEventHandler* game = ScreenGameHandler();
    CCoreApplication* shell = ScreenCoreApplication();
    if (game && game->GetOption(OPTION_TIMERS))
        game->UpdateTimers();
    if (shell && shell->GetKeyboard().GetLastChar() == kEnter)
        EnterKey(menu, item, machine);
    if (KeyWentDown() == kEscapeScanCode)
        EscapeKey(menu, item, machine);
    CPlaySurface* surface = ScreenPlaySurface();
    // The tile picker waits until the board has no animation running; without a board there is
    // nothing to wait for and it opens at once. The flag is cleared below so that it opens once
    // for each request.
    if (m_pickerPending && !(surface && surface->m_board && surface->m_board->GetAnimationCount()))
    {
        Show(kBagMenu, true);
        m_pickerPending = 0;
    }
    // The chat is offered the right click, and the click is then cleared whether or not the chat
    // used it.
    if (RightButtonReleased())
    {
        TakeRightClickForChat(*menu, *item);
        *menu = 0;
        *item = 0;
    }
    if (LeftButtonReleased())
        DispatchClick(menu, item, machine);
    // Runs on every call, since the legend follows the pointer and not the clicks.
    HoverLegend();
}

// The handler of each menu of the game and training screens, by the menus' ids; a click on a
// menu of none does nothing.
void CGameInterface::DispatchClick(int16_t* menu, int16_t* item, CCoreStateMachine* machine)
{
    using CBlankChoice = void (CGameInterface::*)(int16_t);
    // A function that serves several neighbouring menus takes one row, such as 9 to 10 or 25 to
    // 49. Menu 24 splits the word tools in two because it is a text field of the chat. The cast
    // for the blank letter picks the overload that takes an item, as ChooseBlankLetter also exists
    // without one.
    static const SMenuClicks kMenuClicks[] = {
        {kGameBarMenu, kGameBarMenu, ByItemAndMachine<&CGameInterface::OnGameBarButton>},
        {kBagMenu, kBagMenu, ByItem<&CGameInterface::OnTilePickerEvent>},
        {kChatMenu, kChatMenu, ByItem<&CGameInterface::OnChatPanelEvent>},
        {kGuidesMenu, kGuidesMenu, ByItem<&CGameInterface::OnGuidesMenuEvent>},
        {kInfoMenu, kInfoMenu, ByItem<&CGameInterface::OnInfoMenuEvent>},
        {kLegendMenu, kLegendMenu, ByItem<&CGameInterface::CloseLegend>},
        {kRackOrderMenu, kRackOrderMenu, ByItem<&CGameInterface::OnRackOrderEvent>},
        {kTipsMenu, kUnseenMenu, ByMenuAndItem<&CGameInterface::OnPlainPopupEvent>},
        {kExchangeMenu, kExchangeMenu, ByItem<&CGameInterface::OnExchangePopupEvent>},
        {kBlankMenu, kBlankMenu,
         ByItem<static_cast<CBlankChoice>(&CGameInterface::ChooseBlankLetter)>},
        {kPlayedWordsMenu, kPlayedWordsMenu, ByItem<&CGameInterface::OnPlayedWordsListEvent>},
        {kWordsPopupMenu, kWordsPopupMenu, ByItem<&CGameInterface::OnWordsPopupEvent>},
        {kHistoryMenu, kHistoryMenu, ByMenuAndItem<&CGameInterface::OnPlainPopupEvent>},
        {kBestMovesMenu, kBestMovesMenu, ByItem<&CGameInterface::OnBestMovesEvent>},
        // The look-up, the word-list chooser, the finders, their fields and the export.
        {kLookUpMenu, kLookUpWordMenu, ByMenuAndItem<&CGameInterface::OnWordListEvent>},
        {kChatEntryMenu, kChatEntryMenu, StartTextField},
        {kFirstFinderMenu, kExportMenu, ByMenuAndItem<&CGameInterface::OnWordListEvent>},
        {kStepButtonsMenu, kStepButtonsMenu, ByItem<&CGameInterface::OnStepButtonsEvent>},
        {kHintMenu, kHintMenu, ByItem<&CGameInterface::OnHintListEvent>},
        {kGameMenu, kGameMenu, ByItemAndMachine<&CGameInterface::OnGameMenuEvent>},
        {kReviewButtonsMenu, kReviewButtonsMenu, ByItem<&CGameInterface::ShowRecapOrProfessorPage>},
        {kTrainingMenu, kTrainingMenu, ByItemAndMachine<&CGameInterface::OnTrainingMenuEvent>},
    };
    // A click on a menu is the menu's: the board under a popup that the click closes must not
    // take it as well.
    if (*menu != 0)
        if (CPlaySurface* surface = ScreenPlaySurface(); surface && surface->m_board)
            surface->m_board->SkipInputOnce();
    // The message box comes first: when it has an answer it sets menu and item to 0, so the rows
    // below do not handle the same click.
    HandlePopupResult(menu, item, machine);
    // The loop does not stop at a match, so the ranges must not overlap, or one click would be
    // handled twice.
    for (const SMenuClicks& clicks : kMenuClicks)
        if (*menu >= clicks.m_first && *menu <= clicks.m_last)
            clicks.m_handle(*this, *menu, *item, machine);
    for (int16_t finalScores : kFinalScoreMenus)
        if (*menu == finalScores && *item == kFinalScoreClose)
        {
            // Whichever of the score menus was clicked, all of them are hidden, so no other one
            // stays behind it.
            for (int16_t hidden : kFinalScoreMenus)
                Show(hidden, false);
            PlayScreenSound("PopupButton");
        }
    *menu = 0;
    *item = 0;
}
