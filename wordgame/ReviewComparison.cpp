/*
 * Explains in words why one move beats another, and plays an endgame candidate out to show where
 * it leads. AppendMoveComparison turns both leaves and the score gap into entries valued in half
 * points, cancels what the moves share, sorts the rest by size and prints just enough of them to
 * account for half the advantage. AppendEndgamePlayout works on a copy of the reviewed game and
 * reports the change in the mover's lead. Both write through the caller's position and remaining
 * count.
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
#include <vector>

namespace
{
// Letter indices start at 0, so -1 cannot be mistaken for a letter's entry.
constexpr int32_t kScoreLine = -1;
// Both sides of a play-out run out of moves long before this; it only bounds a damaged game.
constexpr int32_t kPlayoutMoveCap = 200;

std::string SortedLeave(const CMove& move)
{
    // The length is bounded because a full leave may have no terminator. Sorting makes the order
    // of the tiles irrelevant: "REA" and "AER" compare equal.
    std::string leave(move.m_leave, ::strnlen(move.m_leave, kMoveTilesSize));
    std::sort(leave.begin(), leave.end());
    return leave;
}

std::string ShortText(const CMove& move)
{
    char text[kMoveTextSize];
    return FormatMove(text, move, true);
}

void Append(char** position, uint32_t* remaining, const std::string& text)
{
    AppendText(position, remaining, text.c_str());
}

// The differences of the two leaves: what best keeps against what other plays, an entry of each
// for one letter cancelling or merging into the one with more copies; then the score gap.
std::vector<CLeaveEntry> LeaveDifferences(const CMove& best, const CMove& other)
{
    CLeaveEntry kept[kReviewLetterCount];
    CLeaveEntry played[kReviewLetterCount];
    // Values of the other move come back negated, so throughout the list a positive entry speaks
    // for best and a negative one against it.
    const int32_t keptCount = GetLeaveTileEntries(&best, kept, false);
    const int32_t playedCount = GetLeaveTileEntries(&other, played, true);
    bool keptGone[kReviewLetterCount] = {};
    bool playedGone[kReviewLetterCount] = {};
    for (int32_t i = 0; i < keptCount; ++i)
    {
        for (int32_t j = 0; j < playedCount; ++j)
        {
            if (playedGone[j] || played[j].m_letter != kept[i].m_letter)
                continue;
            // Equal copies have opposite values and vanish, as do unequal ones when the further
            // copies are worth nothing.
            if (kept[i].m_value + played[j].m_value == 0)
            {
                keptGone[i] = playedGone[j] = true;
            }
            else if (played[j].m_count > kept[i].m_count)
            {
                // The side with more copies keeps the entry and its wording. If a first copy is
                // worth 6 and a further one 2, one copy kept (6) against two played (-8) leaves a
                // "plays" entry of -2.
                played[j].m_value += kept[i].m_value;
                keptGone[i] = true;
            }
            else
            {
                kept[i].m_value += played[j].m_value;
                playedGone[j] = true;
            }
            // Each list holds a letter at most once, so one match is enough.
            break;
        }
    }
    std::vector<CLeaveEntry> entries;
    for (int32_t i = 0; i < keptCount; ++i)
    {
        if (!keptGone[i])
            entries.push_back(kept[i]);
    }
    for (int32_t j = 0; j < playedCount; ++j)
    {
        if (!playedGone[j])
            entries.push_back(played[j]);
    }
    const int32_t gap = best.m_score - other.m_score;
    if (gap != 0)
    {
        // Doubled because leave values are in half points: a gap of 5 points weighs 10.
        CLeaveEntry score = {kScoreLine, 0, 2 * gap, 0, {}};
        std::snprintf(score.m_text, sizeof score.m_text, "scores %d %s points", std::abs(gap),
                      gap > 0 ? "extra" : "fewer");
        entries.push_back(score);
    }
    // Largest effect first, whatever its sign, since DecidingEntries counts from the front. Ties
    // keep the order kept, played, score.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const CLeaveEntry& a, const CLeaveEntry& b)
                     { return std::abs(a.m_value) > std::abs(b.m_value); });
    return entries;
}

// The fewest leading entries that, with every loss after them, make up half the total; all of
// them when no prefix does.
size_t DecidingEntries(const std::vector<CLeaveEntry>& entries)
{
    int32_t total = 0;
    for (const CLeaveEntry& entry : entries)
        total += entry.m_value;
    // For entries 10, -4, 3, 1 the total is 10 and half is 5. With k = 0 only the loss counts
    // (-4); with k = 1 the sum is 10 - 4 = 6, so one entry decides. An empty list, or a total of 1
    // without losses, gives 0.
    const int32_t half = total / 2;
    for (size_t k = 0; k <= entries.size(); ++k)
    {
        int32_t sum = 0;
        for (size_t index = 0; index < entries.size(); ++index)
        {
            if (index < k || entries[index].m_value < 0)
                sum += entries[index].m_value;
        }
        if (sum >= half)
            return k;
    }
    return entries.size();
}

// Each bound belongs to the stronger wording, so exactly 3.0 is already a clear advantage. Null
// tells the caller that the difference is too small to name a side.
const char* Edge(double difference)
{
    if (difference < 1.0)
        return nullptr;
    if (difference < 3.0)
        return "A small edge for ";
    if (difference < 6.0)
        return "A clear advantage for ";
    return "A big advantage for ";
}
} // namespace

// Writes one entry per letter with a nonzero value, in letter order, so out needs room for
// kReviewLetterCount entries. With a first copy worth 6 and further ones worth 2, three copies
// make 6 + 2 * 2 = 10, or -10 when play is set. Characters without a letter index are skipped.
int32_t GetLeaveTileEntries(const CMove* move, CLeaveEntry* out, bool play)
{
    int32_t copies[kReviewLetterCount] = {};
    for (size_t index = 0; index < kMoveTilesSize && move->m_leave[index]; ++index)
    {
        const int32_t letter = ReviewLetterIndex(move->m_leave[index]);
        if (letter >= 0)
            ++copies[letter];
    }
    int32_t count = 0;
    for (int32_t letter = 0; letter < kReviewLetterCount; ++letter)
    {
        if (copies[letter] == 0)
            continue;
        int32_t value =
            FirstCopyHalfPoints(letter) + FurtherCopyHalfPoints(letter) * (copies[letter] - 1);
        if (play)
            value = -value;
        if (value == 0)
            continue;
        CLeaveEntry& entry = out[count++];
        entry = {letter, play ? 1 : 0, value, copies[letter], {}};
        std::snprintf(entry.m_text, sizeof entry.m_text, "%ss %c", play ? "play" : "keep",
                      std::toupper(static_cast<unsigned char>(ReviewLetter(letter))));
    }
    return count;
}

void AppendMoveComparison(char** position, uint32_t* remaining, const CMove* best,
                          const CMove* other)
{
    const std::string bestText = ShortText(*best);
    const std::string otherText = ShortText(*other);
    AppendText(position, remaining, "\n");
    // Also catches a best that is in fact valued below other, so the texts further down can assume
    // a lead of more than 0.1.
    if (ReviewValue(*best) <= ReviewValue(*other) + 0.1)
    {
        Append(position, remaining, bestText + " and " + otherText + " are about equal.\n");
        return;
    }
    // With the same tiles left there would be no leave entries to list, so only the score can
    // differ.
    if (SortedLeave(*best) == SortedLeave(*other))
    {
        Append(position, remaining,
               bestText + " and " + otherText + " are the same except for score, so " + bestText +
                   " must be better.\n");
        return;
    }
    const std::vector<CLeaveEntry> entries = LeaveDifferences(*best, *other);
    const size_t deciding = DecidingEntries(entries);
    if (deciding == 0)
    {
        Append(position, remaining, bestText + " and " + otherText + " are largely equal.\n");
        return;
    }
    // A score gap that decides alone gets a single sentence instead of a list.
    if (deciding == 1 && entries[0].m_letter == kScoreLine)
    {
        Append(position, remaining,
               otherText + " doesn't surpass " + bestText + ", because " + bestText + " " +
                   entries[0].m_text + ".\n");
        return;
    }
    Append(position, remaining, "Compared to " + otherText + ",\n");
    for (size_t index = 0; index < deciding; ++index)
        Append(position, remaining, "  " + bestText + " " + entries[index].m_text + "\n");
    const char* edge = Edge(ReviewValue(*best) - ReviewValue(*other));
    if (edge)
        Append(position, remaining, edge + bestText + "\n");
    else
        AppendText(position, remaining, "A very close decision.\n");
}

void AppendEndgamePlayout(char** position, uint32_t* remaining, const CMove* candidate)
{
    // A candidate that leaves no tiles gets no play-out at all, not even the heading.
    if (candidate->GetLeaveCount() == 0)
        return;
    CGameReviewState& review = ReviewState();
    Append(position, remaining, "\nAfter " + ShortText(*candidate) + " we have:\n");
    CGameState game = review.m_game;
    const int32_t mover = review.m_seat;
    // The other seat is 1 - mover, so this holds only for games of two players in seats 0 and 1.
    const auto lead = [&game, mover]
    { return game.GetPlayerScore(mover) - game.GetPlayerScore(1 - mover); };
    // Taken before the candidate is played, so the net figure includes the candidate's own score:
    // a lead going from 10 to 25 reports 15.
    const int32_t leadBefore = lead();
    CMove first = *candidate;
    if (game.PlayMove(&first) == MOVE_APPLIED)
    {
        for (int32_t moves = 0; moves < kPlayoutMoveCap && !game.IsGameOver(); ++moves)
        {
            // One player object thinks for both sides, so it must be given the current position
            // and the seat on turn before every move.
            review.m_player.SetGameState(game, game.GetRules(), game.GetSeatOnTurn());
            CMove next;
            // Finding no move or having one refused ends the play-out early; the net figure then
            // covers the moves made so far.
            if (review.m_player.Think(&next, nullptr, nullptr, 1) <= 0 ||
                game.PlayMove(&next) != MOVE_APPLIED)
                break;
            AppendText(position, remaining, "  ");
            AppendMoveText(position, remaining, next, false);
            AppendText(position, remaining, "\n");
        }
    }
    AppendText(position, remaining, "Net: ");
    AppendNumber(position, remaining, lead() - leadBefore);
    AppendText(position, remaining, " points.\n");
}
