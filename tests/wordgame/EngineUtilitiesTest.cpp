#include "wordgame/Hash64.h"
#include "wordgame/Probability.h"
#include "wordgame/SubtractiveRng.h"

#include <gtest/gtest.h>

TEST(Hash64, MatchesHandComputedValues)
{
    EXPECT_EQ(Hash64("", 0, 0x1234u), 0x1234u);
    EXPECT_EQ(Hash64("a", 1, 0), 0x02EF9CD4870993A2ull);
    EXPECT_EQ(Hash64("ab", 2, 0), 0x2BA54D0A72546086ull);
    // A chained use seeds with the low 32 bits of the previous result.
    const uint64_t first = Hash64("a", 1, 0);
    EXPECT_EQ(Hash64("b", 1, static_cast<uint32_t>(first)), Hash64("b", 1, 0x870993A2u));
}

TEST(Probability, NormalCdfAndWinProbability)
{
    EXPECT_NEAR(NormalCdf(0), 0.5, 1e-7);
    EXPECT_NEAR(NormalCdf(1), 0.8413447, 1e-6);
    EXPECT_NEAR(NormalCdf(-1), 1 - NormalCdf(1), 1e-15);
    EXPECT_NEAR(NormalCdf(-1), 0.1586553, 1e-6);
    EXPECT_NEAR(WinProbability(1500, 1540), 0.5, 1e-7);
    EXPECT_GT(WinProbability(1800, 1500), 0.8);
}

TEST(SubtractiveRng, IsDeterministicAndGeneratorsSeededAlikeStayInStep)
{
    CSubtractiveRng a(0), b(0);
    // With seed 0 the table is the seed table itself: T[1] - T[32], then T[2] - T[33].
    EXPECT_EQ(a.Next(), 0x703A5AA4u - 0x2CCA41BAu);
    EXPECT_EQ(a.Next(), 0xB294FCA6u - 0x4085A1C6u);
    b.Next();
    b.Next();
    for (int step = 0; step < 1000; ++step)
        ASSERT_EQ(a.Next(), b.Next());
    CSubtractiveRng c(7);
    a.Seed(7);
    EXPECT_EQ(a.Next(), c.Next());
}
