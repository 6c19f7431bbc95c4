#include "wordgame/BingoTable.h"
#include "wordgame/LexiconCursor.h"
#include "wordgame/TileCounts.h"

#include "tests/support/TemporaryFolder.h"
#include "tests/wordgame/LexiconTestGraphs.h"

#include <gtest/gtest.h>

namespace
{
bool Holds(const CBingoTable& table, const char* letters)
{
    TileCounts counts = {};
    CountLetters(counts, letters);
    return table.Holds(counts);
}
} // namespace

// Only seven- and eight-letter words count, by their letters in any order; in the q-as-qu graph
// by their tiles.
TEST(BingoTable, HoldsTheLetterSetsOfTheSevenAndEightLetterWords)
{
    CTemporaryFolder folder;
    const GraphPointer graph = LoadWordGraph(
        folder, {"at", "retains", "strainer", "quartets", "planets", "abcdefghi"}, false);
    CLexiconCursor cursor;
    cursor.Attach(graph.get());
    const CBingoTable& table = *BingoTableOf(cursor);
    struct
    {
        const char* letters;
        bool held;
    } const cases[] = {
        {"aeinrst", true}, {"tsrniea", true},    {"aeinrrst", true},
        {"aelnpst", true}, {"aeqrsttu", true},   {"aeinrsu", false},
        {"at", false},     {"abcdefghi", false}, {"aeinrstt", false},
    };
    for (const auto& test : cases)
        EXPECT_EQ(Holds(table, test.letters), test.held) << test.letters;
    EXPECT_EQ(table.KeyCount(), 4u);

    const GraphPointer qu = LoadWordGraph(folder, {"quartets", "squabble"}, true);
    CLexiconCursor quCursor;
    quCursor.Attach(qu.get());
    const CBingoTable& quTable = *BingoTableOf(quCursor);
    EXPECT_TRUE(Holds(quTable, "aeqrstt"));
    EXPECT_FALSE(Holds(quTable, "aeqrsttu"));
    EXPECT_TRUE(Holds(quTable, "abbelqs"));
}
