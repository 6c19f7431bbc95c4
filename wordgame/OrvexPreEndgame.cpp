/*
 * Chooses a move near the end of a game, when both racks can be read, by bounding what own moves
 * are worth after the opponent's best answer. EndgameSearch generates the own moves, then the
 * opponent's, links the latter into a chain of replies and bounds a pass as the first best move.
 * RefineCandidates and AddRefutation then try to beat it, and DeepenCandidates comes last. The
 * static methods are generator callbacks that work on its current move and share results through
 * CPreEndgameSearch. Rack, evaluator subsets and candidate list must be set for the right side
 * before moves are generated or bounded.
 */
#include "wordgame/OrvexPreEndgameSearch.h"

#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/SearchNode.h"
#include "wordgame/WinProbabilityTables.h"

#include <algorithm>
#include <cstring>
#include <memory>

using namespace OrvexPreEndgame;

// A kept move of the same leave and place takes the better score (its value stays) and rises
// past entries that are now worth less.
bool COrvexPlayer::UpdateSamePlacement(const CMove& move)
{
    // True means that the placement is already listed, even when the new move scores no better and
    // nothing changes, so callers skip recording its subset score.
    for (int32_t index = 0; index < m_generator.m_candidateCount; ++index)
    {
        CMove& kept = m_generator.m_candidates[index];
        if (!SamePlacement(kept, move))
            continue;
        if (move.m_score > kept.m_score)
        {
            // Copying the whole record would bring the new move's value and tag with it, so the
            // kept ones are saved first and put back.
            const float value = kept.m_value;
            const int16_t tag = kept.m_sourceTag;
            kept = move;
            kept.m_value = value;
            kept.m_sourceTag = tag;
            for (int32_t place = index;
                 place > 0 && Total(m_generator.m_candidates[place - 1]) < Total(kept); --place)
                std::swap(m_generator.m_candidates[place - 1], m_generator.m_candidates[place]);
        }
        return true;
    }
    return false;
}

bool COrvexPlayer::OnOwnPreEndgameMove(COrvexPlayer* player, const char* word, int32_t start)
{
    COrvexMoveGenerator::CCurrentMove& current = player->m_generator.m_current;
    CPreEndgameSearch& search = AcceptContext<CPreEndgameSearch>(player);
    // Playing out gains twice what the opponent still holds, while a move that leaves tiles is
    // charged once for them: 7 opposing points give 14, a leave worth 5 gives -5.
    current.m_evaluation = current.m_wholeRack ? static_cast<float>(2 * search.m_opponentPoints)
                                               : static_cast<float>(-player->CurrentLeavePoints());
    if (!player->UpdateSamePlacement(player->m_generator.CurrentMoveRecord(word, start)))
        player->m_generator.m_evaluator->RecordSubsetScore(current.m_score);
    return true;
}

// The opponent's moves, and the own answers of the three-ply look, whose leaves are taken
// back to the whole own rack.
bool COrvexPlayer::OnOpponentPreEndgameMove(COrvexPlayer* player, const char* word, int32_t start)
{
    COrvexMoveGenerator::CCurrentMove& current = player->m_generator.m_current;
    CPreEndgameSearch& search = AcceptContext<CPreEndgameSearch>(player);
    CRackEvaluator& evaluator = *player->m_generator.m_evaluator;
    // Done first, so that the leave points, the move record and the subset score below all refer
    // to the combined leave.
    if (search.m_answering)
        evaluator.m_currentSubset =
            evaluator.CombineLeaves(search.m_answeredLeave, evaluator.m_currentSubset);
    current.m_evaluation = static_cast<float>(-2 * player->CurrentLeavePoints()) +
                           (current.m_wholeRack ? kGoOutBonus : 0.0f);
    CMove move = player->m_generator.CurrentMoveRecord(word, start);
    move.m_value = current.m_evaluation;
    if (player->UpdateSamePlacement(move))
        return false;
    evaluator.RecordSubsetScore(current.m_score);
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
    player->m_generator.m_current.m_evaluation =
        static_cast<float>(-2 * player->CurrentLeavePoints());
    return true;
}

// Returns false because the result is not a list entry: the bounds stay in the search, where
// RefineCandidates and EndgameSearch pick them up right after RecordMove.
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
    player->m_generator.m_current.m_evaluation = static_cast<float>(search.m_lower);
    return true;
}

// An own move at the squares of a reply, kept when it lays a tile on the reply's word.
bool COrvexPlayer::TouchesMove(COrvexPlayer* player, const char* word, int32_t start)
{
    COrvexMoveGenerator::CCurrentMove& current = player->m_generator.m_current;
    const CPreEndgameSearch& search = AcceptContext<CPreEndgameSearch>(player);
    const CMove& reply = *search.refuted;
    const bool across = current.m_across != 0;
    const int32_t length = static_cast<int32_t>(std::strlen(word));
    const int32_t replyLength = reply.GetWordLength();
    bool meets = false;
    for (int32_t index = 0; index < length && !meets; ++index)
    {
        const int32_t row = across ? current.m_line : start + index;
        const int32_t column = across ? start + index : current.m_line;
        for (int32_t other = 0; other < replyLength && !meets; ++other)
        {
            const int32_t replyRow = reply.m_across ? reply.m_line : reply.m_start + other;
            const int32_t replyColumn = reply.m_across ? reply.m_start + other : reply.m_line;
            meets = row == replyRow && column == replyColumn;
        }
    }
    if (!meets)
        return false;
    current.m_evaluation = current.m_wholeRack ? static_cast<float>(2 * search.m_opponentPoints)
                                               : static_cast<float>(-player->CurrentLeavePoints());
    return true;
}

// The bounds of the own move in the current-move state (its leave the evaluator's current
// subset): its value against the opponent's best reply that it leaves possible.
void COrvexPlayer::BoundCurrentMove(CPreEndgameSearch& search, const char* word, int32_t start,
                                    bool placement)
{
    const CEndgameReplies& replies = search.m_replyList;
    const int32_t score = m_generator.m_current.m_score;
    const uint16_t leave = m_generator.m_evaluator->m_currentSubset & kWholeRack;
    // Set before the early returns, since callers read these fields whichever way the method ends;
    // a null refuting means that no reply decided the bounds.
    search.m_leavePoints = CurrentLeavePoints();
    search.m_deeper = false;
    search.m_boundedByLetter = false;
    search.refuting = nullptr;
    if (placement && m_generator.m_current.m_wholeRack)
    {
        // No reply follows a move that empties the rack, so both bounds are the same figure: 9
        // opposing points give 18.
        search.m_lower = search.m_upper = 2 * search.m_opponentPoints;
        return;
    }
    // A pass that completes the run of scoreless turns ends the game: each side loses what its
    // own rack holds.
    if (!placement && PassEndsGame())
    {
        search.m_lower = search.m_upper = search.m_opponentPoints - search.m_ownPoints;
        return;
    }
    // Replies are walked until the move is shown no better than the best so far.
    const int32_t bestTotal = TruncatedTotal(search.m_best);
    int32_t hi = CSearchNode::kUnbounded;
    int32_t lo = CSearchNode::kUnbounded;
    EvaluateReplies(search.m_replyList, word, m_generator.m_current.m_line, start,
                    m_generator.m_current.m_across != 0, score, search.m_leavePoints, bestTotal,
                    bestTotal, &hi, &lo);
    search.refuting = replies.m_refuting;
    // The walk is given the score and its results include it; taking it off leaves the value that
    // goes beside the score. A score of 20 with hi 26 and lo 22 gives an upper bound of 6 and a
    // lower one of 2.
    search.m_upper = hi - score;
    search.m_lower = lo - score;
    if (!placement)
    {
        // The opponent may pass in turn until the game ends, so the lower bound of a pass is held
        // to the difference of the racks: 12 own points against 5 cap it at -7.
        search.m_lower = std::min(search.m_lower, search.m_opponentPoints - search.m_ownPoints);
        return;
    }
    // m_rackSlots holds the tiles a move leaves, so a bit outside m_withoutLetter means that the
    // reply keeps the singled-out letter. If that letter sits in slot 2 alone, a leave of binary
    // 0101 masks to 0100 and the test is true.
    const bool refutedWithoutLetter =
        !search.refuting ||
        (search.refuting->m_rackSlots & ~replies.m_withoutLetter & kWholeRack) != 0;
    // Bounds settled by the letter need no deeper look. Otherwise one is asked for when the
    // evaluator marks this leave in m_onlyMove and both reply conditions hold, whatever the gap,
    // or else when the gap exceeds kDeeperLookGap.
    if (replies.m_letter != 0 && refutedWithoutLetter)
    {
        search.m_boundedByLetter = true;
        search.m_lower = search.m_upper;
    }
    else if (replies.m_compatible && !replies.m_goOutSeen &&
             m_generator.m_evaluator->m_onlyMove[leave])
        search.m_deeper = true;
    else
        search.m_deeper = search.m_upper - search.m_lower > kDeeperLookGap;
}

bool COrvexPlayer::OnReplyMax(COrvexPlayer* player, const char*, int32_t)
{
    COrvexMoveGenerator::CCurrentMove& current = player->m_generator.m_current;
    CPreEndgameSearch& search = AcceptContext<CPreEndgameSearch>(player);
    int32_t reach;
    if (current.m_wholeRack)
    {
        // The opponent gains double the tiles caught on the own rack and nothing is left open, so
        // evaluation and reach agree: a 15-point reply against a leave of 6 totals 27, which
        // RefineCandidates turns into -27.
        current.m_evaluation = static_cast<float>(2 * search.m_candidateLeavePoints);
        reach = 2 * search.m_candidateLeavePoints;
    }
    else
    {
        int32_t a = 0;
        int32_t b = 0;
        const int32_t v =
            player->m_generator.m_evaluator->SpreadFromCurrent(search.m_candidateLeave, &a, &b);
        current.m_evaluation = static_cast<float>(-v - a);
        reach = -v + b;
    }
    search.m_reachMax = std::max(search.m_reachMax, current.m_score + reach);
    return true;
}

bool COrvexPlayer::IsPlayableHere(const CMove& move)
{
    CMove played = move;
    CUndoRecord undo;
    if (m_game->DoMove(&played, &undo) != MOVE_APPLIED)
        return false;
    // Asked while the tiles still lie on the board; a refused move has returned before this and
    // needs no undo.
    const bool acceptable = !m_game->LastMoveFormedInvalidWord();
    m_game->UndoPlacement(undo);
    return acceptable;
}

void COrvexPlayer::ChooseSingledOutLetter(CPreEndgameSearch& search, int32_t opponentMoves)
{
    CEndgameReplies& replies = search.m_replyList;
    replies.m_letter = 0;
    // Counting users makes sense only when fewer moves were considered than the list holds, since
    // otherwise some may be missing from it.
    if (opponentMoves < kListSize)
    {
        // A letter that exactly one of the opponent's moves that do not play out uses.
        for (const char* letter = search.m_opponentRack.c_str(); *letter; ++letter)
        {
            // A repeated letter is tried once, at its last place: in "noon" the first n and the
            // first o are skipped.
            if (*letter == kBlankTile || std::strchr(letter + 1, *letter))
                continue;
            int32_t users = 0;
            for (int32_t index = 0; index < m_generator.m_candidateCount; ++index)
            {
                const CMove& move = search.m_opponentList[index];
                const uint16_t without =
                    m_generator.m_evaluator->m_slotMask[static_cast<unsigned char>(*letter)][0];
                users += !move.m_emptiesRack && (move.m_rackSlots & ~without & kWholeRack) == 0;
            }
            if (users == 1)
            {
                replies.m_letter = *letter;
                break;
            }
        }
    }
    // This overrides the choice above whatever the number of moves, and the last match wins, so an
    // opponent holding both j and q gets q singled out.
    for (char heavy : {'j', 'z', 'q'})
    {
        if (search.m_opponentCounts[static_cast<unsigned char>(heavy)] > 0)
            replies.m_letter = heavy;
    }
    if (replies.m_letter)
        replies.m_withoutLetter =
            m_generator.m_evaluator->m_slotMask[static_cast<unsigned char>(replies.m_letter)][0] &
            kWholeRack;
}

// Expects seat 0 or 1 and leaves exactly one move in the caller's list, which is a pass if nothing
// better was found.
void COrvexPlayer::EndgameSearch(int32_t mover)
{
    // The answer goes to the list the caller gave; the search fills lists of its own meanwhile.
    CMove* const answerList = m_generator.m_candidates;
    const int32_t answerCapacity = m_generator.m_candidateCapacity;
    // The generator's list pointer aims into this object during the search, so it must be set back
    // to answerList before the object is destroyed.
    auto owned = std::make_unique<CPreEndgameSearch>(m_generator);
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

    m_generator.PrepareSearch(search.m_ownRack.c_str(), kListSize);
    m_generator.m_candidates = search.m_own;
    m_generator.m_evaluator->InitSubsets(search.m_ownCounts);
    m_generator.GenerateMoves(OnOwnPreEndgameMove, nullptr, &search);
    search.m_ownCount = m_generator.m_candidateCount;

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
        m_generator.m_evaluator->BuildSubsetTables(1, false);
        m_generator.PrepareSearch(search.m_opponentRack.c_str(), kListSize);
        m_generator.m_candidates = search.m_opponentList;
        search.m_replies.Clear();
        m_generator.m_evaluator->InitSubsets(search.m_opponentCounts);
        m_generator.GenerateMoves(OnOpponentPreEndgameMove, nullptr, &search);
        const int32_t opponentMoves = m_generator.m_movesConsidered;
        m_generator.m_evaluator->BuildSubsetTables(0, false);
        CEndgameReplies& replies = search.m_replyList;
        replies.m_first = search.m_replies.Link(search.m_opponentList, m_generator.m_candidateCount,
                                                m_game.get());
        replies.m_map = &search.m_replies.m_map;
        ChooseSingledOutLetter(search, opponentMoves);

        m_generator.PrepareSearch(search.m_ownRack.c_str(), 1);
        m_generator.m_evaluator->InitSubsets(search.m_ownCounts);
        // BoundCurrentMove takes its cut-off from m_best, so m_best needs a starting value before
        // the pass itself can be bounded.
        search.m_best = CMove("");
        search.m_best.m_value = search.m_best.m_wins = kStartingValue;
        // A pass does not go through RecordMove, so its state is written by hand: no score, and
        // the whole rack as its leave.
        m_generator.m_current.m_score = 0;
        m_generator.m_current.m_wholeRack = 0;
        m_generator.m_evaluator->m_currentSubset =
            static_cast<uint16_t>(m_generator.m_evaluator->m_fullSubset);
        BoundCurrentMove(search, "", -1, false);
        search.m_best.m_value = static_cast<float>(search.m_lower);
        search.m_best.m_wins = static_cast<float>(search.m_upper);
        search.m_best.m_sourceTag = kCodeBounded;
        if (!ShouldStop())
            RefineCandidates(search, search.m_own, search.m_ownCount);

        // Up to three replies are answered with new own moves: the first in the chain, the first
        // that plays the singled-out letter, and the one that now refutes the best move. None is
        // answered twice.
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
            m_generator.m_current.m_score = search.m_best.m_score;
            if (search.m_best.IsPlacement())
            {
                m_generator.SetAcceptMove(BoundPreEndgameMove, &search);
                m_generator.m_current.m_across = search.m_best.m_across;
                m_generator.m_current.m_line = search.m_best.m_line;
                m_generator.RecordMove(search.m_best.m_word, search.m_best.m_start);
            }
            else
            {
                m_generator.m_current.m_wholeRack = 0;
                m_generator.m_evaluator->m_currentSubset =
                    static_cast<uint16_t>(m_generator.m_evaluator->m_fullSubset);
                BoundCurrentMove(search, "", -1, false);
            }
            // Only the bounding just done makes this the reply to the best move; before it, the
            // field belonged to whichever move was bounded last.
            const CMoveEntry* refuting = search.refuting;
            if (refuting && !refuting->IsSameMove(firstReply) &&
                !(lettered && refuting->IsSameMove(*lettered)))
                AddRefutation(search, *refuting, search.m_own, search.m_ownCount);
        }
        DeepenCandidates(search);
        answer = search.m_best;
    }

    // The spread must come from the real position, so the board is put back before the scores are
    // read.
    guard.Restore();
    const int32_t spread =
        m_game->GetPlayerScore(search.m_ownSeat) - m_game->GetPlayerScore(search.m_otherSeat);
    const int32_t code = answer.m_sourceTag;
    // Worked out before m_value is overwritten below: a total of 15 with the mover 12 ahead gives
    // 27. From here on m_wins holds a win probability and no longer an upper bound.
    const int32_t final = TruncatedTotal(answer) + spread;
    answer.m_wins = GetWinProbability(code, final);
    answer.m_value = GetWinProbabilityOffset(code, answer.m_value);
    m_generator.PrepareSearch(search.m_ownRack.c_str(), answerCapacity);
    m_generator.m_candidates = answerList;
    m_generator.m_candidates[0] = answer;
    m_generator.m_candidateCount = 1;
}

void COrvexPlayer::EndgameFromMover()
{
    // Seats alternate from seat 0, so a move count of 7 gives seat 1.
    EndgameSearch(m_game->GetMoveCount() % 2);
}
