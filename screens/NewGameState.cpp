/*
 * Runs a menu screen that lists the seats of the next game and lets the player change them. The
 * seats live in the game handler and are read afresh for each refresh; the screen itself keeps
 * only the remove mode and the highlighted seat. Process takes one released item a frame and turns
 * it into a transition, a game start or a removal. Removing takes two clicks, one to arm the mode
 * and one on a row, and a change to the seats must be followed by RefreshPlayerRows, UpdateButtons
 * and ShowStartWhenHumanSeated, in that order for the last two.
 */
#include "screens/NewGameState.h"

#include "core/CoreApplication.h"
#include "core/CoreStateMachine.h"
#include "game/GameTexts.h"
#include "game/GenericData.h"
#include "game/Lexavant2Application.h"
#include "game/OrvexGameEventHandler.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysHitTests.h"
#include "guisys/GuiSysItemCalls.h"
#include "guisys/GuiSysProcessMenus.h"
#include "screens/InterfaceStateIds.h"
#include "screens/ScreenItems.h"
#include "screens/ScreenServices.h"

#include <string>

namespace
{
constexpr int16_t kMenu = 2;

enum ENewGameItem : int16_t
{
    ITEM_ADD_HUMAN = 1,
    ITEM_ADD_COMPUTER = 2,
    ITEM_BACK = 3,
    ITEM_PREFERENCES = 4,
    ITEM_START = 5,
    ITEM_REMOVE = 6,
    ITEM_HINT = 7,
    ITEM_FIRST_ROW = 8,
    ITEM_LAST_ROW = 43,
    ITEM_FIRST_HIGHLIGHT = 44,
    // The rows' texts are clear where they hold no letters: each row lies under a hotspot.
    ITEM_FIRST_ROW_HOTSPOT = 50,
};
// Four rows of nine items fill ids 8 to 43 without a gap, so the row arithmetic below depends on
// this number and the item ids staying in step.
constexpr int16_t kRowItems = 9;
constexpr int16_t kTextAttribute = 26;
constexpr int16_t kHintNoSeat = 76;
constexpr int16_t kHintSeats = 26;
constexpr int16_t kHintRemove = 25;
constexpr int16_t kFirstHighlightFrame = 72;
constexpr int32_t kCustomComputerId = -3;
constexpr int32_t kAddHumanMode = 3;
constexpr int32_t kBackToPickerMode = 1;

// Null without a handler or when its player list has no entry for the seat, so the setup is
// indexed only for a seat that is taken. The pointer leads into the handler's own setup; read it
// at once and fetch it again after a removal.
const CGameSetupSeat* Seat(COrvexGameEventHandler* game, int32_t seat)
{
    if (!game || !game->GetPlayerListEntry(seat))
        return nullptr;
    return &game->GetNextGameSetup().m_seats[seat];
}

// Counts from seat 0 and stops at the first free one: with seats 0 and 1 taken and seat 2 free the
// result is 2.
int32_t SeatCount(COrvexGameEventHandler* game)
{
    int32_t count = 0;
    while (count < kGameSetupSeats && Seat(game, count))
        ++count;
    return count;
}

bool HumanSeated(COrvexGameEventHandler* game)
{
    for (int32_t seat = 0; seat < kGameSetupSeats; ++seat)
        if (const CGameSetupSeat* entry = Seat(game, seat); entry && entry->m_kind == PT_HUMAN)
            return true;
    return false;
}

bool AllComputers(COrvexGameEventHandler* game, int32_t count)
{
    for (int32_t seat = 0; seat < count; ++seat)
        if (const CGameSetupSeat* entry = Seat(game, seat); !entry || entry->m_kind != PT_AI)
            return false;
    // An empty table is not a table of computers, so zero seats give false.
    return count > 0;
}

// The seat of a row's item or hotspot, -1 for any other item.
int32_t SeatOfItem(int16_t item)
{
    // Whole division folds the nine items of a row into one seat: item 27 gives (27 - 8) / 9 = 2.
    // The highlight items from 44 on lie between the two ranges and so belong to no seat.
    if (item >= ITEM_FIRST_ROW && item <= ITEM_LAST_ROW)
        return (item - ITEM_FIRST_ROW) / kRowItems;
    if (item >= ITEM_FIRST_ROW_HOTSPOT && item < ITEM_FIRST_ROW_HOTSPOT + kGameSetupSeats)
        return item - ITEM_FIRST_ROW_HOTSPOT;
    return -1;
}

int16_t RowItem(int32_t seat, int16_t offset)
{
    // The reverse of SeatOfItem for text items: seat 2, offset 1 gives 8 + 18 + 1 = 27.
    return int16_t(ITEM_FIRST_ROW + kRowItems * seat + offset);
}
} // namespace

std::string ComputerStrengthLabel(int32_t strength, int32_t playerId)
{
    // Tested before the presets, so a custom computer whose strength happens to equal one of them
    // still reads "Custom".
    if (playerId == kCustomComputerId)
        return "Custom";
    // Only an exact match counts; preset 3 takes game text 25.
    for (int32_t preset = 0; preset < 5; ++preset)
        if (g_GenericData.m_strengthPresets[preset] == strength)
            return GetGameText(uint32_t(22 + preset));
    return "";
}

CInterfaceNewGameState::CInterfaceNewGameState()
    : CMenuScreenState(INTERFACE_NEW_GAME, "NewGame.mnu")
{
}

void CInterfaceNewGameState::Enter(CCoreStateTransition*)
{
    ShowScreenMenu();
    UpdateButtons();
    RefreshPlayerRows();
    ShowItem(kMenu, ITEM_PREFERENCES, true);
    ForgetItem();
    m_removeMode = false;
    m_rowHighlighted = false;
    m_highlightedSeat = -1;
    // Must come after UpdateButtons, which shows the start button for one seat of either kind;
    // this call narrows that to a table with a human.
    ShowStartWhenHumanSeated();
}

void CInterfaceNewGameState::ShowStartWhenHumanSeated()
{
    ShowItem(kMenu, ITEM_START, HumanSeated(ScreenGameHandler()));
}

void CInterfaceNewGameState::UpdateButtons()
{
    COrvexGameEventHandler* game = ScreenGameHandler();
    const int32_t count = SeatCount(game);
    // A full table offers no more adding and returns before the hint picture is touched.
    if (count >= kGameSetupSeats)
    {
        ShowItem(kMenu, ITEM_ADD_HUMAN, false);
        ShowItem(kMenu, ITEM_ADD_COMPUTER, false);
        ShowItem(kMenu, ITEM_START, true);
        return;
    }
    ShowItem(kMenu, ITEM_ADD_HUMAN, true);
    // With three computers seated the computer button goes, which keeps the last seat for a human.
    // Two computers and a human leave it shown.
    ShowItem(kMenu, ITEM_ADD_COMPUTER, !(count == 3 && AllComputers(game, count)));
    ShowItem(kMenu, ITEM_START, count > 0);
    SetItemBaseFrame(kMenu, ITEM_HINT, count == 0 ? kHintNoSeat : kHintSeats);
}

// Rebuilds each row from the setup. Offset 0 is the name and offset 1 the kind or strength;
// offsets 2, 4, 6 and 8 hold statistics, with the fixed texts at 3, 5 and 7. A computer's row has
// only the last text and number.
void CInterfaceNewGameState::RefreshPlayerRows()
{
    COrvexGameEventHandler* game = ScreenGameHandler();
    for (int32_t seat = 0; seat < kGameSetupSeats; ++seat)
    {
        // All nine texts are emptied first, so a freed seat goes blank and a computer does not
        // inherit offsets 3 to 6 from a human shown there before.
        for (int16_t offset = 0; offset < kRowItems; ++offset)
            SetMenuItemText(kMenu, RowItem(seat, offset), "");
        ProcessMenus();
        const CGameSetupSeat* entry = Seat(game, seat);
        if (!entry)
            continue;
        SetMenuItemText(kMenu, RowItem(seat, 0), entry->m_name);
        if (entry->m_kind == PT_AI)
        {
            SetMenuItemText(
                kMenu, RowItem(seat, 1),
                ComputerStrengthLabel(entry->m_strength, game->GetPlayerListId(seat)).c_str());
            SetMenuAttribute(kMenu, RowItem(seat, 1), kTextAttribute, 1);
            ShowItem(kMenu, RowItem(seat, 2), false);
        }
        else
        {
            SetMenuItemText(kMenu, RowItem(seat, 1), GetGameText(18).c_str());
            SetMenuAttribute(kMenu, RowItem(seat, 1), kTextAttribute, 0);
            ShowItemNumber(kMenu, RowItem(seat, 2), entry->m_statistics[0]);
            // Undoes the hiding done for a computer, since the same row can change from one kind
            // to the other between refreshes.
            ShowItem(kMenu, RowItem(seat, 2), true);
            SetMenuItemText(kMenu, RowItem(seat, 3), GetGameText(19).c_str());
            ShowItemNumber(kMenu, RowItem(seat, 4), entry->m_statistics[1]);
            SetMenuItemText(kMenu, RowItem(seat, 5), GetGameText(20).c_str());
            ShowItemNumber(kMenu, RowItem(seat, 6), entry->m_statistics[2]);
        }
        SetMenuItemText(kMenu, RowItem(seat, 7), GetGameText(21).c_str());
        ShowItemNumber(kMenu, RowItem(seat, 8), entry->m_statistics[3]);
    }
}

void CInterfaceNewGameState::ClearHighlights()
{
    for (int16_t seat = 0; seat < kGameSetupSeats; ++seat)
        ShowItemBaseFrame(kMenu, int16_t(ITEM_FIRST_HIGHLIGHT + seat));
    m_rowHighlighted = false;
    m_highlightedSeat = -1;
}

void CInterfaceNewGameState::HighlightRowUnderPointer()
{
    // Clearing first leaves at most one row lit, and none once the pointer has left the rows.
    ClearHighlights();
    CCoreApplication* shell = ScreenCoreApplication();
    if (!shell)
        return;
    int16_t menuId = 0, itemId = 0;
    FindMenuItemAt(shell->GetMouse().GetX(), shell->GetMouse().GetY(), &menuId, &itemId);
    // Item ids count only within their menu, so a hit in another menu must not be read as a seat.
    const int32_t seat = menuId == kMenu ? SeatOfItem(itemId) : -1;
    if (seat < 0 || !Seat(ScreenGameHandler(), seat))
        return;
    // Item and picture run in step: seat 2 lights item 46 with frame 74.
    ShowItemFrame(kMenu, int16_t(ITEM_FIRST_HIGHLIGHT + seat),
                  int16_t(kFirstHighlightFrame + seat));
    m_rowHighlighted = true;
    m_highlightedSeat = seat;
}

void CInterfaceNewGameState::Process(CCoreStateMachine* machine)
{
    ProcessMenus();
    const int16_t item = ReleasedOwnItem();
    COrvexGameEventHandler* game = ScreenGameHandler();
    switch (item)
    {
    case 0:
        break;
    case ITEM_ADD_HUMAN:
        PlayScreenSound("GameBarButton");
        machine->RequestTransition(INTERFACE_LOGIN, CORE_TRANSITION_PUSH);
        machine->SetTransitionUserData(kAddHumanMode);
        ShowStartWhenHumanSeated();
        break;
    case ITEM_ADD_COMPUTER:
        PlayScreenSound("GameBarButton");
        machine->RequestTransition(INTERFACE_ADD_ORVEX, CORE_TRANSITION_PUSH);
        break;
    case ITEM_BACK:
        PlayScreenSound("GameBarButton");
        // Going back pops this screen instead of pushing another, and has the handler reset its
        // player list.
        machine->RequestTransition(-1, CORE_TRANSITION_POP);
        machine->SetTransitionUserData(kBackToPickerMode);
        if (game)
            game->ResetPlayerList();
        break;
    case ITEM_PREFERENCES:
        PlayScreenSound("GameBarButton");
        machine->RequestTransition(INTERFACE_PREFERENCES, CORE_TRANSITION_PUSH);
        break;
    case ITEM_START:
        if (CLexavant2_Application* application = ScreenApplication())
            application->DeleteSchoolHandler();
        PlayScreenSound("GameBarButton");
        if (game)
            game->StartGame();
        // The game replaces this screen rather than being pushed over it. The school handler is
        // deleted before the normal game is started.
        machine->RequestTransition(INTERFACE_GAME, CORE_TRANSITION_CHANGE);
        break;
    case ITEM_REMOVE:
        ForgetItem();
        // Only arms the removal; the seat is chosen by a later click on its row. With no seat
        // taken the mode stays off.
        if (SeatCount(game) > 0)
        {
            PlayScreenSound("GameBarButton");
            m_removeMode = true;
            m_rowHighlighted = false;
            SetItemBaseFrame(kMenu, ITEM_HINT, kHintRemove);
        }
        break;
    default:
        if (const int32_t seat = SeatOfItem(item); seat >= 0)
        {
            // A click on an empty row leaves the mode armed, and a row click outside the mode
            // removes nothing.
            if (m_removeMode && Seat(game, seat))
            {
                PlayScreenSound("GameBarButton");
                game->RemovePlayerFromList(seat);
                m_removeMode = false;
                ClearHighlights();
                RefreshPlayerRows();
                UpdateButtons();
            }
            // Follows UpdateButtons for the same reason as in Enter: removing the only human must
            // take the start button away even though seats remain.
            ShowStartWhenHumanSeated();
        }
        break;
    }
    if (item != 0)
        ForgetItem();
    // The local item still holds this frame's release after ForgetItem, so the highlight follows
    // the pointer only in frames without a click.
    if (m_removeMode && item == 0)
        HighlightRowUnderPointer();
}

void CInterfaceNewGameState::Exit(CCoreStateMachine* machine)
{
    CloseStateMenu(machine);
}
