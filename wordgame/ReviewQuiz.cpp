/*
 * Asks the player one question about a move ranked above the one played. BuildReviewQuiz sorts the
 * better candidates into overlapping classes by how their word is known and whether they share the
 * word or spot of the move played. It then makes at most one question for each filled class and
 * draws one at random from the review state's generator. The question goes to the page, while the
 * answer is kept in the review state.
 */
#include "wordgame/GameReview.h"

#include "wordgame/GameReviewState.h"
#include "wordgame/ReviewText.h"
#include "wordgame/Vocabulary.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// The classes of candidates a question can be asked about.
enum EQuizClass
{
    kFamiliarSameWord,
    kFamiliarSameSpot,
    kKnownWord,
    kOpponentsWord,
    kUnfamiliarElsewhere,
    // Sizes both the class table and the offered questions; with one question at most for each
    // class, the second array cannot overflow.
    kQuizClassCount
};

std::string Upper(const char* word)
{
    std::string upper;
    for (; *word; ++word)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(*word)));
    return upper;
}

// The direction has to match too, since line and start count along different axes for across and
// down moves.
bool SameSpot(const CMove& a, const CMove& b)
{
    return a.m_line == b.m_line && a.m_start == b.m_start && a.m_across == b.m_across;
}

// The square a move starts at, with its direction ("8H Across", "H8 Down").
std::string SquareName(const CMove& move)
{
    char square[32];
    if (move.m_across)
        std::snprintf(square, sizeof square, "%d%c%s", move.m_line + 1, 'A' + move.m_start,
                      " Across");
    else
        std::snprintf(square, sizeof square, "%c%d%s", 'A' + move.m_line, move.m_start + 1,
                      " Down");
    return square;
}

struct CQuestion
{
    std::string m_text;
    std::string m_answer;
};

// The form must hold exactly one %s, which takes the move's notation; a longer result is cut to
// the answer size.
std::string Answer(const CMove& move, const char* form)
{
    char notation[kMoveTextSize];
    char answer[kQuizAnswerSize];
    std::snprintf(answer, sizeof answer, form, FormatMove(notation, move, false));
    return answer;
}
} // namespace

bool BuildReviewQuiz(char** position, uint32_t* remaining)
{
    CGameReviewState& review = ReviewState();
    const CMove& played = review.m_playedListed;
    const CMove* classes[kQuizClassCount] = {};
    // From the candidate just above the move played up to the best, so the best-ranked of each
    // class is kept.
    for (int32_t index = review.m_playedIndex - 1; index >= 0; --index)
    {
        const CMove& candidate = review.m_candidates[index];
        if (!candidate.IsPlacement())
            continue;
        const int32_t status =
            LookupWordStats(review.m_name.c_str(), candidate.m_word, nullptr, nullptr);
        const bool sameWord = std::strncmp(candidate.m_word, played.m_word, kMoveWordSize) == 0;
        const bool sameSpot = SameSpot(candidate, played);
        // The tests are not exclusive: a candidate with status 1 and the same word can fill this
        // class and kKnownWord together, so two questions may have the same answer.
        if (status != 0 && sameWord)
            classes[kFamiliarSameWord] = &candidate;
        if (status != 0 && sameSpot)
            classes[kFamiliarSameSpot] = &candidate;
        if (status == 1)
            classes[kKnownWord] = &candidate;
        if (status == 2)
            classes[kOpponentsWord] = &candidate;
        if (status == 0 && !sameSpot)
            classes[kUnfamiliarElsewhere] = &candidate;
    }

    // On an empty board the two questions about where to place a given word are left out; the
    // others can still be asked.
    const bool firstMove = review.m_game.IsBoardEmpty();
    CQuestion offered[kQuizClassCount];
    int32_t count = 0;
    if (const CMove* move = classes[kFamiliarSameWord]; move && !firstMove)
        offered[count++] = {"\nCan you find a better place to play " + Upper(move->m_word) + "?\n",
                            Answer(*move, "Answer: %s.")};
    if (const CMove* move = classes[kFamiliarSameSpot])
        offered[count++] = {"\nDo you see a better play in the same spot?\n",
                            Answer(*move, "Answer: %s.\n")};
    if (const CMove* move = classes[kKnownWord])
        offered[count++] = {"\nCan you find a play at " + SquareName(*move) + "?\n",
                            Answer(*move, "Answer: %s.\n")};
    if (const CMove* move = classes[kOpponentsWord])
        offered[count++] = {"\nCan you find a play at " + SquareName(*move) + "? (May be hard.)\n",
                            Answer(*move, "Answer: %s.\n")};
    if (const CMove* move = classes[kUnfamiliarElsewhere]; move && !firstMove)
        offered[count++] = {"\nCan you find a good place to play " + Upper(move->m_word) + "?\n",
                            Answer(*move, "Answer: %s.\n")};

    // Each offered question replaces the choice with chance 1 / its place, so all are equally
    // likely; the generator steps once for each.
    const CQuestion* chosen = nullptr;
    for (int32_t k = 1; k <= count; ++k)
    {
        // The first question is always taken at k = 1, yet the generator still steps, which keeps
        // later draws in sequence. With three offered, the first survives with chance 1/2 * 2/3 =
        // 1/3.
        if (review.m_quizRng.Next() % static_cast<uint32_t>(k) == 0)
            chosen = &offered[k - 1];
    }
    // Cleared before the early return, so that no answer from an earlier quiz remains when there
    // is no question.
    review.m_answer[0] = 0;
    if (!chosen)
        return false;
    AppendText(position, remaining, chosen->m_text.c_str());
    std::snprintf(review.m_answer, sizeof review.m_answer, "%s", chosen->m_answer.c_str());
    return true;
}
