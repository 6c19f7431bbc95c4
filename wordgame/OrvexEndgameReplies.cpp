/*
 * Keeps, for each set of rack slots a reply leaves unplayed, two high-scoring replies at different
 * places, then chains them behind a given list of moves and builds a square map from the chain.
 * Clear empties the tables for a new round of Keep calls, and Link copies what is kept when it is
 * called.
 */
#include "wordgame/OrvexSearchSupport.h"

#include <algorithm>

namespace
{
bool SamePlace(const CMove& a, const CMove& b)
{
    return a.m_line == b.m_line && a.m_start == b.m_start && a.m_across == b.m_across;
}
} // namespace

void CEndgameReplyTables::Clear()
{
    // Resetting the flags is enough, because a kept move is read only when its flag is set.
    std::fill(std::begin(m_hasBest), std::end(m_hasBest), false);
    std::fill(std::begin(m_hasSecond), std::end(m_hasSecond), false);
    m_entryCount = 0;
}

CEndgameReplyTables::EKept CEndgameReplyTables::Keep(const CMove& move, CMove* displaced,
                                                     bool* hasDisplaced)
{
    *hasDisplaced = false;
    const int32_t leave = move.m_rackSlots & (kSubsets - 1);
    CMove& kept = m_best[leave];
    CMove& runnerUp = m_second[leave];
    // The word is not compared: another word at the same place is reported as SamePlace whatever
    // it scores.
    if ((m_hasBest[leave] && SamePlace(kept, move)) ||
        (m_hasSecond[leave] && SamePlace(runnerUp, move)))
        return EKept::SamePlace;
    if (!m_hasBest[leave] || move.m_score > kept.m_score)
    {
        // With 30 and 22 kept, a 40 hands back the 22, moves the 30 down and takes its place; the
        // runner-up must be saved before it is overwritten.
        if (m_hasSecond[leave])
        {
            *displaced = runnerUp;
            *hasDisplaced = true;
        }
        if (m_hasBest[leave])
        {
            runnerUp = kept;
            m_hasSecond[leave] = true;
        }
        kept = move;
        m_hasBest[leave] = true;
        return EKept::Yes;
    }
    if (!m_hasSecond[leave] || move.m_score > runnerUp.m_score)
    {
        if (m_hasSecond[leave])
        {
            *displaced = runnerUp;
            *hasDisplaced = true;
        }
        runnerUp = move;
        m_hasSecond[leave] = true;
        return EKept::Yes;
    }
    return EKept::No;
}

CMoveEntry* CEndgameReplyTables::Link(const CMove* list, int32_t count, const CGameState* game)
{
    m_entryCount = 0;
    auto link = [&](const CMove& move)
    { AppendMoveEntry(m_entries, kMostReplies, m_entryCount, move); };
    for (int32_t index = 0; index < count; ++index)
        link(list[index]);
    for (int32_t leave = kSubsets - 1; leave >= 0; --leave)
    {
        if (m_hasBest[leave])
            link(m_best[leave]);
        if (m_hasSecond[leave])
            link(m_second[leave]);
    }
    // The chain lives in m_entries, so the next Link overwrites it.
    CMoveEntry* first = m_entryCount > 0 ? &m_entries[0] : nullptr;
    m_map.SetGame(game);
    m_map.Build(first);
    return first;
}
