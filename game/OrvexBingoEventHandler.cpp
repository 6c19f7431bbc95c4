/*
 * Fits the best-play round to an exercise on seven-tile plays. Start, panel and round end are
 * inherited, and the request and commit handlers extend the inherited ones. ReceivedNotifyMove
 * replaces its counterpart but still books the move through CountRound, on which the inherited
 * round end and panel depend.
 */
#include "game/OrvexBingoEventHandler.h"

#include "game/GameInterface.h"
#include "game/GenericData.h"
#include "game/LexavantBoard.h"
#include "game/OrvexCharacter.h"
#include "wordgame/GameState.h"

#include <algorithm>

COrvexBingoEventHandler::COrvexBingoEventHandler(COrvexHandlerContext* context,
                                                 CGameController* controller)
    : COrvexBestPlayEventHandler(context, controller, "COrvexBingoEventHandler", 4)
{
    m_NextGameSetup.m_lesson = 3;
}

int32_t COrvexBingoEventHandler::GetRoundCount() const
{
    // The inherited panel and round end get this count through the virtual call.
    return std::max(g_GenericData.m_bingoExercises, 1);
}

void COrvexBingoEventHandler::ReceivedGetMove()
{
    COrvexBestPlayEventHandler::ReceivedGetMove();
    // The first round keeps the lesson's hint on the status line.
    if (m_trainingRound > 0)
        SetStatus("");
}

void COrvexBingoEventHandler::CommitHumanMove()
{
    // Without a board view the play is the one laid by ShowCandidateOnBoard, if any.
    CLexavantBoard* board = Board();
    const bool acceptable = board ? board->IsPlacementValid() : m_turnPlay.m_row >= 0;
    // A refused placement leaves the request open, so the trainee can change the play and commit
    // again.
    if (acceptable)
        COrvexBestPlayEventHandler::CommitHumanMove();
    SetTurnEvent(8);
}

void COrvexBingoEventHandler::ReceivedNotifyMove()
{
    const CPlayerRequestPtr request = m_requests[REQUEST_NOTIFY_MOVE].m_player;
    if (!request || !request->m_game)
        return;
    const CGameState& game = *request->m_game;
    const CMove& move = request->m_record;
    CLexavantBoard* board = Board();
    COrvexCharacter* character = Character();
    if (move.IsChallenge())
    {
        SetStatus("Orvex challenged your play successfully");
        if (board)
            board->ReturnNewTilesToRack();
        PlaySound("OrvexWordChallengedSuccessful");
    }
    else
    {
        // An invalid word is neither shown nor listed, yet it reaches CountRound: with a reference
        // of 80 the trainee's total grows by 0, the reference total by 80 and the round number by
        // 1.
        if (!game.LastMoveFormedInvalidWord())
        {
            const UIPlayRecord record = MakePlayRecord(move);
            if (character && PlacesSevenTiles(record))
                character->ReactToEvent(true, false, false, false, 0, 0);
            if (board)
                board->ShowPlay(&record);
            // A pass or an exchange lays no word, so the word list is left alone.
            if (!move.IsPassOrExchange())
            {
                const bool added = AddWordsOfMove(game);
                if (m_context->m_interface)
                    m_context->m_interface->RefreshWordsPopup(added);
            }
        }
        // A pass or an exchange scores 0: the round counts without points.
        CountRound(move, game);
        if (character)
            character->ReactToEvent(false, false, false, false, move.m_score, m_referenceScore);
        UpdatePlayerPanel(game);
    }
    FreeNotifyRequest();
    SetTurnEvent(4);
}
