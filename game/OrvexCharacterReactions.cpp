/*
 * Turns game events into queued clips: a reaction picks an emotion and an offset in that emotion's
 * clip range, and a bounds check drops offsets the current set does not have. The table read by
 * GetLevel supplies the score limits and the percent chances, with the rating class as the column
 * for the chances. Nothing is played here; a chosen clip ends in Queue, which ignores it while the
 * character is hidden.
 */
#include "game/GenericData.h"
#include "game/OrvexCharacter.h"

#include <initializer_list>

namespace
{
// The lines of the reaction table: angry and mocking limits, premium chances, score chances
// and the score thresholds.
constexpr int32_t kAngryLine = 6;
constexpr int32_t kMockingLine = 7;
constexpr int32_t kPremiumLine = 8;
constexpr int32_t kScoreChanceLine = 12;
// The columns of this line are the four score levels, not rating classes.
constexpr int32_t kThresholdLine = 16;

enum EScoringOffset : int32_t
{
    kSevenTiles = 4,
    kComputerChallenged = 6,
    kHumanChallenged = 7,
    kHumanChallengeFailed = 8,
    kTilePicker = 9,
    kRecallTiles = 10,
    kHintList = 11,
    kAutoPlay = 12,
};
} // namespace

// Gives the column, 0 to 4, of the chance lines. Upper bounds are inclusive: 1420 is class 0 and
// 1421 is class 1.
int32_t COrvexCharacter::RatingClass(int32_t rating)
{
    if (rating <= 1420)
        return 0;
    if (rating <= 1540)
        return 1;
    if (rating <= 1820)
        return 2;
    if (rating <= 2060)
        return 3;
    return 4;
}

// Yields 0 to bound - 1; bound must be positive, as it is the divisor.
int32_t COrvexCharacter::Draw(int32_t bound)
{
    return static_cast<int32_t>(m_random() % static_cast<uint32_t>(bound));
}

// Only an offset inside the emotion's range of the current set queues a clip.
void COrvexCharacter::QueueEmotionOffset(int32_t emotion, int32_t offset)
{
    const int32_t first = GetFirstClip(m_set, emotion);
    const int32_t last = GetLastClip(m_set, emotion);
    // For a range 10 to 14, offset 4 queues clip 14 and offset 5 is dropped. A tag without clips
    // has last -1 and fails here too.
    if (first < 0 || offset < 0 || first + offset > last)
        return;
    Queue(first + offset);
}

void COrvexCharacter::PlayEmotion(int32_t emotion)
{
    const int32_t first = GetFirstClip(m_set, emotion);
    const int32_t last = GetLastClip(m_set, emotion);
    if (!m_shown || first < 0 || last < first)
        return;
    Queue(first + Draw(last - first + 1));
}

void COrvexCharacter::PlayLetterAnimation(char letter)
{
    if (letter >= 'A' && letter <= 'Z')
        letter = static_cast<char>(letter - 'A' + 'a');
    if (letter >= 'a' && letter <= 'z')
        QueueEmotionOffset(ORVEX_EMOTION_LETTER, letter - 'a');
}

void COrvexCharacter::ReactToMove(bool human, int32_t score, int32_t rating, bool sevenTiles,
                                  int32_t premiumKind)
{
    if (!m_shown)
        return;
    if (human && sevenTiles)
    {
        QueueEmotionOffset(ORVEX_EMOTION_SCORING, kSevenTiles);
        return;
    }
    if (human)
    {
        const int32_t draw = Draw(100);
        // A premium move has one chance in four of trying the premium clips; if their own chance
        // then fails, the score reaction is not tried.
        if (premiumKind != 0 && draw < 25)
            PremiumReaction(rating, premiumKind);
        else
            ScoreReaction(score, rating);
        return;
    }
    // A score between the two limits gives no reaction; the angry limit is tested first, so it
    // wins if they overlap.
    if (score <= GetLevel(kAngryLine, 0))
        PlayEmotion(ORVEX_EMOTION_ANGRY);
    else if (score >= GetLevel(kMockingLine, 0))
        PlayEmotion(ORVEX_EMOTION_MOCKING);
}

void COrvexCharacter::ScoreReaction(int32_t score, int32_t rating)
{
    struct CLevel
    {
        int32_t m_first, m_count;
    };
    static constexpr CLevel kLevels[4] = {{0, 3}, {3, 2}, {5, 3}, {8, 2}};
    const int32_t ratingClass = RatingClass(rating);
    const int32_t draw = Draw(100);
    // Levels are tried from the highest with one shared draw, so a score that reaches level 3 but
    // misses its chance can still get level 2. That level queues offset 5, 6 or 7.
    for (int32_t level = 3; level >= 0; --level)
    {
        if (score >= GetLevel(kThresholdLine, level) &&
            draw < GetLevel(kScoreChanceLine + level, ratingClass))
        {
            QueueEmotionOffset(ORVEX_EMOTION_ENCOURAGING,
                               kLevels[level].m_first + Draw(kLevels[level].m_count));
            return;
        }
    }
}

void COrvexCharacter::PremiumReaction(int32_t rating, int32_t kind)
{
    static constexpr int32_t kKinds[4] = {1, 2, 4, 5};
    const int32_t ratingClass = RatingClass(rating);
    const int32_t draw = Draw(100);
    for (int32_t index = 0; index < 4; ++index)
        if (kind == kKinds[index] && draw < GetLevel(kPremiumLine + index, ratingClass))
            QueueEmotionOffset(ORVEX_EMOTION_SCORING, index);
}

void COrvexCharacter::ReactToChallenge(bool humanChallenger, bool succeeded)
{
    if (humanChallenger)
        QueueEmotionOffset(ORVEX_EMOTION_SCORING,
                           succeeded ? kHumanChallenged : kHumanChallengeFailed);
    else if (succeeded)
        QueueEmotionOffset(ORVEX_EMOTION_SCORING, kComputerChallenged);
}

void COrvexCharacter::ReactToEvent(bool sevenTiles, bool autoPlay, bool exerciseEnded,
                                   bool answerAccepted, int32_t score, int32_t referenceScore)
{
    if (!m_shown)
        return;
    // The first true flag wins; the scores count only when none is set.
    if (sevenTiles)
        return QueueEmotionOffset(ORVEX_EMOTION_SCORING, kSevenTiles);
    if (autoPlay)
        return QueueEmotionOffset(ORVEX_EMOTION_SCORING, kAutoPlay);
    if (exerciseEnded)
        return QueueEmotionOffset(ORVEX_EMOTION_DEFEAT, 0);
    if (answerAccepted)
        return QueueEmotionOffset(ORVEX_EMOTION_ENCOURAGING, 0);
    if (score <= 0 || referenceScore <= 0)
        return;
    static const std::initializer_list<int32_t> kBuckets[5] = {{4}, {1}, {6, 5, 2}, {8, 3, 7}, {9}};
    // Widened before the multiplication so a large score cannot overflow. A score of 30 against 40
    // gives 75, bucket 3, and one of the offsets 8, 3 and 7.
    const int64_t percent = static_cast<int64_t>(score) * 100 / referenceScore;
    const int32_t bucket = percent >= 100  ? 4
                           : percent >= 70 ? 3
                           : percent >= 50 ? 2
                           : percent >= 20 ? 1
                                           : 0;
    const std::initializer_list<int32_t>& offsets = kBuckets[bucket];
    QueueEmotionOffset(ORVEX_EMOTION_ENCOURAGING,
                       offsets.begin()[Draw(static_cast<int32_t>(offsets.size()))]);
}

void COrvexCharacter::PlayRandomReaction()
{
    if (m_shown && Draw(101) <= g_GenericData.m_randomReactionPercent)
        QueueEmotionOffset(ORVEX_EMOTION_SCORING, kRecallTiles);
}

void COrvexCharacter::PlayReaction9()
{
    QueueEmotionOffset(ORVEX_EMOTION_SCORING, kTilePicker);
}

void COrvexCharacter::PlayReaction11()
{
    QueueEmotionOffset(ORVEX_EMOTION_SCORING, kHintList);
}
