/*
 * Looks three plies ahead in the pre-endgame (own move, opponent's reply, own answer) and values
 * each line as a points margin for the side to move. DeepenCandidates takes the listed moves from
 * the highest bound down, puts one on the board and hands replies to TryReply, which has
 * SearchEndgame play out the reply and the answers. A move's CLine carries its lowest value so far
 * as beta, and the move is given up once its total no longer beats the best. TryReply needs the
 * own move on the board, and applied moves are undone in reverse order. Game, generator and
 * evaluator are shared throughout.
 */
#include "wordgame/OrvexPreEndgameSearch.h"

#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/SearchNode.h"

#include <cstring>

using namespace OrvexPreEndgame;

// Expects the own move on the board and leaves the board that way. The opponent chooses the reply,
// so callers look for the lowest value, while the own side chooses the answer, so the highest is
// kept here. bestAnswer is written only when an answer improves the result; a reply that goes out
// leaves it untouched.
int32_t COrvexPlayer::SearchEndgame(const CPreEndgameSearch& search, int32_t beta, const CMove& own,
                                    const CMove& reply, const CMove* answers, int32_t answerCount,
                                    int32_t* bestAnswer)
{
    const int32_t ownSeat = search.m_ownSeat;
    CMove played = reply;
    CUndoRecord undo;
    // kNoLine equals the starting beta, so TryReply turns an unplayable reply down and it cannot
    // lower the move's value.
    if (m_game->DoMove(&played, &undo) != MOVE_APPLIED)
        return kNoLine;
    if (m_game->LastMoveFormedInvalidWord())
    {
        m_game->UndoPlacement(undo);
        return kNoLine;
    }
    int32_t result;
    // Going out ends the line without an answer, and the points left on the own rack count double
    // against it. Own 30, reply 20 and 5 points left give 30 - 20 - 10 = 0.
    if (reply.m_emptiesRack)
        result = own.m_score - played.m_score - 2 * RackPoints(m_game->GetRack(ownSeat));
    else
    {
        result = -kNoLine;
        // Read while the reply is on the board, so it counts what the opponent still holds after
        // it.
        const int32_t opponentLeft = RackPoints(m_game->GetRack(1 - ownSeat));
        // Once an answer reaches beta, this reply cannot bring the move lower than an earlier one
        // did, so the remaining answers need no look.
        for (int32_t index = 0; index < answerCount && result < beta; ++index)
        {
            CMove answer = answers[index];
            CUndoRecord answerUndo;
            if (m_game->DoMove(&answer, &answerUndo) != MOVE_APPLIED)
                continue;
            // An answer that forms an invalid word gets no value, but it was applied and must
            // still reach the undo below.
            if (!m_game->LastMoveFormedInvalidWord())
            {
                int32_t value = answer.m_score - played.m_score + own.m_score;
                // The answer went out. Own 24, reply 18, answer 15 and 4 points left to the
                // opponent give 15 - 18 + 24 + 8 = 29.
                if (m_game->GetRack(ownSeat)[0] == 0)
                    value += 2 * opponentLeft;
                else
                {
                    // Both sides still hold tiles, so the evaluator's spread for the two slot sets
                    // settles the rest. It also fills a and b, which are not used here.
                    int32_t a = 0;
                    int32_t b = 0;
                    value -= m_generator.m_evaluator->PairSpreadReversed(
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
    // A value up to kImpossibleLine means the reply was playable where it stood. A word one longer
    // than its tile count took exactly one letter from the board.
    const int32_t length = reply.GetWordLength();
    if (value <= kImpossibleLine || !reply.m_emptiesRack || length != reply.m_tileCount + 1)
        return value;
    // Paying for the word from a copy of the opponent's tiles finds the board's letter: the first
    // one they cannot cover. With a, e, r and t held, "rates" leaves s. A blank is paid for as a
    // blank tile, not as its letter.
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
        // If the word has the letter twice, the count above cannot tell which one the board
        // supplied, so each position is tried.
        for (int32_t position = 0; position < length; ++position)
        {
            if (reply.m_word[position] != taken || position == reply.m_blank1 ||
                position == reply.m_blank2)
                continue;
            // An own move across row 7 from column 3 has its square 2 at column 5. A reply with
            // the letter at position 1 then runs down column 5 from row 6.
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
            // One letter already in place means length - 1 tiles are laid, as in the reply itself.
            // Words formed alongside are left to SearchEndgame, which returns kNoLine for an
            // invalid one.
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
    // The next reply must now come in below this one to count.
    line->m_beta = value;
    line->m_refuted = true;
    // Stored less the move's score, so that Total gives the line value back: score 30 and value 22
    // store -8.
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
    // Each pass marks at least one record done or ends the loop, so one pass per record is enough.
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
            // Records rank by score plus upper bound, and equal ones by Total.
            const int32_t value = record.m_move.m_score + record.m_upper;
            const int32_t takenValue = taken.m_move.m_score + taken.m_upper;
            if (value > takenValue)
                chosen = index;
            else if (value == takenValue)
            {
                // A duplicate of the chosen move is struck off, so the same move is not searched
                // twice.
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
        // With a best total of 20, a bound of 24 is passed over and 25 is examined. The second
        // condition lets a move with tag 0 in regardless of its bound when the best move's line
        // has the opponent going out.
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
        m_generator.PrepareSearch(m_game->GetRack(ownSeat), kAnswerListSize);
        m_generator.m_evaluator->SetRack(search.m_ownCounts);
        m_generator.m_candidates = answers;
        search.m_answering = true;
        search.m_answeredLeave = move.m_rackSlots & kWholeRack;
        m_generator.GenerateMoves(OnOpponentPreEndgameMove, nullptr, &search);
        search.m_answering = false;
        // Beta starts at kNoLine, so the first playable reply sets the move's value.
        CLine line{&move, answers, m_generator.m_candidateCount, kNoLine, -1, false, false};
        for (const CMoveEntry* reply = search.m_replyList.m_first; reply && !ShouldStop();
             reply = reply->m_next)
        {
            TryReply(search, &line, *reply, false);
            if (!aboveBest(move))
                break;
        }
        // No reply tried so far gave a line, so the move stands at its upper bound; beta is still
        // kNoLine and a later reply can replace it.
        if (!line.m_refuted)
            move.m_value = move.m_wins = static_cast<float>(record.m_upper);
        if (aboveBest(move))
        {
            // Replies that sank other moves are likely to hurt this one too. They were found on a
            // different board, hence the relocation of those that go out.
            for (const CMoveEntry* reply = search.FirstRefutation(); reply && !ShouldStop();
                 reply = reply->m_next)
            {
                TryReply(search, &line, *reply, true);
                if (!aboveBest(move))
                    break;
            }
        }
        // GenerateRepliesAfter is given the move itself with the board clear of it; the move goes
        // down again below because TryReply needs it there.
        m_game->UndoPlacement(undo);

        if (aboveBest(move))
        {
            // The opponent's replies that the move makes possible, then those at the squares
            // of the best own answer.
            CMove replies[kAnswerListSize];
            m_generator.PrepareSearch(search.m_opponentRack.c_str(), kAnswerListSize);
            m_generator.m_evaluator->SetRack(search.m_opponentCounts);
            m_generator.m_candidates = replies;
            m_generator.GenerateRepliesAfter(move, OnLeavePointsMove, true, &search);
            const int32_t replyCount = m_generator.m_candidateCount;
            CMove again = move;
            CUndoRecord againUndo;
            if (m_game->DoMove(&again, &againUndo) == MOVE_APPLIED)
            {
                for (int32_t index = 0; index < replyCount; ++index)
                {
                    TryReply(search, &line, replies[index], false);
                    if (!aboveBest(move))
                    {
                        // Kept so that later passes try this reply early.
                        search.AddRefutation(replies[index]);
                        break;
                    }
                }
                // The index is -1 when the lowest line ends with the opponent going out, and then
                // there is no answer to look around.
                if (aboveBest(move) && line.m_bestAnswer >= 0)
                {
                    // PrepareSearch is not called again here, so the count is reset by hand and
                    // the new replies overwrite the ones already tried.
                    m_generator.m_candidateCount = 0;
                    m_generator.GenerateRepliesAfter(answers[line.m_bestAnswer], OnLeavePointsMove,
                                                     false, &search);
                    const int32_t nearCount = m_generator.m_candidateCount;
                    for (int32_t index = 0; index < nearCount && aboveBest(move); ++index)
                        TryReply(search, &line, replies[index], false);
                }
                if (aboveBest(move))
                {
                    // The move's total after its lowest line still beats the best, and it becomes
                    // the mark that later passes must exceed.
                    search.m_best = move;
                    search.m_best.m_sourceTag =
                        line.m_opponentGoesOut ? kCodeOpponentGoesOut : kCodeThreePly;
                }
                m_game->UndoPlacement(againUndo);
            }
        }
        // Gives the generator and evaluator the own rack back after the opponent's. The early
        // continues above come before either is changed.
        m_generator.PrepareSearch(search.m_ownRack.c_str(), 1);
        m_generator.m_evaluator->SetRack(search.m_ownCounts);
    }
}
