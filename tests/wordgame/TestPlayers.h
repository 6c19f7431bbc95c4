#pragma once

#include "wordgame/Event.h"
#include "wordgame/GameState.h"
#include "wordgame/Move.h"
#include "wordgame/Player.h"

#include <atomic>
#include <functional>

// A seat driven by the test: its answers come from the functions, which run on the slot
// thread and see the player's private game; it counts what it is asked and told.
class CTestPlayer : public CPlayer
{
public:
    using MoveScript = std::function<void(const CGameState& game, int32_t seat, CMove* answer,
                                          CEvent* endOfMove, CEvent* endOfGame)>;
    using ChallengeScript = std::function<bool(const CGameState& game, int32_t seat)>;

    CTestPlayer(MoveScript move, ChallengeScript challenge = nullptr)
        : m_move(std::move(move)), m_challenge(std::move(challenge))
    {
    }

    int32_t GetMove(CMove* answer, CEvent* endOfMove, CEvent* endOfGame) override
    {
        ++m_moves;
        if (m_move)
            m_move(*m_game, m_seat, answer, endOfMove, endOfGame);
        return 0;
    }

    bool GetChallenge(CEvent*, CEvent*) override
    {
        ++m_challenges;
        return m_challenge && m_challenge(*m_game, m_seat);
    }

    bool NotifyMove(const CMove* record, CEvent*) override
    {
        ++m_notified;
        if (record->IsChallenge())
            m_lastChallenger = record->m_challenger;
        return false;
    }

    void EndOfGame() override { ++m_endOfGame; }

    std::atomic<int> m_moves{0};
    std::atomic<int> m_challenges{0};
    std::atomic<int> m_notified{0};
    std::atomic<int> m_endOfGame{0};
    std::atomic<int> m_lastChallenger{-1};

private:
    MoveScript m_move;
    ChallengeScript m_challenge;
};

// The bound of every wait in these tests.
constexpr uint32_t kTestWaitMs = 20000;

// Scripts for the usual answers.
inline CTestPlayer::MoveScript PassAlways()
{
    return [](const CGameState&, int32_t, CMove* answer, CEvent*, CEvent*)
    { answer->InitTiles(""); };
}

// Waits for the end of the request, as a person who never answers.
inline CTestPlayer::MoveScript WaitForTheEnd()
{
    return [](const CGameState&, int32_t, CMove*, CEvent* endOfMove, CEvent* endOfGame)
    {
        CEvent* events[] = {endOfMove, endOfGame};
        WaitForEvents(events, 2, kTestWaitMs);
    };
}
