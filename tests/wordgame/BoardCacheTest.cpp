#include "tests/wordgame/SearchTestSupport.h"
#include "wordgame/LexiconCursor.h"
#include "wordgame/OrvexBoardCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// The board cache is kept from one generation to the next; after every move, undo, replay,
// restored position or change of game it must read as the board read afresh does.
namespace
{
constexpr uint32_t kEveryLetter = ~0u;

std::string SquareName(int32_t line, int32_t position, bool across)
{
    return (across ? "row " : "column ") + std::to_string(line) + " square " +
           std::to_string(position);
}

// The first difference between the cache and the game's own board queries, or "". held: the
// letters asked for, as a rack without (bit k: the k-th letter) or with a blank (every bit).
std::string FirstDifference(COrvexBoardCache& cache, const CGameState& game, CLexiconCursor& cursor,
                            uint32_t held)
{
    cache.Update(game, &cursor);
    TileCounts counts = {};
    for (int32_t letter = 0; letter < 26; ++letter)
        counts['a' + letter] = (held >> letter) & 1u;
    if (held == kEveryLetter)
        counts[static_cast<unsigned char>(kBlankTile)] = 1;
    const int32_t size = game.GetBoardSize();
    for (const bool across : {true, false})
    {
        for (int32_t line = 0; line < size; ++line)
        {
            const COrvexBoardCache::CLine& read = cache.Line(line, across);
            uint32_t tiles = 0;
            uint32_t anchors = 0;
            for (int32_t position = 0; position < size; ++position)
            {
                const int32_t row = across ? line : position;
                const int32_t column = across ? position : line;
                const uint8_t letter = game.GetLetter(row, column);
                if (static_cast<uint8_t>(read.m_letters[position]) != letter ||
                    read.m_blank[position] != game.IsBlank(row, column) ||
                    read.m_heights[position] != game.GetHeight(row, column))
                    return SquareName(line, position, across) + ": square";
                tiles |= letter ? 1u << position : 0u;
                anchors |= game.IsAnchor(line, position, across) ? 1u << position : 0u;
            }
            const std::string name = across ? "row " : "column ";
            if (cache.Tiles(line, across) != tiles)
                return name + std::to_string(line) + ": tiles";
            if (cache.Anchors(line, across) != anchors)
                return name + std::to_string(line) + ": anchors";
            for (int32_t position = 0; position < size; ++position)
            {
                if (!game.HasTileBeside(line, position, across))
                    continue;
                char pattern[2 * kMaxBoardSize];
                game.GetCrossPattern(pattern, line, position, across);
                uint32_t fits = 0;
                for (const char* fit = cursor.WalkPrefix(pattern, counts); *fit; ++fit)
                    fits |= 1u << (*fit - 'a');
                if (cache.CrossLetters(line, position, across, held) != fits)
                    return SquareName(line, position, across) + ": cross letters";
                if (cache.CrossLetterSums(line, across, 1u << position)[position] !=
                    game.GetCrossLetterSum(line, position, across))
                    return SquareName(line, position, across) + ": cross letter sum";
            }
        }
    }
    return "";
}

// The letters of the rack on turn: what a generation asks the cache for.
uint32_t RackLetters(const CGameState& game)
{
    uint32_t held = 0;
    for (const char* tile = game.GetRack(game.GetSeatOnTurn()); *tile; ++tile)
    {
        if (*tile == kBlankTile)
            return kEveryLetter;
        if (*tile >= 'a' && *tile <= 'z')
            held |= 1u << (*tile - 'a');
    }
    return held;
}

std::vector<CGameState> GamePositions(CGameRules* rules, uint32_t seed)
{
    return StaticGamePositions(rules, seed, [](const CGameState&) { return true; });
}
} // namespace

// Seeded games walked as the searches walk them: each turn's move tried on the board and taken
// back, every record replayed in turn, positions saved and restored, and now and then another
// game read between two of this one, or its letters scored otherwise. Racks ask for some letters of
// a square before others; every few steps all are asked for, and now and then the words are the
// common ones.
TEST(BoardCache, ReadsAsTheBoardReadAfreshAfterEveryChange)
{
    CSearchInstallation installation;
    std::unique_ptr<CLexiconCursor> cursor(installation.Rules()->NewLexiconCursor());
    std::unique_ptr<CLexiconCursor> common(installation.Rules()->NewSecondLexiconCursor());
    ASSERT_NE(cursor->Graph(), nullptr);
    ASSERT_TRUE(common && common->Graph() && common->Graph() != cursor->Graph());
    const std::vector<CGameState> others = GamePositions(installation.Rules(), 101);
    ASSERT_GT(others.size(), 10u);
    for (const uint32_t seed : {1u, 2u, 3u})
    {
        std::vector<CGameState> positions = GamePositions(installation.Rules(), seed);
        ASSERT_GT(positions.size(), 10u);
        CGameState game = positions.back();
        const int32_t records = game.GetMoveCount();
        COrvexBoardCache cache;
        int32_t step = 0;
        auto difference = [&](const CGameState& read)
        {
            const uint32_t held = ++step % 4 == 0 ? kEveryLetter : RackLetters(read);
            return FirstDifference(cache, read, step % 7 == 0 ? *common : *cursor, held);
        };
        int32_t movesTried = 0;
        for (size_t turn = 0; turn + 1 < positions.size(); ++turn)
        {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", turn " + std::to_string(turn));
            CGameState& position = positions[turn];
            ASSERT_EQ(difference(position), "") << "before the move";
            CMove move = *game.GetMove(position.GetMoveCount());
            if (!move.IsPlacement())
                continue;
            move.m_drawnValid = 0;
            CUndoRecord undo;
            ASSERT_EQ(position.DoMove(&move, &undo), MOVE_APPLIED);
            ASSERT_EQ(difference(position), "") << "after the move";
            position.UndoPlacement(undo);
            ASSERT_EQ(difference(position), "") << "after its undo";
            ++movesTried;
            if (turn % 5 == 0)
            {
                ASSERT_EQ(difference(others[turn % others.size()]), "") << "after another game";
            }
            if (turn % 7 == 0)
            {
                // Rules whose letters score otherwise.
                int32_t* values = installation.Rules()->m_letterValue;
                const std::vector<int32_t> kept(values, values + kTileCodes);
                for (int32_t letter = 'a'; letter <= 'z'; ++letter)
                    values[letter] = (values[letter] * 7 + letter) % 11;
                const std::string seen = difference(position);
                std::copy(kept.begin(), kept.end(), values);
                ASSERT_EQ(seen, "") << "with other letter values";
                ASSERT_EQ(difference(position), "") << "with the letter values back";
            }
        }
        EXPECT_GT(movesTried, 10);
        for (int32_t n = 0; n <= records; ++n)
        {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", record " + std::to_string(n));
            game.ReplayTo(n);
            ASSERT_EQ(difference(game), "") << "after the replay";
            if (n % 3 == 0)
            {
                CGameState::CPosition saved;
                game.SavePosition(&saved);
                game.ReplayTo(std::min(n + 3, records));
                ASSERT_EQ(difference(game), "") << "after replaying ahead";
                game.RestorePosition(saved);
                ASSERT_EQ(difference(game), "") << "after the restore";
            }
        }
    }
}
