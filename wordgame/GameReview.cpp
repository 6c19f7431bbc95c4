/*
 * Writes the text pages that review one move of a game and tells the caller which page comes next.
 * Page 0 replays the game to the position before the move, has the computer player list candidates
 * there, finds the move played among them and leaves the results in one process-wide state. The
 * later pages read that state, so page 0 has to run first. The path goes from 0 to 1 if a quiz was
 * offered, then through 2 and 3 to 4, whose 0 ends the review.
 */
#include "wordgame/GameReview.h"

#include "wordgame/GameReviewState.h"
#include "wordgame/ReviewText.h"

#include <cstring>
#include <memory>

namespace
{
constexpr int32_t kListedPlays = 10;
// The limit is strict: with a best value of 30, a play worth 25.5 is a rival and one worth 25 is
// not.
constexpr double kCloseRival = 5.0;

std::unique_ptr<CGameReviewState> g_review;

bool IsPlayedMove(const CGameReviewState& review, const CMove& candidate, bool firstMove)
{
    const CMove& played = review.m_playedListed;
    if (candidate.IsSameMove(played))
        return true;
    // Any pass or exchange matches any other, whichever tiles were swapped.
    if (candidate.IsPassOrExchange() && played.IsPassOrExchange())
        return true;
    // A first play can lie in several places of equal worth.
    return firstMove && candidate.IsPlacement() && played.IsPlacement() &&
           std::strncmp(candidate.m_word, played.m_word, kMoveWordSize) == 0 &&
           candidate.m_score == played.m_score;
}

// Completes every candidate's record (leave, score) by playing it and taking it back, then finds
// the move played among them and gives it their evaluation.
void RankMovePlayed(CGameReviewState& review, int32_t moveIndex)
{
    for (int32_t index = 0; index < review.m_candidateCount; ++index)
    {
        review.m_game.PlayMove(&review.m_candidates[index]);
        // Takes the candidate back, so that the next one starts from the same position; the
        // emptiness test below and the endgame test of page 4 need that position too.
        review.m_game.ReplayTo(moveIndex);
    }
    // The first play of the game, whichever move of the game it is.
    const bool firstMove = review.m_game.IsBoardEmpty();
    // The candidate count stands for "not found". Scanning from the end lets the lowest matching
    // index win.
    review.m_playedIndex = review.m_candidateCount;
    float smallest = 0;
    for (int32_t index = review.m_candidateCount - 1; index >= 0; --index)
    {
        const CMove& candidate = review.m_candidates[index];
        if (index == review.m_candidateCount - 1 || candidate.m_value < smallest)
            smallest = candidate.m_value;
        if (IsPlayedMove(review, candidate, firstMove))
            review.m_playedIndex = index;
    }
    // A move that is not listed gets the lowest evaluation in the list: -4 for candidates at 2, -4
    // and 1, and 0 when there are none.
    review.m_played.m_value = review.m_playedIndex < review.m_candidateCount
                                  ? review.m_candidates[review.m_playedIndex].m_value
                                  : smallest;
}

// The gap to the best value picks the phrase; the extra 0.001 keeps rounding from moving an exact
// gap into the next class. With best at 30, a play worth 27 is one of the best, 24 is good, 21 is
// nice and 20 just "was played".
const char* Verdict(double played, double best)
{
    if (best <= played + 0.001)
        return " is probably best.\n";
    if (best <= played + 3.001)
        return " is one of the best moves.\n";
    if (best <= played + 6.001)
        return " is a good move.\n";
    if (best <= played + 9.001)
        return " is a nice play.\n";
    return " was played.\n";
}

// A record that is not a move of the seat: its sentence, or null.
const char* SpecialRecordText(const CMove& move)
{
    if (move.IsDroppedTurn())
        return "The next player dropped from the game, so his turn was skipped.";
    if (move.IsLostTurn())
        return "The next player incorrectly challenged, so he lost his turn.";
    return nullptr;
}

int32_t VerdictPage(const char* name, const CGameState* game, int32_t moveIndex, char* position,
                    uint32_t remaining)
{
    CGameReviewState& review = ReviewState();
    review.m_name = name ? name : "";
    // Cleared before the first return, so that later pages find no candidates of an earlier review
    // when this one stops early.
    review.m_candidateCount = 0;
    review.m_playedIndex = 0;
    review.m_tileEntryCount = 0;
    review.m_answer[0] = 0;
    const CMove* played = game ? game->GetMove(moveIndex) : nullptr;
    if (!played || moveIndex >= game->GetMoveCount())
        return FinishPage(position, remaining, 0);
    review.m_game = *game;
    review.m_game.ReplayTo(moveIndex);
    review.m_played = *played;
    if (const char* special = SpecialRecordText(*played))
    {
        AppendText(&position, &remaining, special);
        return FinishPage(position, remaining, 0);
    }
    if (played->IsAdjustment())
    {
        AppendText(&position, &remaining,
                   "Time penalties were used in this game, and the penalty was ");
        // The record holds the penalty as a negative score: -20 is shown as 20.
        AppendNumber(&position, &remaining, -played->m_score);
        AppendText(&position, &remaining, " points for exceeding 25 minutes per game.");
        return FinishPage(position, remaining, 0);
    }

    const int32_t players = review.m_game.GetPlayerCount();
    // Records follow the seats in turn: with 2 players, move 5 belongs to seat 1. The test avoids
    // a division by zero.
    review.m_seat = players > 0 ? moveIndex % players : 0;
    review.m_player.SetGameState(review.m_game, review.m_game.GetRules(), review.m_seat);
    review.m_player.SetStrength(false, 1024, -1, true, false, false);
    review.m_candidateCount =
        review.m_player.Think(review.m_candidates, nullptr, nullptr, kReviewCandidates);
    if (review.m_candidateCount == 1 && review.m_candidates[0].IsPass() && played->IsPass())
    {
        AppendText(&position, &remaining, "PASS was played, and it is the only legal move.");
        return FinishPage(position, remaining, 0);
    }
    // The matching in RankMovePlayed reads this across form, so it must be ready first; m_played
    // keeps the move as recorded for the text.
    review.m_playedListed = *played;
    review.m_game.ToAcrossForm(&review.m_playedListed);
    RankMovePlayed(review, moveIndex);

    if (played->m_withdrawn)
        AppendText(&position, &remaining, "The phony ");
    AppendMoveText(&position, &remaining, review.m_played, false);
    const double value = ReviewValue(review.m_played);
    // Candidate 0 is taken as the best. Without candidates the move is compared with itself and
    // comes out as "probably best".
    const double best = review.m_candidateCount > 0 ? ReviewValue(review.m_candidates[0]) : value;
    AppendText(&position, &remaining, Verdict(value, best));
    if (played->m_challengedBy >= 0 && !played->m_withdrawn)
        AppendText(&position, &remaining,
                   "\nThis worked out well, as it drew a challenge from the opponent.\n");
    // When there is a quiz, page 1 shows the answer stored here; otherwise the review goes
    // straight to page 2.
    if (BuildReviewQuiz(&position, &remaining))
    {
        AppendText(&position, &remaining, "\nClick \"Next\" for the answer.");
        return FinishPage(position, remaining, 1);
    }
    AppendText(&position, &remaining, "\nHow should you evaluate moves here?");
    return FinishPage(position, remaining, 2);
}

int32_t AnswerPage(char* position, uint32_t remaining)
{
    AppendText(&position, &remaining, ReviewState().m_answer);
    AppendText(&position, &remaining, "\nHow should you evaluate moves here?");
    return FinishPage(position, remaining, 2);
}

int32_t PrioritiesPage(char* position, uint32_t remaining)
{
    AppendEvaluationPriorities(&position, &remaining);
    AppendText(&position, &remaining, "\nWhich moves follow these priorities?");
    return FinishPage(position, remaining, 3);
}

int32_t PlaysPage(char* position, uint32_t remaining)
{
    const CGameReviewState& review = ReviewState();
    if (review.m_candidateCount > 0)
        AppendText(&position, &remaining, "Here are the plays to consider:\n\n");
    for (int32_t index = 0; index < review.m_candidateCount && index < kListedPlays; ++index)
    {
        AppendMoveText(&position, &remaining, review.m_candidates[index], false);
        AppendText(&position, &remaining, "\n");
    }
    AppendText(&position, &remaining, "\nClick \"Next\" for a comparison of these plays.");
    return FinishPage(position, remaining, 4);
}

int32_t ComparisonPage(char* position, uint32_t remaining)
{
    const CGameReviewState& review = ReviewState();
    if (review.m_candidateCount == 0)
        return FinishPage(position, remaining, 0);
    const CMove& best = review.m_candidates[0];
    // Counts the best play itself, so 1 means no close rival. Stopping at the first play outside
    // the limit relies on candidates in falling order of value.
    int32_t rivals = 1;
    while (rivals < review.m_candidateCount &&
           ReviewValue(review.m_candidates[rivals]) > ReviewValue(best) - kCloseRival)
        ++rivals;
    if (review.m_game.IsEndgame())
    {
        // The best play leaves no tiles on the rack, so there is nothing to play out.
        if (best.GetLeaveCount() == 0)
        {
            AppendMoveText(&position, &remaining, best, true);
            AppendText(&position, &remaining, " is obviously best.\n");
            return FinishPage(position, remaining, 0);
        }
        if (review.m_candidateCount == 1)
        {
            AppendMoveText(&position, &remaining, best, true);
            AppendText(&position, &remaining, " is better than anything else.\n\n");
        }
        AppendText(&position, &remaining, "Here is how the endgame plays out:\n\n");
        for (int32_t index = 0; index < rivals; ++index)
            AppendEndgamePlayout(&position, &remaining, &review.m_candidates[index]);
        return FinishPage(position, remaining, 0);
    }
    // Must be tested before the lone best play below, which reads candidate 1 and so needs two
    // candidates.
    if (review.m_candidateCount == 1)
    {
        AppendMoveText(&position, &remaining, best, true);
        AppendText(&position, &remaining, " is the only legal move.\n");
    }
    else if (rivals == 1)
    {
        AppendMoveText(&position, &remaining, best, true);
        // A score lead of more than 2 points is given as the reason, otherwise the leave is: a
        // best play scoring 30 "scores much better" than one scoring 27, but "keeps much better
        // tiles" than one scoring 28.
        AppendText(&position, &remaining,
                   review.m_candidates[1].m_score + 2 < best.m_score
                       ? " scores much better than anything else.\n"
                       : " keeps much better tiles than the other moves.\n");
    }
    for (int32_t index = 1; index < rivals; ++index)
        AppendMoveComparison(&position, &remaining, &best, &review.m_candidates[index]);
    return FinishPage(position, remaining, 0);
}

int32_t SimulationPage(char* position, uint32_t remaining)
{
    AppendText(&position, &remaining, "Show current simulation results.\n");
    AppendText(&position, &remaining, "\nClick \"Next\" for more detailed simulation results.");
    // Returns its own number, so "Next" asks for this page again.
    return FinishPage(position, remaining, 5);
}
} // namespace

// Creates the state on first use. The reference is valid until ReleaseGameReview and must not be
// kept beyond it.
CGameReviewState& ReviewState()
{
    if (!g_review)
        g_review = std::make_unique<CGameReviewState>();
    return *g_review;
}

double ReviewValue(const CMove& move)
{
    return move.m_score + static_cast<double>(move.m_value);
}

void AppendMoveText(char** position, uint32_t* remaining, const CMove& move, bool shortForm)
{
    char text[kMoveTextSize];
    AppendText(position, remaining, FormatMove(text, move, shortForm));
}

int32_t GetGameReviewText(const char* name, const CGameState* game, int32_t moveIndex, int32_t page,
                          char* buffer, uint32_t bufferSize)
{
    switch (page)
    {
    case 0:
        return VerdictPage(name, game, moveIndex, buffer, bufferSize);
    case 1:
        return AnswerPage(buffer, bufferSize);
    case 2:
        return PrioritiesPage(buffer, bufferSize);
    case 3:
        return PlaysPage(buffer, bufferSize);
    case 4:
        return ComparisonPage(buffer, bufferSize);
    case 5:
        return SimulationPage(buffer, bufferSize);
    default:
        // The buffer stays untouched, without even a terminator. The -1 of an overfull page,
        // passed back in, gives 0.
        return page + 1;
    }
}

void ReleaseGameReview()
{
    g_review.reset();
}
