/*
 * Checks what SetUpSchoolRound leaves in a game: the racks dealt, the move limit and the target
 * words. Most cases go through Deal, which builds a new game and generator on each call, so equal
 * arguments can be compared for equal racks. The other cases call the set-up directly, after
 * planting values it has to overwrite.
 */
#include "wordgame/StartingPositions.h"
#include "tests/wordgame/GameModelTestSupport.h"
#include "wordgame/GameSetup.h"
#include "wordgame/SubtractiveRng.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// Returns the racks from the player records, one per seat in seat order, not the current racks.
// The rules object belongs to the caller and is shared by successive calls.
std::vector<std::string> Deal(CGameRules* rules, int32_t players, uint32_t seed,
                              const CGameSetup& setup = CGameSetup())
{
    CGameState game;
    game.Init(rules, players);
    CSubtractiveRng rng(seed);
    SetUpSchoolRound(rules, &game, setup, &rng);
    std::vector<std::string> racks;
    for (int32_t seat = 0; seat < players; ++seat)
        racks.push_back(game.GetPlayerRecord(seat).m_initialRack);
    return racks;
}

// Counts tiles, not distinct letters: "ssta" against "stuv" gives 3. An empty rack gives 0.
int32_t CountOf(const std::string& tiles, const char* letters)
{
    int32_t count = 0;
    for (char tile : tiles)
        count += std::string(letters).find(tile) != std::string::npos ? 1 : 0;
    return count;
}
} // namespace

TEST(StartingPositions, GeneratorsSeededAlikeDealAlike)
{
    const CGameRulesPtr rules = StandardRules();
    for (uint32_t seed : {1u, 1999u, 123456789u})
    {
        const std::vector<std::string> racks = Deal(rules.get(), 4, seed);
        EXPECT_EQ(Deal(rules.get(), 4, seed), racks);
        for (const std::string& rack : racks)
            EXPECT_EQ(rack.size(), 7u);
    }
    // This holds for these two fixed seeds; two seeds are not bound to differ in general.
    EXPECT_NE(Deal(rules.get(), 2, 1), Deal(rules.get(), 2, 2));
}

TEST(StartingPositions, SeatsDrawInTurnFromOneBag)
{
    // Fourteen tiles: the two racks share the bag out between them, seat 0 first.
    CGameRulesPtr rules(NewGameRules(15, 0, 50, true, 7, 7, 700, 3, true, 1, GAME_STANDARD,
                                     "abcdefghijklmn", false, ""));
    for (uint32_t seed = 1; seed <= 100; ++seed)
    {
        const std::vector<std::string> racks = Deal(rules.get(), 3, seed);
        // Sorting the joined racks shows that no tile is lost or dealt twice, whatever the order
        // drawn.
        EXPECT_EQ(SortedTiles(racks[0] + racks[1]), "abcdefghijklmn");
        // Two racks of seven use up all fourteen tiles, so the third seat ends with an empty rack.
        EXPECT_EQ(racks[2], "");
        // Seat 0's draw is the one a lone seat would make.
        EXPECT_EQ(racks[0], Deal(rules.get(), 1, seed)[0]);
    }
}

TEST(StartingPositions, OrdinaryGameStartsAtMoveZero)
{
    const CGameRulesPtr rules = StandardRules();
    // The 9 here and the limit of 5 below are planted so that the zeros checked later must come
    // from the set-up.
    rules->m_targetWords = 9;
    CGameState game;
    game.Init(rules.get(), 2);
    game.SetMoveLimit(5);
    CSubtractiveRng rng(3);
    SetUpSchoolRound(rules.get(), &game, CGameSetup(), &rng);
    EXPECT_EQ(game.GetMoveLimit(), 0);
    EXPECT_EQ(rules->m_targetWords, 0);
    const std::string rack = game.GetRack(0);
    CMove pass;
    pass.InitTiles("");
    ASSERT_EQ(game.PlayMove(&pass), MOVE_APPLIED);
    // With the rack emptied, the comparison below passes only if the replay to move 0 brings the
    // dealt rack back.
    game.SetRack(0, "");
    EXPECT_EQ(game.ReplayTo(game.GetMoveLimit()), MOVE_APPLIED);
    EXPECT_EQ(game.GetRack(0), rack);
    EXPECT_EQ(game.GetMoveCount(), 0);
}

// The round set-ups themselves are tested with the training rounds; here only the dispatch.
TEST(StartingPositions, TrainingTypesGoToTheirRoundSetUps)
{
    for (CGameRules* (*factory)() : {CreateSchoolRules3, CreateSchoolRules4, CreateSchoolRules5,
                                     CreateSchoolRules6, CreateSchoolRules7})
    {
        const CGameRulesPtr rules(factory());
        CGameState game = NewGame(rules.get(), {"abc"});
        // A planted limit: the set-up must replace it with the number of moves the game then
        // holds.
        game.SetMoveLimit(4);
        CSubtractiveRng rng(1);
        SetUpSchoolRound(rules.get(), &game, CGameSetup(), &rng);
        EXPECT_EQ(game.GetMoveLimit(), game.GetMoveCount()) << rules->m_gameType;
        if (rules->m_gameType == GAME_SCHOOL_HOOK)
        {
            EXPECT_STREQ(game.GetRack(0), "?");
        }
        else if (rules->m_gameType != GAME_MOVE_LIMIT)
        {
            // The set-up must replace the planted "abc"; for GAME_MOVE_LIMIT only the limit is
            // checked.
            EXPECT_STRNE(game.GetRack(0), "abc") << rules->m_gameType;
        }
    }
}

TEST(StartingPositions, TerritoryDealsLetterSetTilesBySeat)
{
    CGameRulesPtr rules = VariantRules(GAME_TERRITORY);
    // The seat tiles share no letter with the letter set, so CountOf sees only tiles that came
    // from the set.
    rules->m_seatTiles[0] = "aabbcc";
    rules->m_seatTiles[1] = "ddeeff";
    rules->SetLetterSet("stuvwxyz");
    CGameSetup setup;
    setup.m_lesson = 2;
    setup.m_seats[0].m_tileCount = 2;
    setup.m_seats[1].m_tileCount = 1;
    CGameSetup otherLesson;
    for (uint32_t seed = 1; seed <= 50; ++seed)
    {
        const std::vector<std::string> racks = Deal(rules.get(), 2, seed, setup);
        // In lesson 2 the tile counts of the seats apply: two from the first half of the set, one
        // from the second.
        EXPECT_EQ(CountOf(racks[0], "stuv"), 2) << racks[0];
        EXPECT_EQ(CountOf(racks[1], "wxyz"), 1) << racks[1];
        // Outside lesson 2 each seat asks for seven: it gets all four of its letters.
        const std::vector<std::string> full = Deal(rules.get(), 2, seed, otherLesson);
        EXPECT_EQ(CountOf(full[0], "stuv"), 4) << full[0];
        EXPECT_EQ(CountOf(full[1], "wxyz"), 4) << full[1];
    }
}
