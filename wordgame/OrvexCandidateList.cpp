/*
 * Values the moves a search finds and ranks them in bounded lists, highest score plus value first.
 * The accept callbacks leave a value in m_current.m_evaluation; the insert routines then build a
 * record from m_current and the evaluator's current subset, so both must still describe the move
 * at that point. Each insert finds a place, shifts the lower entries down one and lets the last
 * fall off a full list. A search may rank everything, keep a random sample of at most ten, or rank
 * by walk order with a second array kept in step.
 */
#include "wordgame/OrvexMoveGenerator.h"

#include "wordgame/OrvexPlayer.h"

#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/RackEvaluator.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int32_t kSampleSize = 10;

float Total(const CMove& move)
{
    return static_cast<float>(move.m_score) + move.m_value;
}

bool SamePlacement(const CMove& move, const char* word, int32_t line, int32_t start, bool across)
{
    return move.m_line == line && move.m_start == start && (move.m_across != 0) == across &&
           std::strcmp(move.m_word, word) == 0;
}
} // namespace

bool COrvexMoveGenerator::AddLeaveValue(COrvexPlayer* player, const char*, int32_t)
{
    COrvexMoveGenerator& generator = player->Generator();
    generator.m_current.m_evaluation = generator.LeaveValue();
    return true;
}

// Openings are valued by their leave and by what they open on the start row: vowels beside
// the centre and words reaching the outer double-letter squares give the reply premium squares.
bool COrvexMoveGenerator::AcceptFirstMove(COrvexPlayer* player, const char* word, int32_t start)
{
    COrvexMoveGenerator& generator = player->Generator();
    const int32_t length = static_cast<int32_t>(std::strlen(word));
    float evaluation =
        generator.LeaveValue() + generator.m_evaluator->m_first[std::clamp(length, 0, 7)];
    if (generator.m_gameRules->m_gameType == GAME_STANDARD)
    {
        // end is one past the last column. "radios" at start 4 fills columns 4 to 9, so end is 10:
        // the start below 5 costs 0.1, the final s avoids the next charge, the d on column 6 is
        // free and the o on column 8 costs 0.05, 0.15 in all.
        const int32_t end = start + length;
        auto letterAt = [&](int32_t column)
        { return column >= start && column < end ? word[column - start] : 0; };
        if (start < 5 || end > 10)
            evaluation -= 0.1f;
        if (end == 10 && word[length - 1] != 's')
            evaluation -= 0.05f;
        if (IsVowel(letterAt(6)))
            evaluation -= 0.05f;
        if (end > 8 && IsVowel(letterAt(8)))
            evaluation -= 0.05f;
    }
    generator.m_current.m_evaluation = evaluation;
    const float total = static_cast<float>(generator.m_current.m_score) + evaluation;
    // The same word at another start is refused when a listing of it already totals as much, so
    // that shifted copies do not crowd the list.
    for (int32_t index = 0; index < generator.m_candidateCount; ++index)
    {
        const CMove& listed = generator.m_candidates[index];
        if (std::strcmp(listed.m_word, word) == 0 && Total(listed) >= total)
            return false;
    }
    return true;
}

void COrvexMoveGenerator::InsertCandidate(const char* word, int32_t start)
{
    InsertCandidateInto(m_candidates, &m_candidateCount, m_candidateCapacity, word, start,
                        m_current.m_evaluation);
}

// Takes the list and the evaluation as arguments because the look-ahead also ranks the current
// move in lists of its own; score, line and direction still come from m_current.
void COrvexMoveGenerator::InsertCandidateInto(CMove* list, int32_t* count, int32_t listCapacity,
                                              const char* word, int32_t start, float evaluation)
{
    const float total = static_cast<float>(m_current.m_score) + evaluation;
    const bool across = m_current.m_across != 0;
    int32_t listed = *count;
    if (m_pickIndex < 0)
    {
        if (listed >= listCapacity && Total(list[listed - 1]) >= total)
            return;
    }
    else
    {
        // The draw falls below ten with a chance of ten in m_movesConsidered: certain up to ten
        // moves, one in four at 40. The same number picks the entry that gives way when the sample
        // is full.
        const uint32_t drawn = m_rng.Next() % static_cast<uint32_t>(std::max(m_movesConsidered, 1));
        if (drawn >= kSampleSize)
            return;
        // A move already in the sample is not drawn twice, and does not cost the sample a move.
        for (int32_t index = 0; index < listed; ++index)
        {
            if (SamePlacement(list[index], word, m_current.m_line, start, across))
                return;
        }
        if (listed >= kSampleSize)
        {
            std::move(list + drawn + 1, list + listed, list + drawn);
            *count = --listed;
        }
    }
    // Equal totals stay ahead of the newcomer, so the earlier find wins a tie.
    int32_t place = 0;
    for (; place < listed; ++place)
    {
        const CMove& entry = list[place];
        if (SamePlacement(entry, word, m_current.m_line, start, across))
            return;
        if (Total(entry) < total)
            break;
    }
    const int32_t capacity = m_pickIndex < 0 ? listCapacity : std::min(listCapacity, kSampleSize);
    if (place >= capacity)
        return;
    // With capacity 10, ten entries and place 3, last is 9: entries 3 to 8 move to 4 to 9 and the
    // old entry 9 is lost. The copy runs backward because the ranges overlap.
    const int32_t last = std::min(listed, capacity - 1);
    std::move_backward(list + place, list + last, list + last + 1);
    *count = std::min(listed + 1, capacity);
    list[place] = CurrentMoveRecord(word, start);
    // The record carries m_current's evaluation, which need not be the one this list ranks by.
    list[place].m_value = evaluation;
}

void COrvexMoveGenerator::InsertInWalkOrder(const char* word, int32_t start)
{
    const float total = static_cast<float>(m_current.m_score) + m_current.m_evaluation;
    const bool across = m_current.m_across != 0;
    auto ranksAbove = [&](int32_t index) { return RanksAboveInWalkOrder(index, total); };
    // The place is not tested against the capacity further down, so this check has to turn away a
    // find that a full list has no room for.
    if (!MayEnterWalkOrder(total))
        return;
    int32_t listed = m_candidateCount;
    int32_t place = 0;
    for (; place < listed && ranksAbove(place); ++place)
    {
        if (SamePlacement(m_candidates[place], word, m_current.m_line, start, across))
            return;
    }
    // The walk keeps the first of two finds of one placement: one found later gives way.
    for (int32_t index = place; index < listed; ++index)
    {
        if (SamePlacement(m_candidates[index], word, m_current.m_line, start, across))
        {
            // Records and orders are moved alike, since entry i of one array belongs to entry i of
            // the other.
            std::move(m_candidates + index + 1, m_candidates + listed, m_candidates + index);
            std::move(m_candidateOrders.begin() + index + 1, m_candidateOrders.begin() + listed,
                      m_candidateOrders.begin() + index);
            --listed;
            break;
        }
    }
    const int32_t last = std::min(listed, m_candidateCapacity - 1);
    std::move_backward(m_candidates + place, m_candidates + last, m_candidates + last + 1);
    std::move_backward(m_candidateOrders.begin() + place, m_candidateOrders.begin() + last,
                       m_candidateOrders.begin() + last + 1);
    m_candidateCount = std::min(listed + 1, m_candidateCapacity);
    m_candidates[place] = CurrentMoveRecord(word, start);
    m_candidateOrders[static_cast<size_t>(place)] = m_walkOrder;
}

CMove COrvexMoveGenerator::CurrentMoveRecord(const char* word, int32_t start) const
{
    CMove entry;
    entry.Set(word, static_cast<int8_t>(m_current.m_line), static_cast<int8_t>(start),
              m_current.m_across != 0, static_cast<int8_t>(m_current.m_blank1),
              static_cast<int8_t>(m_current.m_blank2), m_current.m_wholeRack != 0,
              static_cast<uint8_t>(m_current.m_tilesPlaced));
    entry.m_score = static_cast<int16_t>(m_current.m_score);
    entry.m_value = m_current.m_evaluation;
    // The subset is what the rack keeps after the move, not the slots played; the look-ahead reads
    // it back as the leave.
    entry.m_rackSlots = m_evaluator->m_currentSubset;
    return entry;
}

void COrvexMoveGenerator::InsertMoveRecord(const CMove& move)
{
    InsertMoveRecordInto(m_candidates, &m_candidateCount, m_candidateCapacity, move);
}

void COrvexMoveGenerator::InsertMoveRecordInto(CMove* list, int32_t* count, int32_t capacity,
                                               const CMove& move)
{
    const float total = Total(move);
    int32_t place = 0;
    // Placements are not compared here: a record offered twice is listed twice.
    while (place < *count && Total(list[place]) >= total)
        ++place;
    if (place >= capacity)
        return;
    const int32_t last = std::min(*count, capacity - 1);
    std::move_backward(list + place, list + last, list + last + 1);
    *count = std::min(*count + 1, capacity);
    list[place] = move;
}

// Values a given move as the generator would, through the accept callback of the search in
// progress (the leave value when there is none). The strength filters, their draws and the
// list are left alone, so that a human's move is valued like any generated one.
void COrvexMoveGenerator::EvaluateMove(CMove* move)
{
    // A negative line means the move is not on the board; its value stays as it was.
    if (move->m_line < 0)
        return;
    const CCurrentMove saved = m_current;
    m_current.m_across = move->m_across;
    m_current.m_line = move->m_line;
    m_current.m_tilesPlaced = 0;
    m_current.m_blank1 = m_current.m_blank2 = -1;
    m_evaluator->m_currentSubset = static_cast<uint16_t>(m_evaluator->m_fullSubset);
    ScoreMove(move->m_word, move->m_start);
    if (m_current.m_tilesPlaced == 7)
        m_current.m_score += m_gameRules->m_bingoBonus;
    // A callback that refuses the move, as AcceptFirstMove can, also ends in the plain leave
    // value.
    if (!m_acceptMove || !m_acceptMove(&m_player, move->m_word, move->m_start))
        m_current.m_evaluation = LeaveValue();
    move->m_value = m_current.m_evaluation;
    move->m_rackSlots = m_evaluator->m_currentSubset;
    // The callback may read the used counts, as DescribeOwnMove does for the q, so they are zeroed
    // only after it has run.
    for (const char* c = move->m_word; *c; ++c)
        m_usedCounts[static_cast<unsigned char>(*c) & 127] = 0;
    m_usedCounts[static_cast<unsigned char>(kBlankTile)] = 0;
    m_current = saved;
}
