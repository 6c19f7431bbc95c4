// The tutor's and the information popups of the board screens: the guides, information and rack
// order menus, the best moves of the move finder, the tutor's hint list, the game history, the
// legend, the unseen tiles and the tips. Proposals and hints come from the handler taking the
// requests now (the training handler while one exists).

#include "game/GameTexts.h"
#include "game/Lexavant2Application.h"
#include "game/LexavantBoard.h"
#include "game/LexavantCursor.h"
#include "game/OrvexCharacter.h"
#include "game/OrvexGameEventHandler.h"
#include "game/PlaySurface.h"
#include "game/Rack.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysItemCalls.h"
#include "guisys/GuiSysListRows.h"
#include "guisys/GuiSysWrappedRows.h"
#include "screens/GameInterface.h"
#include "screens/ScreenItems.h"
#include "screens/ScreenServices.h"
#include "wordgame/GameController.h"

#include <string>

namespace
{
constexpr int16_t kInfoMenu = 6;
constexpr int16_t kRackOrderMenu = 8;
constexpr int16_t kTipsMenu = 9;
constexpr int16_t kUnseenMenu = 10;
constexpr int16_t kHistoryMenu = 19;
constexpr int16_t kBestMovesMenu = 20;
constexpr int16_t kHintMenu = 56;
constexpr int16_t kChooserMenu = 22;
constexpr int16_t kLookUpMenu = 21;
constexpr int16_t kLookUpWordMenu = 23;
constexpr int16_t kTextColour = 25;
constexpr int16_t kBestMovesTitle = 43;
constexpr int16_t kListAlignment = 26;
constexpr uint16_t kListLines = 16;
constexpr int16_t kFirstUnseenItem = 2;
constexpr int16_t kUnseenBagItem = 29;
constexpr int16_t kHistoryPlayersItem = 23;
constexpr int16_t kFirstHighlight = 33;
constexpr int16_t kUseMoveItem = 2;
constexpr int16_t kNextHintItem = 23;
constexpr int16_t kUseHintItem = 24;
constexpr int16_t kCloseHintsItem = 25;
// Ten rows of three items take items 3 to 32, the row highlights follow at 33 to 42, and the title
// is 43. Changing the count shifts this whole layout.
constexpr int32_t kBestMoveRows = 10;
// The kinds fill items 2 to 28, just below the bag count at 29.
constexpr int32_t kUnseenKinds = 27;
constexpr uint32_t kPassText = 56;
constexpr const char* kSpacer = "\n\n";
// ShowNextHint compares the handler's text with this one exactly, so the two must agree letter for
// letter.
constexpr const char* kExchangeHint = "Exchange your bad tiles.";
// The rack order of each item of the rack-order menu.
constexpr int32_t kSortModes[] = {RACK_SORT_ALPHABETICAL, RACK_SORT_LOW_VALUE_FIRST,
                                  RACK_SORT_HIGH_VALUE_FIRST, RACK_SORT_VOWELS_FIRST};

void ReturnCarriedTile(CPlaySurface* surface)
{
    if (surface && surface->m_cursor)
        surface->m_cursor->ReturnTileToRack();
}

// Takes back both the tile on the cursor and the tiles laid this turn; a missing surface, cursor
// or board is passed over.
void ReturnTurnTiles(CPlaySurface* surface)
{
    ReturnCarriedTile(surface);
    if (surface && surface->m_board)
        surface->m_board->ReturnNewTilesToRack();
}

// Rows added to a list take the colour and alignment of its first line.
void AddListText(int16_t menu, const char* text)
{
    uint32_t colour = 0;
    int16_t alignment = 0;
    GetMenuItemValue(menu, 1, kTextColour, &colour);
    GetMenuAttribute(menu, 1, kListAlignment, &alignment);
    AddWrappedTextRows(uint16_t(menu), 1, kListLines, colour, uint16_t(alignment), text, 1);
    // The spacer goes in after every entry, so neighbouring entries stand apart.
    AddWrappedTextRows(uint16_t(menu), 1, kListLines, colour, uint16_t(alignment), kSpacer, 1);
}

// Reads at most 255 characters. The buffer starts zeroed, so an item that yields nothing gives an
// empty string.
std::string ItemText(int16_t menu, int16_t item)
{
    char text[256] = {};
    GetMenuItemText(menu, item, text, int32_t(sizeof text));
    return text;
}

// The chosen row reads at a glance: its move, score and leave in the chosen rows' colour; the
// other rows keep the title's dark text.
void ShowBestMoveRowChosen(int32_t row, bool chosen)
{
    uint32_t plain = 0;
    GetMenuItemValue(kBestMovesMenu, kBestMovesTitle, kTextColour, &plain);
    // Row 2, for example, has its move, score and leave in items 9, 10 and 11.
    for (int16_t column = 0; column < 3; ++column)
        ShowItemTextChosen(kBestMovesMenu, int16_t(3 * row + 3 + column), chosen, plain);
}
} // namespace

// Items 2 and 3 only swap popups, while item 1 needs a handler that is taking move requests now.
void CGameInterface::OnGuidesMenuEvent(int16_t item)
{
    if (item == 2)
    {
        CloseAllPopups();
        ShowItem(kChooserMenu, 0, true);
        PlayScreenSound("PopupButton");
        return;
    }
    if (item == 3)
    {
        CloseAllPopups();
        ShowItem(kLookUpMenu, 0, true);
        ShowItem(kLookUpWordMenu, 0, true);
        OnLookUpWordEvent(3);
        return;
    }
    if (item != 1)
        return;
    CPlaySurface* surface = ScreenPlaySurface();
    // The carried tile goes back to the rack even if the request is then refused.
    ReturnCarriedTile(surface);
    CAbstractOrvexEventHandler* handler = ScreenActiveHandler();
    if (!handler || !handler->GetRequest(REQUEST_GET_MOVE))
        return;
    CloseAllPopups();
    // Opened before it is filled; ShowBestMoves hides it again when there is nothing to list.
    ShowItem(kBestMovesMenu, 0, true);
    ShowBestMoves(*handler);
}

// Fills up to ten rows from the handler's candidates and selects the first. With no usable
// candidate it hides the popup and leaves no row selected.
void CGameInterface::ShowBestMoves(CAbstractOrvexEventHandler& handler)
{
    const int32_t count = handler.ComputeCandidateMoves(kCandidateCount);
    for (int32_t row = 0; row < kBestMoveRows; ++row)
        ShowItem(kBestMovesMenu, int16_t(kFirstHighlight + row), false);
    // Must be reset before SelectBestMove runs below, which would otherwise take the highlight off
    // a row of the earlier list.
    m_selectedBestMove = -1;
    int32_t filled = 0;
    for (; filled < count && filled < kBestMoveRows; ++filled)
    {
        std::string move, score, leave;
        // A candidate that cannot be formatted ends the list; the rows filled before it stay.
        if (!handler.FormatCandidate(filled, &move, &score, &leave))
            break;
        // An empty first move means there is nothing to propose, so the popup goes away.
        if (filled == 0 && move.empty())
        {
            ShowItem(kBestMovesMenu, 0, false);
            return;
        }
        SetMenuItemText(kBestMovesMenu, int16_t(3 * filled + 3), move.c_str());
        SetMenuItemText(kBestMovesMenu, int16_t(3 * filled + 4), score.c_str());
        SetMenuItemText(kBestMovesMenu, int16_t(3 * filled + 5), leave.c_str());
    }
    if (filled == 0)
    {
        ShowItem(kBestMovesMenu, 0, false);
        return;
    }
    // Clears what an earlier, longer list left. With four moves, rows 4 to 9 are blanked, items 15
    // to 32. OnBestMovesEvent takes an empty move as an unused row.
    for (int32_t row = filled; row < kBestMoveRows; ++row)
        for (int16_t column = 0; column < 3; ++column)
            SetMenuItemText(kBestMovesMenu, int16_t(3 * row + 3 + column), "");
    SelectBestMove(handler, 0);
}

// Moves the highlight to the row and has the handler show that candidate's cursor. The move's
// tiles are not laid here; that waits for UseCandidate.
void CGameInterface::SelectBestMove(CAbstractOrvexEventHandler& handler, int32_t row)
{
    // Tiles laid this turn go back first, so the new candidate's cursor is shown on a board
    // without them.
    if (CPlaySurface* surface = ScreenPlaySurface(); surface && surface->m_board)
        surface->m_board->ReturnNewTilesToRack();
    // The old row is restored while its number is still known, and the menu is refreshed before
    // the new highlight is shown.
    if (m_selectedBestMove >= 0)
    {
        ShowItem(kBestMovesMenu, int16_t(kFirstHighlight + m_selectedBestMove), false);
        ShowBestMoveRowChosen(m_selectedBestMove, false);
        RefreshMenu(kBestMovesMenu, GUISYS_REFRESH_EVERY_ITEM);
    }
    ShowItem(kBestMovesMenu, int16_t(kFirstHighlight + row), true);
    ShowBestMoveRowChosen(row, true);
    m_selectedBestMove = row;
    PlayScreenSound("PopupButton");
    handler.ShowCandidateCursor(row);
}

// A first press on a row selects it and a second press on the same row uses it, as does the use
// item. Item 1 closes with a sound, -1 silently.
void CGameInterface::OnBestMovesEvent(int16_t item)
{
    CAbstractOrvexEventHandler* handler = ScreenActiveHandler();
    // Comes before the handler test, so the popup can be closed even when no handler is active.
    if (item == -1 || item == 1)
    {
        if (item == 1)
            PlayScreenSound("PopupButton");
        if (m_selectedBestMove >= 0)
        {
            ShowItem(kBestMovesMenu, int16_t(kFirstHighlight + m_selectedBestMove), false);
            ShowBestMoveRowChosen(m_selectedBestMove, false);
            RefreshMenu(kBestMovesMenu, GUISYS_REFRESH_EVERY_ITEM);
        }
        m_selectedBestMove = -1;
        ShowItem(kBestMovesMenu, 0, false);
        return;
    }
    if (!handler)
        return;
    int32_t used = -1;
    // With no row selected this stays -1, and nothing is used.
    if (item == kUseMoveItem)
        used = m_selectedBestMove;
    else if (item >= 3 && item <= 3 * kBestMoveRows + 2)
    {
        // The division drops the column, so a press on any of a row's three texts counts: items 6,
        // 7 and 8 all give row 1.
        const int32_t row = (item - 3) / 3;
        // Rows past the end of the list hold empty texts and ignore presses.
        if (ItemText(kBestMovesMenu, int16_t(3 * row + 3)).empty())
            return;
        if (row != m_selectedBestMove)
        {
            SelectBestMove(*handler, row);
            return;
        }
        used = row;
    }
    // The popup lies over the board: the move it laid shows once the popup is away.
    if (used >= 0 && UseCandidate(*handler, used))
        OnBestMovesEvent(-1);
}

// Carries out a candidate for both the best moves and the hint list. True means the move now lies
// on the board and the caller should close its popup; every other outcome returns false.
bool CGameInterface::UseCandidate(CAbstractOrvexEventHandler& handler, int32_t index)
{
    PlayScreenSound("PopupButton");
    CPlaySurface* surface = ScreenPlaySurface();
    // The turn's own tiles are back on the rack before the handler lays the candidate.
    ReturnTurnTiles(surface);
    switch (handler.ShowCandidateOnBoard(index))
    {
    case 0:
        // The whole move lies on the board: the typing arrow would only hide its first letter.
        if (surface && surface->m_board)
            surface->m_board->ShowWordCursor(false);
        return true;
    // The proposal is a challenge: the popups are closed here, as the caller gets false and will
    // not close its own.
    case 1:
        PlayScreenSound("GameBarButton");
        ReturnTurnTiles(surface);
        m_bar.SetTurnPhase(3);
        CloseAllPopups();
        // Without a game handler no challenge is sent, though the turn phase and popups have
        // already changed.
        if (COrvexGameEventHandler* game = ScreenGameHandler())
            game->AnswerWithChallenge();
        break;
    // The proposal is an exchange, so the exchange popup opens for the player to carry it out.
    case 2:
        PlayScreenSound("GameBarButton");
        ReturnTurnTiles(surface);
        OpenExchangePopup();
        break;
    default:
        break;
    }
    return false;
}

// Returns the list to its starting state. The empty list is also what makes ToggleHintList begin a
// new search at its next opening.
void CGameInterface::ClearHintList()
{
    ClearListRows(kHintMenu, -1);
    ShowItem(kHintMenu, kNextHintItem, true);
    ShowItem(kHintMenu, kUseHintItem, false);
}

// The use item always takes candidate 0. After a move is laid, the handler calls itself with -1 to
// close the list without a second sound.
void CGameInterface::OnHintListEvent(int16_t item)
{
    CAbstractOrvexEventHandler* handler = ScreenActiveHandler();
    if (item == -1 || item == kCloseHintsItem)
    {
        if (item == kCloseHintsItem)
            PlayScreenSound("PopupButton");
        ShowItem(kHintMenu, 0, false);
        if (CPlaySurface* surface = ScreenPlaySurface(); surface && surface->m_board)
        {
            // Closing also takes the marks and the typing arrow off the board, whether the hint
            // was used or not.
            surface->m_board->ClearMarks();
            surface->m_board->ShowWordCursor(false);
        }
        return;
    }
    if (!handler)
        return;
    // The list lies over the board: the move it laid shows once the list is away.
    if (item == kUseHintItem && UseCandidate(*handler, 0))
        OnHintListEvent(-1);
    else if (item == kNextHintItem)
        ShowNextHint(*handler);
}

void CGameInterface::ToggleHintList()
{
    CAbstractOrvexEventHandler* handler = ScreenActiveHandler();
    if (!handler || !handler->GetRequest(REQUEST_GET_MOVE))
        return;
    if (CPlaySurface* surface = ScreenPlaySurface(); surface && surface->m_character)
        surface->m_character->PlayReaction11();
    // Read before CloseAllPopups, which hides the list; read afterwards, a second press would open
    // it again instead of closing it.
    const bool shown = IsItemShown(kHintMenu, 0);
    CloseAllPopups();
    if (shown)
        return;
    ShowItem(kHintMenu, 0, true);
    // Hints already listed are kept when the list is opened again; only an empty list restarts the
    // search and fetches a first hint.
    if (CountListRows(kHintMenu) == 0)
    {
        handler->ResetMoveSearch();
        ShowNextHint(*handler);
    }
}

// Adds one step of the move search to the list. When the handler reports the last step, the next
// button gives way to the use button until ClearHintList restores it.
void CGameInterface::ShowNextHint(CAbstractOrvexEventHandler& handler)
{
    PlayScreenSound("PopupButton");
    std::string text;
    if (handler.StepMoveSearchDisplay(&text))
    {
        // With the bag empty no exchange is possible: the tutor's last word is to pass.
        if (GetBagCount() == 0 && text == kExchangeHint)
            text = GetGameText(kPassText);
        ShowItem(kHintMenu, kNextHintItem, false);
        ShowItem(kHintMenu, kUseHintItem, true);
    }
    AddListText(kHintMenu, text.c_str());
    // Filled from the end, so the newest hint is in view once the list is longer than its 16
    // lines.
    FillListItemsFromEnd(kHintMenu, int16_t(kListLines));
}

// The information menu is hidden after every item, even one that opens nothing. Popups are closed
// before the chosen one is shown, or it would be closed with them.
void CGameInterface::OnInfoMenuEvent(int16_t item)
{
    CLexavant2_Application* application = ScreenApplication();
    switch (item)
    {
    case 1:
        CloseAllPopups();
        // The history is rebuilt only outside training; with a training handler the popup opens
        // with the rows it already has.
        if (!application || !application->GetSchoolHandler())
            ShowGameHistory();
        ShowItem(kHistoryMenu, 0, true);
        PlayScreenSound("PopupButton");
        break;
    case 2:
        PlayScreenSound("PopupButton");
        ShowLegend();
        break;
    case 3:
        CloseAllPopups();
        PlayScreenSound("PopupButton");
        ShowItem(kUnseenMenu, 0, true);
        ShowUnseenTiles();
        break;
    case 4:
        CloseAllPopups();
        PlayScreenSound("PopupButton");
        ShowItem(kTipsMenu, 0, true);
        break;
    default:
        break;
    }
    ShowItem(kInfoMenu, 0, false);
}

// A kind with none unseen is left blank and not shown as 0. Without a board all kinds are blank,
// but the bag count is still written.
void CGameInterface::ShowUnseenTiles()
{
    CPlaySurface* surface = ScreenPlaySurface();
    const uint16_t* counts =
        surface && surface->m_board ? GetUnseenTileCounts(*surface->m_board) : nullptr;
    for (int32_t kind = 0; kind < kUnseenKinds; ++kind)
    {
        const int16_t item = int16_t(kFirstUnseenItem + kind);
        if (counts && counts[kind] > 0)
            ShowItemNumber(kUnseenMenu, item, counts[kind]);
        else
            SetMenuItemText(kUnseenMenu, item, "");
    }
    ShowItemNumber(kUnseenMenu, kUnseenBagItem, GetBagCount());
}

// Rebuilds the list from nothing at each call. Without a game handler it stays empty and the
// player count shows 0.
void CGameInterface::ShowGameHistory()
{
    ClearListRows(kHistoryMenu, -1);
    COrvexGameEventHandler* game = ScreenGameHandler();
    const CGameController* controller = game ? game->GetGameController() : nullptr;
    ShowItemNumber(kHistoryMenu, kHistoryPlayersItem,
                   controller ? int32_t(controller->GetSetup().m_playerCount) : 0);
    CHistoryRow row;
    // The number of rows is not asked for: the loop ends at the first index the handler will not
    // format.
    for (int32_t index = 0; game && game->FormatHistoryRow(index, &row); ++index)
    {
        const std::string text = row.m_player + "   " + row.m_move + "   " + row.m_total;
        AddListText(kHistoryMenu, text.c_str());
    }
    FillListItems(kHistoryMenu, int16_t(kListLines));
}

void CGameInterface::OnRackOrderEvent(int16_t item)
{
    // Keeps the index inside the four sort modes: item 3 takes entry 2, high values first.
    if (item < 1 || item > 4)
        return;
    PlayScreenSound("PopupButton");
    if (CPlaySurface* surface = ScreenPlaySurface(); surface && surface->m_rack)
    {
        // The mode is set before sorting, so the sort already follows the new order.
        surface->m_rack->SetSortMode(kSortModes[item - 1]);
        surface->m_rack->Sort();
    }
    ShowItem(kRackOrderMenu, 0, false);
}

void CGameInterface::OnPlainPopupEvent(int16_t menu, int16_t item)
{
    // The tips close on any item, the unseen tiles on item 1, the history on item 24; -1 (from
    // CloseAllPopups) closes each without a sound.
    const int16_t closeItem = menu == kUnseenMenu ? 1 : menu == kHistoryMenu ? 24 : item;
    // For the tips the closing item is whatever was pressed, so item 0 has to be turned away
    // separately.
    if (item != -1 && (item == 0 || item != closeItem))
        return;
    if (item != -1)
        PlayScreenSound("PopupButton");
    ShowItem(menu, 0, false);
}
