/*
 * Settles under one lock whether an answer or the asker's Close comes first: Open moves to
 * Answered once, and a later or repeated answer is refused and leaves the stored data alone.
 */
#include "wordgame/PlayerRequest.h"

#include "wordgame/GameState.h"

CPlayerRequest::CPlayerRequest(uint32_t message, uint32_t seat) : m_message(message), m_seat(seat)
{
}

CPlayerRequest::~CPlayerRequest() = default;

// The caller must hold m_lock, which std::mutex does not let Accept take again.
bool CPlayerRequest::Accept()
{
    if (m_state != EState::Open)
        return false;
    m_state = EState::Answered;
    return true;
}

bool CPlayerRequest::AnswerMove(const CMove& move)
{
    {
        std::lock_guard lock(m_lock);
        if (!Accept())
            return false;
        m_answer = move;
    }
    // Set after the lock is released, so the woken asker can enter Close without waiting for it.
    m_answered.Set();
    return true;
}

bool CPlayerRequest::AnswerChallenge()
{
    {
        std::lock_guard lock(m_lock);
        if (!Accept())
            return false;
    }
    m_answered.Set();
    return true;
}

bool CPlayerRequest::AnswerDone()
{
    return AnswerChallenge();
}

bool CPlayerRequest::AnswerTimeUsed(uint32_t milliseconds)
{
    {
        std::lock_guard lock(m_lock);
        if (!Accept())
            return false;
        m_timeUsed = milliseconds;
    }
    m_answered.Set();
    return true;
}

bool CPlayerRequest::IsOpen() const
{
    std::lock_guard lock(m_lock);
    return m_state == EState::Open;
}

bool CPlayerRequest::Close()
{
    std::lock_guard lock(m_lock);
    const bool answered = m_state == EState::Answered;
    m_state = EState::Closed;
    return answered;
}
