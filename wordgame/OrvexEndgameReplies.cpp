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
    std::fill(std::begin(hasBest), std::end(hasBest), false);
    std::fill(std::begin(hasSecond), std::end(hasSecond), false);
    entryCount = 0;
}

CEndgameReplyTables::EKept CEndgameReplyTables::Keep(const CMove& move, CMove* displaced,
                                                     bool* hasDisplaced)
{
    *hasDisplaced = false;
    const int32_t leave = move.m_rackSlots & (kSubsets - 1);
    CMove& kept = best[leave];
    CMove& runnerUp = second[leave];
    if ((hasBest[leave] && SamePlace(kept, move)) ||
        (hasSecond[leave] && SamePlace(runnerUp, move)))
        return EKept::SamePlace;
    if (!hasBest[leave] || move.m_score > kept.m_score)
    {
        if (hasSecond[leave])
        {
            *displaced = runnerUp;
            *hasDisplaced = true;
        }
        if (hasBest[leave])
        {
            runnerUp = kept;
            hasSecond[leave] = true;
        }
        kept = move;
        hasBest[leave] = true;
        return EKept::Yes;
    }
    if (!hasSecond[leave] || move.m_score > runnerUp.m_score)
    {
        if (hasSecond[leave])
        {
            *displaced = runnerUp;
            *hasDisplaced = true;
        }
        runnerUp = move;
        hasSecond[leave] = true;
        return EKept::Yes;
    }
    return EKept::No;
}

CMoveEntry* CEndgameReplyTables::Link(const CMove* list, int32_t count, const CGameState* game)
{
    entryCount = 0;
    auto link = [&](const CMove& move)
    { AppendMoveEntry(entries, kMostReplies, entryCount, move); };
    for (int32_t index = 0; index < count; ++index)
        link(list[index]);
    for (int32_t leave = kSubsets - 1; leave >= 0; --leave)
    {
        if (hasBest[leave])
            link(best[leave]);
        if (hasSecond[leave])
            link(second[leave]);
    }
    CMoveEntry* first = entryCount > 0 ? &entries[0] : nullptr;
    map.SetGame(game);
    map.Build(first);
    return first;
}
