// The normal game's side of the play surface: the position laid on the board at each turn,
// whose tiles the rack shows, the hand-over between people at one machine, a play announced with
// its effects and sound, a challenge's outcome, and this turn's play taken from the board when the
// user commits it.

#include "game/GameInterface.h"
#include "game/GameTexts.h"
#include "game/LexavantBoard.h"
#include "game/LexavantCursor.h"
#include "game/OrvexGameEventHandler.h"
#include "game/PlaySurface.h"
#include "game/Rack.h"
#include "wordgame/GameSetup.h"
#include "wordgame/GameState.h"
#include "wordgame/Move.h"

#include <cctype>
#include <cstring>

namespace
{
constexpr int32_t kBingoTiles = 7;
constexpr int32_t kPopupOk = 5;
// Indexed by the value of GetHighestPremium, which must stay within 0 to 5; 3 and 4 share a sound.
const char* const kPlaySounds[6] = {"OrvexWordPlayed", "OrvexDoubleLetter", "OrvexTripleLetter",
                                    "OrvexDoubleWord", "OrvexDoubleWord",   "OrvexTripleWord"};

// Drops the top bit and lowers the case, so both 65 and 193 become 'a'.
char BoardLetter(uint8_t letter)
{
    return char(std::tolower(letter & 127));
}

// The board's record of an engine placement.
UIPlayRecord PlayRecordOf(const CMove& move)
{
    UIPlayRecord record;
    CLexavantBoard::ResetPlayRecord(&record);
    for (size_t i = 0; i < kMoveWordSize - 1 && move.m_word[i]; ++i)
        record.m_letters[i] = BoardLetter(uint8_t(move.m_word[i]));
    record.m_direction = move.m_across ? 1 : 0;
    record.m_row = move.m_across ? move.m_line : move.m_start;
    record.m_column = move.m_across ? move.m_start : move.m_line;
    record.m_blank1 = move.m_blank1;
    record.m_blank2 = move.m_blank2;
    record.m_newTiles = move.m_tileCount;
    return record;
}
} // namespace

CPlaySurface* COrvexGameEventHandler::Surface() const
{
    return m_context ? m_context->m_playSurface : nullptr;
}

// Lays the whole position afresh: each cell is either set or cleared, so the result does not
// depend on what the board showed before.
void COrvexGameEventHandler::UpdateBoard(const CGameState& game)
{
    CPlaySurface* surface = Surface();
    CLexavantBoard* board = surface ? surface->m_board : nullptr;
    if (!board)
        return;
    board->GetGameCopy() = game;
    for (int32_t row = 0; row < kBoardCells; ++row)
        for (int32_t col = 0; col < kBoardCells; ++col)
        {
            // A state without players counts as an empty board, and its cells are not read.
            const uint8_t letter = game.GetPlayerCount() > 0 ? game.GetLetter(row, col) : 0;
            board->SetBlank(row, col, letter && game.IsBlank(row, col));
            if (letter)
            {
                board->SetLetter(row, col, BoardLetter(letter), 2);
                board->SetTileState(row, col, 2);
            }
            else
            {
                board->SetLetter(row, col, 0, -1);
                board->SetTileState(row, col, 0);
            }
        }
    board->UpdateNeighbourFlags();
}

// A seat out of range leaves the rack as it was.
void COrvexGameEventHandler::ShowSeatRack(const CGameState& game, int32_t seat)
{
    CPlaySurface* surface = Surface();
    if (surface && surface->m_rack && seat >= 0 && seat < game.GetPlayerCount())
        surface->m_rack->SetTiles(game.GetRack(seat));
}

void COrvexGameEventHandler::UpdateRack(const CGameState& game, bool lastMover)
{
    if (game.GetPlayerCount() <= 0)
        return;
    // Seats move in turn from seat 0: after 5 moves among 3 players, seat 2 is to move.
    const int32_t toMove = game.GetMoveCount() % game.GetPlayerCount();
    const bool computer = GetPlayerType(toMove, true) == int32_t(PT_AI);
    const bool showComputers = m_options.m_switches[OPTION_SHOW_ORVEXS_TILES] != 0;
    int32_t seat = toMove;
    // In a network game the local player's rack stays in view, whatever lastMover says, unless a
    // computer is to move and its tiles may be shown. In a local game a hidden computer rack gives
    // way to the next human's.
    if (HasRemoteSeat())
        seat = computer && showComputers ? toMove : FindLocalNetworkPlayer();
    else if (lastMover)
        seat = game.GetLastMover(true);
    else if (computer && !showComputers)
        seat = GetLocalHumanSeat();
    ShowSeatRack(game, seat);
}

void COrvexGameEventHandler::PrepareBoardForTurn(const CGameState& game)
{
    CPlaySurface* surface = Surface();
    if (!surface || !surface->m_board)
        return;
    // Unlike UpdateBoard this leaves the cells alone; only the board's copy of the game and the
    // rack follow the new turn.
    surface->m_board->GetGameCopy() = game;
    UpdateRack(game, false);
}

void COrvexGameEventHandler::SetBoardInput(bool on)
{
    if (CPlaySurface* surface = Surface(); surface && surface->m_board)
        surface->m_board->SetInputEnabled(on);
}

void COrvexGameEventHandler::SetRackInput(bool on)
{
    if (CPlaySurface* surface = Surface(); surface && surface->m_rack)
        surface->m_rack->SetEnabled(on);
}

void COrvexGameEventHandler::ShowRack(bool shown)
{
    if (CPlaySurface* surface = Surface(); surface && surface->m_rack)
        surface->m_rack->SetHidden(!shown);
}

// At least two people share this machine and nobody plays remotely.
bool COrvexGameEventHandler::HandsOver() const
{
    return !HasRemoteSeat() && CountSeatsOfType(PT_HUMAN) >= 2;
}

// The next player's tiles stay out of sight, and the board out of reach, until the player at
// the keyboard has handed over; the popup's OK gives both back.
void COrvexGameEventHandler::ShowHandOverPopup()
{
    ShowRack(false);
    SetBoardInput(false);
    IGameInterface* ui = m_context->m_interface;
    if (!ui)
        return;
    // The name comes from m_seatToMove, so the caller must set it first, as ReceivedGetMove does.
    ui->ShowPopup(FormatGameText(55, SeatName(m_seatToMove).c_str()).c_str(), kPopupOk);
    ui->NotePopupOpen();
}

void COrvexGameEventHandler::ShowPlayOnBoard(const CMove& record, const CGameState& game,
                                             int32_t mover)
{
    CPlaySurface* surface = Surface();
    CLexavantBoard* board = surface ? surface->m_board : nullptr;
    if (!board)
        return;
    board->GetGameCopy() = game;
    const bool remoteMover = HasRemoteSeat() && mover != m_localNetworkSeat;
    // The local user may have tiles lying on the board or held by the cursor while another seat
    // moves; they go back first so they do not mix with the arriving play.
    if (GetPlayerType(mover, true) == int32_t(PT_AI) || remoteMover)
    {
        board->ReturnNewTilesToRack();
        board->ShowWordCursor(false);
        if (surface->m_cursor)
            surface->m_cursor->ReturnTileToRack();
    }
    if (!record.IsPlacement())
    {
        UpdateRack(game, false);
        return;
    }
    UIPlayRecord play = PlayRecordOf(record);
    // The premium is worked out once and serves both the sound and ReactToPlay; a play of 7 tiles
    // overrides the sound only.
    const int32_t premium = board->GetHighestPremium(&play);
    surface->PlaySound(record.m_tileCount == kBingoTiles ? "OrvexBingoFireWorks"
                                                         : kPlaySounds[premium]);
    board->StopAnimations();
    board->ShowPlay(&play);
    ReactToPlay(record, mover, premium);
    UpdateRack(game, false);
}

void COrvexGameEventHandler::ShowChallengeOnBoard(const CMove* play, bool stands,
                                                  const CGameState& game)
{
    CPlaySurface* surface = Surface();
    CLexavantBoard* board = surface ? surface->m_board : nullptr;
    if (!board)
        return;
    // A null play, or one that is not a placement, skips the result display but still refreshes
    // the board and rack.
    if (play && play->IsPlacement())
    {
        if (!stands && board->GetBoardAnimations())
            board->StopAnimations();
        const UIPlayRecord record = PlayRecordOf(*play);
        board->ShowChallengeResult(&record, stands);
    }
    UpdateBoard(game);
    // True asks for the last mover's rack in a local game, not the next player's.
    UpdateRack(game, true);
    if (surface->m_cursor)
        surface->m_cursor->SetHeldTile(0);
}

void COrvexGameEventHandler::TakePlayFromBoard()
{
    CPlaySurface* surface = Surface();
    CLexavantBoard* board = surface ? surface->m_board : nullptr;
    // A row of 0 or more means this turn's play was already taken and stays as it is; an invalid
    // placement takes nothing.
    if (!board || m_turnPlay.m_row >= 0 || !board->IsPlacementValid())
        return;
    board->ShowWordCursor(false);
    board->GetPlay(&m_turnPlay);
    // Counted while the play still lies on the board, so 0 means the play uses up the rack.
    m_turnPlay.m_emptiesRack = surface->m_rack && surface->m_rack->CountTiles() == 0;
}
