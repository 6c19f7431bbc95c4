// The play laid on the board this turn: its record, where its new tiles lie, whether it may
// be played, and the score and game-bar state it shows while the user lays it.

#include "core/CoreDebug.h"
#include "game/GameInterface.h"
#include "game/GameTexts.h"
#include "game/LexavantBoard.h"
#include "game/OrvexGameEventHandler.h"
#include "game/OrvexHandlerContext.h"
#include "game/PlaySurface.h"
#include "game/Rack.h"
#include "wordgame/GameController.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/Referee.h"

#include <cstring>

// The -1 values mean "not set": GetProvisionalScore reads a negative row as no play, and a blank
// of -1 as no blank. The cleared letters also give GetPlay its closing zero.
void CLexavantBoard::ResetPlayRecord(UIPlayRecord* record)
{
    *record = UIPlayRecord();
    std::memset(record->m_letters, 0, sizeof record->m_letters);
    record->m_row = record->m_column = -1;
    record->m_direction = 0;
    record->m_blank1 = record->m_blank2 = -1;
    record->m_emptiesRack = false;
    record->m_newTiles = -1;
}

// Counts from the board, not from the record's letters, which serve only for the length. It must
// therefore run while the new tiles still lie there with tileState 0. A five-letter word laid
// through two fixed letters gives 3; a record with no position gives 0.
void CLexavantBoard::CountNewTilesInPlay(UIPlayRecord* record) const
{
    record->m_newTiles = 0;
    if (record->m_row < 0 || record->m_column < 0)
        return;
    const int32_t length = int32_t(strnlen(record->m_letters, sizeof record->m_letters));
    for (int32_t i = 0; i < length; ++i)
    {
        const int32_t row = record->m_row + (record->m_direction == 1 ? 0 : i);
        const int32_t col = record->m_column + (record->m_direction == 1 ? i : 0);
        if (row < kBoardCells && col < kBoardCells && m_cells[row][col].letter &&
            m_cells[row][col].tileState == 0)
            ++record->m_newTiles;
    }
}

// Tests whether the new tiles form one unbroken line, along a row or a column as rowTest says, and
// returns the first of them, which need not be the start of the word. On failure the outputs are
// untouched. Callers should try the row first: a lone tile passes the column test without needing
// a neighbour in its column.
bool CLexavantBoard::FindNewTiles(bool rowTest, int32_t* outRow, int32_t* outCol)
{
    int32_t firstRow = -1, firstCol = -1;
    bool runEnded = false;
    int32_t newCount = 0;
    for (int32_t row = 0; row < kBoardCells; ++row)
        for (int32_t col = 0; col < kBoardCells; ++col)
        {
            const BoardCell& cell = m_cells[row][col];
            if (!cell.letter || cell.tileState != 0)
                continue;
            // A blank still waiting for its letter makes the whole play unplayable.
            if (cell.letter == '{')
                return false;
            ++newCount;
            // The scan goes row by row, so the first tile found is the leftmost in a row or the
            // topmost in a column.
            if (firstRow < 0)
            {
                firstRow = row;
                firstCol = col;
                continue;
            }
            if (rowTest ? row != firstRow : col != firstCol)
                return false;
        }
    if (firstRow < 0)
        return false;
    // Along the line from the first new tile: an empty cell or the edge ends the run.
    const int32_t dr = rowTest ? 0 : 1, dc = rowTest ? 1 : 0;
    for (int32_t row = firstRow + dr, col = firstCol + dc; row < kBoardCells && col < kBoardCells;
         row += dr, col += dc)
    {
        // Fixed letters bridge new ones: new tiles at columns 5 and 7 are one run if column 6
        // holds a letter, but are refused if it is empty. Letters beyond a gap matter only if they
        // are new.
        const BoardCell& cell = m_cells[row][col];
        if (!cell.letter)
            runEnded = true;
        else if (cell.tileState == 0 && runEnded)
            return false;
    }
    CAbstractOrvexEventHandler* game = m_surface ? m_surface->m_gameHandler : nullptr;
    // In a running game a single new tile is refused while the centre cell carries the nextToTile
    // flag.
    if (game && game->IsGameInProgress() && m_cells[7][7].nextToTile && newCount == 1)
        return false;
    // Leaves a lone tile with no letter to its left or right to the column test, so a tile placed
    // just under a letter is read as part of a word going down.
    if (rowTest)
    {
        const bool left = firstCol > 0 && m_cells[firstRow][firstCol - 1].letter;
        const bool right = firstCol < 14 && m_cells[firstRow][firstCol + 1].letter;
        if (!left && !right)
            return false;
    }
    *outRow = firstRow;
    *outCol = firstCol;
    return true;
}

bool CLexavantBoard::GetNewTilesRow(int32_t* row, int32_t* col)
{
    return FindNewTiles(true, row, col);
}

bool CLexavantBoard::GetNewTilesColumn(int32_t* row, int32_t* col)
{
    return FindNewTiles(false, row, col);
}

bool CLexavantBoard::IsPlacementValid()
{
    int32_t row = -1, col = -1;
    CAbstractOrvexEventHandler* school = m_surface ? m_surface->SchoolHandler() : nullptr;
    if (school && school->GetMiniGameMode() == 1)
    {
        // The row returned is that of the first new tile, so this asks for the answer to lie on
        // the bottom row. A lone tile there may qualify through the column test.
        if (!(GetNewTilesRow(&row, &col) || GetNewTilesColumn(&row, &col)) || row != 14)
            return false;
        // Preset letters count toward the word length as well as new ones. Column 14 is left out,
        // as in AnswerSquareFor.
        int32_t letters = 0;
        for (int32_t c = 0; c < 14; ++c)
            letters += m_cells[14][c].letter ? 1 : 0;
        CGameController* controller = school->GetGameController();
        const CGameRules* rules = controller ? controller->GetReferee().GetRules() : nullptr;
        if (!rules || letters < rules->m_minWordLength || letters > rules->m_maxWordLength)
            return false;
        // Outside types 4 to 6 the line and the length are enough.
        if (rules->m_gameType < 4 || rules->m_gameType > 6)
            return true;
        for (int32_t c = 0; c < 14; ++c)
        {
            if (!m_cells[14][c].letter || m_cells[14][c].tileState != 0)
                continue;
            const bool besideLeft =
                c > 0 && m_cells[14][c - 1].letter && m_cells[14][c - 1].tileState == 2;
            // The loop ends at column 13, so c + 1 is at most 14 and stays on the board; the left
            // side needs its own check for column 0.
            const bool besideRight = m_cells[14][c + 1].letter && m_cells[14][c + 1].tileState == 2;
            if (besideLeft || besideRight)
                return true;
        }
    }
    if (!GetNewTilesRow(&row, &col) && !GetNewTilesColumn(&row, &col))
        return false;
    // One new tile on a cell flagged nextToTile is enough to join the whole run to the board.
    for (const auto& line : m_cells)
        for (const BoardCell& cell : line)
            if (cell.letter && cell.tileState == 0 && cell.nextToTile)
                return true;
    return false;
}

// A school handler counts as asking at any time; otherwise the game handler must have a pending
// move request that names a player.
bool CLexavantBoard::IsMoveAsked() const
{
    if (m_surface && m_surface->SchoolHandler())
        return true;
    CAbstractOrvexEventHandler* game = m_surface ? m_surface->m_gameHandler : nullptr;
    return game && game->GetRequest(REQUEST_GET_MOVE).m_player != nullptr;
}

// Called after changes to the tiles on the board to bring the game bar and the status line into
// step. The tests run from cheap to costly, and the first that applies sets the state: no new
// tiles, an invalid placement, no score to show, a move the engine refuses, and last a playable
// move with its score. The bar's phase changes only when a move is asked for.
void CLexavantBoard::UpdatePlayStatus()
{
    if (!m_surface)
        return;
    IGameInterface* ui = m_surface->m_handlers ? m_surface->m_handlers->m_interface : nullptr;
    const bool asked = IsMoveAsked();
    CAbstractOrvexEventHandler* school = m_surface->SchoolHandler();
    bool anyNew = false;
    for (const auto& line : m_cells)
        for (const BoardCell& cell : line)
            anyNew = anyNew || (cell.letter && cell.tileState == 0);
    if (!anyNew)
    {
        if (asked && ui)
        {
            // With no new tiles the phase is 8 for a school handler whose game is not in progress,
            // and 0 otherwise.
            ui->SetGameBarPhase(school && !school->IsGameInProgress() ? 8 : 0);
            if (!school)
                ui->SetStatusLine("");
        }
        return;
    }
    if (!IsPlacementValid())
    {
        if (ui)
        {
            if (asked)
                ui->SetGameBarPhase(1);
            ui->SetStatusLine("");
        }
        return;
    }
    CAbstractOrvexEventHandler* active = m_surface->ActiveHandler();
    // Without an active handler, or in mini-game mode 1, a valid placement is offered as playable
    // with an empty status line, and no trial move is made.
    if (!active || !active->IsActive() || active->GetMiniGameMode() == 1)
    {
        if (asked && ui)
            ui->SetGameBarPhase(2);
        if (ui)
            ui->SetStatusLine("");
        return;
    }
    // A trial move the engine refuses offers no play: the board's checks and the engine's
    // rules can disagree (a word already played, for one).
    const int32_t score = GetProvisionalScore();
    if (score < 0)
    {
        if (ui)
        {
            if (asked)
                ui->SetGameBarPhase(1);
            ui->SetStatusLine("");
        }
        return;
    }
    if (ui)
    {
        if (asked)
            ui->SetGameBarPhase(2);
        ui->SetStatusLine(FormatGameText(46, score).c_str());
    }
}

// Reads the word from the board. If the new tiles form no line, it returns before touching the
// record, so a caller must reset the record first to be able to tell, as GetProvisionalScore does.
void CLexavantBoard::GetPlay(UIPlayRecord* record)
{
    int32_t row = -1, col = -1;
    bool across = true;
    // The row goes first because FindNewTiles lets a lone tile pass as a column even when its word
    // runs across.
    if (!GetNewTilesRow(&row, &col))
    {
        if (!GetNewTilesColumn(&row, &col))
        {
            CoreDebugPrint("CLexavantBoard::GetPlay  Getting a play when the board isn't valid");
            return;
        }
        across = false;
    }
    ResetPlayRecord(record);
    const int32_t dr = across ? 0 : 1, dc = across ? 1 : 0;
    // Steps back over letters before the first new tile, since they belong to the word. With fixed
    // letters at columns 4 and 5 and the first new tile at 6, the record starts at column 4.
    while (row - dr >= 0 && col - dc >= 0 && m_cells[row - dr][col - dc].letter)
    {
        row -= dr;
        col -= dc;
    }
    record->m_row = row;
    record->m_column = col;
    record->m_direction = across ? 1 : 0;
    record->m_newTiles = 0;
    int32_t i = 0;
    // Stops one short of the array's size, so the last byte keeps the zero set by ResetPlayRecord.
    for (; row < kBoardCells && col < kBoardCells && m_cells[row][col].letter &&
           i < int32_t(sizeof record->m_letters) - 1;
         row += dr, col += dc, ++i)
    {
        const BoardCell& cell = m_cells[row][col];
        record->m_letters[i] = cell.letter;
        if (cell.tileState != 0)
            continue;
        ++record->m_newTiles;
        // Only blanks laid this turn get here, because fixed tiles were passed over above. The
        // index counts from the start of the word.
        if (cell.isBlank)
        {
            if (record->m_blank1 == -1)
                record->m_blank1 = i;
            else
                record->m_blank2 = i;
        }
    }
}

// -1 when the engine refuses the trial move.
int32_t CLexavantBoard::GetProvisionalScore()
{
    CAbstractOrvexEventHandler* active = m_surface ? m_surface->ActiveHandler() : nullptr;
    if (!active || !active->IsActive())
        return 0;
    UIPlayRecord record;
    ResetPlayRecord(&record);
    GetPlay(&record);
    if (record.m_row < 0)
        return -1;
    // The laid tiles have already left the rack, so an empty rack now means that the play uses up
    // the last of them.
    record.m_emptiesRack = m_surface->m_rack && m_surface->m_rack->CountTiles() == 0;
    const bool across = record.m_direction == 1;
    CMove move;
    // The line comes first and the place along it second: a play down from row 3, column 8 is
    // passed as 8, 3, and the same start across as 3, 8.
    move.Set(record.m_letters, across ? record.m_row : record.m_column,
             across ? record.m_column : record.m_row, across, record.m_blank1, record.m_blank2,
             record.m_emptiesRack, uint8_t(record.m_newTiles));
    const int32_t players = m_gameCopy.GetPlayerCount();
    // Also keeps the remainder below from dividing by zero.
    if (players <= 0)
        return -1;
    // Seats move in turn: after 5 moves in a game of two, seat 5 % 2 = 1 is next.
    const int32_t seat = m_gameCopy.GetMoveCount() % players;
    std::string rack = active->GetCurrentPlayerRack();
    COrvexGameEventHandler* game = m_surface->m_gameHandler;
    // In a network game the tiles being laid are the local player's, who need not be the one to
    // move, so that player's rack replaces the current one.
    if (game && game->GetGameType() == kGameTypeNetwork && game->IsGameInProgress())
    {
        const int32_t local = game->FindLocalNetworkPlayer();
        CGameController* controller = game->GetGameController();
        if (local >= 0 && controller)
            rack = controller->GetReferee().CopyGameState().GetRack(local);
    }
    m_gameCopy.SetRack(seat, rack.c_str());
    // With 6 moves made, the trial becomes move index 6, its score is read there, and ReplayTo(6)
    // removes it again. Without that step the next trial would be scored on top of this one and
    // for the wrong seat.
    const int32_t before = m_gameCopy.GetMoveCount();
    if (m_gameCopy.DoMove(&move, nullptr) != 0)
        return -1;
    const int32_t score = m_gameCopy.GetMoveScore(m_gameCopy.GetMoveCount() - 1);
    m_gameCopy.ReplayTo(before);
    return score;
}
