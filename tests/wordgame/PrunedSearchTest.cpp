#include "tests/wordgame/SearchPositions.h"
#include "tests/wordgame/SearchTestSupport.h"
#include "tools/selfplay/CgpPosition.h"
#include "wordgame/Move.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// The static search with every move kept prunes what cannot reach its list: its list must be the
// one of the walk over every move, entry for entry (the move, its score and value, the leave it
// keeps, and among equal totals the order of that walk).
namespace
{
struct CStaticList
{
    std::vector<CMove> m_moves;
    int32_t m_considered = 0;
};

CStaticList StaticList(const CGameState& game, CGameRules* rules, const char* rack,
                       int32_t capacity, bool exhaustive)
{
    std::unique_ptr<COrvexPlayer> player(CreateOrvexPlayer(2140, 0));
    player->SetStrength(false, 1024, -1, false, false, false);
    const int32_t seat = game.GetSeatOnTurn();
    player->SetGameState(game, rules, seat);
    player->ApplyRating();
    CStaticList list;
    COrvexMoveGenerator& generator = player->Generator();
    list.m_moves.resize(static_cast<size_t>(capacity));
    generator.SetCandidateList(list.m_moves.data(), capacity);
    generator.PrepareSearch(rack, capacity);
    if (exhaustive)
        generator.FindEveryStaticMove();
    else
        generator.FindStaticBestMove();
    list.m_moves.resize(static_cast<size_t>(generator.GetCandidateCount()));
    list.m_considered = generator.GetMovesConsidered();
    return list;
}

// The moves the pruned search scored against those of the whole walk, summed over the calls.
struct CConsidered
{
    int64_t m_pruned = 0;
    int64_t m_every = 0;
};

void ExpectPrunedListsEqualExhaustive(const CGameState& game, CGameRules* rules, const char* rack,
                                      CConsidered* considered)
{
    for (const int32_t capacity : {1, 10, 50})
    {
        SCOPED_TRACE(std::string("rack ") + rack + ", capacity " + std::to_string(capacity));
        const CStaticList pruned = StaticList(game, rules, rack, capacity, false);
        const CStaticList every = StaticList(game, rules, rack, capacity, true);
        ASSERT_EQ(pruned.m_moves.size(), every.m_moves.size());
        for (size_t index = 0; index < every.m_moves.size(); ++index)
        {
            const CMove& a = pruned.m_moves[index];
            const CMove& b = every.m_moves[index];
            SCOPED_TRACE("entry " + std::to_string(index));
            EXPECT_EQ(MoveText(a), MoveText(b));
            EXPECT_EQ(a.m_score, b.m_score);
            EXPECT_EQ(a.m_value, b.m_value);
            EXPECT_EQ(a.m_rackSlots, b.m_rackSlots);
        }
        considered->m_pruned += pruned.m_considered;
        considered->m_every += every.m_considered;
    }
}

// The same for the position of one line of the position notation, with the rack on turn.
void ExpectPrunedListsEqualExhaustiveAt(const std::string& line, CGameRules* rules,
                                        CConsidered* considered)
{
    SCOPED_TRACE(line);
    CGameState game;
    std::string error;
    ASSERT_TRUE(ReadCgpPosition(line, rules, &game, &error)) << error;
    ExpectPrunedListsEqualExhaustive(game, rules, game.GetRack(game.GetSeatOnTurn()), considered);
}

// The rack with its last tiles turned into that many blanks, or "" when it holds one already or
// has too few tiles.
std::string WithBlanks(const char* rack, size_t blanks)
{
    std::string blanked = rack;
    if (blanked.size() < blanks || blanked.find(kBlankTile) != std::string::npos)
        return "";
    std::fill(blanked.end() - static_cast<std::ptrdiff_t>(blanks), blanked.end(), kBlankTile);
    return blanked;
}
} // namespace

// Every position of the move benchmarks' corpus, as dealt and with a blank on the rack; every
// fourth with two blanks too.
TEST(PrunedStaticSearch, ListsEqualTheExhaustiveWalkOnEveryBenchPosition)
{
    CSearchInstallation installation;
    std::ifstream in(LEXAVANT_SOURCE_DIR "/bench/positions.cgp");
    ASSERT_TRUE(in);
    CConsidered considered;
    int32_t positions = 0;
    std::string line;
    for (int32_t number = 1; std::getline(in, line); ++number)
    {
        if (line.empty() || line[0] == '#')
            continue;
        SCOPED_TRACE("bench/positions.cgp line " + std::to_string(number));
        CGameState game;
        std::string error;
        ASSERT_TRUE(ReadCgpPosition(line, installation.Rules(), &game, &error)) << error;
        const char* rack = game.GetRack(game.GetSeatOnTurn());
        ExpectPrunedListsEqualExhaustive(game, installation.Rules(), rack, &considered);
        for (size_t blanks = 1; blanks <= (number % 4 == 0 ? 2u : 1u); ++blanks)
        {
            const std::string blanked = WithBlanks(rack, blanks);
            if (!blanked.empty())
                ExpectPrunedListsEqualExhaustive(game, installation.Rules(), blanked.c_str(),
                                                 &considered);
        }
        ++positions;
    }
    EXPECT_GT(positions, 200);
    // The pruning cuts: fewer than three in four of the moves the whole walk scores.
    EXPECT_LT(4 * considered.m_pruned, 3 * considered.m_every);
}

// Whole-rack plays: alone beside a word, through one of its letters, through two, with a blank;
// the bounds of such plays rest on the list's seven- and eight-letter words.
TEST(PrunedStaticSearch, ListsEqualTheExhaustiveWalkForWholeRackPlays)
{
    CSearchInstallation installation;
    const std::string empty = "15/15/15/15/15/15/15";
    const struct
    {
        const char* middleRow;
        const char* rack;
    } positions[] = {
        {"6CAT6", "AEINRST"},   {"6CAT6", "AEINRS?"}, {"6ZAX6", "AEINRST"},
        {"4CANTO6", "EEILRST"}, {"6QAT6", "DEEINRT"}, {"5ABOUT5", "??EINRS"},
    };
    CConsidered considered;
    for (const auto& position : positions)
    {
        const std::string line =
            empty + "/" + position.middleRow + "/" + empty + " " + position.rack + "/ 0/0 0";
        ExpectPrunedListsEqualExhaustiveAt(line, installation.Rules(), &considered);
    }
}

// Left parts over the squares that count most: word factors, tripled and doubled letters before a
// lone word (down the middle column, or along the middle row), with high tiles on the rack. The
// left parts' first bounds are rough; they must still reach every move's total.
TEST(PrunedStaticSearch, ListsEqualTheExhaustiveWalkForLeftPartsOnPremiumSquares)
{
    CSearchInstallation installation;
    const char* const house = "15/15/15/7H7/7O7/7U7/7S7/7E7/15/15/15/15/15/15/15";
    const char* const wax = "15/15/15/15/15/7W7/7A7/7X7/15/15/15/15/15/15/15";
    const char* const cat = "15/15/15/15/15/15/15/7CAT5/15/15/15/15/15/15/15";
    const struct
    {
        const char* board;
        const char* rack;
    } positions[] = {
        {house, "QUIZERS"}, {house, "ZEALOT?"}, {house, "??JKERS"}, {wax, "ZEBRAS?"},
        {wax, "AEIORST"},   {cat, "AEINRS?"},   {cat, "JOKERSU"},   {cat, "QUAKERS"},
    };
    CConsidered considered;
    for (const auto& position : positions)
    {
        const std::string line = std::string(position.board) + " " + position.rack + "/ 0/0 0";
        ExpectPrunedListsEqualExhaustiveAt(line, installation.Rules(), &considered);
    }
}

TEST(PrunedStaticSearch, ListsEqualTheExhaustiveWalkOnTheSearchPositions)
{
    CSearchInstallation installation;
    std::ifstream in(LEXAVANT_SOURCE_DIR "/tests/fixtures/wordgame/search-positions.txt");
    std::vector<CSearchPosition> positions;
    ASSERT_TRUE(ReadSearchPositions(in, installation.Rules(), &positions));
    ASSERT_FALSE(positions.empty());
    CConsidered considered;
    for (const CSearchPosition& position : positions)
    {
        SCOPED_TRACE(position.m_search + " " + position.m_name);
        const CGameState& game = position.m_game;
        ExpectPrunedListsEqualExhaustive(game, installation.Rules(),
                                         game.GetRack(game.GetSeatOnTurn()), &considered);
    }
}

// Rounds that ask for one word or for bingos alone refuse moves the walk finds, as a record does a
// move of more than two blanks; the pruned search refuses the same moves.
TEST(PrunedStaticSearch, ListsEqualTheExhaustiveWalkWhereTheRulesRefuseMoves)
{
    CSearchInstallation installation;
    CGameRules* rules = installation.Rules();
    std::ifstream in(LEXAVANT_SOURCE_DIR "/bench/positions.cgp");
    ASSERT_TRUE(in);
    CConsidered considered;
    int32_t required = 0;
    std::string line;
    for (int32_t number = 1; std::getline(in, line); ++number)
    {
        if (line.empty() || line[0] == '#' || number % 8 != 0)
            continue;
        SCOPED_TRACE("bench/positions.cgp line " + std::to_string(number));
        CGameState game;
        std::string error;
        ASSERT_TRUE(ReadCgpPosition(line, rules, &game, &error)) << error;
        const char* rack = game.GetRack(game.GetSeatOnTurn());
        // The word of the best placement, asked for alone: found on other squares too.
        const CStaticList every = StaticList(game, rules, rack, 10, true);
        const auto placement =
            std::find_if(every.m_moves.begin(), every.m_moves.end(),
                         [](const CMove& move) { return !move.IsPassOrExchange(); });
        if (placement != every.m_moves.end())
        {
            std::strcpy(rules->m_requiredWord, placement->m_word);
            ExpectPrunedListsEqualExhaustive(game, rules, rack, &considered);
            rules->m_requiredWord[0] = 0;
            ++required;
        }
        rules->m_bingosOnly = 1;
        ExpectPrunedListsEqualExhaustive(game, rules, rack, &considered);
        rules->m_bingosOnly = 0;
        const std::string blanked = WithBlanks(rack, 3);
        if (!blanked.empty())
            ExpectPrunedListsEqualExhaustive(game, rules, blanked.c_str(), &considered);
    }
    EXPECT_GT(required, 20);
}
