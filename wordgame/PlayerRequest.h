#pragma once

#include "wordgame/Event.h"
#include "wordgame/Move.h"

#include <cstdint>
#include <memory>
#include <mutex>

class CGameState;

// One request of a player to the game window. It is shared between the asking thread and the
// user-interface thread and lives as long as either holds it, so neither ever points into
// memory the other may free. The asker fills the contents before posting and closes the
// request when it stops waiting; an answer that comes after that is dropped, never taken as
// the answer to a later request.
class CPlayerRequest
{
public:
    CPlayerRequest(uint32_t message, uint32_t seat);
    ~CPlayerRequest();
    CPlayerRequest(const CPlayerRequest&) = delete;
    CPlayerRequest& operator=(const CPlayerRequest&) = delete;

    uint32_t Message() const { return m_message; }
    uint32_t Seat() const { return m_seat; }

    // Contents, written before posting and read-only afterwards.
    uint32_t m_seatOnTurn = 0;                // KUJM_GET_CHALLENGE
    bool m_mayChallenge = false;              // KUJM_GET_MOVE
    std::unique_ptr<const CGameState> m_game; // a copy of the asker's game
    CMove m_record;                           // KUJM_NOTIFY_MOVE: the record to show

    // Answers, on the user-interface thread; false when the request was already closed or
    // answered, and the answer is then dropped.
    bool AnswerMove(const CMove& move);         // KUJM_GET_MOVE
    bool AnswerChallenge();                     // KUJM_GET_CHALLENGE: the seat challenges
    bool AnswerDone();                          // KUJM_NOTIFY_MOVE: the record has been shown
    bool AnswerTimeUsed(uint32_t milliseconds); // KUJM_GET_TIME_USED
    bool IsOpen() const;

    // The asker waits on this event; it is set once, by the answer.
    CEvent* AnswerEvent() { return &m_answered; }
    // Ends the request. True when an answer came first; Answer and TimeUsed then hold it.
    bool Close();
    const CMove& Answer() const { return m_answer; }
    uint32_t TimeUsed() const { return m_timeUsed; }

private:
    enum class EState
    {
        Open,
        Answered,
        Closed
    };

    bool Accept();

    const uint32_t m_message;
    const uint32_t m_seat;
    mutable std::mutex m_lock;
    EState m_state = EState::Open;
    CEvent m_answered{false, false};
    CMove m_answer;
    uint32_t m_timeUsed = 0;
};

using CPlayerRequestPtr = std::shared_ptr<CPlayerRequest>;
