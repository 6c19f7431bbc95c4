/*
 * Checks rule sets through what they answer: premium squares, bag and letter values, exchanges,
 * word acceptance and the tiles of each seat. Each test makes its own rules, so changing their
 * fields does not affect another test. The word lists are the exception: they come from the shared
 * temporary folder, and the test that removes the common list has to put it back.
 */
#include "tests/wordgame/GameModelTestSupport.h"
#include "wordgame/LexiconCursor.h"

#include <cctype>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
// T triple word, D double word, t triple letter, d double letter.
const char* const kStandardLayout[15] = {
    "T..d...T...d..T", ".D...t...t...D.", "..D...d.d...D..", "d..D...d...D..d", "....D.....D....",
    ".t...t...t...t.", "..d...d.d...d..", "T..d...D...d..T", "..d...d.d...d..", ".t...t...t...t.",
    "....D.....D....", "d..D...d...D..d", "..D...d.d...D..", ".D...t...t...D.", "T..d...T...d..T",
};

// Folds both multipliers of a square into one layout character. The word multiplier is tested
// first, so it would hide a letter premium on the same square.
char Premium(const CGameRules& rules, int row, int column)
{
    const int word = rules.m_wordMultiplier[row][column];
    const int letter = rules.m_letterMultiplier[row][column];
    if (word == 3)
        return 'T';
    if (word == 2)
        return 'D';
    if (letter == 3)
        return 't';
    if (letter == 2)
        return 'd';
    return '.';
}
} // namespace

TEST(GameRules, StandardLayoutHasItsPremiumSquares)
{
    const CGameRulesPtr rules = StandardRules();
    // Each comparison adds 0 or 1. The expected totals make 61 premium squares, which leaves 164
    // plain ones of 225.
    int counts[4] = {};
    for (int row = 0; row < 15; ++row)
    {
        std::string text;
        for (int column = 0; column < 15; ++column)
        {
            const char premium = Premium(*rules, row, column);
            text += premium;
            counts[0] += premium == 'T';
            counts[1] += premium == 'D';
            counts[2] += premium == 't';
            counts[3] += premium == 'd';
            // Premium shows only one multiplier, so this separately checks that no square has
            // both.
            EXPECT_TRUE(rules->m_wordMultiplier[row][column] == 1 ||
                        rules->m_letterMultiplier[row][column] == 1);
        }
        EXPECT_EQ(text, kStandardLayout[row]) << "row " << row;
    }
    EXPECT_EQ(counts[0], 8);
    EXPECT_EQ(counts[1], 17);
    EXPECT_EQ(counts[2], 12);
    EXPECT_EQ(counts[3], 24);
}

TEST(GameRules, StandardBagAndLetterValues)
{
    const CGameRulesPtr rules = StandardRules();
    EXPECT_EQ(rules->m_tileTotal, 100);
    EXPECT_STREQ(rules->m_tileLetters, "?abcdefghijklmnopqrstuvwxyz");
    // A letter followed by its count, here 98 tiles; the two blanks checked below bring the bag to
    // 100.
    const std::string counts = "a9b2c2d4e12f2g3h2i9j1k1l4m2n6o8p2q1r6s4t6u4v2w2x1y2z1";
    for (size_t index = 0; index < counts.size();)
    {
        const char letter = counts[index++];
        // The conversion stops at the next letter: at "e12f2" it reads 12 for e, and the loop
        // below then skips both digits to reach f.
        const int count = std::stoi(counts.substr(index));
        while (index < counts.size() && std::isdigit(static_cast<unsigned char>(counts[index])))
            ++index;
        EXPECT_EQ(rules->m_tileCounts[static_cast<int>(letter)], count) << letter;
    }
    EXPECT_EQ(rules->m_tileCounts[static_cast<int>('?')], 2);
    int bagValue = 0;
    // Walks the distribution tile by tile, so a letter adds its value once for each of its tiles.
    for (const char* tile = kStandardDistribution; *tile; ++tile)
        bagValue += rules->m_letterValue[static_cast<int>(*tile)];
    EXPECT_EQ(bagValue, 187);
    EXPECT_EQ(rules->GetTilesValue("?"), 0);
    EXPECT_EQ(rules->GetTilesValue("q"), 10);
    // The blank adds 0 and q adds 10, so k, x and d together must add 15.
    EXPECT_EQ(rules->GetTilesValue("?qkxd"), 25);
    EXPECT_EQ(rules->m_bingoBonus, 50);
    EXPECT_EQ(rules->m_tilesDealt, 7);
    EXPECT_EQ(rules->m_timePerPlayer, 1500000u);
}

TEST(GameRules, FactoriesSetTypeAndAutomaticChallenges)
{
    const struct
    {
        CGameRules* (*factory)();
        int32_t type;
        bool autoChallenge;
    } factories[] = {
        {CreateStandardRules, GAME_STANDARD, true},
        {CreateStandardRulesB, GAME_STANDARD, false},
        {CreateSchoolRules3, 3, true},
        {CreateSchoolRules4, 4, true},
        {CreateSchoolRules5, 5, true},
        {CreateSchoolRules6, 6, true},
        {CreateSchoolRules7, 7, true},
    };
    for (const auto& f : factories)
    {
        // The factory returns a plain pointer, which the smart pointer takes over at once.
        const CGameRulesPtr rules(f.factory());
        EXPECT_EQ(rules->m_gameType, f.type);
        EXPECT_EQ(rules->m_autoChallenge != 0, f.autoChallenge);
        EXPECT_EQ(rules->m_loseTurnOnFailedChallenge, 1);
        EXPECT_EQ(rules->m_passLimit, 700);
        EXPECT_EQ(rules->m_scorelessLimit, 3);
        // One double word, one triple word and one double letter square stand for the whole
        // layout, which the types share.
        EXPECT_EQ(rules->m_wordMultiplier[7][7], 2);
        EXPECT_EQ(rules->m_wordMultiplier[0][7], 3);
        EXPECT_EQ(rules->m_letterMultiplier[3][7], 2);
        EXPECT_EQ(rules->m_tileTotal, 100);
    }
}

// The cases sit on either side of each limit. Standard rules need 7 unseen tiles per player: 14
// for two, 28 for four. Stacking has a lower limit, between 7 and 8 for two players, and the
// lesson rules refuse even with 90 unseen.
TEST(GameRules, ExchangeNeedsAFullRackOfUnseenTilesPerPlayer)
{
    const CGameRulesPtr standard = StandardRules();
    const CGameRulesPtr stacking = VariantRules(GAME_STACKING);
    const CGameRulesPtr lesson(CreateSchoolRules7());
    const struct
    {
        const CGameRules* rules;
        int32_t unseen, players;
        bool allowed;
    } cases[] = {
        {standard.get(), 14, 2, true}, {standard.get(), 13, 2, false},
        {standard.get(), 28, 4, true}, {standard.get(), 27, 4, false},
        {stacking.get(), 13, 2, true}, {stacking.get(), 8, 2, true},
        {stacking.get(), 7, 2, false}, {lesson.get(), 90, 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.rules->CanExchange(c.unseen, c.players), c.allowed)
            << c.unseen << " unseen, " << c.players << " players";
}

TEST(GameRules, EndValueOfTilesByGameType)
{
    // Stacking counts 5 for each tile and territory 1, whatever the letter. The school types count
    // nothing, even for q, z and x.
    EXPECT_EQ(VariantRules(GAME_STACKING)->GetTilesValue("abc"), 15);
    EXPECT_EQ(VariantRules(GAME_TERRITORY)->GetTilesValue("abc"), 3);
    EXPECT_EQ(CGameRulesPtr(CreateSchoolRules3())->GetTilesValue("qzx"), 0);
    EXPECT_EQ(CGameRulesPtr(CreateSchoolRules7())->GetTilesValue("qzx"), 0);
}

TEST(GameRules, WordsComeFromTheLexiconOrTheCustomList)
{
    const CGameRulesPtr rules = StandardRules();
    EXPECT_TRUE(rules->IsWordAccepted("quiz"));
    EXPECT_FALSE(rules->IsWordAccepted("qi"));
    // The custom list is a row of fixed-size entries ended by an empty one, passed as a pointer to
    // its first character. It adds to the lexicon: "quiz" stays accepted.
    char custom[3][kCustomWordSize] = {"qi", "abcdefghijklmno", ""};
    rules->m_customWords = &custom[0][0];
    EXPECT_TRUE(rules->IsWordAccepted("qi"));
    EXPECT_TRUE(rules->IsWordAccepted("quiz"));
    EXPECT_TRUE(rules->IsWordAccepted("abcdefghijklmno"));
    // These refusals guard against partial matches: a word one letter longer than an entry, a word
    // that only begins one, and the empty entry that ends the list.
    EXPECT_FALSE(rules->IsWordAccepted("abcdefghijklmnop"));
    EXPECT_FALSE(rules->IsWordAccepted("q"));
    EXPECT_FALSE(rules->IsWordAccepted(""));
    EXPECT_FALSE(rules->IsWordAccepted("zzz"));
    // The array was declared after the rules and is destroyed before them, so the pointer is
    // cleared while it is still valid.
    rules->m_customWords = nullptr;
}

TEST(GameRules, SecondLexiconExistsOnlyWithTheCommonList)
{
    RemoveCommonWords();
    {
        const CGameRulesPtr rules = StandardRules();
        // EXPECT rather than ASSERT matters here: an early return would skip RestoreCommonWords
        // and leave later tests without the common list.
        EXPECT_EQ(rules->NewSecondLexiconCursor(), nullptr);
        const std::unique_ptr<CLexiconCursor> main(rules->NewLexiconCursor());
        EXPECT_TRUE(main->IsWord("zest"));
    }
    RestoreCommonWords();
    {
        const CGameRulesPtr rules = StandardRules();
        const std::unique_ptr<CLexiconCursor> common(rules->NewSecondLexiconCursor());
        // ASSERT stops the test before a null cursor is used; the list is already restored by now.
        ASSERT_NE(common, nullptr);
        EXPECT_TRUE(common->IsWord("cat"));
        EXPECT_FALSE(common->IsWord("quiz"));
    }
}

TEST(GameRules, NewGameRulesRefusesImpossibleParameters)
{
    // One bad value at a time: a board of 16, a board of 0, an upper-case tile, and a bag of 128
    // tiles. Each gives null instead of rules.
    EXPECT_EQ(NewGameRules(16, 0, 50, true, 7, 7, 700, 3, true, 1, 0, "ab", false, ""), nullptr);
    EXPECT_EQ(NewGameRules(0, 0, 50, true, 7, 7, 700, 3, true, 1, 0, "ab", false, ""), nullptr);
    EXPECT_EQ(NewGameRules(15, 0, 50, true, 7, 7, 700, 3, true, 1, 0, "aB", false, ""), nullptr);
    EXPECT_EQ(NewGameRules(15, 0, 50, true, 7, 7, 700, 3, true, 1, 0, std::string(128, 'a').c_str(),
                           false, ""),
              nullptr);
    const CGameRulesPtr small(
        NewGameRules(9, 0, 50, true, 4, 4, 700, 3, true, 1, 0, "aab?", false, ""));
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->m_tileTotal, 4);
    // Each letter is listed once, blank first, however many tiles it has: "aab?" gives "?ab".
    EXPECT_STREQ(small->m_tileLetters, "?ab");
    small->SetStandardLayout();
    // Mirrored premiums that fall off a small board are dropped.
    EXPECT_EQ(small->m_wordMultiplier[0][0], 3);
    // The far corner of a 9 by 9 board is square 8, 8, a double letter on the full board. A triple
    // word here shows that the layout is mirrored about the actual board size.
    EXPECT_EQ(small->m_wordMultiplier[8][8], 3);
}

TEST(GameRules, LetterSetFillsTheSeatBagsOfTheTerritoryVariant)
{
    const CGameRulesPtr territory = VariantRules(GAME_TERRITORY);
    // The shared bag is empty although VariantRules passes the standard distribution; this type
    // keeps tiles per seat.
    EXPECT_EQ(territory->m_tileTotal, 0);
    territory->m_seatTiles[0] = "abc";
    territory->m_seatTiles[1] = "def";
    // The eight letters are split in order: "stuv" joins the tiles of seat 0 and "wxyz" those of
    // seat 1.
    territory->SetLetterSet("stuvwxyz");
    EXPECT_EQ(territory->m_seatTiles[0], "abcstuv");
    EXPECT_EQ(territory->m_seatTiles[1], "defwxyz");
    EXPECT_TRUE(territory->IsInLetterSet('w'));
    EXPECT_FALSE(territory->IsInLetterSet('a'));
    // Character 0 must not count as a member, though it ends the string of letters.
    EXPECT_FALSE(territory->IsInLetterSet(0));
    // A second set replaces the first: each seat keeps its own three tiles, and the four letters
    // added before are gone.
    territory->SetLetterSet("ghijklmn");
    EXPECT_EQ(territory->m_seatTiles[0], "abcghij");
    EXPECT_EQ(territory->m_seatTiles[1], "defklmn");
    uint16_t counts[kTileCodes];
    // The array starts uninitialised, so a total of 7 also relies on the call setting the entries
    // of absent tiles to zero.
    territory->GetSeatTileCounts(counts, 1);
    EXPECT_EQ(CountTiles(counts), 7);
    EXPECT_EQ(counts[static_cast<int>('k')], 1);

    const CGameRulesPtr standard = StandardRules();
    standard->SetLetterSet("");
    EXPECT_EQ(standard->m_seatTiles[0], "");
}
