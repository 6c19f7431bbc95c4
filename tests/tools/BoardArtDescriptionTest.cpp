// The board art's descriptions: faults are reported with the file and line, the effects file's
// frame files are found as the board reads its lines, and the descriptions agree with the rules.

#include "tests/support/TemporaryFolder.h"
#include "tools/boardart/ArtBook.h"
#include "tools/boardart/EffectPictures.h"
#include "tools/description/Description.h"
#include "wordgame/GameRules.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
// The section kinds and the keys each may hold. A key that is not listed under its kind is a
// fault, which the "fase" case below relies on.
const CDescriptionSchema s_schema = {{"tiles", {"face", "size", "font"}}, {"light", {"brightest"}}};

// Reads the text and looks up two values, as a user of the description would, and returns the
// message of the first fault, or an empty string when there is none. The message is copied out
// before the folder goes.
std::string FaultOf(const std::string& text)
{
    CTemporaryFolder folder;
    folder.Write("art.txt", text);
    try
    {
        const std::vector<CDescriptionSection> sections =
            ReadDescription(folder.File("art.txt"), s_schema);
        const CDescriptionSection& tiles = FindDescriptionSection(sections, "tiles", "light");
        // Face is asked for before size, so a text without a size must have a good face for the
        // missing size to be the fault reported.
        tiles.Colour("face");
        tiles.Number("size", 4, 40);
        return "";
    }
    catch (const std::runtime_error& fault)
    {
        return fault.what();
    }
}
} // namespace

TEST(BoardArtDescription, ReadsSectionsAndComments)
{
    CTemporaryFolder folder;
    // The '#' appears in both its roles: before a space it starts a comment, directly before the
    // digits it starts a colour. The blank line must not end the section either, as size and font
    // follow it.
    folder.Write("art.txt", "# the light set\n"
                            "tiles light   # ivory\n"
                            "  face #F4EAD3\n"
                            "\n"
                            "  size 17.5\n"
                            "  font DejaVu Sans\n"
                            "light board\n"
                            "  brightest 1.03\n");
    const std::vector<CDescriptionSection> sections =
        ReadDescription(folder.File("art.txt"), s_schema);
    ASSERT_EQ(sections.size(), 2u);
    const CDescriptionSection& tiles = FindDescriptionSection(sections, "tiles", "light");
    // Six digits give an opaque colour: F4EAD3 gains FF as its top byte.
    EXPECT_EQ(tiles.Colour("face"), 0xFFF4EAD3u);
    EXPECT_DOUBLE_EQ(tiles.Number("size", 4, 40), 17.5);
    // The value runs on past the space between its words.
    EXPECT_EQ(tiles.Words("font"), "DejaVu Sans");
    EXPECT_DOUBLE_EQ(FindDescriptionSection(sections, "light", "board").Number("brightest", 0, 2),
                     1.03);
}

TEST(BoardArtDescription, FaultsNameTheFileAndLine)
{
    const struct
    {
        const char* text;
        const char* fault;
    } cases[] = {
        {"  face #FFFFFF\n", "art.txt:1: 'face' before the first section"},
        {"tiles light\n  fase #FFFFFF\n", "art.txt:2: unknown key 'fase' in tiles light"},
        {"tiles light\n  face #FFFFFF\n  face #000000\n", "art.txt:3: 'face' given twice"},
        {"tiles light\n  face #FFFFFF\n", "art.txt:1: tiles light: no 'size'"},
        {"tiles light\n  size 12\n  face white\n", "art.txt:3: bad colour 'white' for 'face'"},
        {"tiles light\n  face #FFF\n  size 12\n", "art.txt:2: bad colour '#FFF' for 'face'"},
        {"tiles light\n  face #FFFFFF\n  size 41\n", "art.txt:3: bad number '41' for 'size'"},
        {"tiles light\n  face #FFFFFF\n  size 12pt\n", "art.txt:3: bad number '12pt'"},
        {"tiles light\n\ntiles light\n", "art.txt:3: tiles light given twice"},
        {"tiles\n", "art.txt:1: a section is named by one word"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Only a part is searched for, since the temporary folder's name changes from run to run.
        // A text that raises no fault gives an empty string, which contains none of the parts, so
        // the case fails.
        EXPECT_NE(FaultOf(c.text).find(c.fault), std::string::npos) << FaultOf(c.text);
    }
}

TEST(BoardArtDescription, EffectFilesAreReadAsTheBoardReadsTheLines)
{
    CTemporaryFolder folder;
    // Two lines name FX_A.gra, yet it is expected once, in the order of first use. FX_C.gra stands
    // after END_OF_FILE and must not appear.
    folder.Write("BoardEffects.dat", "; comment\n"
                                     "TileFreezeAcross 0 FX_A.gra 35 70 1 ; the plain square\n"
                                     "\n"
                                     "TileFreezeDown 0 FX_A.gra 35 70 1\n"
                                     "Challenge 0 FX_B.gra 40 60 1\n"
                                     "END_OF_FILE\n"
                                     "After 0 FX_C.gra 1 1 1\n");
    EXPECT_EQ(ReadEffectFileNames(folder.File("BoardEffects.dat")),
              (std::vector<std::string>{"FX_A.gra", "FX_B.gra"}));
    // A word where a number belongs must throw and not merely drop the line.
    folder.Write("Bad.dat", "Challenge 0 FX_B.gra 40 sixty 1\n");
    EXPECT_THROW(ReadEffectFileNames(folder.File("Bad.dat")), std::runtime_error);
}

// The squares and values the art prints are the ones the rules score.
TEST(BoardArtDescription, PremiumSquaresAndValuesAreTheRules)
{
    const CArtBook book(std::string(LEXAVANT_SOURCE_DIR) + "/data/art");
    const CGameRulesPtr rules(CreateStandardRules());
    for (int32_t row = 0; row < 15; ++row)
        for (int32_t col = 0; col < 15; ++col)
        {
            const int32_t word = rules->m_wordMultiplier[row][col];
            const int32_t letter = rules->m_letterMultiplier[row][col];
            const bool start = row == rules->m_startLine && col == rules->m_startColumn;
            // The word multiplier is looked at before the letter multiplier, and the start square
            // matters only where the word counts double: there the type is 3, on other double word
            // squares 4. A square with both multipliers at 1 is type 0.
            const int32_t type = word == 3     ? 5
                                 : word == 2   ? (start ? 3 : 4)
                                 : letter == 3 ? 2
                                 : letter == 2 ? 1
                                               : 0;
            EXPECT_EQ(book.PremiumType(row, col), type) << row << "," << col;
        }
    // Codes 0 to 25 stand for 'a' to 'z', so code 2 is compared with the rules' value for 'c'.
    for (int32_t code = 0; code < 26; ++code)
        EXPECT_EQ(book.LetterValue(code), rules->m_letterValue[uint8_t('a' + code)]) << code;
}
