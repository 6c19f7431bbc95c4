/*
 * Carries the common work of the training modes between an incoming request and the play surface.
 * A set-state message becomes calls of UpdateBoard, UpdateRack and UpdatePlayerPanel, which a mode
 * may override, while turn events and status lines go to the interface. Board, rack and character
 * are looked up in the context at each use, so callers test them for null. The trainee is the
 * player id held for seat 0, and the name is read from the database by that id.
 */
#include "game/OrvexSchoolEventHandler.h"

#include "game/GameInterface.h"
#include "game/LexavantBoard.h"
#include "game/LexavantCursor.h"
#include "game/PlaySurface.h"
#include "game/PlayerDatabase.h"
#include "game/Rack.h"
#include "wordgame/GameState.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace
{
// Drops the top bit before lowering the case, so both 65 and 193 become 'a'.
char BoardLetter(uint8_t letter)
{
    return static_cast<char>(std::tolower(letter & 127));
}
} // namespace

// The class name is kept as a pointer, so it has to outlive the handler, as a string literal does.
COrvexSchoolEventHandler::COrvexSchoolEventHandler(COrvexHandlerContext* context,
                                                   const char* className)
    : CAbstractOrvexEventHandler(context), m_className(className)
{
}

void COrvexSchoolEventHandler::NeverReceived(const char* slot) const
{
    const std::string line =
        std::string(m_className) + "::" + slot + "  Never should receive this Message";
    Trace(line.c_str());
}

void COrvexSchoolEventHandler::ReceivedSetState()
{
    const CPlayerRequestPtr& request = m_requests[REQUEST_SET_STATE].m_player;
    if (!request || !request->m_game)
        return;
    const CGameState& game = *request->m_game;
    UpdateBoard(game);
    UpdateRack(game, false);
    UpdatePlayerPanel(game);
}

void COrvexSchoolEventHandler::UpdateBoard(const CGameState& game)
{
    CLexavantBoard* board = Board();
    if (!board)
        return;
    // The board holds a game of its own, which has to match the letters set below.
    board->GetGameCopy() = game;
    for (int32_t row = 0; row < kBoardCells; ++row)
        for (int32_t col = 0; col < kBoardCells; ++col)
        {
            // A game without players is not asked for letters; it counts as empty. Empty squares
            // are written too, which removes tiles left from the previous position.
            const uint8_t letter = game.GetPlayerCount() > 0 ? game.GetLetter(row, col) : 0;
            board->SetBlank(row, col, letter && game.IsBlank(row, col));
            board->SetLetter(row, col, letter ? BoardLetter(letter) : 0, letter ? 2 : -1);
            board->SetTileState(row, col, letter ? 2 : 0);
        }
    // Runs after the loops, since a square's neighbours must have their final letters first.
    board->UpdateNeighbourFlags();
}

void COrvexSchoolEventHandler::UpdateRack(const CGameState& game, bool)
{
    CRack* rack = Rack();
    if (!rack || game.GetPlayerCount() <= 0)
        return;
    // The moves made modulo the players give the seat to move: after 5 moves with 2 players it is
    // seat 1. The check above also keeps the divisor from being 0.
    const char* tiles = game.GetRack(game.GetMoveCount() % game.GetPlayerCount());
    if (std::strlen(tiles) > 7)
        rack->SetTilesFromLeft(tiles);
    else
        rack->SetTiles(tiles);
}

std::string COrvexSchoolEventHandler::GetTraineeName() const
{
    // The zeroed buffer makes the name empty when there is no database.
    char name[kSetupNameSize] = {};
    if (m_context->m_playerDatabase)
        m_context->m_playerDatabase->GetName(m_playerDatabaseIndex[0], name, sizeof name);
    return name;
}

void COrvexSchoolEventHandler::SeatTrainee(int32_t playerId, bool withComputer)
{
    // The id is stored before the name is read, because GetTraineeName looks up seat 0's id.
    if (playerId != -1)
        m_playerDatabaseIndex[0] = playerId;
    const std::string name = GetTraineeName();
    CGameSetupSeat& trainee = m_NextGameSetup.m_seats[0];
    trainee.m_kind = PT_HUMAN;
    std::snprintf(trainee.m_name, sizeof trainee.m_name, "%s", name.c_str());
    if (!withComputer)
        return;
    // The computer partner plays under the trainee's own name; the kind tells the two seats apart.
    CGameSetupSeat& partner = m_NextGameSetup.m_seats[1];
    partner.m_kind = PT_AI;
    std::snprintf(partner.m_name, sizeof partner.m_name, "%s", name.c_str());
}

void COrvexSchoolEventHandler::FreeNotifyRequest()
{
    // The answer has to come before FreeRequest, which lets go of the request.
    if (const CPlayerRequestPtr& request = m_requests[REQUEST_NOTIFY_MOVE].m_player)
        request->AnswerDone();
    FreeRequest(REQUEST_NOTIFY_MOVE);
}

void COrvexSchoolEventHandler::PlaySound(const char* name) const
{
    if (m_context->m_playSurface)
        m_context->m_playSurface->PlaySound(name);
}

void COrvexSchoolEventHandler::SetStatus(const std::string& text) const
{
    if (m_context->m_interface)
        m_context->m_interface->SetStatusLine(text.c_str());
}

void COrvexSchoolEventHandler::StartGameBar(int32_t turnEvent) const
{
    IGameInterface* ui = m_context->m_interface;
    if (!ui)
        return;
    ui->SetTrainingGameBar(m_miniGameMode);
    ui->SetGameBarPhase(turnEvent);
    ui->SetHintButtons(true, true);
    ui->CloseAllPopups();
}

void COrvexSchoolEventHandler::SetTurnEvent(int32_t turnEvent) const
{
    if (m_context->m_interface)
        m_context->m_interface->SetGameBarPhase(turnEvent);
}

void COrvexSchoolEventHandler::ClearPlaySurface() const
{
    CPlaySurface* surface = m_context->m_playSurface;
    if (!surface)
        return;
    if (surface->m_board)
        surface->m_board->Clear();
    if (surface->m_cursor)
        surface->m_cursor->SetHeldTile(0);
}

void COrvexSchoolEventHandler::DisableInput() const
{
    if (CRack* rack = Rack())
        rack->SetEnabled(false);
    if (CLexavantBoard* board = Board())
        board->SetInputEnabled(false);
}

// A row of 0 or more means this turn's play is already held, so a second call leaves it unchanged.
void COrvexSchoolEventHandler::TakePlayFromBoard()
{
    CLexavantBoard* board = Board();
    if (!board || m_turnPlay.m_row >= 0)
        return;
    board->ShowWordCursor(false);
    board->GetPlay(&m_turnPlay);
    // Without a rack on screen the flag is false.
    m_turnPlay.m_emptiesRack = Rack() && Rack()->CountTiles() == 0;
}

CLexavantBoard* COrvexSchoolEventHandler::Board() const
{
    return m_context->m_playSurface ? m_context->m_playSurface->m_board : nullptr;
}

CRack* COrvexSchoolEventHandler::Rack() const
{
    return m_context->m_playSurface ? m_context->m_playSurface->m_rack : nullptr;
}

COrvexCharacter* COrvexSchoolEventHandler::Character() const
{
    return m_context->m_playSurface ? m_context->m_playSurface->m_character : nullptr;
}

// The record is taken by value, so the board's count does not reach the caller's record.
bool COrvexSchoolEventHandler::PlacesSevenTiles(UIPlayRecord record) const
{
    if (CLexavantBoard* board = Board())
        board->CountNewTilesInPlay(&record);
    return record.m_newTiles == 7;
}

UIPlayRecord MakePlayRecord(const CMove& move)
{
    UIPlayRecord record;
    // Stops one short of the array's size, so the last character keeps its initial zero and ends
    // the word.
    for (size_t i = 0; i + 1 < kMoveWordSize && move.m_word[i]; ++i)
        record.m_letters[i] = BoardLetter(static_cast<uint8_t>(move.m_word[i]));
    record.m_direction = move.m_across ? 1 : 0;
    record.m_row = move.m_across ? move.m_line : move.m_start;
    record.m_column = move.m_across ? move.m_start : move.m_line;
    record.m_blank1 = move.m_blank1;
    record.m_blank2 = move.m_blank2;
    record.m_newTiles = move.m_tileCount;
    return record;
}
