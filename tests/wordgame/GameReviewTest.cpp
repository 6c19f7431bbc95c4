#include "wordgame/GameReview.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/Move.h"
#include "wordgame/OrvexPlayer.h"

#include "tests/wordgame/RealInstallation.h"
#include "tools/selfplay/SelfPlayGame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
class GameReview : public testing::Test
{
protected:
    CGameState FixtureGame(const char* name) const
    {
        std::ifstream stream(std::string(LEXAVANT_SOURCE_DIR) + "/tests/fixtures/wordgame/" + name);
        CGameState game;
        game.Init(m_rules.get(), 2);
        EXPECT_TRUE(game.Load(stream));
        return game;
    }

    // A game of two seats in which seat 0 holds the rack and passes first.
    CGameState PassWith(const char* rack) const
    {
        CGameState game;
        game.Init(m_rules.get(), 2);
        game.SetInitialRack(0, rack);
        game.SetInitialRack(1, "eeeeeee");
        game.ReplayTo(0);
        CMove pass("");
        EXPECT_EQ(game.PlayMove(&pass), MOVE_APPLIED);
        return game;
    }

    CRealInstallation m_installation;
    CGameRulesPtr m_rules{CreateStandardRulesB()};
};

// One page through a heap buffer of exactly the given size, so that a write past it is caught.
int32_t Page(const CGameState& game, int32_t move, int32_t page, uint32_t size, std::string* text)
{
    std::unique_ptr<char[]> buffer(new char[size]);
    const int32_t next = GetGameReviewText("", &game, move, page, buffer.get(), size);
    if (next >= 0)
        *text = buffer.get();
    return next;
}

std::string FullPage(const CGameState& game, int32_t move, int32_t page, int32_t* next)
{
    std::string text;
    *next = Page(game, move, page, 16384, &text);
    return text;
}

std::string Comparison(const CMove& best, const CMove& other)
{
    char buffer[1024];
    char* position = buffer;
    uint32_t remaining = sizeof buffer - 1;
    AppendMoveComparison(&position, &remaining, &best, &other);
    *position = 0;
    return buffer;
}

CMove Play(const char* word, int32_t start, int16_t score, float value, const char* leave)
{
    CMove move(word, -1, -1, 7, start, true, score, 0, false,
               static_cast<uint8_t>(std::strlen(word)));
    move.m_value = value;
    move.SetLeave(leave);
    return move;
}

// The same move laid down instead of across: the tile of a single-tile across play with tiles
// above or below it, and the word it makes down.
bool DownForm(const CGameState& game, const CMove& across, CMove* down)
{
    if (!across.IsPlacement() || !across.m_across || across.m_tileCount != 1)
        return false;
    int32_t column = -1;
    for (int32_t index = 0; index < across.GetWordLength(); ++index)
    {
        if (game.GetLetter(across.m_line, across.m_start + index) == 0)
            column = across.m_start + index;
    }
    const int32_t row = across.m_line;
    if (column < 0)
        return false;
    const auto occupied = [&](int32_t r)
    { return r >= 0 && r < 15 && game.GetLetter(r, column) != 0; };
    int32_t first = row;
    while (occupied(first - 1))
        --first;
    int32_t last = row;
    while (occupied(last + 1))
        ++last;
    if (first == last)
        return false;
    std::string word;
    for (int32_t r = first; r <= last; ++r)
        word += r == row ? across.m_word[column - across.m_start]
                         : static_cast<char>(game.GetLetter(r, column));
    const bool blank = across.m_blank1 == column - across.m_start;
    *down = across;
    down->Set(word.c_str(), column, first, false, blank ? row - first : -1, -1,
              across.m_emptiesRack != 0, 1);
    return true;
}
} // namespace

// The buffer sizes to try for a page of the given length: all of them, or for a page that is
// slow to make the short ones, a stride through the rest and those around its length.
std::vector<uint32_t> SizesToTry(uint32_t length, bool every)
{
    std::vector<uint32_t> sizes;
    for (uint32_t size = 1; size <= length + 1; ++size)
    {
        if (every || size <= 16 || size % 61 == 0 || size + 2 >= length)
            sizes.push_back(size);
    }
    return sizes;
}

// Each page of the move either fits whole or reports that it does not: never a cut text, never a
// write past the buffer.
void CheckEveryPageFits(const CGameState& game, int32_t move, bool everySize)
{
    // Page 0 runs the review afresh (and steps the quiz), so the state starts anew each time.
    ReleaseGameReview();
    int32_t next = 0;
    const std::string first = FullPage(game, move, 0, &next);
    ASSERT_GE(next, 0) << move;
    for (uint32_t size : SizesToTry(static_cast<uint32_t>(first.size()), everySize))
    {
        ReleaseGameReview();
        std::string text;
        const int32_t result = Page(game, move, 0, size, &text);
        if (size <= first.size())
            EXPECT_EQ(result, -1) << move << " " << size;
        else
            EXPECT_EQ(text, first) << move;
    }
    for (int32_t page = next; page != 0; page = next)
    {
        const std::string whole = FullPage(game, move, page, &next);
        ASSERT_GE(next, 0);
        for (uint32_t size : SizesToTry(static_cast<uint32_t>(whole.size()), everySize || page < 4))
        {
            std::string text;
            const int32_t result = Page(game, move, page, size, &text);
            if (size <= whole.size())
                EXPECT_EQ(result, -1) << move << " " << page << " " << size;
            else
                EXPECT_EQ(text, whole) << move << " " << page;
        }
    }
}

TEST_F(GameReview, EveryPageFitsOrReportsItDoesNot)
{
    const CGameState game = FixtureGame("game-every-record.txt");
    for (int32_t move = 0; move < game.GetMoveCount(); ++move)
        CheckEveryPageFits(game, move, true);
    // An endgame move: its comparison page plays the endgame out, once for each rival.
    CheckEveryPageFits(FixtureGame("game-endgame.txt"), 24, false);
    EXPECT_EQ(GetGameReviewText("", &game, 0, 6, nullptr, 0), 7);
    EXPECT_EQ(GetGameReviewText("", &game, 0, -1, nullptr, 0), 0);
}

// Page 0 always asks a question when one is offered, each offered question about equally often;
// on the first move of the game it never asks where to play a word.
TEST_F(GameReview, TheQuizChoosesAmongTheOfferedQuestionsAlike)
{
    const CGameState game = FixtureGame("game-every-record.txt");
    const auto question = [](const std::string& page)
    {
        const size_t at = page.find("\nCan you ") != std::string::npos ? page.find("\nCan you ")
                                                                       : page.find("\nDo you ");
        return at == std::string::npos ? std::string()
                                       : page.substr(at, page.find('\n', at + 1) - at);
    };
    for (int32_t move : {0, 2})
    {
        constexpr int32_t kRuns = 120;
        std::map<std::string, int32_t> asked;
        for (int32_t run = 0; run < kRuns; ++run)
        {
            int32_t next = 0;
            const std::string page = FullPage(game, move, 0, &next);
            ASSERT_EQ(next, 1) << page;
            const std::string text = question(page);
            ASSERT_FALSE(text.empty()) << page;
            ++asked[text];
            if (move == 0)
            {
                EXPECT_EQ(text.find("place to play"), std::string::npos) << text;
            }
        }
        if (move == 2)
        {
            EXPECT_GE(asked.size(), 2u);
        }
        for (const auto& [text, times] : asked)
        {
            EXPECT_GE(times, kRuns / static_cast<int32_t>(asked.size()) / 2) << text;
        }
    }
}

// Page 2 lists the rack's tile evaluations, largest first, and totals the leave of the move
// played in half points.
TEST_F(GameReview, TileEvaluationsAndTheLeaveTotal)
{
    const struct
    {
        const char* rack;
        const char* evaluations;
        const char* total;
    } cases[] = {
        {"sees?ai",
         " ?: +28.0 points\n S: +8.0 points\n E: +4.0 points\n EE: -3.5 points\n I: -1.0 points\n"
         " SS: -0.5 points\n A: +0.5 points\n",
         "Total: 35.5 points.\n"},
        {"cdmtarn",
         " R: +1.0 points\n C: -0.5 points\n D: -0.5 points\n M: -0.5 points\n T: -0.5 points\n"
         " A: +0.5 points\n N:  0.0 points\n",
         "Total: -0.5 points.\n"},
        {"cdmtbxh",
         " B: -3.5 points\n X: +3.5 points\n C: -0.5 points\n D: -0.5 points\n M: -0.5 points\n"
         " T: -0.5 points\n H: +0.5 points\n",
         "Total: -1.5 points.\n"},
    };
    for (const auto& c : cases)
    {
        const CGameState game = PassWith(c.rack);
        int32_t next = 0;
        FullPage(game, 0, 0, &next);
        const std::string page = FullPage(game, 0, 2, &next);
        EXPECT_EQ(next, 3);
        EXPECT_EQ(page, std::string("Tile evaluations:\n") + c.evaluations +
                            "\nExample:\n\nPass:\n Scores 0,\n" + c.evaluations + c.total +
                            "\nWhich moves follow these priorities?")
            << c.rack;
    }
}

TEST(GameReviewLeaves, EntriesValueEachLetterOfTheLeave)
{
    CLeaveEntry entries[27];
    const CMove move = Play("ab", 7, 10, 0, "een?");
    ASSERT_EQ(GetLeaveTileEntries(&move, entries, false), 2);
    EXPECT_EQ(entries[0].m_letter, 4);
    EXPECT_EQ(entries[0].m_value, 1);
    EXPECT_EQ(entries[0].m_count, 2);
    EXPECT_STREQ(entries[0].m_text, "keeps E");
    EXPECT_EQ(entries[1].m_letter, 26);
    EXPECT_EQ(entries[1].m_value, 56);
    ASSERT_EQ(GetLeaveTileEntries(&move, entries, true), 2);
    EXPECT_EQ(entries[0].m_value, -1);
    EXPECT_STREQ(entries[1].m_text, "plays ?");
}

TEST(GameReviewLeaves, ComparisonsOfTwoMoves)
{
    const struct
    {
        CMove best;
        CMove other;
        const char* text;
    } cases[] = {
        {Play("ab", 7, 10, 1.0f, "ee"), Play("ad", 7, 10, 1.05f, "e"),
         "\nAB 8H and AD 8H are about equal.\n"},
        {Play("ab", 7, 12, 1.0f, "ers"), Play("ad", 3, 10, 1.0f, "rse"),
         "\nAB 8H and AD 8D are the same except for score, so AB 8H must be better.\n"},
        {Play("ab", 7, 22, 0.0f, "n"), Play("ad", 7, 10, 0.0f, ""),
         "\nAD 8H doesn't surpass AB 8H, because AB 8H scores 12 extra points.\n"},
        // Two E kept against one: one entry, worth what a second E is worth.
        {Play("ab", 7, 10, 5.0f, "ee"), Play("ad", 7, 10, 0.0f, "e"),
         "\nCompared to AD 8H,\n  AB 8H keeps E\nA clear advantage for AB 8H\n"},
        {Play("ab", 7, 12, 0.0f, ""), Play("ad", 7, 10, 0.0f, "v"),
         "\nCompared to AD 8H,\n  AB 8H plays V\nA small edge for AB 8H\n"},
        {Play("ab", 7, 10, 1.0f, "a"), Play("ad", 7, 10, 0.0f, ""),
         "\nAB 8H and AD 8H are largely equal.\n"},
        {Play("ab", 7, 20, 1.0f, "s"), Play("ad", 7, 10, 2.0f, "v"),
         "\nCompared to AD 8H,\n  AB 8H scores 10 extra points\n  AB 8H keeps S\nA big advantage "
         "for AB 8H\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Comparison(c.best, c.other), c.text);
}

// A single-tile play given down is the computer's across play: the review finds it among the
// candidates instead of rating it below all of them.
TEST_F(GameReview, ASingleTileDownPlayIsFoundInItsAcrossForm)
{
    bool found = false;
    for (uint32_t seed = 1; seed <= 20 && !found; ++seed)
    {
        const int32_t ratings[2] = {1623, 1623};
        CSelfPlayGame played;
        PlaySelfPlayGame(
            ratings, seed, &played,
            [&](const CGameState& position, int32_t seat)
            {
                if (found || position.IsEndgame())
                    return;
                COrvexPlayer player(0);
                player.SetGameState(position, position.GetRules(), seat);
                player.SetStrength(false, 1024, -1, true, false, false);
                CMove best;
                CMove down;
                if (player.Think(&best, nullptr, nullptr, 1) != 1 ||
                    !DownForm(position, best, &down))
                    return;
                CGameState game = position;
                ASSERT_EQ(game.PlayMove(&down), MOVE_APPLIED);
                int32_t next = 0;
                const std::string page = FullPage(game, position.GetMoveCount(), 0, &next);
                char text[kMoveTextSize];
                EXPECT_EQ(
                    page.find(std::string(FormatMove(text, down, false)) + " is probably best.\n"),
                    0u)
                    << page;
                found = true;
            },
            m_rules.get());
    }
    EXPECT_TRUE(found);
}
