#include "tests/wordgame/SearchPositions.h"
#include "tests/wordgame/SearchTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

// Positions from self-play where the look-ahead or the simulation plays another move than the
// static search (tests/fixtures/wordgame/search-positions.txt, remade by search_positions when
// the word list changes): the search's own move proves that it ran and that its values decide.
// With the search switched off the player makes the static move.
TEST(SearchEffect, EachSearchPlaysItsOwnMoveWhereItDiffersFromTheStaticOne)
{
    CSearchInstallation installation;
    std::ifstream in(LEXAVANT_SOURCE_DIR "/tests/fixtures/wordgame/search-positions.txt");
    std::vector<CSearchPosition> positions;
    ASSERT_TRUE(ReadSearchPositions(in, installation.Rules(), &positions));
    int32_t bySearch[2] = {};
    for (const CSearchPosition& position : positions)
    {
        SCOPED_TRACE(position.m_search + " " + position.m_name);
        const bool simulation = position.m_search == "simulation";
        ++bySearch[simulation];
        ASSERT_NE(position.m_staticMove, position.m_searchedMove);
        EOrvexStrategy strategy;
        EXPECT_EQ(SearchPositionMove(position.m_game, installation.Rules(), position.m_search, true,
                                     kSearchPositionIterations, &strategy),
                  position.m_searchedMove);
        EXPECT_EQ(strategy, simulation ? EOrvexStrategy::Simulation : EOrvexStrategy::LookAhead);
        EXPECT_EQ(SearchPositionMove(position.m_game, installation.Rules(), position.m_search,
                                     false, kSearchPositionIterations, &strategy),
                  position.m_staticMove);
        EXPECT_EQ(strategy, EOrvexStrategy::Static);
    }
    EXPECT_GT(bySearch[0], 0);
    EXPECT_GT(bySearch[1], 0);
}
