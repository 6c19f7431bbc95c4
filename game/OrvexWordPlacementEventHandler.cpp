/*
 * Adapts the best-play exercise to word placement by changing the lesson, the number of rounds and
 * the treatment of a reported move. A play is shown, its words are added and the round is counted;
 * a challenge, pass or exchange counts no round and restores the saved total instead. Both paths
 * end by refreshing the panel, releasing the notification and setting the turn event.
 */
#include "game/OrvexWordPlacementEventHandler.h"

#include "game/GameInterface.h"
#include "game/GameTexts.h"
#include "game/GenericData.h"
#include "game/LexavantBoard.h"
#include "game/OrvexCharacter.h"
#include "wordgame/GameState.h"

#include <algorithm>

COrvexWordPlacementEventHandler::COrvexWordPlacementEventHandler(COrvexHandlerContext* context,
                                                                 CGameController* controller)
    : COrvexBestPlayEventHandler(context, controller, "COrvexWordPlacementEventHandler", 2)
{
    m_NextGameSetup.m_lesson = 3;
}

int32_t COrvexWordPlacementEventHandler::GetRoundCount() const
{
    // At least one round is played, even when the setting is 0 or negative.
    return std::max(g_GenericData.m_wordPlacementExercises, 1);
}

void COrvexWordPlacementEventHandler::StartMiniGame(int32_t playerId)
{
    m_savedTotal = 0;
    COrvexBestPlayEventHandler::StartMiniGame(playerId);
}

void COrvexWordPlacementEventHandler::ReceivedNotifyMove()
{
    // Holds its own copy of the pointer, as game and move refer into the request until the end of
    // the method.
    const CPlayerRequestPtr request = m_requests[REQUEST_NOTIFY_MOVE].m_player;
    if (!request || !request->m_game)
        return;
    const CGameState& game = *request->m_game;
    const CMove& move = request->m_record;
    if (move.IsChallenge() || move.IsPassOrExchange())
    {
        m_trainingPlayerPoints = m_savedTotal;
        SetStatus(FormatGameText(48, "Orvex"));
    }
    else
    {
        const UIPlayRecord record = MakePlayRecord(move);
        if (CLexavantBoard* board = Board())
            board->ShowPlay(&record);
        const bool added = AddWordsOfMove(game);
        if (m_context->m_interface)
            m_context->m_interface->RefreshWordsPopup(added);
        // Saved before CountRound, so that a later challenge can go back to the total without this
        // play. If the round raises 30 to 54, the challenge restores 30.
        m_savedTotal = m_trainingPlayerPoints;
        CountRound(move, game);
        // Unlike the other round exercises, the character weighs the running totals.
        if (COrvexCharacter* character = Character())
            character->ReactToEvent(false, false, false, false, m_trainingPlayerPoints,
                                    m_trainingReferencePoints);
        SetStatus("");
    }
    UpdatePlayerPanel(game);
    FreeNotifyRequest();
    SetTurnEvent(3);
}
