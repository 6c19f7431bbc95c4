#include "wordgame/ReplyTable.h"
#include "tests/wordgame/LookAheadFixture.h"
#include "wordgame/Move.h"
#include "wordgame/SubRacks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace LookAheadTests;

namespace
{
constexpr int kBoard = 15;

char LetterAt(const CGameState& game, int line, int position, bool across)
{
    if (line < 0 || line >= kBoard || position < 0 || position >= kBoard)
        return 0;
    return static_cast<char>(across ? game.GetLetter(line, position)
                                    : game.GetLetter(position, line));
}

// The new tiles of a word laid at (line, start, across) when it is a legal play of any tiles,
// else "". Legal: on the board, over matching tiles, nothing right before or after, at least
// one new tile, touching the tiles on the board, every cross word a word.
std::string NewTiles(const CGameState& game, const std::set<std::string>& words,
                     const std::string& word, int line, int start, bool across)
{
    const int length = static_cast<int>(word.size());
    if (start < 0 || start + length > kBoard || LetterAt(game, line, start - 1, across) ||
        LetterAt(game, line, start + length, across))
        return "";
    std::string laid;
    bool touches = false;
    for (int index = 0; index < length; ++index)
    {
        const char board = LetterAt(game, line, start + index, across);
        if (board)
        {
            if (board != word[index])
                return "";
            touches = true;
            continue;
        }
        laid += word[index];
        std::string cross;
        int first = line;
        while (LetterAt(game, first - 1, start + index, across))
            --first;
        for (int at = first; at < line; ++at)
            cross += LetterAt(game, at, start + index, across);
        cross += word[index];
        for (int at = line + 1; LetterAt(game, at, start + index, across); ++at)
            cross += LetterAt(game, at, start + index, across);
        if (cross.size() > 1)
        {
            if (!words.count(cross))
                return "";
            touches = true;
        }
    }
    if (!touches || laid.empty() || laid.size() > kRackTiles)
        return "";
    std::sort(laid.begin(), laid.end());
    return laid;
}

// The score of the other seat's play, as the game scores it.
int32_t ReplyScore(const CGameState& game, int32_t seat, const std::string& tiles,
                   const std::string& word, int line, int start, bool across)
{
    CGameState copy = game;
    CMove pass("");
    EXPECT_EQ(copy.PlayMove(&pass), MOVE_APPLIED);
    copy.SetRack(1 - seat, tiles.c_str());
    CMove reply("");
    reply.Set(word.c_str(), line, start, across, -1, -1, false, static_cast<uint8_t>(tiles.size()));
    EXPECT_EQ(copy.PlayMove(&reply), MOVE_APPLIED) << word;
    return reply.m_score;
}

using ReplyShape = std::tuple<int, int, bool, int, std::array<int, 4>>;

struct CBruteForceReplies
{
    // The sets of pool tiles (sorted) that play a reply of the shape above the threshold, and
    // the best estimate of the shape.
    std::map<ReplyShape, std::set<std::string>> tiles;
    std::map<ReplyShape, float> best;
};

// Every word of the list on every square, estimated as the reply table estimates a reply.
CBruteForceReplies BruteForceReplies(const CPosition& position, const COrvexPlayer& player,
                                     const std::set<std::string>& words, float threshold)
{
    CBruteForceReplies found;
    const CGameState& game = position.game;
    TileCounts pool{};
    CountLetters(pool, position.pool.c_str());
    for (bool across : {true, false})
    {
        for (int line = 0; line < kBoard; ++line)
        {
            // Only words that the pool and the line's own letters could spell.
            TileCounts available{};
            std::memcpy(available, pool, sizeof available);
            for (int position = 0; position < kBoard; ++position)
            {
                if (const char board = LetterAt(game, line, position, across))
                    ++available[static_cast<int>(board)];
            }
            for (const std::string& word : words)
            {
                TileCounts needed{};
                CountLetters(needed, word.c_str());
                bool spelt = true;
                for (char c : word)
                    spelt = spelt && needed[static_cast<int>(c)] <= available[static_cast<int>(c)];
                if (!spelt)
                    continue;
                for (int start = 0; start + static_cast<int>(word.size()) <= kBoard; ++start)
                {
                    const std::string laid =
                        NewTiles(position.game, words, word, line, start, across);
                    if (laid.empty())
                        continue;
                    TileCounts used{};
                    CountLetters(used, laid.c_str());
                    bool inPool = true;
                    for (char c : laid)
                        inPool = inPool && used[static_cast<int>(c)] <= pool[static_cast<int>(c)];
                    const int t = static_cast<int>(laid.size());
                    if (!inPool || (t == 1 && position.game.CheckPluralRule(word.c_str(), line,
                                                                            start, across) != 0))
                        continue;
                    const int32_t score =
                        ReplyScore(position.game, position.seat, laid, word, line, start, across);
                    if (static_cast<float>(score) + player.GetTileEvaluationSum() <= threshold)
                        continue;
                    float left = 0;
                    for (int code = 0; code < kTileCodes; ++code)
                    {
                        if (pool[code] > used[code])
                            left += static_cast<float>(pool[code] - used[code]) *
                                    player.GetTileEvaluation(static_cast<char>(code));
                    }
                    const int drawn = std::clamp(position.unseen - t - 3, 1, kRackTiles);
                    const float estimate =
                        static_cast<float>(score) + static_cast<float>(t) * player.GetQPenalty() +
                        left * static_cast<float>(drawn) / static_cast<float>(position.unseen - t);
                    if (estimate <= threshold)
                        continue;
                    std::array<int, 4> keys{};
                    for (int key = 0; key < 4; ++key)
                    {
                        const char letter = player.GetKeyLetter(key);
                        keys[key] = letter ? used[static_cast<int>(letter)] : 0;
                    }
                    const ReplyShape shape{line, start, across, t, keys};
                    found.tiles[shape].insert(laid);
                    auto best = found.best.find(shape);
                    if (best == found.best.end() || best->second < estimate)
                        found.best[shape] = estimate;
                }
            }
        }
    }
    return found;
}

std::string SlotLetters(const std::string& pool, uint32_t slots)
{
    std::string letters;
    for (size_t slot = 0; slot < pool.size(); ++slot)
    {
        if (slots & (1u << slot))
            letters += pool[slot];
    }
    return letters;
}

// The lowest pool slots of each letter of the tiles: the slots the generator takes.
uint16_t CanonicalSlots(const std::string& pool, const std::string& tiles)
{
    uint16_t slots = 0;
    for (size_t slot = 0; slot < pool.size(); ++slot)
    {
        const size_t before = static_cast<size_t>(
            std::count(pool.begin(), pool.begin() + static_cast<ptrdiff_t>(slot), pool[slot]));
        if (before < static_cast<size_t>(std::count(tiles.begin(), tiles.end(), pool[slot])))
            slots |= static_cast<uint16_t>(1u << slot);
    }
    return slots;
}
} // namespace

// Each reply counts the racks of seven unseen tiles holding a set of pool tiles that plays it,
// as often as the rack holds such a set, up to the number of racks.
TEST_F(CLookAheadFixture, ReplyCountsEqualABruteForceCountOverEveryRack)
{
    const std::set<std::string> words(s_words->begin(), s_words->end());
    int compared = 0;
    // Replies whose count runs past 16 bits before it is limited to the number of racks.
    int beyondShort = 0;
    for (const CPosition& position : *s_positions)
    {
        // Pools without blanks, whose racks the brute force below can name by their tiles.
        if (position.pool.find('?') != std::string::npos)
            continue;
        CMove list[10];
        std::unique_ptr<COrvexPlayer> player = SearchingPlayer(position, s_rules, list);
        COrvexPlayer::CLookAheadScope scope(*player);
        player->ComputeTileEvaluations();
        player->SelectKeyLetters();
        auto table = std::make_unique<CReplyTable>();
        player->BuildReplyTable(table.get(), nullptr);
        const CBruteForceReplies expected =
            BruteForceReplies(position, *player, words, table->m_threshold);

        // Every shape with a reply above the threshold has its best estimate in the table.
        std::map<ReplyShape, const CReplyEntry*> entries;
        for (int32_t index = 0; index < table->m_count; ++index)
        {
            const CReplyEntry& entry = table->m_entries[index];
            const ReplyShape shape{entry.m_line,
                                   entry.m_start,
                                   entry.m_across != 0,
                                   entry.m_tilesPlaced,
                                   {entry.m_keyCounts[0], entry.m_keyCounts[1],
                                    entry.m_keyCounts[2], entry.m_keyCounts[3]}};
            EXPECT_TRUE(entries.emplace(shape, &entry).second) << "shape twice " << entry.m_word;
            EXPECT_GE(static_cast<float>(entry.m_score) + entry.m_value, table->m_threshold);
        }
        for (const auto& [shape, best] : expected.best)
        {
            ASSERT_TRUE(entries.count(shape))
                << "missing reply at " << std::get<0>(shape) << "," << std::get<1>(shape);
            const CReplyEntry& entry = *entries.at(shape);
            // The table keeps the estimate split into score and value, which costs it the last
            // bits of a float (about 1e-5 at these scores); another reply differs far more.
            EXPECT_NEAR(static_cast<float>(entry.m_score) + entry.m_value, best, 1e-4)
                << entry.m_word;
        }

        // The racks: every seven slots of the pool, each set of tiles of a reply inside them.
        const int32_t unseen = position.unseen;
        std::vector<std::vector<const ReplyShape*>> playedBy(size_t{1} << unseen);
        for (uint32_t part = 1; part < (1u << unseen); ++part)
        {
            if (std::popcount(part) > kRackTiles)
                continue;
            std::string tiles = SlotLetters(position.pool, part);
            std::sort(tiles.begin(), tiles.end());
            for (const auto& [shape, sets] : expected.tiles)
            {
                if (std::get<3>(shape) == std::popcount(part) && sets.count(tiles))
                    playedBy[part].push_back(&shape);
            }
        }
        std::map<ReplyShape, int64_t> racks;
        for (uint32_t rack = 0; rack < (1u << unseen); ++rack)
        {
            if (std::popcount(rack) != kRackTiles)
                continue;
            for (uint32_t part = rack; part != 0; part = (part - 1) & rack)
            {
                for (const ReplyShape* shape : playedBy[part])
                    ++racks[*shape];
            }
        }
        player->WeightAndLinkReplies(table.get());
        for (int32_t index = 0; index < table->m_count; ++index)
        {
            const CReplyEntry& entry = table->m_entries[index];
            const ReplyShape shape{entry.m_line,
                                   entry.m_start,
                                   entry.m_across != 0,
                                   entry.m_tilesPlaced,
                                   {entry.m_keyCounts[0], entry.m_keyCounts[1],
                                    entry.m_keyCounts[2], entry.m_keyCounts[3]}};
            const int64_t count = std::min<int64_t>(racks[shape], Binomial(unseen, kRackTiles));
            beyondShort += racks[shape] > INT16_MAX;
            EXPECT_EQ(entry.m_weight, count)
                << entry.m_word << " at " << std::get<0>(shape) << "," << std::get<1>(shape);
            uint16_t required = 0xFFFF;
            if (expected.tiles.count(shape))
            {
                for (const std::string& tiles : expected.tiles.at(shape))
                    required &= CanonicalSlots(position.pool, tiles);
            }
            EXPECT_EQ(entry.m_requiredTiles, required) << entry.m_word;
        }
        ++compared;
        if (HasFailure())
            return;
    }
    EXPECT_GE(compared, 3);
    EXPECT_GT(beyondShort, 0);
}

// The racks counted for a set of pool slots are the racks of seven slots holding at least as
// many tiles of each letter.
TEST_F(CLookAheadFixture, DrawsForAMaskCountTheRacksHoldingItsTiles)
{
    int compared = 0;
    for (size_t index = 0; index < s_positions->size(); index += 4)
    {
        const CPosition& position = (*s_positions)[index];
        CMove list[10];
        std::unique_ptr<COrvexPlayer> player = SearchingPlayer(position, s_rules, list);
        COrvexPlayer::CLookAheadScope scope(*player);
        player->ComputeUnseenLetters();
        const uint32_t slots = static_cast<uint32_t>(position.pool.size());
        // Every rack as its sorted letters; the pool is sorted already.
        std::vector<std::string> racks;
        for (uint32_t rack = 0; rack < (1u << slots); ++rack)
        {
            if (std::popcount(rack) == kRackTiles)
                racks.push_back(SlotLetters(position.pool, rack));
        }
        // Masks of up to four slots, spread over the pool.
        for (uint32_t mask = 0; mask < (1u << slots); mask += 1 + mask / 7)
        {
            if (std::popcount(mask) > 4)
                continue;
            const std::string needed = SlotLetters(position.pool, mask);
            const auto holding = std::count_if(
                racks.begin(), racks.end(),
                [&](const std::string& rack)
                { return std::includes(rack.begin(), rack.end(), needed.begin(), needed.end()); });
            EXPECT_EQ(player->CountDrawsForMask(static_cast<uint16_t>(mask)), holding)
                << position.pool << " mask " << mask;
        }
        ++compared;
    }
    EXPECT_GE(compared, 4);
}

// Key letter 0 is the most valuable unseen letter; with many tiles unseen only valuable
// letters stay keys, with ten or fewer all four do.
TEST_F(CLookAheadFixture, KeyLettersAreTheMostValuableUnseenLetters)
{
    const std::string order = "?stronleaiudgmpbchfywvkxjzq";
    int compared = 0;
    for (const CPosition& position : *s_positions)
    {
        CMove list[10];
        std::unique_ptr<COrvexPlayer> player = SearchingPlayer(position, s_rules, list);
        COrvexPlayer::CLookAheadScope scope(*player);
        player->SelectKeyLetters();
        TileCounts unseen{};
        CountLetters(unseen, position.pool.c_str());
        std::vector<std::pair<int, char>> keyed;
        for (size_t at = 0; at < order.size(); ++at)
        {
            const char letter = order[at];
            if (unseen[static_cast<int>(letter)] > 0)
                keyed.push_back(
                    {static_cast<int>(at) + (s_rules->m_letterValue[static_cast<int>(letter)] * 25 -
                                             unseen[static_cast<int>(letter)]) *
                                                40,
                     letter});
        }
        std::sort(keyed.rbegin(), keyed.rend());
        for (int32_t key = 0; key < 4; ++key)
        {
            const char expected = key < static_cast<int>(keyed.size()) ? keyed[key].second : 0;
            const char letter = player->GetKeyLetter(key);
            if (position.unseen <= 10 || key == 0)
            {
                EXPECT_EQ(letter, expected) << position.pool << " key " << key;
            }
            else
            {
                EXPECT_TRUE(letter == expected || letter == 0) << position.pool << " key " << key;
                // With many tiles unseen a second key worth less than "b" goes, the others too.
                if (key == 1)
                {
                    EXPECT_EQ(letter == 0, s_rules->m_letterValue[static_cast<int>(expected)] <
                                               s_rules->m_letterValue[static_cast<int>('b')]);
                }
            }
        }
        compared += position.unseen <= 10;
    }
    EXPECT_GT(compared, 0);
}

// A reply that places all seven tiles after the own move emptied the bag goes out: the look-ahead
// values that line from the reply's seven-tile mark, so the mark holds what going out is worth to
// the opponent, its score plus twice the letter values of the pool tiles it leaves to the own
// rack. Over words of up to eight letters such replies are common.
TEST(ReplyTable, ASevenTileReplyIsMarkedWithItsScoreAndTwiceThePointsItLeaves)
{
    std::ifstream in(LEXAVANT_SOURCE_DIR "/data/lexicon/common.txt");
    std::vector<std::string> words;
    for (std::string word; std::getline(in, word);)
    {
        if (word.size() >= 2 && word.size() <= 8)
            words.push_back(word);
    }
    CTestLexicon lexicon(words);
    CGameRulesPtr rules(CreateStandardRulesB());
    int marked = 0;
    for (const CPosition& position : LateMiddleGames(rules.get(), 1, 8))
    {
        CMove list[10];
        std::unique_ptr<COrvexPlayer> player = SearchingPlayer(position, rules.get(), list);
        COrvexPlayer::CLookAheadScope scope(*player);
        player->ComputeTileEvaluations();
        player->SelectKeyLetters();
        auto table = std::make_unique<CReplyTable>();
        player->BuildReplyTable(table.get(), nullptr);
        for (int32_t index = 0; index < table->m_count; ++index)
        {
            const CReplyEntry& entry = table->m_entries[index];
            if (entry.m_tilesPlaced != kRackTiles)
                continue;
            int32_t poolPoints = 0;
            for (char tile : position.pool)
                poolPoints += rules->m_letterValue[static_cast<unsigned char>(tile)];
            int32_t placedPoints = 0;
            const std::string word = entry.m_word;
            for (int at = 0; at < static_cast<int>(word.size()); ++at)
            {
                const bool blank = at == entry.m_blank1 || at == entry.m_blank2;
                if (!LetterAt(position.game, entry.m_line, entry.m_start + at, entry.m_across) &&
                    !blank)
                    placedPoints += rules->m_letterValue[static_cast<unsigned char>(word[at])];
            }
            EXPECT_EQ(entry.m_sevenTileMark, entry.m_score + 2 * (poolPoints - placedPoints))
                << word << " in " << position.pool;
            ++marked;
        }
    }
    EXPECT_GE(marked, 3);
}
