#include "wordgame/OrvexPlayer.h"

#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/OrvexSearchSupport.h"
#include "wordgame/RackEvaluator.h"
#include "wordgame/SearchNode.h"
#include "wordgame/WinProbabilityTables.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int32_t kListSize = 20;
constexpr int32_t kAnswerListSize = 10;
constexpr int32_t kWholeRack = CRackEvaluator::kSubsets - 1;
constexpr float kGoOutBonus = 20.0f;
constexpr int32_t kDeeperLookGap = 15;
constexpr float kStartingValue = -1000000.0f;
// The value of a line whose reply cannot be played.
constexpr int32_t kNoLine = 100000;
constexpr int32_t kImpossibleLine = 1000;
constexpr float kDeepMargin = 5.0f;

// Situation codes of the answer, which choose its table of winning chances.
constexpr int16_t kCodeSingledOut = 0;
constexpr int16_t kCodeBounded = 1;
constexpr int16_t kCodeThreePly = 2;
constexpr int16_t kCodeGoesOut = 3;
constexpr int16_t kCodeOpponentGoesOut = 4;
constexpr int16_t kCodeEqualBounds = 5;

float Total(const CMove& move)
{
    return static_cast<float>(move.m_score) + move.m_value;
}

int32_t TruncatedTotal(const CMove& move)
{
    return static_cast<int32_t>(Total(move));
}

bool SamePlacement(const CMove& a, const CMove& b)
{
    return a.m_rackSlots == b.m_rackSlots && a.m_line == b.m_line && a.m_start == b.m_start &&
           a.m_across == b.m_across;
}
} // namespace

// Everything one pre-endgame search keeps; its call owns it.
struct COrvexPlayer::CPreEndgameSearch : CSearchContext
{
    using CSearchContext::CSearchContext;

    struct CDeep
    {
        CMove m_move;
        bool m_done;
        int32_t m_upper;
    };

    CMove m_own[kListSize];
    int32_t m_ownCount = 0;
    CMove m_opponentList[kListSize];
    CEndgameReplyTables m_replies;
    CEndgameReplies m_replyList;
    CDeep m_deep[kListSize];
    int32_t m_deepCount = 0;
    CMoveEntry m_refutations[kListSize];
    int32_t m_refutationCount = 0;
    CMove m_best;

    // The side to move, whose move is searched, and its opponent.
    int32_t m_ownSeat = 0;
    int32_t m_otherSeat = 0;
    std::string m_ownRack;
    std::string m_opponentRack;
    TileCounts m_ownCounts = {};
    TileCounts m_opponentCounts = {};
    int32_t m_ownPoints = 0;
    int32_t m_opponentPoints = 0;

    // The bounds of the own move last bounded.
    int32_t m_lower = 0;
    int32_t m_upper = 0;
    int32_t m_leavePoints = 0;
    const CMoveEntry* refuting = nullptr;
    bool m_deeper = false;
    bool m_boundedByLetter = false;

    // Opponent replies valued after one own move.
    uint16_t m_candidateLeave = 0;
    int32_t m_candidateLeavePoints = 0;
    int32_t m_reachMax = 0;

    // The reply whose squares the own moves are looked for at, and own answers of the
    // three-ply look.
    const CMove* refuted = nullptr;
    bool m_answering = false;
    uint16_t m_answeredLeave = 0;
    CMove m_one[1];
    CMove m_work[kAnswerListSize];

    void AddDeep(const CMove& move, int32_t bound)
    {
        if (m_deepCount < kListSize)
            m_deep[m_deepCount++] = {move, false, bound};
    }
    void AddRefutation(const CMove& move)
    {
        AppendMoveEntry(m_refutations, kListSize, m_refutationCount, move);
    }
    const CMoveEntry* FirstRefutation() const
    {
        return m_refutationCount > 0 ? &m_refutations[0] : nullptr;
    }
};

// A kept move of the same leave and place takes the better score (its value stays) and rises
// past entries that are now worth less.
bool COrvexPlayer::UpdateSamePlacement(const CMove& move)
{
    for (int32_t index = 0; index < m_candidateCount; ++index)
    {
        CMove& kept = m_candidates[index];
        if (!SamePlacement(kept, move))
            continue;
        if (move.m_score > kept.m_score)
        {
            const float value = kept.m_value;
            const int16_t tag = kept.m_sourceTag;
            kept = move;
            kept.m_value = value;
            kept.m_sourceTag = tag;
            for (int32_t place = index; place > 0 && Total(m_candidates[place - 1]) < Total(kept);
                 --place)
                std::swap(m_candidates[place - 1], m_candidates[place]);
        }
        return true;
    }
    return false;
}

bool COrvexPlayer::OnOwnPreEndgameMove(COrvexPlayer* player, const char* word, int32_t start)
{
    CPreEndgameSearch& search = AcceptContext<CPreEndgameSearch>(player);
    player->m_current.m_evaluation = player->m_current.m_wholeRack
                                         ? static_cast<float>(2 * search.m_opponentPoints)
                                         : static_cast<float>(-player->CurrentLeavePoints());
    if (!player->UpdateSamePlacement(player->CurrentMoveRecord(word, start)))
        player->m_evaluator->RecordSubsetScore(player->m_current.m_score);
    return true;
}

// The opponent's moves, and the own answers of the three-ply look, whose leaves are taken
// back to the whole own rack.
bool COrvexPlayer::OnOpponentPreEndgameMove(COrvexPlayer* player, const char* word, int32_t start)
{
    CPreEndgameSearch& search = AcceptContext<CPreEndgameSearch>(player);
    CRackEvaluator& evaluator = *player->m_evaluator;
    if (search.m_answering)
        evaluator.m_currentSubset =
            evaluator.CombineLeaves(search.m_answeredLeave, evaluator.m_currentSubset);
    player->m_current.m_evaluation = static_cast<float>(-2 * player->CurrentLeavePoints()) +
                                     (player->m_current.m_wholeRack ? kGoOutBonus : 0.0f);
    CMove move = player->CurrentMoveRecord(word, start);
    move.m_value = player->m_current.m_evaluation;
    if (player->UpdateSamePlacement(move))
        return false;
    evaluator.RecordSubsetScore(player->m_current.m_score);
    if (!search.m_answering)
    {
        CMove displaced;
        bool hasDisplaced = false;
        search.m_replies.Keep(move, &displaced, &hasDisplaced);
    }
    return true;
}

bool COrvexPlayer::OnLeavePointsMove(COrvexPlayer* player, const char*, int32_t)
{
    player->m_current.m_evaluation = static_cast<float>(-2 * player->CurrentLeavePoints());
    return true;
}

bool COrvexPlayer::BoundPreEndgameMove(COrvexPlayer* player, const char* word, int32_t start)
{
    player->BoundCurrentMove(AcceptContext<CPreEndgameSearch>(player), word, start, true);
    return false;
}

// An own move at the squares of a reply that plays out, valued by its bounds.
bool COrvexPlayer::BoundWithLetter(COrvexPlayer* player, const char* word, int32_t start)
{
    CPreEndgameSearch& search = AcceptContext<CPreEndgameSearch>(player);
    player->BoundCurrentMove(search, word, start, true);
    player->m_current.m_evaluation = static_cast<float>(search.m_lower);
    return true;
}

// An own move at the squares of a reply, kept when it lays a tile on the reply's word.
bool COrvexPlayer::TouchesMove(COrvexPlayer* player, const char* word, int32_t start)
{
    const CPreEndgameSearch& search = AcceptContext<CPreEndgameSearch>(player);
    const CMove& reply = *search.refuted;
    const bool across = player->m_current.m_across != 0;
    const int32_t length = static_cast<int32_t>(std::strlen(word));
    const int32_t replyLength = reply.GetWordLength();
    bool meets = false;
    for (int32_t index = 0; index < length && !meets; ++index)
    {
        const int32_t row = across ? player->m_current.m_line : start + index;
        const int32_t column = across ? start + index : player->m_current.m_line;
        for (int32_t other = 0; other < replyLength && !meets; ++other)
        {
            const int32_t replyRow = reply.m_across ? reply.m_line : reply.m_start + other;
            const int32_t replyColumn = reply.m_across ? reply.m_start + other : reply.m_line;
            meets = row == replyRow && column == replyColumn;
        }
    }
    if (!meets)
        return false;
    player->m_current.m_evaluation = player->m_current.m_wholeRack
                                         ? static_cast<float>(2 * search.m_opponentPoints)
                                         : static_cast<float>(-player->CurrentLeavePoints());
    return true;
}

// The bounds of the own move in the current-move state (its leave the evaluator's current
// subset): its value against the opponent's best reply that it leaves possible.
void COrvexPlayer::BoundCurrentMove(CPreEndgameSearch& search, const char* word, int32_t start,
                                    bool placement)
{
    const CEndgameReplies& replies = search.m_replyList;
    const int32_t score = m_current.m_score;
    const uint16_t leave = m_evaluator->m_currentSubset & kWholeRack;
    search.m_leavePoints = CurrentLeavePoints();
    search.m_deeper = false;
    search.m_boundedByLetter = false;
    search.refuting = nullptr;
    if (placement && m_current.m_wholeRack)
    {
        search.m_lower = search.m_upper = 2 * search.m_opponentPoints;
        return;
    }
    // Replies are walked until the move is shown no better than the best so far.
    const int32_t bestTotal = TruncatedTotal(search.m_best);
    int32_t hi = CSearchNode::kUnbounded;
    int32_t lo = CSearchNode::kUnbounded;
    EvaluateReplies(search.m_replyList, word, m_current.m_line, start, m_current.m_across != 0,
                    score, search.m_leavePoints, bestTotal, bestTotal, &hi, &lo);
    search.refuting = replies.m_refuting;
    search.m_upper = hi - score;
    search.m_lower = lo - score;
    if (!placement)
    {
        search.m_lower = std::min(search.m_lower, search.m_opponentPoints - search.m_ownPoints);
        return;
    }
    const bool refutedWithoutLetter =
        !search.refuting ||
        (search.refuting->m_rackSlots & ~replies.m_withoutLetter & kWholeRack) != 0;
    if (replies.m_letter != 0 && refutedWithoutLetter)
    {
        search.m_boundedByLetter = true;
        search.m_lower = search.m_upper;
    }
    else if (replies.m_compatible && !replies.m_goOutSeen && m_evaluator->m_onlyMove[leave])
        search.m_deeper = true;
    else
        search.m_deeper = search.m_upper - search.m_lower > kDeeperLookGap;
}

bool COrvexPlayer::OnReplyMax(COrvexPlayer* player, const char*, int32_t)
{
    CPreEndgameSearch& search = AcceptContext<CPreEndgameSearch>(player);
    int32_t reach;
    if (player->m_current.m_wholeRack)
    {
        player->m_current.m_evaluation = static_cast<float>(2 * search.m_candidateLeavePoints);
        reach = 2 * search.m_candidateLeavePoints;
    }
    else
    {
        int32_t a = 0;
        int32_t b = 0;
        const int32_t v = player->m_evaluator->SpreadFromCurrent(search.m_candidateLeave, &a, &b);
        player->m_current.m_evaluation = static_cast<float>(-v - a);
        reach = -v + b;
    }
    search.m_reachMax = std::max(search.m_reachMax, player->m_current.m_score + reach);
    return true;
}

bool COrvexPlayer::IsPlayableHere(const CMove& move)
{
    CMove played = move;
    CUndoRecord undo;
    if (m_game->DoMove(&played, &undo) != MOVE_APPLIED)
        return false;
    const bool acceptable = !m_game->LastMoveFormedInvalidWord();
    m_game->UndoPlacement(undo);
    return acceptable;
}

void COrvexPlayer::ChooseSingledOutLetter(CPreEndgameSearch& search, int32_t opponentMoves)
{
    CEndgameReplies& replies = search.m_replyList;
    replies.m_letter = 0;
    if (opponentMoves < kListSize)
    {
        // A letter that exactly one of the opponent's moves that do not play out uses.
        for (const char* letter = search.m_opponentRack.c_str(); *letter; ++letter)
        {
            if (*letter == kBlankTile || std::strchr(letter + 1, *letter))
                continue;
            int32_t users = 0;
            for (int32_t index = 0; index < m_candidateCount; ++index)
            {
                const CMove& move = search.m_opponentList[index];
                const uint16_t without =
                    m_evaluator->m_slotMask[static_cast<unsigned char>(*letter)][0];
                users += !move.m_emptiesRack && (move.m_rackSlots & ~without & kWholeRack) == 0;
            }
            if (users == 1)
            {
                replies.m_letter = *letter;
                break;
            }
        }
    }
    for (char heavy : {'j', 'z', 'q'})
    {
        if (search.m_opponentCounts[static_cast<unsigned char>(heavy)] > 0)
            replies.m_letter = heavy;
    }
    if (replies.m_letter)
        replies.m_withoutLetter =
            m_evaluator->m_slotMask[static_cast<unsigned char>(replies.m_letter)][0] & kWholeRack;
}

void COrvexPlayer::RefineCandidates(CPreEndgameSearch& search, CMove* candidates, int32_t count)
{
    const CEndgameReplies& replies = search.m_replyList;
    std::vector<int32_t> leavePoints(static_cast<size_t>(count), 0);
    std::vector<bool> remaining(static_cast<size_t>(count), true);

    for (int32_t index = 0; index < count && !ShouldStop();)
    {
        CMove& candidate = candidates[index];
        SetAcceptMove(BoundPreEndgameMove, &search);
        m_current.m_across = candidate.m_across;
        m_current.m_line = candidate.m_line;
        RecordMove(candidate.m_word, candidate.m_start);
        candidate.m_value = static_cast<float>(search.m_lower);
        candidate.m_wins = static_cast<float>(search.m_upper);
        candidate.m_sourceTag = search.refuting && search.refuting->m_emptiesRack ? 1 : 0;
        leavePoints[static_cast<size_t>(index)] = search.m_leavePoints;
        const bool deeper = search.m_deeper;
        if (deeper)
            search.AddDeep(candidate, search.m_upper);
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
        if (chosen < 0 || Total(candidates[chosen]) <= Total(search.m_best))
            break;
        CMove& candidate = candidates[chosen];
        bool goesOut = candidate.m_sourceTag == 1;
        if (!opponentPrepared)
        {
            PrepareSearch(search.m_opponentRack.c_str(), 1);
            m_evaluator->InitSubsets(search.m_opponentCounts);
            opponentPrepared = true;
        }
        m_candidates = search.m_one;
        m_candidateCapacity = 1;
        search.m_candidateLeave = candidate.m_rackSlots & kWholeRack;
        search.m_candidateLeavePoints = leavePoints[static_cast<size_t>(chosen)];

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
                    m_candidateCount = 0;
                    SetAcceptMove(OnReplyMax, &search);
                    m_current.m_across = reply->m_across;
                    m_current.m_line = reply->m_line;
                    RecordMove(reply->m_word, reply->m_start);
                    if (m_candidateCount == 0)
                        continue;
                    const float value = -Total(search.m_one[0]);
                    if (value < candidate.m_value)
                    {
                        candidate.m_value = value;
                        candidate.m_wins = static_cast<float>(-search.m_reachMax);
                        goesOut = search.m_one[0].m_emptiesRack != 0;
                    }
                    if (Total(candidate) <= Total(search.m_best))
                        break;
                }
                m_game->UndoPlacement(undo);
            }
        }
        if (Total(candidate) > Total(search.m_best))
        {
            m_candidateCount = 0;
            search.m_reachMax = -1000000;
            GenerateRepliesAfter(candidate, OnReplyMax, true, &search);
            if (m_candidateCount > 0)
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
    if (opponentPrepared)
    {
        PrepareSearch(search.m_ownRack.c_str(), 1);
        m_evaluator->InitSubsets(search.m_ownCounts);
    }
    if (search.m_best.m_sourceTag == kCodeOpponentGoesOut)
    {
        for (int32_t index = 0; index < count; ++index)
        {
            const CMove& candidate = candidates[index];
            const int32_t upper = static_cast<int32_t>(candidate.m_wins);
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
    CMove found[kAnswerListSize];
    int32_t foundCount = 0;
    PrepareSearch(search.m_ownRack.c_str(), kAnswerListSize);
    m_evaluator->SetRack(search.m_ownCounts);
    m_candidates = search.m_work;
    search.refuted = &reply;
    GenerateRepliesAfter(reply, reply.m_emptiesRack ? BoundWithLetter : TouchesMove, false,
                         &search);
    search.refuted = nullptr;
    for (int32_t index = 0; index < m_candidateCount; ++index)
    {
        bool known = false;
        for (int32_t other = 0; other < count && !known; ++other)
            known = candidates[other].IsSameMove(search.m_work[index]);
        if (!known)
            found[foundCount++] = search.m_work[index];
    }
    PrepareSearch(search.m_ownRack.c_str(), 1);
    if (foundCount > 0)
        RefineCandidates(search, found, foundCount);
}

int32_t COrvexPlayer::SearchEndgame(const CPreEndgameSearch& search, int32_t beta, const CMove& own,
                                    const CMove& reply, const CMove* answers, int32_t answerCount,
                                    int32_t* bestAnswer)
{
    const int32_t ownSeat = search.m_ownSeat;
    CMove played = reply;
    CUndoRecord undo;
    if (m_game->DoMove(&played, &undo) != MOVE_APPLIED)
        return kNoLine;
    if (m_game->LastMoveFormedInvalidWord())
    {
        m_game->UndoPlacement(undo);
        return kNoLine;
    }
    int32_t result;
    if (reply.m_emptiesRack)
        result = own.m_score - played.m_score - 2 * RackPoints(m_game->GetRack(ownSeat));
    else
    {
        result = -kNoLine;
        const int32_t opponentLeft = RackPoints(m_game->GetRack(1 - ownSeat));
        for (int32_t index = 0; index < answerCount && result < beta; ++index)
        {
            CMove answer = answers[index];
            CUndoRecord answerUndo;
            if (m_game->DoMove(&answer, &answerUndo) != MOVE_APPLIED)
                continue;
            if (!m_game->LastMoveFormedInvalidWord())
            {
                int32_t value = answer.m_score - played.m_score + own.m_score;
                if (m_game->GetRack(ownSeat)[0] == 0)
                    value += 2 * opponentLeft;
                else
                {
                    int32_t a = 0;
                    int32_t b = 0;
                    value -= m_evaluator->PairSpreadReversed(
                        reply.m_rackSlots & kWholeRack, answers[index].m_rackSlots & kWholeRack, &a,
                        &b);
                }
                if (value > result)
                {
                    result = value;
                    *bestAnswer = index;
                }
            }
            m_game->UndoPlacement(answerUndo);
        }
    }
    m_game->UndoPlacement(undo);
    return result;
}

// A reply that played out through one board tile and cannot be played after the own move may
// still play out through the same letter of the own move's word, laid across it.
int32_t COrvexPlayer::SearchRelocatedGoOut(const CPreEndgameSearch& search, int32_t beta,
                                           const CMove& own, const CMove& reply,
                                           const CMove* answers, int32_t answerCount, int32_t value,
                                           int32_t* bestAnswer)
{
    const int32_t length = reply.GetWordLength();
    if (value <= kImpossibleLine || !reply.m_emptiesRack || length != reply.m_tileCount + 1)
        return value;
    TileCounts rack;
    std::memcpy(rack, search.m_opponentCounts, sizeof rack);
    char taken = 0;
    for (int32_t index = 0; index < length && !taken; ++index)
    {
        const bool blank = index == reply.m_blank1 || index == reply.m_blank2;
        const unsigned char tile =
            static_cast<unsigned char>(blank ? kBlankTile : reply.m_word[index]);
        if (rack[tile] > 0)
            --rack[tile];
        else
            taken = static_cast<char>(tile);
    }
    if (!taken || taken == kBlankTile)
        return value;
    const int32_t size = m_rules->m_boardSize;
    const int32_t ownLength = own.GetWordLength();
    for (int32_t square = 0; square < ownLength; ++square)
    {
        if (own.m_word[square] != taken)
            continue;
        const int32_t row = own.m_across ? own.m_line : own.m_start + square;
        const int32_t column = own.m_across ? own.m_start + square : own.m_line;
        for (int32_t position = 0; position < length; ++position)
        {
            if (reply.m_word[position] != taken || position == reply.m_blank1 ||
                position == reply.m_blank2)
                continue;
            CMove moved = reply;
            moved.m_across = own.m_across ? 0 : 1;
            moved.m_line = static_cast<int8_t>(own.m_across ? column : row);
            const int32_t start = (own.m_across ? row : column) - position;
            if (start < 0 || start + length > size)
                continue;
            moved.m_start = static_cast<int8_t>(start);
            moved.m_emptiesRack = 1;
            int32_t holding = 0;
            bool free = true;
            for (int32_t index = 0; index < length && free; ++index)
            {
                const int32_t r = moved.m_across ? moved.m_line : start + index;
                const int32_t c = moved.m_across ? start + index : moved.m_line;
                const uint8_t letter = m_game->GetLetter(r, c);
                if (letter == static_cast<uint8_t>(reply.m_word[index]))
                    ++holding;
                else if (letter != 0 && m_game->GetHeight(r, c) >= m_rules->m_stackLimit)
                    free = false;
            }
            if (free && holding == 1)
                value = SearchEndgame(search, beta, own, moved, answers, answerCount, bestAnswer);
        }
    }
    return value;
}

// One reply against the own move on the board: the line value with the best own answer. A
// line below beta sets the move's value.
bool COrvexPlayer::TryReply(const CPreEndgameSearch& search, CLine* line, const CMove& reply,
                            bool relocate)
{
    int32_t answer = -1;
    int32_t value = SearchEndgame(search, line->m_beta, *line->m_move, reply, line->m_answers,
                                  line->m_answerCount, &answer);
    if (relocate)
        value = SearchRelocatedGoOut(search, line->m_beta, *line->m_move, reply, line->m_answers,
                                     line->m_answerCount, value, &answer);
    if (value >= line->m_beta)
        return false;
    line->m_beta = value;
    line->m_refuted = true;
    line->m_move->m_value = line->m_move->m_wins =
        static_cast<float>(value - line->m_move->m_score);
    line->m_bestAnswer = answer;
    line->m_opponentGoesOut = reply.m_emptiesRack != 0;
    return true;
}

// The three-ply look (own move, reply, own answer) at the moves that could still be best.
void COrvexPlayer::DeepenCandidates(CPreEndgameSearch& search)
{
    const int32_t ownSeat = search.m_ownSeat;
    auto aboveBest = [&](const CMove& move) { return Total(move) > Total(search.m_best); };
    const int32_t passes = search.m_deepCount;
    for (int32_t pass = 0; pass < passes && !ShouldStop(); ++pass)
    {
        int32_t chosen = -1;
        for (int32_t index = search.m_deepCount - 1; index >= 0; --index)
        {
            CPreEndgameSearch::CDeep& record = search.m_deep[index];
            if (record.m_done)
                continue;
            if (chosen < 0)
            {
                chosen = index;
                continue;
            }
            const CPreEndgameSearch::CDeep& taken = search.m_deep[chosen];
            const int32_t value = record.m_move.m_score + record.m_upper;
            const int32_t takenValue = taken.m_move.m_score + taken.m_upper;
            if (value > takenValue)
                chosen = index;
            else if (value == takenValue)
            {
                if (record.m_move.IsSameMove(taken.m_move))
                    record.m_done = true;
                else if (Total(record.m_move) > Total(taken.m_move))
                    chosen = index;
            }
        }
        if (chosen < 0)
            break;
        CPreEndgameSearch::CDeep& record = search.m_deep[chosen];
        record.m_done = true;
        CMove move = record.m_move;
        const bool examine =
            static_cast<float>(move.m_score + record.m_upper) >=
                Total(search.m_best) + kDeepMargin ||
            (search.m_best.m_sourceTag == kCodeOpponentGoesOut && move.m_sourceTag == 0);
        if (!examine)
            continue;

        CMove played = move;
        CUndoRecord undo;
        if (m_game->DoMove(&played, &undo) != MOVE_APPLIED)
            continue;
        // The own answers after the move, their leaves taken back to the whole own rack.
        CMove answers[kAnswerListSize];
        PrepareSearch(m_game->GetRack(ownSeat), kAnswerListSize);
        m_evaluator->SetRack(search.m_ownCounts);
        m_candidates = answers;
        search.m_answering = true;
        search.m_answeredLeave = move.m_rackSlots & kWholeRack;
        GenerateMoves(OnOpponentPreEndgameMove, nullptr, &search);
        search.m_answering = false;
        CLine line{&move, answers, m_candidateCount, kNoLine, -1, false, false};
        for (const CMoveEntry* reply = search.m_replyList.m_first; reply && !ShouldStop();
             reply = reply->m_next)
        {
            TryReply(search, &line, *reply, false);
            if (!aboveBest(move))
                break;
        }
        if (!line.m_refuted)
            move.m_value = move.m_wins = static_cast<float>(record.m_upper);
        if (aboveBest(move))
        {
            for (const CMoveEntry* reply = search.FirstRefutation(); reply && !ShouldStop();
                 reply = reply->m_next)
            {
                TryReply(search, &line, *reply, true);
                if (!aboveBest(move))
                    break;
            }
        }
        m_game->UndoPlacement(undo);

        if (aboveBest(move))
        {
            // The opponent's replies that the move makes possible, then those at the squares
            // of the best own answer.
            CMove replies[kAnswerListSize];
            PrepareSearch(search.m_opponentRack.c_str(), kAnswerListSize);
            m_evaluator->SetRack(search.m_opponentCounts);
            m_candidates = replies;
            GenerateRepliesAfter(move, OnLeavePointsMove, true, &search);
            const int32_t replyCount = m_candidateCount;
            CMove again = move;
            CUndoRecord againUndo;
            if (m_game->DoMove(&again, &againUndo) == MOVE_APPLIED)
            {
                for (int32_t index = 0; index < replyCount; ++index)
                {
                    TryReply(search, &line, replies[index], false);
                    if (!aboveBest(move))
                    {
                        search.AddRefutation(replies[index]);
                        break;
                    }
                }
                if (aboveBest(move) && line.m_bestAnswer >= 0)
                {
                    m_candidateCount = 0;
                    GenerateRepliesAfter(answers[line.m_bestAnswer], OnLeavePointsMove, false,
                                         &search);
                    const int32_t nearCount = m_candidateCount;
                    for (int32_t index = 0; index < nearCount && aboveBest(move); ++index)
                        TryReply(search, &line, replies[index], false);
                }
                if (aboveBest(move))
                {
                    search.m_best = move;
                    search.m_best.m_sourceTag =
                        line.m_opponentGoesOut ? kCodeOpponentGoesOut : kCodeThreePly;
                }
                m_game->UndoPlacement(againUndo);
            }
        }
        PrepareSearch(search.m_ownRack.c_str(), 1);
        m_evaluator->SetRack(search.m_ownCounts);
    }
}

void COrvexPlayer::EndgameSearch(int32_t mover)
{
    // The answer goes to the list the caller gave; the search fills lists of its own meanwhile.
    CMove* const answerList = m_candidates;
    const int32_t answerCapacity = m_candidateCapacity;
    auto owned = std::make_unique<CPreEndgameSearch>(*this);
    CPreEndgameSearch& search = *owned;
    CPositionGuard guard(*m_game);
    search.m_ownSeat = mover;
    search.m_otherSeat = 1 - mover;
    search.m_ownRack = m_game->GetRack(search.m_ownSeat);
    search.m_opponentRack = m_game->GetRack(search.m_otherSeat);
    CountLetters(search.m_ownCounts, search.m_ownRack.c_str());
    CountLetters(search.m_opponentCounts, search.m_opponentRack.c_str());
    search.m_ownPoints = RackPoints(search.m_ownRack.c_str());
    search.m_opponentPoints = RackPoints(search.m_opponentRack.c_str());

    PrepareSearch(search.m_ownRack.c_str(), kListSize);
    m_candidates = search.m_own;
    m_evaluator->InitSubsets(search.m_ownCounts);
    GenerateMoves(OnOwnPreEndgameMove, nullptr, &search);
    search.m_ownCount = m_candidateCount;

    CMove answer;
    if (search.m_ownCount > 0 && search.m_own[0].m_emptiesRack)
    {
        answer = search.m_own[0];
        answer.m_sourceTag = kCodeGoesOut;
    }
    else if (ShouldStop())
    {
        // Halted: any legal move will do, the referee does not use the answer.
        answer = search.m_ownCount > 0 ? search.m_own[0] : CMove("");
        answer.m_sourceTag = kCodeBounded;
    }
    else
    {
        m_evaluator->BuildSubsetTables(1, false);
        PrepareSearch(search.m_opponentRack.c_str(), kListSize);
        m_candidates = search.m_opponentList;
        search.m_replies.Clear();
        m_evaluator->InitSubsets(search.m_opponentCounts);
        GenerateMoves(OnOpponentPreEndgameMove, nullptr, &search);
        const int32_t opponentMoves = m_movesConsidered;
        m_evaluator->BuildSubsetTables(0, false);
        CEndgameReplies& replies = search.m_replyList;
        replies.m_first =
            search.m_replies.Link(search.m_opponentList, m_candidateCount, m_game.get());
        replies.m_map = &search.m_replies.m_map;
        ChooseSingledOutLetter(search, opponentMoves);

        PrepareSearch(search.m_ownRack.c_str(), 1);
        m_evaluator->InitSubsets(search.m_ownCounts);
        search.m_best = CMove("");
        search.m_best.m_value = search.m_best.m_wins = kStartingValue;
        m_current.m_score = 0;
        m_current.m_wholeRack = 0;
        m_evaluator->m_currentSubset = static_cast<uint16_t>(m_evaluator->m_fullSubset);
        BoundCurrentMove(search, "", -1, false);
        search.m_best.m_value = static_cast<float>(search.m_lower);
        search.m_best.m_wins = static_cast<float>(search.m_upper);
        search.m_best.m_sourceTag = kCodeBounded;
        if (!ShouldStop())
            RefineCandidates(search, search.m_own, search.m_ownCount);

        if (replies.m_first && !ShouldStop())
        {
            const CMoveEntry* first = replies.m_first;
            const CMove firstReply = *first;
            AddRefutation(search, firstReply, search.m_own, search.m_ownCount);
            const CMoveEntry* lettered = nullptr;
            if (replies.m_letter)
            {
                for (const CMoveEntry* reply = replies.m_first; reply && !lettered;
                     reply = reply->m_next)
                {
                    if ((reply->m_rackSlots & ~replies.m_withoutLetter & kWholeRack) == 0)
                        lettered = reply;
                }
                if (lettered && !lettered->IsSameMove(firstReply))
                    AddRefutation(search, *lettered, search.m_own, search.m_ownCount);
            }
            // The best again: what refutes it now is answered too.
            m_current.m_score = search.m_best.m_score;
            if (search.m_best.IsPlacement())
            {
                SetAcceptMove(BoundPreEndgameMove, &search);
                m_current.m_across = search.m_best.m_across;
                m_current.m_line = search.m_best.m_line;
                RecordMove(search.m_best.m_word, search.m_best.m_start);
            }
            else
            {
                m_current.m_wholeRack = 0;
                m_evaluator->m_currentSubset = static_cast<uint16_t>(m_evaluator->m_fullSubset);
                BoundCurrentMove(search, "", -1, false);
            }
            const CMoveEntry* refuting = search.refuting;
            if (refuting && !refuting->IsSameMove(firstReply) &&
                !(lettered && refuting->IsSameMove(*lettered)))
                AddRefutation(search, *refuting, search.m_own, search.m_ownCount);
        }
        DeepenCandidates(search);
        answer = search.m_best;
    }

    guard.Restore();
    const int32_t spread =
        m_game->GetPlayerScore(search.m_ownSeat) - m_game->GetPlayerScore(search.m_otherSeat);
    const int32_t code = answer.m_sourceTag;
    const int32_t final = TruncatedTotal(answer) + spread;
    answer.m_wins = GetWinProbability(code, final);
    answer.m_value = GetWinProbabilityOffset(code, answer.m_value);
    PrepareSearch(search.m_ownRack.c_str(), answerCapacity);
    m_candidates = answerList;
    m_candidates[0] = answer;
    m_candidateCount = 1;
}

void COrvexPlayer::EndgameFromMover()
{
    EndgameSearch(m_game->GetMoveCount() % 2);
}
