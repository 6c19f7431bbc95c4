/*
 * Sets up training rounds for lessons 4 to 17 on a temporary installation and checks that they
 * leave rules and a game that can be played. CTrainingInstallation writes the word graphs and, on
 * request, the value tables, then redirects the process's install path, so it has to exist before
 * SetUpLesson runs. SetUpLesson picks the rules, initializes the game and hands both to
 * SetUpSchoolRound with a seeded generator; ExpectPlayableRound then compares the result with a
 * fresh word search. The lexicon and value tables are shared by the whole process, so they are
 * released at both ends of the installation's life.
 */
#include "wordgame/TrainingRounds.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameSetup.h"
#include "wordgame/GameState.h"
#include "wordgame/Lexicon.h"
#include "wordgame/Move.h"
#include "wordgame/OrvexPlayer.h"
#include "wordgame/RegistryValue.h"
#include "wordgame/StartingPositions.h"
#include "wordgame/SubtractiveRng.h"
#include "wordgame/WordFinder.h"
#include "wordgame/WordValueTable.h"

#include "tests/support/TemporaryFolder.h"
#include "tests/wordgame/LexiconTestGraphs.h"
#include "tools/mkvalues/ValueTableBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
// A fixture word list small enough for quick computer games: the committed list's words of two
// and three letters and every so many longer words up to eight letters.
std::vector<std::string> FixtureWords(size_t every)
{
    std::ifstream in(std::string(LEXAVANT_SOURCE_DIR) + "/data/lexicon/NAList.txt");
    std::vector<std::string> words;
    std::string word;
    size_t longer = 0;
    while (in >> word)
    {
        // The counter moves only for words of four to eight letters, because the length test
        // short-circuits before it. With every = 5, the 1st, 6th and 11th such words are kept.
        if (word.size() <= 3)
            words.push_back(word);
        else if (word.size() <= 8 && longer++ % every == 0)
            words.push_back(word);
    }
    return words;
}

// A temporary installation with the fixture word list and, when asked, the common list (all of
// it) and the value tables; the rack table is never there.
class CTrainingInstallation
{
public:
    explicit CTrainingInstallation(bool withData)
    {
        const std::vector<std::string> full = FixtureWords(5);
        WriteWordGraph(m_folder, "OrvexNA/NAList.daw", full);
        if (withData)
        {
            // Full and common list are the same here, so no listed word is unfamiliar for want of
            // being common.
            WriteWordGraph(m_folder, "OrvexNA/common.daw", full);
            const std::set<std::string> common(full.begin(), full.end());
            WriteTable("OrvexNA/WordValue.dat", BuildWordValues(full, common));
            WriteTable("OrvexNA/HookValue.dat", BuildHookValues(full, common));
        }
        // Whatever an earlier test loaded has to go, or lookups could go on using the graph and
        // tables of the old path.
        ReleaseLexiconTable();
        CWordValueTable::ReleaseTables();
        SetInstallPathOverride(m_folder.Path());
    }
    ~CTrainingInstallation()
    {
        // The round player goes before the tables and the lexicon it works with. m_folder is a
        // member, so the files are deleted after this body has run.
        ReleaseTrainingRoundPlayer();
        CWordValueTable::ReleaseTables();
        ReleaseLexiconTable();
        ClearInstallPathOverride();
    }
    CTrainingInstallation(const CTrainingInstallation&) = delete;
    CTrainingInstallation& operator=(const CTrainingInstallation&) = delete;

private:
    void WriteTable(const char* name, const std::vector<CValueTableEntry>& entries) const
    {
        // Built from an iterator range, the string keeps zero bytes, where a C string would end at
        // the first one.
        const std::vector<uint8_t> bytes = ValueTableFileBytes(entries);
        m_folder.Write(name, std::string(bytes.begin(), bytes.end()));
    }

    CTemporaryFolder m_folder;
};

// The rule set the game controller picks for a lesson.
CGameRulesPtr LessonRules(uint32_t lesson)
{
    CGameRulesPtr rules;
    if (lesson <= 11)
    {
        rules.reset(CreateSchoolRules3());
        // Lessons 4 to 10 ask for one exact length, two less than the lesson number: lesson 4
        // wants two letters, lesson 10 wants eight. Lesson 11 takes two to seven letters from
        // seven tiles. A lesson below 4 would give a length under two, so callers start at 4.
        rules->m_minWordLength = lesson == 11 ? 2 : static_cast<int32_t>(lesson) - 2;
        rules->m_maxWordLength = lesson == 11 ? 7 : static_cast<int32_t>(lesson) - 2;
        rules->m_tilesDealt = lesson == 11 ? 7 : 8;
    }
    else if (lesson == 12)
        rules.reset(CreateSchoolRules6());
    else if (lesson == 13)
    {
        rules.reset(CreateSchoolRules5());
        rules->m_tilesDealt = 8;
    }
    else if (lesson == 14)
    {
        rules.reset(CreateSchoolRules4());
        rules->m_tilesDealt = 8;
    }
    else
        rules.reset(CreateSchoolRules7());
    return rules;
}

// The game is initialized with a raw pointer to the rules, so the two are kept together. Members
// are destroyed in reverse order, which ends the game while its rules still exist.
struct CLessonRound
{
    CGameRulesPtr m_rules;
    CGameState m_game;
};

std::unique_ptr<CLessonRound> SetUpLesson(uint32_t lesson, uint32_t seed)
{
    auto round = std::make_unique<CLessonRound>();
    round->m_rules = LessonRules(lesson);
    CGameSetup setup;
    setup.m_lesson = lesson;
    // The board lessons, from 15 on, need an opponent's seat; the word-list lessons have one
    // player.
    setup.m_playerCount = lesson >= 15 ? 2 : 1;
    std::strcpy(setup.m_seats[0].m_name, "Ann");
    round->m_game.Init(round->m_rules.get(), static_cast<int32_t>(setup.m_playerCount));
    // A new generator for each round makes its draws depend on the seed alone. State kept between
    // rounds can still change the outcome, as the hook lesson does.
    CSubtractiveRng rng(seed);
    SetUpSchoolRound(round->m_rules.get(), &round->m_game, setup, &rng);
    return round;
}

std::string Sorted(std::string text)
{
    std::sort(text.begin(), text.end());
    return text;
}

// Counts a round's answers by a fresh search, as the yardstick for m_targetWords. The fixed
// letters are appended to the rack so that an equal rack letter remains usable beside them: a rack
// with one e and the prefix re gives a pool with two. A null array with capacity 0 makes FindWords
// count without storing.
int32_t CountAnswers(const CGameRules& rules, const char* rack)
{
    switch (rules.m_gameType)
    {
    case GAME_SCHOOL_PREFIX:
        return FindWords((std::string(rack) + rules.m_prefix).c_str(), "", rules.m_prefix, "",
                         rules.m_minWordLength, rules.m_maxWordLength, nullptr, 0);
    case GAME_SCHOOL_SUFFIX:
        return FindWords((std::string(rack) + rules.m_suffix).c_str(), "", "", rules.m_suffix,
                         rules.m_minWordLength, rules.m_maxWordLength, nullptr, 0);
    case GAME_SCHOOL_HOOK:
        // The single blank stands for the hook letter. Front and back hooks are separate searches,
        // and their counts are added.
        return FindWords("?", "", rules.m_prefix, "", rules.m_minWordLength, rules.m_maxWordLength,
                         nullptr, 0) +
               FindWords("?", "", "", rules.m_suffix, rules.m_minWordLength, rules.m_maxWordLength,
                         nullptr, 0);
    default:
        return FindWords(rack, "", "", "", rules.m_minWordLength, rules.m_maxWordLength, nullptr,
                         0);
    }
}

// What every round must leave for the referee, whatever the data files gave the set-up.
void ExpectPlayableRound(uint32_t lesson, const CLessonRound& round)
{
    const CGameRules& rules = *round.m_rules;
    const CGameState& game = round.m_game;
    if (rules.m_gameType != GAME_MOVE_LIMIT)
    {
        EXPECT_EQ(game.GetMoveLimit(), 0);
        EXPECT_EQ(game.GetMoveCount(), 0);
        // The target was set during set-up; a different fresh count would mean a round that ends
        // too early or can't be finished.
        EXPECT_EQ(rules.m_targetWords, CountAnswers(rules, game.GetRack(0)));
        EXPECT_GT(rules.m_targetWords, 0);
        if (rules.m_gameType == GAME_SCHOOL_HOOK)
        {
            EXPECT_STREQ(game.GetRack(0), "?");
            // The hook round keeps its one base word in both fields, since the new letter may go
            // at either end.
            EXPECT_STREQ(rules.m_prefix, rules.m_suffix);
        }
        else
        {
            EXPECT_EQ(std::strchr(game.GetRack(0), '?'), nullptr);
            EXPECT_EQ(static_cast<int32_t>(std::strlen(game.GetRack(0))), rules.m_tilesDealt);
        }
        return;
    }
    // A board round is a game already under way, with its limit at the moves played so far: after
    // nine moves the limit is 9. Seat 0, the student, must be on turn.
    EXPECT_EQ(game.GetMoveLimit(), game.GetMoveCount());
    EXPECT_GT(game.GetMoveCount(), 0);
    EXPECT_EQ(game.GetSeatOnTurn(), 0);
    EXPECT_EQ(rules.m_gameType, GAME_MOVE_LIMIT);
    EXPECT_EQ(rules.m_bingosOnly, lesson == 16 ? 1 : 0);
    // The required word of lesson 17 uses up the whole rack. Both are sorted because the rack
    // holds the letters in another order.
    if (lesson == 17)
        EXPECT_EQ(Sorted(game.GetRack(0)), Sorted(rules.m_requiredWord));
    else
        EXPECT_STREQ(rules.m_requiredWord, "");
}
} // namespace

TEST(TrainingRoundTables, WeightedDrawTakesTheFirstEntryReachingTheNumber)
{
    EXPECT_EQ(PrefixWeightTotal(), 57431u);
    EXPECT_EQ(SuffixWeightTotal(), 67969u);
    // Running totals: re 3499, qu 6239, co 8619; ic 2030, ia 3859; the last entries close them.
    const struct
    {
        // A number belongs to the first entry whose running total is not below it: 3499 is still
        // re, 3500 is already qu, and 0 falls to the first entry as well. The last number tested
        // in both lists is the total itself, which must reach the final entry.
        uint32_t r;
        const char* expected;
    } prefixes[] = {{0, "re"},    {3499, "re"}, {3500, "qu"},
                    {6239, "qu"}, {6240, "co"}, {57431, "din"}},
      suffixes[] = {{0, "ic"}, {2030, "ic"}, {2031, "ia"}, {3860, "ly"}, {67969, "eat"}};
    for (const auto& c : prefixes)
        EXPECT_STREQ(ChoosePrefix(c.r), c.expected) << c.r;
    for (const auto& c : suffixes)
        EXPECT_STREQ(ChooseSuffix(c.r), c.expected) << c.r;
}

TEST(TrainingRounds, EveryLessonGivesAPlayableRound)
{
    CTrainingInstallation installation(true);
    for (uint32_t lesson = 4; lesson <= 17; ++lesson)
    {
        SCOPED_TRACE(lesson);
        const std::unique_ptr<CLessonRound> round = SetUpLesson(lesson, 7);
        ExpectPlayableRound(lesson, *round);
        const CGameRules& rules = *round->m_rules;
        // The limits on the number of answers are checked just for the installation with data; the
        // run without tables asks for a playable round and no more.
        if (rules.m_gameType == GAME_SCHOOL_ANAGRAM)
        {
            EXPECT_LT(rules.m_targetWords, 21);
        }
        if (rules.m_gameType == GAME_SCHOOL_PREFIX || rules.m_gameType == GAME_SCHOOL_SUFFIX)
        {
            EXPECT_GE(rules.m_targetWords, 3);
            EXPECT_LE(rules.m_targetWords, 15);
        }
    }
}

// Nothing is ever familiar without the common list, so the best-play lessons take their stand-in
// at the cap; a lowered cap reaches it sooner (the full cap costs about a minute here).
TEST(TrainingRounds, EveryLessonReturnsWithoutValueTablesOrCommonList)
{
    CTrainingInstallation installation(false);
    SetBestPlayGameCap(5);
    for (uint32_t lesson = 4; lesson <= 17; ++lesson)
    {
        SCOPED_TRACE(lesson);
        // The temporary round lives until the end of the full expression, so the reference stays
        // valid during the check.
        ExpectPlayableRound(lesson, *SetUpLesson(lesson, 3));
    }
    // The cap outlives this test, so it has to be put back for later ones. A failed EXPECT doesn't
    // leave the function, so this line is still reached.
    SetBestPlayGameCap(kBestPlayGameCap);
}

TEST(TrainingRounds, SeedsRepeatTheirRound)
{
    CTrainingInstallation installation(true);
    // Lesson 12 can't be in this list: its memory of recent words gives a different word for the
    // same seed.
    for (uint32_t lesson : {4u, 13u, 14u, 15u})
    {
        const std::unique_ptr<CLessonRound> first = SetUpLesson(lesson, 11);
        const std::unique_ptr<CLessonRound> second = SetUpLesson(lesson, 11);
        EXPECT_STREQ(first->m_game.GetRack(0), second->m_game.GetRack(0)) << lesson;
        EXPECT_STREQ(first->m_rules->m_prefix, second->m_rules->m_prefix) << lesson;
        EXPECT_STREQ(first->m_rules->m_suffix, second->m_rules->m_suffix) << lesson;
        EXPECT_EQ(first->m_game.GetMoveCount(), second->m_game.GetMoveCount()) << lesson;
    }
}

TEST(TrainingRounds, HookRoundsSkipTheLastTwentyWords)
{
    CTrainingInstallation installation(true);
    std::vector<std::string> words;
    for (uint32_t seed = 0; seed < 21; ++seed)
        words.push_back(SetUpLesson(12, 5)->m_rules->m_prefix);
    // The same seed would pick the same word again; the ring makes each of twenty rounds new.
    EXPECT_EQ(std::set<std::string>(words.begin(), words.begin() + 20).size(), 20u);
}

TEST(TrainingRounds, BestPlayLessonAsksForTheStrictlyHighestScore)
{
    CTrainingInstallation installation(true);
    for (uint32_t seed : {1u, 2u, 3u})
    {
        // The set-up promises one best play; the test searches the same position again with its
        // own player to confirm it.
        const std::unique_ptr<CLessonRound> round = SetUpLesson(15, seed);
        CGameState& game = round->m_game;
        COrvexPlayer player(0);
        player.SetStrength(false, 1024, -1, true, false, false);
        // The position already stands at its move limit, so it is searched as a standard game. The
        // lesson's own type is restored before the familiarity check.
        round->m_rules->m_gameType = GAME_STANDARD;
        player.SetGameState(game, round->m_rules.get(), game.GetSeatOnTurn());
        CMove list[15];
        const int32_t count = player.Think(list, nullptr, nullptr, 15);
        round->m_rules->m_gameType = GAME_MOVE_LIMIT;
        // With fewer than two plays the loop below would compare nothing and the test would pass
        // without proving anything.
        ASSERT_GE(count, 2);
        EXPECT_FALSE(list[0].IsPassOrExchange());
        for (int32_t index = 1; index < count; ++index)
            EXPECT_LT(list[index].m_score, list[0].m_score) << seed;
        EXPECT_TRUE(AreMoveWordsFamiliar("Ann", &game, &list[0]));
    }
}

TEST(TrainingRounds, FamiliarityTriesTheMoveAndTakesItBack)
{
    CTemporaryFolder folder;
    WriteWordGraph(folder, "OrvexNA/NAList.daw", {"cat", "cats", "act", "ta", "at", "zax"});
    // act is valid but not common, which separates a legal word from a familiar one.
    WriteWordGraph(folder, "OrvexNA/common.daw", {"cat", "at"});
    ReleaseLexiconTable();
    SetInstallPathOverride(folder.Path());
    {
        CGameRulesPtr rules(CreateStandardRulesB());
        CGameState game;
        game.Init(rules.get(), 2);
        game.SetInitialRack(0, "catszax");
        game.SetInitialRack(1, "catszax");
        game.ReplayTo(0);
        CMove cat;
        cat.Set("cat", 7, 7, true, -1, -1, false, 3);
        EXPECT_TRUE(AreMoveWordsFamiliar("Ann", &game, &cat));
        // The check has to play the move to learn its words. The move count and the empty board
        // show that it was taken back, after a yes as well as after a no.
        EXPECT_EQ(game.GetMoveCount(), 0);
        CMove act;
        act.Set("act", 7, 7, true, -1, -1, false, 3);
        EXPECT_FALSE(AreMoveWordsFamiliar("Ann", &game, &act));
        EXPECT_EQ(game.GetMoveCount(), 0);
        EXPECT_TRUE(game.IsBoardEmpty());
    }
    ReleaseLexiconTable();
    ClearInstallPathOverride();
}
