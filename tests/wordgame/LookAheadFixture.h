#pragma once

#include "tests/wordgame/TestLexicon.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/OrvexPlayer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Late middle-game positions of static self-play over a small lexicon of short common words,
// shared by the look-ahead's tests and those of its reply tables.
namespace LookAheadTests
{
constexpr int kRackTiles = 7;

struct CPosition
{
    CGameState game;
    int32_t seat;
    int32_t unseen;
    std::string pool;
};

// Short common words: enough for whole games, few enough to try every one everywhere.
std::vector<std::string> FixtureWords();
// Positions of static self-play with 8 to 16 tiles unseen by the seat on turn.
std::vector<CPosition> LateMiddleGames(CGameRules* rules, uint32_t firstSeed, uint32_t seeds);
// A full-strength player that is never sampled and never simulates, on the position.
std::unique_ptr<COrvexPlayer> LookAheadPlayer(const CPosition& position, const CGameRules* rules);
// That player rated, with the list for its ten best moves, its search prepared over the rack
// of the seat on turn.
std::unique_ptr<COrvexPlayer> SearchingPlayer(const CPosition& position, const CGameRules* rules,
                                              CMove (&list)[10]);

class CLookAheadFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_words = new std::vector<std::string>(FixtureWords());
        s_lexicon = new CTestLexicon(*s_words);
        s_rules = CreateStandardRulesB();
        s_positions = new std::vector<CPosition>(LateMiddleGames(s_rules, 1, 6));
    }
    static void TearDownTestSuite()
    {
        delete s_positions;
        DeleteGameRules(s_rules);
        delete s_lexicon;
        delete s_words;
    }

    static std::vector<std::string>* s_words;
    static CTestLexicon* s_lexicon;
    static CGameRules* s_rules;
    static std::vector<CPosition>* s_positions;
};
} // namespace LookAheadTests
