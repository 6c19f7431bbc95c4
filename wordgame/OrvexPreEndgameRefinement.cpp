/*
 * Narrows a list of own moves down to the best one by testing them against the opponent's replies.
 * RefineCandidates first bounds the list, then repeatedly takes the most promising move, lowers
 * its value to what the strongest reply found allows and stores it in m_best if it still leads.
 * AddRefutation works the other way round: it generates own moves at the squares of a given reply
 * and sends the new ones through RefineCandidates. Both switch the generator between racks and
 * lists, so the own rack has to be prepared again before they return.
 */
#include "wordgame/OrvexPreEndgameSearch.h"

#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/SearchNode.h"

#include <algorithm>
#include <vector>

using namespace OrvexPreEndgame;

void COrvexPlayer::RefineCandidates(CPreEndgameSearch& search, CMove* candidates, int32_t count)
{
    const CEndgameReplies& replies = search.m_replyList;
    std::vector<int32_t> leavePoints(static_cast<size_t>(count), 0);
    std::vector<bool> remaining(static_cast<size_t>(count), true);

    for (int32_t index = 0; index < count && !ShouldStop();)
    {
        CMove& candidate = candidates[index];
        m_generator.SetAcceptMove(BoundPreEndgameMove, &search);
        m_generator.m_current.m_across = candidate.m_across;
        m_generator.m_current.m_line = candidate.m_line;
        m_generator.RecordMove(candidate.m_word, candidate.m_start);
        candidate.m_value = static_cast<float>(search.m_lower);
        candidate.m_wins = static_cast<float>(search.m_upper);
        // For now the tag is a flag, 1 when the deciding reply plays out, and it is read again
        // further down; only m_best is given a kCode value here.
        candidate.m_sourceTag = search.refuting && search.refuting->m_emptiesRack ? 1 : 0;
        leavePoints[static_cast<size_t>(index)] = search.m_leavePoints;
        const bool deeper = search.m_deeper;
        if (deeper)
            search.AddDeep(candidate, search.m_upper);
        // A deciding reply that keeps the singled-out letter ends the matter: the candidate
        // competes for m_best with these bounds and skips the second pass.
        if (replies.m_letter && search.refuting &&
            (search.refuting->m_rackSlots & ~replies.m_withoutLetter & kWholeRack) != 0)
        {
            if (Total(candidate) > Total(search.m_best))
            {
                search.m_best = candidate;
                search.m_best.m_sourceTag = kCodeSingledOut;
            }
            remaining[static_cast<size_t>(index)] = false;
            ++index;
            continue;
        }
        // Neighbours with the same leave and place share one bounding: if entries 3 to 5 match,
        // only 3 is bounded and the loop goes on at 6. Equal entries that are not adjacent are
        // bounded separately.
        int32_t next = index + 1;
        while (next < count && SamePlacement(candidates[next], candidate))
        {
            CMove& same = candidates[next];
            same.m_value = candidate.m_value;
            same.m_wins = candidate.m_wins;
            same.m_sourceTag = candidate.m_sourceTag;
            leavePoints[static_cast<size_t>(next)] = leavePoints[static_cast<size_t>(index)];
            if (deeper)
                search.AddDeep(same, search.m_upper);
            ++next;
        }
        index = next;
    }

    bool opponentPrepared = false;
    // A halt keeps the best found so far, a legal move: the referee does not use the answer.
    while (!ShouldStop())
    {
        int32_t chosen = -1;
        for (int32_t index = 0; index < count; ++index)
        {
            if (remaining[static_cast<size_t>(index)] &&
                (chosen < 0 || Total(candidates[index]) > Total(candidates[chosen])))
                chosen = index;
        }
        // Values can only fall in this pass, so once the leader does not beat m_best no other
        // candidate can: with a best of 14 and totals of 14 and 11 left, the loop ends.
        if (chosen < 0 || Total(candidates[chosen]) <= Total(search.m_best))
            break;
        CMove& candidate = candidates[chosen];
        bool goesOut = candidate.m_sourceTag == 1;
        if (!opponentPrepared)
        {
            m_generator.PrepareSearch(search.m_opponentRack.c_str(), 1);
            m_generator.m_evaluator->InitSubsets(search.m_opponentCounts);
            opponentPrepared = true;
        }
        // With room for one move, m_one[0] is the strongest reply recorded, and its negated total
        // is what the candidate is worth against it.
        m_generator.m_candidates = search.m_one;
        m_generator.m_candidateCapacity = 1;
        search.m_candidateLeave = candidate.m_rackSlots & kWholeRack;
        search.m_candidateLeavePoints = leavePoints[static_cast<size_t>(chosen)];

        // Stored refutations are tried first, as a single one may push this candidate down to
        // m_best or below and save the full generation.
        if (search.m_refutationCount > 0)
        {
            CMove played = candidate;
            CUndoRecord undo;
            if (m_game->DoMove(&played, &undo) == MOVE_APPLIED)
            {
                search.m_reachMax = -10000000;
                for (const CMoveEntry* reply = search.FirstRefutation(); reply;
                     reply = reply->m_next)
                {
                    if (!IsPlayableHere(*reply))
                        continue;
                    // The count is cleared for each reply, so a zero afterwards means that this
                    // reply was not recorded and m_one[0] must not be read.
                    m_generator.m_candidateCount = 0;
                    m_generator.SetAcceptMove(OnReplyMax, &search);
                    m_generator.m_current.m_across = reply->m_across;
                    m_generator.m_current.m_line = reply->m_line;
                    m_generator.RecordMove(reply->m_word, reply->m_start);
                    if (m_generator.m_candidateCount == 0)
                        continue;
                    const float value = -Total(search.m_one[0]);
                    if (value < candidate.m_value)
                    {
                        candidate.m_value = value;
                        candidate.m_wins = static_cast<float>(-search.m_reachMax);
                        goesOut = search.m_one[0].m_emptiesRack != 0;
                    }
                    // Breaking out of the reply loop, rather than going straight to the next
                    // candidate, lets UndoPlacement below take the candidate off the board.
                    if (Total(candidate) <= Total(search.m_best))
                        break;
                }
                m_game->UndoPlacement(undo);
            }
        }
        if (Total(candidate) > Total(search.m_best))
        {
            m_generator.m_candidateCount = 0;
            search.m_reachMax = -1000000;
            m_generator.GenerateRepliesAfter(candidate, OnReplyMax, true, &search);
            if (m_generator.m_candidateCount > 0)
            {
                const CMove reply = search.m_one[0];
                const float value = -Total(reply);
                if (value < candidate.m_value)
                {
                    candidate.m_value = value;
                    candidate.m_wins = static_cast<float>(-search.m_reachMax);
                    goesOut = reply.m_emptiesRack != 0;
                    search.AddRefutation(reply);
                }
            }
        }
        if (Total(candidate) > Total(search.m_best))
        {
            search.m_best = candidate;
            search.m_best.m_sourceTag = goesOut ? kCodeOpponentGoesOut
                                        : candidate.m_value == candidate.m_wins ? kCodeEqualBounds
                                                                                : kCodeBounded;
        }
        remaining[static_cast<size_t>(chosen)] = false;
    }
    // Callers go on to bound own moves, so the own rack must be back if the loop switched to the
    // opponent's.
    if (opponentPrepared)
    {
        m_generator.PrepareSearch(search.m_ownRack.c_str(), 1);
        m_generator.m_evaluator->InitSubsets(search.m_ownCounts);
    }
    if (search.m_best.m_sourceTag == kCodeOpponentGoesOut)
    {
        for (int32_t index = 0; index < count; ++index)
        {
            const CMove& candidate = candidates[index];
            const int32_t upper = static_cast<int32_t>(candidate.m_wins);
            // Candidates whose first deciding reply did not play out may still overtake: a score
            // of 20 with an upper bound of -3 makes 17 and is queued against a best of 15.
            if (candidate.m_sourceTag == 0 &&
                static_cast<float>(upper + candidate.m_score) > Total(search.m_best))
                search.AddDeep(candidate, upper);
        }
    }
}

// The own moves at the squares a reply uses: for a reply that plays out, every one bounded
// against the replies; otherwise those that block it.
void COrvexPlayer::AddRefutation(CPreEndgameSearch& search, const CMove& reply, CMove* candidates,
                                 int32_t count)
{
    // The array is as large as the capacity given to the generator, so the copy below cannot
    // overrun it.
    CMove found[kAnswerListSize];
    int32_t foundCount = 0;
    m_generator.PrepareSearch(search.m_ownRack.c_str(), kAnswerListSize);
    m_generator.m_evaluator->SetRack(search.m_ownCounts);
    m_generator.m_candidates = search.m_work;
    search.refuted = &reply;
    m_generator.GenerateRepliesAfter(reply, reply.m_emptiesRack ? BoundWithLetter : TouchesMove,
                                     false, &search);
    search.refuted = nullptr;
    for (int32_t index = 0; index < m_generator.m_candidateCount; ++index)
    {
        // Moves in the caller's list have had their turn in RefineCandidates, so only new ones are
        // worth another round.
        bool known = false;
        for (int32_t other = 0; other < count && !known; ++other)
            known = candidates[other].IsSameMove(search.m_work[index]);
        if (!known)
            found[foundCount++] = search.m_work[index];
    }
    m_generator.PrepareSearch(search.m_ownRack.c_str(), 1);
    if (foundCount > 0)
        RefineCandidates(search, found, foundCount);
}
