/*
 * Writes advice on what to value in a position into a bounded page buffer.
 * AppendEvaluationPriorities picks one of two texts: a list of goals in the endgame, otherwise the
 * values of the tiles on the rack, followed by a worked total for the move played if that move
 * kept tiles. The tile entries are built into the shared review state first and the worked total
 * reads them back from there, so the two steps cannot be swapped. Values stay in half points and
 * are halved only for printing.
 */
#include "wordgame/GameReview.h"

#include "wordgame/GameReviewState.h"
#include "wordgame/ReviewText.h"
#include "wordgame/ReviewTileValues.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// In half points like the letter tables, so 32 is the +16 that the entry's fixed text shows; the
// two have to change together.
constexpr int8_t kQuValue = 32;

char Upper(char c)
{
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// The letter must have a valid index, which the caller checks, because the tables are read with it
// directly. A first b is worth -7, so the magnitude is 7 and the text reads " B: -3.5 points": the
// sign is printed apart from the halved magnitude.
CTileEvaluationEntry MakeEntry(char letter, bool further)
{
    const int32_t index = ReviewLetterIndex(letter);
    CTileEvaluationEntry entry = {};
    entry.m_letters[0] = letter;
    // A filled second letter marks the entry as one for further copies; TimesInLeave tells the two
    // kinds apart by it.
    entry.m_letters[1] = further ? letter : 0;
    entry.m_value =
        static_cast<int8_t>(further ? FurtherCopyHalfPoints(index) : FirstCopyHalfPoints(index));
    entry.m_magnitude = static_cast<uint8_t>(std::abs(entry.m_value));
    const char upper[3] = {Upper(letter), further ? Upper(letter) : '\0', 0};
    const char sign = entry.m_value > 0 ? '+' : entry.m_value == 0 ? ' ' : '-';
    std::snprintf(entry.m_text, sizeof entry.m_text, " %s: %c%d%s points\n", upper, sign,
                  entry.m_magnitude / 2, entry.m_magnitude % 2 ? ".5" : ".0");
    return entry;
}

// The rack's tile evaluations, largest first: a letter's first copy, and its second copy when
// the rack holds two or more.
void BuildTileEvaluations(CGameReviewState& review, const char* rack)
{
    review.m_tileEntryCount = 0;
    const size_t length = std::strlen(rack);
    for (size_t index = 0; index < length && review.m_tileEntryCount < kTileEvaluationEntries;
         ++index)
    {
        if (ReviewLetterIndex(rack[index]) < 0)
            continue;
        // Counting the copies still to come gives one entry of each kind however many there are.
        // For "eee" the first e sees 2 and is skipped, the second sees 1 and makes the
        // further-copy entry, and the last sees 0 and makes the first-copy entry.
        const size_t later =
            static_cast<size_t>(std::count(rack + index + 1, rack + length, rack[index]));
        if (later <= 1)
            review.m_tileEntries[review.m_tileEntryCount++] = MakeEntry(rack[index], later == 1);
    }
    if (std::strchr(rack, 'q') && std::strchr(rack, 'u') &&
        review.m_tileEntryCount < kTileEvaluationEntries)
    {
        // This comes on top of the separate entries for q and u: -23 and -11 with +32 make -2, so
        // keeping both costs 1 point instead of 17.
        CTileEvaluationEntry entry = {};
        std::memcpy(entry.m_letters, "qu", 3);
        entry.m_value = kQuValue;
        entry.m_magnitude = kQuValue;
        std::snprintf(entry.m_text, sizeof entry.m_text, " QU: +16 points\n");
        review.m_tileEntries[review.m_tileEntryCount++] = entry;
    }
    // The sign plays no part in the order, so -12 comes before 8, and the stable sort leaves equal
    // magnitudes in the order they were added.
    std::stable_sort(review.m_tileEntries, review.m_tileEntries + review.m_tileEntryCount,
                     [](const CTileEvaluationEntry& a, const CTileEvaluationEntry& b)
                     { return a.m_magnitude > b.m_magnitude; });
}

// How often an entry counts towards a leave: a first copy once, a further copy once for every
// copy beyond the first, "qu" once when both letters are kept.
int32_t TimesInLeave(const CTileEvaluationEntry& entry, const std::string& leave)
{
    const auto copies = [&leave](char letter)
    { return static_cast<int32_t>(std::count(leave.begin(), leave.end(), letter)); };
    if (std::strcmp(entry.m_letters, "qu") == 0)
        return copies('q') > 0 && copies('u') > 0 ? 1 : 0;
    // For a leave of "eee" the first-copy entry counts once and the further-copy entry twice: 8 -
    // 7 - 7 = -6, or -3 points.
    const int32_t held = copies(entry.m_letters[0]);
    if (entry.m_letters[1] != 0)
        return std::max(held - 1, 0);
    return held > 0 ? 1 : 0;
}

void AppendLeaveExample(char** position, uint32_t* remaining, const CGameReviewState& review)
{
    const CMove& played = review.m_played;
    // The length is bounded because the leave may fill its array without a terminator.
    const std::string leave(played.m_leave, ::strnlen(played.m_leave, kMoveTilesSize));
    AppendText(position, remaining, "\nExample:\n\n");
    AppendMoveText(position, remaining, played, true);
    AppendText(position, remaining, ":\n");
    AppendText(position, remaining, " Scores ");
    AppendNumber(position, remaining, played.m_score);
    AppendText(position, remaining, ",\n");
    // Doubled to match the half-point entries: a score of 21 with only an a kept gives 42 + 1 =
    // 43, printed as 21.5.
    int32_t total = 2 * played.m_score;
    for (int32_t index = 0; index < review.m_tileEntryCount; ++index)
    {
        const CTileEvaluationEntry& entry = review.m_tileEntries[index];
        for (int32_t times = TimesInLeave(entry, leave); times > 0; --times)
        {
            total += entry.m_value;
            AppendText(position, remaining, entry.m_text);
        }
    }
    char line[64];
    // Division drops the sign only for -1, where total / 2 is 0, so that case adds its own minus
    // to give -0.5; -3 already prints as -1.5.
    std::snprintf(line, sizeof line, "Total: %s%d%s points.\n", total == -1 ? "-" : "", total / 2,
                  total % 2 != 0 ? ".5" : "");
    AppendText(position, remaining, line);
}

void AppendEndgameGoals(char** position, uint32_t* remaining, const CGameReviewState& review)
{
    AppendText(position, remaining, "In the endgame, aim to\n\n");
    AppendText(position, remaining, "  Go out.\n");
    // Going out means leaving no tiles, and an empty candidate list counts as not being able to.
    const bool canGoOut =
        std::any_of(review.m_candidates, review.m_candidates + review.m_candidateCount,
                    [](const CMove& move) { return move.GetLeaveCount() == 0; });
    if (!canGoOut)
    {
        // Seats are 0 and 1, so 1 - m_seat is the opponent. The rack is copied so that the
        // upper-casing does not touch the game.
        std::string rack = review.m_game.GetRack(1 - review.m_seat);
        std::transform(rack.begin(), rack.end(), rack.begin(), Upper);
        AppendText(position, remaining, "  (Can't do here.)\n");
        AppendText(position, remaining, "\n  Go out next turn.\n");
        AppendText(position, remaining, "  (Is that possible?)\n");
        AppendText(position, remaining, "\n  Block opponent.\n");
        AppendText(position, remaining, "  (Who holds ");
        AppendText(position, remaining, rack.c_str());
        AppendText(position, remaining, ".)\n");
    }
    AppendText(position, remaining, "\n  Score points.\n");
}
} // namespace

void AppendEvaluationPriorities(char** position, uint32_t* remaining)
{
    CGameReviewState& review = ReviewState();
    if (review.m_game.IsEndgame())
    {
        AppendEndgameGoals(position, remaining, review);
        return;
    }
    BuildTileEvaluations(review, review.m_game.GetRack(review.m_seat));
    AppendText(position, remaining, "Tile evaluations:\n");
    for (int32_t index = 0; index < review.m_tileEntryCount; ++index)
        AppendText(position, remaining, review.m_tileEntries[index].m_text);
    if (review.m_played.GetLeaveCount() > 0)
        AppendLeaveExample(position, remaining, review);
}
