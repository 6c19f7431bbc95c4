/*
 * Replays a recorded game to a chosen move, shows it on board, rack and score panel, and serves
 * the written review of that move in pages. StartMiniGame has to run first, because it loads the
 * game and sets the move count on which the steps and pages depend. Pages are built in order, each
 * from the continuation value left by the one before, and earlier pages come from the cache. A
 * step to another move discards the pages and redraws the position.
 */
#include "game/OrvexGameRecapEventHandler.h"

#include "game/GameInterface.h"
#include "game/LexavantCursor.h"
#include "game/PlaySurface.h"
#include "game/PlayerDatabase.h"
#include "game/Rack.h"
#include "wordgame/GameReview.h"

#include <cstdio>

namespace
{
constexpr char kPageTooLarge[] = "Buffer To Small for Game Review";
constexpr char kNoGame[] = "There is no recorded game with moves to review.";

// Text that does not fit is cut and still terminated: with size 5, "There" arrives as "Ther". A
// null buffer or a size of 0 is left alone.
void CopyText(const std::string& text, char* buffer, int32_t size)
{
    if (buffer && size > 0)
        std::snprintf(buffer, static_cast<size_t>(size), "%s", text.c_str());
}
} // namespace

COrvexGameRecapEventHandler::COrvexGameRecapEventHandler(COrvexHandlerContext* context)
    : COrvexSchoolEventHandler(context, "COrvexGameRecapEventHandler")
{
    m_miniGameMode = 5;
    m_gameInProgress = 0;
}

// With the last built page at -1, page 0 counts as not yet built, and continuation 0 starts the
// review text from its beginning.
void COrvexGameRecapEventHandler::ForgetPages()
{
    m_page = 0;
    for (std::string& page : m_pageCache)
        page.clear();
    m_lastBuiltPage = -1;
    m_continuation = 0;
}

void COrvexGameRecapEventHandler::StartMiniGame(int32_t playerId)
{
    m_gameInProgress = 0;
    m_replayPosition = 1;
    ForgetPages();
    SeatTrainee(playerId, false);
    if (CPlaySurface* surface = m_context->m_playSurface; surface && surface->m_cursor)
        surface->m_cursor->SetHeldTile(0);
    if (m_context->m_interface)
    {
        m_context->m_interface->SetTrainingGameBar(5);
        m_context->m_interface->SetGameBarPhase(8);
    }
    // The rules are created once and stay owned by m_rules; the game receives just the raw
    // pointer, so m_rules must not be replaced while the game is in use.
    if (!m_recordedGame.GetRules())
    {
        m_rules.reset(CreateStandardRulesB());
        m_recordedGame.Init(m_rules.get(), 2);
    }
    // A game index without a record leaves the recorded game as it was.
    if (m_context->m_playerDatabase)
        m_context->m_playerDatabase->GetPlayerGame(GetTraineeId(), m_gameIndex, &m_recordedGame,
                                                   nullptr);
    m_moveCount = m_recordedGame.GetMoveCount();
    if (!HasGame())
    {
        SetStatus(kNoGame);
        return;
    }
    ShowPosition();
    ShowModeHint();
}

void COrvexGameRecapEventHandler::ShowPosition()
{
    // The replay comes first, because the board, rack and panel are all drawn from the state it
    // leaves.
    m_recordedGame.ReplayTo(m_replayPosition);
    UpdateBoard(m_recordedGame);
    UpdateRack(m_recordedGame, true);
    UpdatePlayerPanel(m_recordedGame);
    if (m_context->m_interface)
        m_context->m_interface->ShowReviewText();
}

// Shows the game carried by the request; the recorded game, its position and its pages stay
// untouched.
void COrvexGameRecapEventHandler::ReceivedSetState()
{
    const CPlayerRequestPtr& request = m_requests[REQUEST_SET_STATE].m_player;
    if (!request || !request->m_game)
        return;
    UpdateBoard(*request->m_game);
    UpdateRack(*request->m_game, true);
    UpdatePlayerPanel(*request->m_game);
}

void COrvexGameRecapEventHandler::UpdateRack(const CGameState& game, bool afterMove)
{
    CRack* rack = Rack();
    if (!rack || game.GetPlayerCount() <= 0)
        return;
    // After a move the rack of the last mover is shown, otherwise that of the seat to move: 5
    // moves and 2 players give seat 1. A negative seat empties the rack.
    const int32_t seat =
        afterMove ? game.GetLastMover(true) : game.GetMoveCount() % game.GetPlayerCount();
    rack->SetTiles(seat >= 0 ? game.GetRack(seat) : "");
}

void COrvexGameRecapEventHandler::UpdatePlayerPanel(const CGameState& game)
{
    if (!m_context->m_interface)
        return;
    for (int32_t seat = 0; seat < game.GetPlayerCount(); ++seat)
        m_context->m_interface->ShowScore(seat, game.GetPlayerScore(seat));
}

void COrvexGameRecapEventHandler::BuildPage(char* buffer, int32_t size)
{
    if (!buffer || size <= 0)
        return;
    if (!HasGame())
    {
        CopyText(kNoGame, buffer, size);
        return;
    }
    // Pages up to the last built one must come from the cache, since m_continuation already points
    // beyond them.
    if (m_page <= m_lastBuiltPage)
    {
        CopyText(m_pageCache[m_page], buffer, size);
        return;
    }
    buffer[0] = 0;
    const CGameState copy = m_recordedGame;
    // Replay positions count from 1 and the review's move index from 0, so position 1 asks for
    // move 0.
    const int32_t next = GetGameReviewText(GetTraineeName().c_str(), &copy, m_replayPosition - 1,
                                           m_continuation, buffer, static_cast<uint32_t>(size));
    // On -1 the message becomes the page and is cached like one, and m_continuation keeps its
    // value. On page 0 that value is 0, so IsLastPage holds and NextPage stays there.
    if (next == -1)
        CopyText(kPageTooLarge, buffer, size);
    else
        m_continuation = next;
    m_pageCache[m_page] = buffer;
    m_lastBuiltPage = m_page;
}

// Call BuildPage for the first page before this: IsLastPage compares with the last built page, and
// with none built m_page would move on to 1. The highest page is 24.
void COrvexGameRecapEventHandler::NextPage(char* buffer, int32_t size)
{
    // Past the last page, or past the cache, the page shown stays.
    if (HasGame() && !IsLastPage() && m_page < kReviewPageCache - 1)
        ++m_page;
    BuildPage(buffer, size);
}

void COrvexGameRecapEventHandler::PreviousPage(char* buffer, int32_t size)
{
    if (m_page > 0)
        --m_page;
    BuildPage(buffer, size);
}

void COrvexGameRecapEventHandler::StepForward()
{
    if (!HasGame() || m_replayPosition >= m_moveCount)
        return;
    // The pages describe the old position, so they are dropped before ShowPosition brings up the
    // review text again.
    ++m_replayPosition;
    ForgetPages();
    ShowPosition();
}

void COrvexGameRecapEventHandler::StepBack()
{
    if (!HasGame() || m_replayPosition <= 1)
        return;
    --m_replayPosition;
    ForgetPages();
    ShowPosition();
}
