/*
 * Plans an endgame over sets of rack slots held as bit masks. InitSubsets lists the canonical
 * sets, RecordSubsetScore keeps the best two scores for the set in m_currentSubset, and
 * BuildSubsetTables turns these into score, points-left and margin tables by set and number of
 * turns, one side per call. The spread methods compare two sets from those tables, so both sides
 * have to be built first. A build rewrites the recorded scores in place and needs newly recorded
 * ones each time.
 */
#include "wordgame/RackEvaluator.h"

#include "wordgame/GameRules.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace
{
constexpr int kWholeRack = CRackEvaluator::kSubsets - 1;
constexpr int kLastTurn = CRackEvaluator::kTurns - 1;

// What an unfinished plan costs in the ranking: twice the points left plus a fixed 12.
int Penalty(int pointsLeft)
{
    // The 12 is doubled as well: 5 points left cost 2 * (12 + 5) = 34 and 1 point costs 26, while
    // 0 points cost nothing.
    return pointsLeft != 0 ? 2 * (12 + pointsLeft) : 0;
}

// The cast drops high bits without a check, so scores, margins and sums must stay between -32768
// and 32767.
int16_t Narrow(int value)
{
    return static_cast<int16_t>(value);
}
} // namespace

void CRackEvaluator::InitSubsets(const uint16_t* rackCounts)
{
    std::memset(m_bestScore, 0, sizeof m_bestScore);
    std::memset(m_secondScore, 0, sizeof m_secondScore);
    std::memset(m_leavePoints, 0, sizeof m_leavePoints);
    m_subsetCount = 0;
    SetRack(rackCounts);
    // Counting down puts a set before all its subsets in m_subsets; CreditBlankSubstitutes relies
    // on that order.
    for (int subset = kWholeRack; subset >= 0; --subset)
    {
        if (!IsCanonical(static_cast<uint32_t>(subset)))
            continue;
        m_subsets[m_subsetCount++] = static_cast<uint16_t>(subset);
        m_leavePoints[subset] = SubsetPoints(static_cast<uint32_t>(subset));
    }
}

void CRackEvaluator::ClearSubsetScores()
{
    std::memset(m_bestScore, 0, sizeof m_bestScore);
    std::memset(m_secondScore, 0, sizeof m_secondScore);
}

// After 20, 35 and 28 the set holds 35 and 28: 35 pushes 20 down to second place and 28 then
// replaces it. A score equal to the best becomes the runner-up, and scores of 0 or less are not
// kept.
void CRackEvaluator::RecordSubsetScore(int32_t score)
{
    const int subset = m_currentSubset;
    if (subset >= kSubsets)
        return;
    if (score > m_bestScore[subset])
    {
        m_secondScore[subset] = m_bestScore[subset];
        m_bestScore[subset] = Narrow(score);
    }
    else if (score > m_secondScore[subset])
        m_secondScore[subset] = Narrow(score);
}

// The slots of `from` without those of `without`, each letter's remaining copies moved up to
// the letter's highest slots.
uint16_t CRackEvaluator::CanonicalDifference(uint16_t from, uint16_t without) const
{
    // With the rack string "aab", taking slot 1 from slots 0 to 2 leaves slots 0 and 2. The
    // remaining a moves up to slot 1, so the result is slots 1 and 2, whichever a was taken.
    const uint16_t remaining = static_cast<uint16_t>(from & ~without & kWholeRack);
    uint16_t result = static_cast<uint16_t>(remaining & ~((1u << std::min(m_rackLength, 7)) - 1));
    int slot = 0;
    while (slot < m_rackLength && slot < 7)
    {
        int end = slot;
        while (end + 1 < m_rackLength && end + 1 < 7 && m_rackString[end + 1] == m_rackString[slot])
            ++end;
        int copies = 0;
        for (int s = slot; s <= end; ++s)
            copies += (remaining >> s) & 1;
        for (int s = end; s > end - copies; --s)
            result = static_cast<uint16_t>(result | (1u << s));
        slot = end + 1;
    }
    return result;
}

// Per letter the copies add up; the sum holds each letter's highest slots.
uint16_t CRackEvaluator::MultisetSum(uint16_t first, uint16_t second) const
{
    // Bit i is set when slot i + 1 is not absent. Both arguments may hold the absent slots, and
    // the mask keeps that overlap from being carried down into a letter's slot.
    const uint16_t inside = static_cast<uint16_t>(static_cast<uint16_t>(~m_absentSlots) >> 1);
    uint16_t x = first;
    uint16_t y = second;
    while (y != 0)
    {
        // A slot held by both masks means one more copy, which moves to the next lower slot: slot
        // 1 of "aab" added to itself gives slots 0 and 1. The highest carried bit drops each
        // round, so the loop ends.
        const uint16_t common = x & y;
        x = x | y;
        y = static_cast<uint16_t>((common >> 1) & inside);
    }
    return x;
}

// Finds what is left after both plays. From a, a, b, the leaves "ab" and "aa" mean that a and b
// were played, so one a is left. The result comes without the absent slots.
uint16_t CRackEvaluator::CombineLeaves(uint16_t leaveA, uint16_t leaveB) const
{
    const uint16_t full = static_cast<uint16_t>(m_fullSubset);
    const uint16_t playedA = CanonicalDifference(full, leaveA);
    const uint16_t playedB = CanonicalDifference(full, leaveB);
    return CanonicalDifference(full, MultisetSum(playedA, playedB) | m_absentSlots);
}

// Step 2 of finishing: a played set scores at least what the same set with one letter replaced
// by a further blank scores, less that letter's value. With copies of the letter or of the
// blank the set stays canonical: the lowest copy of the letter goes, the next lower blank slot
// comes in.
void CRackEvaluator::CreditBlankSubstitutes()
{
    int rackBlanks = 0;
    while (rackBlanks < m_rackLength && m_rackString[rackBlanks] == kBlankTile)
        ++rackBlanks;
    if (rackBlanks == 0)
        return;
    // A substitute gives up a higher slot for a lower one, so it comes later in this falling list.
    // One pass therefore also credits sets in which two letters gave way to two blanks.
    for (int index = 0; index < m_subsetCount; ++index)
    {
        const uint16_t played = m_subsets[index];
        if (!HoldsBase(played) || m_bestScore[played] == 0)
            continue;
        int usedBlanks = 0;
        for (int slot = 0; slot < rackBlanks; ++slot)
            usedBlanks += (played >> slot) & 1;
        if (usedBlanks >= rackBlanks)
            continue;
        // Held blanks fill the highest blank slots: of 2 blanks, slot 1 comes in first and slot 0
        // second.
        const int newBlankSlot = rackBlanks - 1 - usedBlanks;
        for (int slot = rackBlanks; slot < m_rackLength && slot < 7; ++slot)
        {
            const bool lowestHeldCopy =
                ((played >> slot) & 1) &&
                (slot == rackBlanks || m_rackString[slot - 1] != m_rackString[slot] ||
                 !((played >> (slot - 1)) & 1));
            if (!lowestHeldCopy)
                continue;
            const uint16_t substitute =
                static_cast<uint16_t>((played & ~(1u << slot)) | (1u << newBlankSlot));
            const int credit = m_bestScore[played] - LetterValue(m_rackString[slot]);
            if (credit > m_bestScore[substitute])
                m_bestScore[substitute] = Narrow(credit);
        }
    }
}

// Scores were recorded under the tiles kept; swapping each set with its complement files them
// under the tiles played. Afterwards m_secondScore holds the margin between the two best scores,
// so a second call on the same scores would swap them back and read margins as scores.
void CRackEvaluator::FinishSubsetScores()
{
    for (int index = 0; index < m_subsetCount; ++index)
    {
        const uint16_t leave = m_subsets[index];
        if (!HoldsBase(leave))
            continue;
        const uint16_t played = CanonicalDifference(kWholeRack, leave) | m_absentSlots;
        // Both sets of a pair are visited, and the test lets one visit swap; otherwise the second
        // would undo the first.
        if (played <= leave)
        {
            std::swap(m_bestScore[leave], m_bestScore[played]);
            std::swap(m_secondScore[leave], m_secondScore[played]);
        }
    }
    CreditBlankSubstitutes();
    for (int index = 0; index < m_subsetCount; ++index)
    {
        const uint16_t played = m_subsets[index];
        if (m_secondScore[played] == 0 && m_bestScore[played] != 0)
        {
            // With no runner-up the margin is the whole score plus twice the set's points: 35 with
            // 6 points gives 47, while 35 against 28 gives 7.
            m_secondScore[played] = Narrow(2 * m_leavePoints[played] + m_bestScore[played]);
            m_onlyMove[played] = 1;
        }
        else
            m_secondScore[played] = Narrow(m_bestScore[played] - m_secondScore[played]);
    }
}

// Each entry holds the best plan for a set within a number of turns. A set worth 10 points starts
// at 0 - 2 * 22 = -44; a play of 20 that leaves 3 points ranks at 20 - 30 = -10 and wins turn 1.
// If those 3 points can go out for 6, turn 2 reaches 26 with nothing left.
void CRackEvaluator::BuildSubsetTables(int side, bool limitMargins)
{
    auto& score = side == 1 ? m_ownTurnScore : m_oppTurnScore;
    auto& left = side == 1 ? m_ownTurnLeft : m_oppTurnLeft;
    auto& margin = side == 1 ? m_ownTurnMargin : m_oppTurnMargin;
    if (side == 1 && limitMargins)
        std::memset(m_onlyMove, 0, sizeof m_onlyMove);
    FinishSubsetScores();

    struct Transition
    {
        uint16_t played;
        uint16_t rest;
    };
    uint16_t working[kSubsets];
    int workingCount = 0;
    for (int index = 0; index < m_subsetCount; ++index)
    {
        if (HoldsBase(m_subsets[index]))
            working[workingCount++] = m_subsets[index];
    }
    // At most 128 sets of at most 128 transitions each.
    Transition transitions[kSubsets][kSubsets];
    int transitionCount[kSubsets] = {};
    for (int s = 0; s < workingCount; ++s)
    {
        const uint16_t set = working[s];
        for (int t = 0; t < workingCount; ++t)
        {
            const uint16_t played = working[t];
            if ((played & ~set) == 0 && m_bestScore[played] != 0)
                transitions[s][transitionCount[s]++] = {
                    played,
                    static_cast<uint16_t>(CanonicalDifference(set, played) | m_absentSlots)};
        }
        score[set][0] = 0;
        margin[set][0] = 0;
        left[set][0] = Narrow(m_leavePoints[set]);
    }

    int turn = 1;
    for (bool changed = true; changed && turn <= kLastTurn; ++turn)
    {
        changed = false;
        for (int s = 0; s < workingCount; ++s)
        {
            const uint16_t set = working[s];
            // Starting from the previous turn's entry lets a plan use fewer turns. The plays below
            // read only column turn - 1, so the order of the sets does not matter.
            score[set][turn] = score[set][turn - 1];
            left[set][turn] = left[set][turn - 1];
            margin[set][turn] = margin[set][turn - 1];
            int current = score[set][turn] - Penalty(left[set][turn]);
            for (int t = 0; t < transitionCount[s]; ++t)
            {
                const Transition& move = transitions[s][t];
                const int raw = m_bestScore[move.played] + score[move.rest][turn - 1];
                const int candidate = raw - Penalty(left[move.rest][turn - 1]);
                if (candidate > current)
                {
                    // A plan's margin is the larger of its first play's and its remainder's. With
                    // limitMargins it is held to the lead over the plan it replaces, but not below
                    // the set's own points: margin 15, lead 4 and 6 points give 6.
                    int m = std::max<int>(m_secondScore[move.played], margin[move.rest][turn - 1]);
                    if (limitMargins && m > candidate - current)
                        m = std::min(m, std::max(candidate - current, m_leavePoints[set]));
                    margin[set][turn] = Narrow(m);
                    left[set][turn] = left[move.rest][turn - 1];
                    score[set][turn] = Narrow(raw);
                    current = candidate;
                }
                else if (limitMargins)
                {
                    // A plan that loses narrowly lowers the margin too, again not below the set's
                    // points.
                    int d = current - candidate;
                    if (margin[set][turn] > d)
                    {
                        d = std::max(d, m_leavePoints[set]);
                        if (margin[set][turn] > d)
                            margin[set][turn] = Narrow(d);
                    }
                }
            }
            // A pass builds its column from the one before it alone, so once all three tables
            // repeat, further passes would repeat them as well.
            changed = changed || score[set][turn] != score[set][turn - 1] ||
                      left[set][turn] != left[set][turn - 1] ||
                      margin[set][turn] != margin[set][turn - 1];
        }
    }
    // The last pass computed turn - 1; every later turn keeps its entries.
    for (int s = 0; s < workingCount; ++s)
    {
        const uint16_t set = working[s];
        for (int later = turn; later <= kLastTurn; ++later)
        {
            score[set][later] = score[set][turn - 1];
            left[set][later] = left[set][turn - 1];
            margin[set][later] = margin[set][turn - 1];
        }
    }
}

// Gives own's lead over opponent when own moves first. Scores of 40 and 30 with 5 own points left
// start at 40 - 30 - 5 + 3 = 8 if the opponent keeps 3 points, and at 40 - 30 - 5 - 5 = 0 if it is
// out. a and b receive the opponent's and own's margins for the turns chosen.
int32_t CRackEvaluator::PairSpread(uint16_t own, uint16_t opponent, int32_t* a, int32_t* b) const
{
    const auto& Ao = m_ownTurnScore;
    const auto& Lo = m_ownTurnLeft;
    const auto& Mo = m_ownTurnMargin;
    const auto& Ap = m_oppTurnScore;
    const auto& Lp = m_oppTurnLeft;
    const auto& Mp = m_oppTurnMargin;
    const uint16_t s = own & kWholeRack;
    const uint16_t o = opponent & kWholeRack;
    int32_t v = Ao[s][8] - Ap[o][8] - Lo[s][8] + (Lp[o][8] != 0 ? Lp[o][8] : -Lo[s][8]);
    *a = Mp[o][8];
    *b = Mo[s][8];
    // Works back from late turns to early ones, so an earlier chance to go out overrides a later
    // one. Own moves first in a turn, so the opponent's reply in turn j is handled before it, and
    // own going out in turn j meets only j - 1 opposing turns. The opponent lowers the value, own
    // raises it.
    for (int j = 7; j >= 1; --j)
    {
        if (Lp[o][j] == 0)
        {
            const int32_t w = Ao[s][j] - Ap[o][j] - 2 * Lo[s][j];
            if (w < v)
            {
                v = w;
                *a = Mp[o][j];
                *b = Mo[s][j];
            }
        }
        if (Lo[s][j] == 0)
        {
            const int32_t w = Ao[s][j] - Ap[o][j - 1] + 2 * Lp[o][j - 1];
            if (w > v)
            {
                v = w;
                *a = Mp[o][j - 1];
                *b = Mo[s][j];
            }
        }
    }
    return v;
}

// Here the opponent's set moves first and a positive result favours it. The loop is PairSpread's
// with the sides exchanged, so a receives own's margin and b the opponent's.
int32_t CRackEvaluator::PairSpreadReversed(uint16_t opponent, uint16_t own, int32_t* a,
                                           int32_t* b) const
{
    const auto& Ao = m_ownTurnScore;
    const auto& Lo = m_ownTurnLeft;
    const auto& Mo = m_ownTurnMargin;
    const auto& Ap = m_oppTurnScore;
    const auto& Lp = m_oppTurnLeft;
    const auto& Mp = m_oppTurnMargin;
    const uint16_t p = opponent & kWholeRack;
    const uint16_t q = own & kWholeRack;
    int32_t v = Ap[p][8] - Ao[q][8] - Lp[p][8] + (Lp[p][8] != 0 ? -Lp[p][8] : Lo[q][8]);
    *a = Mo[q][8];
    *b = Mp[p][8];
    for (int j = 7; j >= 1; --j)
    {
        if (Lo[q][j] == 0)
        {
            const int32_t w = Ap[p][j] - Ao[q][j] - 2 * Lp[p][j];
            if (w < v)
            {
                v = w;
                *a = Mo[q][j];
                *b = Mp[p][j];
            }
        }
        if (Lp[p][j] == 0)
        {
            const int32_t w = Ap[p][j] + 2 * Lo[q][j - 1] - Ao[q][j - 1];
            if (w > v)
            {
                v = w;
                *a = Mo[q][j - 1];
                *b = Mp[p][j];
            }
        }
    }
    return v;
}

int32_t CRackEvaluator::SpreadAgainstCurrent(uint16_t opponent, int32_t* a, int32_t* b) const
{
    const uint16_t o = opponent & kWholeRack;
    const uint16_t c = m_currentSubset & kWholeRack;
    const int32_t v = PairSpread(c, o, a, b);
    // This matches the margin FinishSubsetScores gives a lone play of the whole set: its score
    // plus twice the set's points. The margin is then measured from the spread instead.
    if (m_oppTurnMargin[o][8] == m_oppTurnScore[o][8] + 2 * m_oppTurnLeft[o][0])
        *a = m_ownTurnScore[c][8] - v + 2 * m_oppTurnLeft[o][0];
    return v;
}

int32_t CRackEvaluator::SpreadFromCurrent(uint16_t own, int32_t* a, int32_t* b) const
{
    return PairSpread(own, m_currentSubset, a, b);
}

// The opponent is taken to keep its whole rack, worth q, and to score nothing. With 30 points
// scored and q = 12, going out gives 30 + 12 + 12 = 54, while 4 own points left give 30 + 12 - 4 =
// 38.
int32_t CRackEvaluator::CurrentSubsetSpread(int32_t* a, int32_t* b) const
{
    const uint16_t c = m_currentSubset & kWholeRack;
    const int32_t q = m_oppTurnLeft[kWholeRack][0];
    *a = 0;
    *b = m_ownTurnMargin[c][8];
    return m_ownTurnScore[c][8] + q + (m_ownTurnLeft[c][8] != 0 ? -m_ownTurnLeft[c][8] : q);
}

// The letter's value takes the place of the opponent's points left at every turn, as if that tile
// were never played. The opponent thus never goes out, and the loop has only chances that raise
// the value.
int32_t CRackEvaluator::SpreadWithOutBonus(uint16_t opponent, char letter, int32_t* a,
                                           int32_t* b) const
{
    const auto& Ao = m_ownTurnScore;
    const auto& Lo = m_ownTurnLeft;
    const uint16_t o = opponent & kWholeRack;
    const uint16_t c = m_currentSubset & kWholeRack;
    const int32_t p = LetterValue(letter);
    int32_t v = Ao[c][8] - m_oppTurnScore[o][8] + p + (Lo[c][8] != 0 ? -Lo[c][8] : p);
    *a = m_oppTurnMargin[o][8];
    *b = m_ownTurnMargin[c][8];
    for (int j = 7; j >= 1; --j)
    {
        if (Lo[c][j] != 0)
            continue;
        const int32_t w = 2 * p - m_oppTurnScore[o][j - 1] + Ao[c][j];
        if (w > v)
        {
            v = w;
            *a = m_oppTurnMargin[o][j - 1];
            *b = m_ownTurnMargin[c][j];
        }
    }
    return v;
}

// r1 and r2 never fall below 0. bestUnion is written only when some q is above 0, so the caller
// has to preset it.
void CRackEvaluator::BestSpreadOverSubsets(int32_t offset, uint16_t subset, int turns1, int turns2,
                                           int32_t* r1, int32_t* r2, uint16_t* bestUnion) const
{
    *r1 = *r2 = 0;
    const int d1 = std::clamp(turns1, 0, kLastTurn);
    const int d2 = std::clamp(turns2, 0, kLastTurn);
    const uint16_t others = CanonicalDifference(kWholeRack, subset);
    for (int index = 0; index < m_subsetCount; ++index)
    {
        const uint16_t played = m_subsets[index];
        if (!HoldsBase(played) || m_bestScore[played] == 0)
            continue;
        const uint16_t rest = CanonicalDifference(kWholeRack, played) | m_absentSlots;
        int32_t r = m_bestScore[played] - m_ownTurnScore[rest][d1];
        const uint16_t combined = MultisetSum(others | m_absentSlots, rest) | m_absentSlots;
        if (combined == kWholeRack && m_ownTurnLeft[rest][d1] > 0)
            r += m_ownTurnLeft[rest][d1] + m_oppTurnLeft[kWholeRack][d1];
        *r1 = std::max(*r1, r);
        const int32_t q = offset + m_bestScore[played] - m_ownTurnScore[combined & kWholeRack][d2];
        if (q > *r2)
        {
            *r2 = q;
            *bestUnion = combined;
        }
    }
}
