/*
 * Runs AnalyzePlay over games served by a canned database and checks the text of its pages, the
 * page number it returns and how it treats small buffers. The games come either from PlayGame,
 * where the computer plays both seats, or from a saved fixture. Each successful call returns the
 * number of the next page, with 0 after the last, and a buffer that is too small gives -1.
 */
#include "wordgame/ErrorAnalysis.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/Move.h"
#include "wordgame/NullGameServices.h"
#include "wordgame/OrvexPlayer.h"
#include "wordgame/SubtractiveRng.h"

#include "tests/wordgame/RealInstallation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{

// A player database that serves canned games as one player's recorded games.
class CCannedGames : public CNullGameServices
{
public:
    // Served in rotation, so a few games can stand for a longer record.
    std::vector<CGameState> m_games;
    // The game numbers asked for, in order, including requests that fail because there are no
    // games.
    std::vector<int32_t> m_loaded;
    // The number of games to report, or -1 to report as many as m_games holds.
    int32_t m_count = -1;

    int32_t FindPlayerProfile(const char* name) override
    {
        return std::string(name) == "Ann" ? 7 : -1;
    }
    int32_t GetPlayerGameCount(int32_t player) override
    {
        // The number must be the one FindPlayerProfile gave for "Ann".
        EXPECT_EQ(player, 7);
        return m_count >= 0 ? m_count : static_cast<int32_t>(m_games.size());
    }
    bool LoadProfileGame(int32_t, int32_t k, CGameState* game, int32_t* seat) override
    {
        m_loaded.push_back(k);
        if (m_games.empty())
            return false;
        *game = m_games[static_cast<size_t>(k) % m_games.size()];
        *seat = 0;
        return true;
    }
};

class ErrorAnalysis : public testing::Test
{
protected:
    // The whole page through a buffer of exactly the given size on the heap, so that a write past
    // it is caught.
    static int32_t Page(CCannedGames* games, int32_t page, uint32_t size, std::string* text)
    {
        std::unique_ptr<char[]> buffer(new char[size]);
        const int32_t next = AnalyzePlay(games, "Ann", page, buffer.get(), size);
        // On failure the caller's text is left as it was, since the buffer may not hold a finished
        // string.
        if (next >= 0)
            *text = buffer.get();
        return next;
    }

    // Declared before the rules, so it is set up before they are created and destroyed after them.
    CRealInstallation m_installation;
    CGameRulesPtr m_rules{CreateStandardRulesB()};
};

// A two-player game in which seat 1 always plays the computer's best move and seat 0 either the
// best or the weakest placement it can find.
CGameState PlayGame(CGameRules* rules, uint32_t seed, bool strong)
{
    // All tiles are drawn from this generator, so a strong and a weak game with the same seed
    // start from the same racks and differ only through the moves chosen.
    CSubtractiveRng rng(seed);
    CGameState game;
    game.Init(rules, 2);
    for (int32_t seat = 0; seat < 2; ++seat)
    {
        char rack[kRackSize];
        game.DrawTiles(rack, sizeof rack, 7, 7, rng, seat);
        game.SetInitialRack(seat, rack);
    }
    game.ReplayTo(0);
    COrvexPlayer player(0);
    player.SetStrength(false, 1024, -1, true, false, false);
    std::vector<CMove> list(200);
    // At most twelve moves in all, counting both seats; the game may therefore be returned
    // unfinished.
    for (int32_t moves = 0; moves < 12 && !game.IsGameOver(); ++moves)
    {
        player.SetGameState(game, rules, game.GetSeatOnTurn());
        const int32_t count = player.Think(list.data(), nullptr, nullptr, 200);
        if (count <= 0)
            break;
        CMove chosen = list[0];
        if (!strong && game.GetSeatOnTurn() == 0)
        {
            // Searches from the end of the list for the last move that places tiles. If the list
            // holds only passes and exchanges, the first entry stays chosen.
            for (int32_t index = count - 1; index >= 0; --index)
            {
                if (!list[static_cast<size_t>(index)].IsPassOrExchange())
                {
                    chosen = list[static_cast<size_t>(index)];
                    break;
                }
            }
        }
        if (game.PlayMove(&chosen) != MOVE_APPLIED)
            break;
        game.RefillRack(rng);
    }
    return game;
}

// Turns the first page into a number that can be compared. The top verdict carries no figure and
// counts as 3000; a page with neither wording gives -1.
int32_t RatingOf(const std::string& page)
{
    if (page.find("National Championship caliber") != std::string::npos)
        return 3000;
    const size_t at = page.find("is of about ");
    // The searched phrase is 12 characters long, so atoi starts at the digits and stops at the
    // space after them: "is of about 1383 caliber" gives 1383.
    return at == std::string::npos ? -1 : std::atoi(page.c_str() + at + 12);
}
} // namespace

TEST(ErrorCategories, TheSmallestAcceptingCategoryTakesTheWord)
{
    // Many words would suit several rows. "xi" goes to row 1 although "boxes" shows that an x can
    // lead to row 11, and "quiz" goes to row 10 although "jazz", also four letters with a z, goes
    // to row 9. The empty word belongs to no row and gives -1.
    const struct
    {
        const char* word;
        int32_t row;
    } cases[] = {{"", -1},       {"xi", 1},     {"zax", 2},      {"aeon", 3},     {"aalii", 0},
                 {"quiz", 10},   {"jazz", 9},   {"cabin", 4},    {"strand", 5},   {"chariot", 6},
                 {"zebras", 12}, {"boxes", 11}, {"triangle", 7}, {"triangles", 8}};
    for (const auto& c : cases)
        EXPECT_EQ(FindErrorCategory(c.word), c.row) << c.word;
}

TEST_F(ErrorAnalysis, NoGamesGivesNothingToAnalyze)
{
    CCannedGames games;
    std::string text;
    EXPECT_EQ(Page(&games, 0, 1000, &text), 0);
    EXPECT_EQ(text, "You haven't played any games yet, so there is nothing to analyze.\n\nPlay a "
                    "game, then try again.\n");
    // Page 5 must write nothing, as it is given a null buffer of size 0, and still returns the
    // number after it.
    EXPECT_EQ(AnalyzePlay(&games, "Ann", 5, nullptr, 0), 6);
    // The terminating zero needs a byte too: a text of n characters fails with a buffer of n and
    // fits in n + 1.
    for (uint32_t size = 1; size <= text.size() + 1; ++size)
    {
        std::string fitted;
        const int32_t next = Page(&games, 0, size, &fitted);
        EXPECT_EQ(next, size <= text.size() ? -1 : 0) << size;
        if (next == 0)
        {
            EXPECT_EQ(fitted, text);
        }
    }
}

TEST_F(ErrorAnalysis, TheLastTenGamesAreAnalysed)
{
    CCannedGames games;
    games.m_games.push_back(PlayGame(m_rules.get(), 1, true));
    // Reports 25 games while only one is stored, so the ten most recent are numbers 25 - 10 = 15
    // up to 24, loaded in rising order.
    games.m_count = 25;
    std::string text;
    EXPECT_EQ(Page(&games, 0, 4000, &text), 1);
    EXPECT_EQ(games.m_loaded, (std::vector<int32_t>{15, 16, 17, 18, 19, 20, 21, 22, 23, 24}));
    // rfind with position 0 can match only at the start, so this tests how the page begins.
    EXPECT_EQ(text.rfind("Your play in the last 10 games ", 0), 0u) << text;
}

TEST_F(ErrorAnalysis, BestPlayRatesAboveWeakestPlay)
{
    CCannedGames strong;
    CCannedGames weak;
    // Both players get the same seeds, which keeps the comparison from resting on different
    // opening racks.
    for (uint32_t seed : {1u, 2u})
    {
        strong.m_games.push_back(PlayGame(m_rules.get(), seed, true));
        weak.m_games.push_back(PlayGame(m_rules.get(), seed, false));
    }
    std::string strongPage;
    std::string weakPage;
    ASSERT_EQ(Page(&strong, 0, 4000, &strongPage), 1);
    ASSERT_EQ(Page(&weak, 0, 4000, &weakPage), 1);
    EXPECT_GT(RatingOf(strongPage), RatingOf(weakPage)) << strongPage << weakPage;
    EXPECT_LT(RatingOf(weakPage), 2100) << weakPage;
}

// The saved fixture game, analysed for seat 0: every page as the player sees it, and every
// buffer size either holds the whole page or is reported as too small.
TEST_F(ErrorAnalysis, GoldenPagesFitOrReportTheyDoNot)
{
    CCannedGames games;
    std::ifstream stream(std::string(LEXAVANT_SOURCE_DIR) +
                         "/tests/fixtures/wordgame/game-every-record.txt");
    CGameState game;
    // The game is given its rules and number of players before the saved record is loaded into it.
    game.Init(m_rules.get(), 2);
    ASSERT_TRUE(game.Load(stream));
    games.m_games.push_back(game);
    const char* golden[] = {
        "Your play in your first game is of about 1383 caliber on the National Lexavant "
        "Association rating scale.\n\nClick \"Next\" for a detailed error analysis.\n",
        "4-Letter Words: 148 points lost on 4 errors out of 4 opportunities.\n\n7-Letter Words: "
        "34 points lost on 1 error out of 1 opportunity.\n\nQ-Words: 12 points lost on 1 error "
        "out of 1 opportunity.\n\n\nClick \"Next\" for a mini-game recommendation.\n",
        "The easiest errors to correct are those in the 4-Letter Words category.\n\nThe "
        "mini-game that best addresses these errors is Anagrams.\n",
    };
    // The 0 after the last page is a success, which is why failure needs a value of its own, -1.
    const int32_t nextPages[] = {1, 2, 0};
    for (int32_t page = 0; page < 3; ++page)
    {
        std::string text;
        // Stops the test on a wrong page number, because the text and its length are the basis for
        // all the buffer sizes tried below.
        ASSERT_EQ(Page(&games, page, 4000, &text), nextPages[page]);
        EXPECT_EQ(text, golden[page]);
        const uint32_t length = static_cast<uint32_t>(text.size());
        for (uint32_t size = 1; size <= length + 1; ++size)
        {
            std::string fitted;
            const int32_t next = Page(&games, page, size, &fitted);
            if (size <= length)
            {
                EXPECT_EQ(next, -1) << page << " " << size;
            }
            else
            {
                EXPECT_EQ(next, nextPages[page]);
                EXPECT_EQ(fitted, text);
            }
        }
    }
}
