/*
 * Shows a table of player statistics and switches it between tournament and other games. The
 * choice is a mode held by the player database, which its getters are read under, so the mode is
 * set first and the table rebuilt after it. Enter saves the database's mode and Exit puts it back,
 * which keeps the switch local to this screen. FillStatsTable makes one list row per active
 * player, with FormatRow supplying the texts.
 */
#include "screens/PlayerDBState.h"

#include "core/CoreStateMachine.h"
#include "game/Lexavant2Application.h"
#include "game/PlayerDatabase.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysListRows.h"
#include "screens/InterfaceStateIds.h"
#include "screens/ScreenItems.h"
#include "screens/ScreenServices.h"

#include <cstdio>

namespace
{
constexpr int16_t kMenu = 2;
constexpr int16_t kTournamentItem = 1;
constexpr int16_t kBackItem = 3;
constexpr int16_t kTitleItem = 4;
constexpr int16_t kTournamentTitle = 33;
constexpr int16_t kOtherGamesTitle = 34;
constexpr int16_t kTableMenu = 3;
constexpr int16_t kRowItems = 10;
constexpr int16_t kColumns = 14;
// The picture of the cell of row item i in column c is 14 i + 22 + c.
constexpr int16_t kFirstCellPicture = 22;
constexpr int16_t kCellPictureCode = 35;
constexpr int16_t kColourCode = 25;
constexpr int16_t kTextAttributeCode = 26;

CPlayerDatabase* Players()
{
    CLexavant2_Application* application = ScreenApplication();
    return application ? application->GetPlayerDatabase() : nullptr;
}

// The percentage of the opponents beaten, truncated; 0 for a player who faced none.
int32_t BeatenPercentage(int32_t beaten, int32_t faced)
{
    // Widened to 64 bits before multiplying, as 100 times a count above about 21 million would
    // overflow 32 bits. Two beaten of three faced give 66.
    return faced > 0 ? int32_t(int64_t(beaten) * 100 / faced) : 0;
}

// Fills the 14 cells in column order, each cut to the cell's text size. The id must be a player of
// the database, and the numbers follow its current statistics mode.
void FormatRow(CPlayerDatabase& players, int32_t id, MenuListRow* row)
{
    char(*cells)[GUISYS_CELL_TEXT_SIZE] = row->m_cellText;
    const auto number = [&](int32_t column, int32_t value)
    { std::snprintf(cells[column], GUISYS_CELL_TEXT_SIZE, "%d", value); };
    players.GetName(id, cells[0], GUISYS_CELL_TEXT_SIZE);
    number(1, players.GetRating(id));
    const int32_t beaten = players.GetOpponentsBeaten(id);
    const int32_t faced = players.GetOpponentsFaced(id);
    number(2, BeatenPercentage(beaten, faced));
    std::snprintf(cells[3], GUISYS_CELL_TEXT_SIZE, "%.2f", players.GetAveragePointsPerMove(id));
    number(4, players.GetGamesPlayed(id));
    number(5, beaten);
    number(6, players.GetTies(id));
    number(7, faced);
    // The averages take columns 8 to 10 and the best scores 11 to 13, so class 1 writes columns 9
    // and 12.
    for (int32_t gameClass = 0; gameClass < 3; ++gameClass)
    {
        number(8 + gameClass, players.GetAverageGameScore(id, gameClass));
        number(11 + gameClass, players.GetBestGameScore(id, gameClass));
    }
}
} // namespace

CInterfacePlayerDBState::CInterfacePlayerDBState()
    : CMenuScreenState(INTERFACE_PLAYER_DB, "PlayerDB.mnu")
{
}

void CInterfacePlayerDBState::Enter(CCoreStateTransition*)
{
    ShowScreenMenu();
    CPlayerDatabase* players = Players();
    // Read before the mode is changed on the next lines, as Exit needs the old value. Without a
    // database it is false.
    m_modeOnEntry = players && players->GetStatsMode();
    if (players)
        players->SetStatsMode(false);
    SetItemBaseFrame(kMenu, kTitleItem, kOtherGamesTitle);
    ShowItemFrame(kMenu, kTitleItem, kOtherGamesTitle);
    // With no active players the table is not built on entry; the two statistics buttons still
    // build it.
    if (players && players->GetActiveCount() > 0)
        FillStatsTable();
    ProcessMenus();
}

void CInterfacePlayerDBState::Process(CCoreStateMachine* machine)
{
    ProcessMenus();
    const int16_t item = ReleasedOwnItem();
    if (item < kTournamentItem || item > kBackItem)
        return;
    if (item == kBackItem)
    {
        PlayScreenSound("PopupButton");
        machine->RequestTransition(-1, CORE_TRANSITION_POP);
    }
    else
        ShowStatistics(item == kTournamentItem);
    ForgetItem();
}

void CInterfacePlayerDBState::ShowStatistics(bool tournament)
{
    const int16_t title = tournament ? kTournamentTitle : kOtherGamesTitle;
    SetItemBaseFrame(kMenu, kTitleItem, title);
    ShowItemFrame(kMenu, kTitleItem, title);
    // The mode must change before the table is filled, because the getters take no mode of their
    // own and would give the former numbers.
    if (CPlayerDatabase* players = Players())
        players->SetStatsMode(tournament);
    FillStatsTable();
}

void CInterfacePlayerDBState::Exit(CCoreStateMachine* machine)
{
    if (CPlayerDatabase* players = Players())
        players->SetStatsMode(m_modeOnEntry);
    CloseStateMenu(machine);
}

bool CInterfacePlayerDBState::FillStatsTable()
{
    for (int16_t line = 1; line <= kRowItems; ++line)
        for (int16_t column = 0; column < kColumns; ++column)
            SetMenuItemStateValue(kTableMenu, line, kCellPictureCode,
                                  int16_t(kColumns * line + kFirstCellPicture + column), column);
    // The old rows go first, or a second fill would add the players again below them.
    if (!ClearListRows(kTableMenu, -1))
        return false;
    CPlayerDatabase* players = Players();
    if (!players)
        return true;
    // Colour and text attribute are taken from the table's first line, so that the added rows look
    // as the menu file defines them.
    uint32_t colour = 0;
    GetMenuItemValue(kTableMenu, 1, kColourCode, &colour);
    int16_t textAttribute = 0;
    GetMenuAttribute(kTableMenu, 1, kTextAttributeCode, &textAttribute);
    for (int32_t position = 0; position < players->GetActiveCount(); ++position)
    {
        // The database keeps the place of this walk: GetNextId takes no argument and goes on from
        // the last id. It must be called once per position, and nothing in the loop may start
        // another walk.
        const int32_t id = position == 0 ? players->GetFirstId() : players->GetNextId();
        MenuListRow row;
        InitListRow(&row);
        row.m_owner = kTableMenu;
        row.m_rowValue1 = int16_t(position);
        row.m_rowColor = colour;
        row.m_rowAlign = textAttribute;
        FormatRow(*players, id, &row);
        // A row that cannot be added ends the fill with false, before the lines are filled from
        // the list.
        if (!AddListRow(&row))
            return false;
    }
    // Runs once after all rows are in the list and fills the ten visible lines from them; further
    // players stay in the list.
    FillListItems(kTableMenu, kRowItems);
    return true;
}
