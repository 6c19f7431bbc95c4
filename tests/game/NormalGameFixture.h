#pragma once

#include "tests/game/GameTexts.h"
#include "tests/game/HandlerHarness.h"
#include "tests/wordgame/TestLexicon.h"
#include "wordgame/BestPlays.h"
#include "wordgame/GameState.h"
#include "wordgame/RequestMessages.h"

#include <gtest/gtest.h>

#include <string>

// The test lexicon and the program's texts for games on the handler, and the steps their tests
// share.
class NormalGameTest : public ::testing::Test
{
protected:
    // The move request pending for the seat; null, and the test failed, when none came.
    CPlayerRequestPtr WaitForMove(CHandlerHarness& game, uint32_t seat)
    {
        const auto asked = [&]
        {
            const CPlayerRequestPtr& request =
                game.m_handler->GetRequest(REQUEST_GET_MOVE).m_player;
            return request && request->Seat() == seat;
        };
        if (game.PumpUntil(asked))
            return game.m_handler->GetRequest(REQUEST_GET_MOVE).m_player;
        const CPlayerRequestPtr& pending = game.m_handler->GetRequest(REQUEST_GET_MOVE).m_player;
        ADD_FAILURE() << "no move request for seat " << seat << " in time; "
                      << (pending ? "seat " + std::to_string(pending->Seat()) + " is asked"
                                  : std::string("no seat is asked"))
                      << ", " << game.m_services.Queued() << " requests queued";
        return nullptr;
    }
    // Answers the move request with the engine's best play.
    static CMove PlayBest(const CPlayerRequestPtr& request)
    {
        CGameState position(*request->m_game);
        CMove best[1];
        EXPECT_EQ(FindAllPlays(&position, best, 1), 1);
        request->AnswerMove(best[0]);
        return best[0];
    }

    CTestLexicon m_lexicon;
    CGameTexts m_texts;
};
