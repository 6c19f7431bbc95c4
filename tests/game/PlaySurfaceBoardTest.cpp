// The board view on the built art: the hit test against every picture's place on all six
// boards, the premium layout, the unseen tiles, the neighbour flags, board types, the upright
// tiles inside their squares and the composed board.

#include "core/CoreRegistry.h"
#include "game/BoardGeometry.h"
#include "tests/game/PlaySurfaceFixture.h"

#include <algorithm>
#include <map>

using namespace BoardGeometry;

namespace
{
// Even types are the flat boards and odd ones the upright boards; the tests below rely on this
// when they use type % 2 or step through the types by two.
constexpr int32_t kBoardTypes = 6;

class BoardViewTest : public CPlaySurfaceTest
{
};

TEST_F(BoardViewTest, EveryCellsCentreMapsBackToItOnEveryBoard)
{
    MakeSurface();
    for (int32_t type = 0; type < kBoardTypes; ++type)
    {
        m_board->SetBoardType(type, false);
        ASSERT_EQ(m_board->GetBoardType(), type);
        for (int32_t row = 0; row < 15; ++row)
            for (int32_t col = 0; col < 15; ++col)
            {
                // The outputs start at -1, which is no valid row or column, so a hit test that
                // returned true without writing them could not pass for cell 0,0.
                int32_t x = 0, y = 0, hitRow = -1, hitCol = -1;
                CellCentre(row, col, &x, &y);
                ASSERT_TRUE(m_board->PointToCell(x, y, &hitRow, &hitCol))
                    << "type " << type << " cell " << row << "," << col;
                EXPECT_EQ(hitRow, row) << "type " << type << " col " << col;
                EXPECT_EQ(hitCol, col) << "type " << type << " row " << row;
            }
    }
}

TEST_F(BoardViewTest, PointsOnOrBesideTheEdgesAreNoCell)
{
    MakeSurface();
    // The flat board covers a half-open range: its left and top lines belong to it, while right
    // and bottom are the first coordinates past it. That is why right - 1, bottom - 1 is the last
    // point that hits.
    const int32_t left = FLAT_LEFT, top = FLAT_TOP, right = FLAT_LEFT + FLAT_SIZE,
                  bottom = FLAT_TOP + FLAT_SIZE;
    const int32_t upTop = UprightRowLine(0), upBottom = UprightRowLine(15);
    struct CCase
    {
        bool upright;
        int32_t x, y;
        bool hit;
    };
    // The upright board narrows towards the top, so its side cases use the half width that belongs
    // to their height, the bottom one near the last line and the top one near the first. The extra
    // 2 or 3 pixels keep the points clear of the slanted sides.
    const CCase cases[] = {
        {false, left, top, true},
        {false, right - 1, bottom - 1, true},
        {false, right, top + 40, false},   // the right edge itself is column 15
        {false, left + 40, bottom, false}, // and the bottom edge row 15
        {false, left - 1, top + 40, false},
        {false, left + 40, top - 1, false},
        {false, left - 1, top - 1, false},
        {true, UPRIGHT_CENTRE, upTop, true},
        {true, UPRIGHT_CENTRE, upTop - 1, false},
        {true, UPRIGHT_CENTRE, upBottom + 1, false},
        {true, UPRIGHT_CENTRE - UPRIGHT_HALF_BOTTOM - 2, upBottom - 2, false},
        {true, UPRIGHT_CENTRE + UPRIGHT_HALF_BOTTOM + 2, upBottom - 2, false},
        {true, UPRIGHT_CENTRE - UPRIGHT_HALF_TOP - 3, upTop + 2, false},
    };
    for (const CCase& c : cases)
    {
        m_board->SetBoardType(c.upright ? 1 : 0, false);
        int32_t row = -1, col = -1;
        EXPECT_EQ(m_board->PointToCell(c.x, c.y, &row, &col), c.hit)
            << (c.upright ? "upright " : "flat ") << c.x << "," << c.y;
    }
}

TEST_F(BoardViewTest, PremiumLayoutCountsAndSymmetry)
{
    std::map<int32_t, int32_t> counts;
    for (int32_t row = 0; row < 15; ++row)
        for (int32_t col = 0; col < 15; ++col)
        {
            // The layout must stay the same when rows and columns are swapped and when it is
            // mirrored either way, so a change to one premium square has to be repeated in all its
            // mirror places.
            const int32_t type = GetPremiumSquareType(row, col);
            ++counts[type];
            EXPECT_EQ(type, GetPremiumSquareType(col, row)) << row << "," << col;
            EXPECT_EQ(type, GetPremiumSquareType(14 - row, col)) << row << "," << col;
            EXPECT_EQ(type, GetPremiumSquareType(row, 14 - col)) << row << "," << col;
        }
    // The five counts add up to 61 of the 225 squares. The single square of type 3 is the centre,
    // the one place that every mirroring leaves where it is.
    EXPECT_EQ(counts[5], 8);
    EXPECT_EQ(counts[4], 16);
    EXPECT_EQ(counts[2], 12);
    EXPECT_EQ(counts[1], 24);
    EXPECT_EQ(counts[3], 1);
    EXPECT_EQ(GetPremiumSquareType(7, 7), 3);
}

TEST_F(BoardViewTest, UnseenTilesCountABlankShownAsALetterAsABlank)
{
    MakeSurface();
    const auto total = [](const uint16_t* counts)
    {
        int32_t sum = 0;
        // The counts come as a bare pointer, so the length is fixed here: 26 letters from index 0,
        // then the blanks at index 26.
        for (int32_t i = 0; i < 27; ++i)
            sum += counts[i];
        return sum;
    };
    EXPECT_EQ(total(GetUnseenTileCounts(*m_board)), 100);
    m_board->SetLetter(7, 7, 'e', 0);
    // The blank mark is set first and survives the SetLetter that gives the blank its shown
    // letter. Both tiles have state 0, so tiles of the current turn are taken off the unseen
    // counts too.
    m_board->SetBlank(7, 8, true);
    m_board->SetLetter(7, 8, 'e', 0);
    const uint16_t* counts = GetUnseenTileCounts(*m_board);
    // Two tiles on the board leave 98 of 100. Only the real e comes off the letter count; had the
    // blank been taken for an e, the counts would be 10 for e and 2 for blanks.
    EXPECT_EQ(total(counts), 98);
    EXPECT_EQ(counts['e' - 'a'], 11);
    EXPECT_EQ(counts[26], 1);
}

TEST_F(BoardViewTest, NeighbourFlagsWithTheCentreRule)
{
    MakeSurface();
    m_board->UpdateNeighbourFlags();
    // On an empty board no square has a neighbour, so the centre is flagged in its stead to give
    // the first move a place to start.
    EXPECT_TRUE(m_board->IsNextToTile(7, 7));
    EXPECT_FALSE(m_board->IsNextToTile(7, 8));
    m_board->SetLetter(7, 7, 'a', 2);
    // A tile of this turn (state 0) is no neighbour.
    m_board->SetLetter(0, 0, 'b', 0);
    // The flags are worked out again after the letters change. The centre then loses its flag,
    // since it holds a tile and has none beside it, and 6,6 gets none because it touches that tile
    // only diagonally.
    m_board->UpdateNeighbourFlags();
    EXPECT_FALSE(m_board->IsNextToTile(7, 7));
    EXPECT_TRUE(m_board->IsNextToTile(6, 7));
    EXPECT_TRUE(m_board->IsNextToTile(7, 8));
    EXPECT_FALSE(m_board->IsNextToTile(6, 6));
    EXPECT_FALSE(m_board->IsNextToTile(0, 1));
}

TEST_F(BoardViewTest, LettersAndStates)
{
    MakeSurface();
    m_board->SetLetter(3, 3, 'q', 0);
    // Setting the same letter again leaves the state at 0 although 2 is passed. To change the
    // state of a tile that keeps its letter, SetTileState is needed.
    m_board->SetLetter(3, 3, 'q', 2);
    EXPECT_EQ(m_board->GetTileState(3, 3), 0) << "an unchanged letter keeps its state";
    m_board->SetTileState(3, 3, 2);
    EXPECT_EQ(m_board->GetTileState(3, 3), 2);
    // The values are first row, first column, last row and last column, with both ends included.
    // Cut to the board, -3 to 1 becomes rows 0 and 1, and 12 to 20 becomes columns 12 to 14.
    m_board->MarkCells({-3, 12, 1, 20});
    EXPECT_TRUE(m_board->IsHighlighted(0, 14));
    EXPECT_TRUE(m_board->IsHighlighted(1, 12));
    EXPECT_FALSE(m_board->IsHighlighted(2, 12));
    m_board->ClearMarks();
    EXPECT_FALSE(m_board->IsHighlighted(0, 14));
}

TEST_F(BoardViewTest, BoardTypesAreClampedAndSwitchTheGeometry)
{
    // The option is stored before the surface is made, because the board takes its type from
    // there. A value out of range falls back to 0, not to the nearest valid type, 5.
    SetOptionDword("BoardType", 99);
    MakeSurface();
    EXPECT_EQ(m_board->GetBoardType(), 0) << "a stored type out of range";
    m_board->SetBoardType(3, false);
    EXPECT_EQ(m_board->GetBoardType(), 3);
    int32_t row = -1, col = -1;
    // Flat to upright: the highlight pictures and the geometry are the upright ones.
    EXPECT_EQ(m_board->CellRect(14, 0).top, UprightCellBox(14, 0).y);
    ASSERT_TRUE(m_board->PointToCell(UPRIGHT_CENTRE, UprightRowLine(15) - 1, &row, &col));
    EXPECT_EQ(row, 14);
    m_board->SetBoardType(2, false);
    EXPECT_EQ(m_board->CellRect(14, 0).top, FlatCellBox(14, 0).y);
    // The first number past the valid types, 6, also gives type 0, and it is this corrected 0 that
    // reaches the registry, as the read below shows.
    m_board->SetBoardType(kBoardTypes, false);
    EXPECT_EQ(m_board->GetBoardType(), 0);
    CCoreRegistry registry;
    ASSERT_EQ(registry.Open(OptionsKey().c_str(), false), CORE_REGISTRY_OK);
    // The start value 7 differs from the expected 0, so a read that left it untouched would fail
    // the check.
    uint32_t stored = 7;
    ASSERT_EQ(registry.GetDword("BoardType", &stored), CORE_REGISTRY_OK);
    EXPECT_EQ(stored, 0u);
}

// Whether the point lies inside the upright square's outline.
bool InUprightSquare(int32_t row, int32_t col, double x, double y)
{
    // The column lines slant, so their x is taken at the height of the point. Points on an outline
    // count as inside, which means a shared edge belongs to both squares.
    return y >= UprightRowLine(row) && y <= UprightRowLine(row + 1) &&
           x >= UprightColumnX(col, y) && x <= UprightColumnX(col + 1, y);
}

// With the upright tile set that the display options choose with an upright board, every tile
// drawn on every square lies inside the square's outline, and fills most of its height, so the
// tiles shrink with depth as the squares do. The squares are filled a quarter at a time, no two
// side by side, so a tile reaching into a neighbour shows on an empty square.
TEST_F(BoardViewTest, UprightTilesLieInsideTheirSquares)
{
    MakeSurface();
    m_tileSet->SetUprightTileSet(true);
    const CCoreRect all{0, 0, GAME_LAYER_WIDTH, GAME_LAYER_HEIGHT};
    for (int32_t type = 1; type < kBoardTypes; type += 2)
    {
        SCOPED_TRACE("type " + std::to_string(type));
        m_board->SetBoardType(type, false);
        m_board->Clear();
        // The empty board of the same type is the reference picture: a pixel that differs from it
        // later was drawn by a tile.
        const std::vector<uint32_t> empty = Composed(all);
        for (int32_t quarter = 0; quarter < 4; ++quarter)
        {
            // The quarter's high bit picks the row parity and its low bit the column parity.
            // Quarter 1, for example, fills even rows and odd columns, and the four quarters
            // together cover each square once.
            const auto filled = [quarter](int32_t row, int32_t col)
            { return row % 2 == quarter / 2 && col % 2 == quarter % 2; };
            m_board->Clear();
            for (int32_t row = 0; row < CELLS; ++row)
                for (int32_t col = 0; col < CELLS; ++col)
                    if (filled(row, col))
                        m_board->SetLetter(row, col, char('a' + (row + col) % 26), 2);
            const std::vector<uint32_t> tiles = Composed(all);
            int32_t top[CELLS][CELLS], bottom[CELLS][CELLS];
            // The extremes start reversed, so the first tile pixel sets both. A filled square that
            // got no pixel keeps -1 and the layer height, which gives a negative height and fails
            // the size check.
            std::fill(&top[0][0], &top[0][0] + CELLS * CELLS, GAME_LAYER_HEIGHT);
            std::fill(&bottom[0][0], &bottom[0][0] + CELLS * CELLS, -1);
            for (int32_t y = 0; y < GAME_LAYER_HEIGHT; ++y)
                for (int32_t x = 0; x < GAME_LAYER_WIDTH; ++x)
                {
                    const size_t at = size_t(y) * GAME_LAYER_WIDTH + size_t(x);
                    if (tiles[at] == empty[at])
                        continue;
                    bool inside = false;
                    for (int32_t row = 0; row < CELLS && !inside; ++row)
                        for (int32_t col = 0; col < CELLS && !inside; ++col)
                            if (filled(row, col) && InUprightSquare(row, col, x + 0.5, y + 0.5))
                            {
                                inside = true;
                                top[row][col] = std::min(top[row][col], y);
                                bottom[row][col] = std::max(bottom[row][col], y);
                            }
                    ASSERT_TRUE(inside) << "a tile drawn outside its square at " << x << "," << y;
                }
            for (int32_t row = 0; row < CELLS; ++row)
                for (int32_t col = 0; col < CELLS; ++col)
                {
                    const int32_t height = bottom[row][col] - top[row][col] + 1;
                    // Unfilled squares pass at once, as they have no extremes to compare. A filled
                    // square 30 pixels high needs a tile spanning at least 24 rows.
                    EXPECT_TRUE(!filled(row, col) ||
                                height >= (UprightRowLine(row + 1) - UprightRowLine(row)) * 8 / 10)
                        << "the tile on " << row << "," << col << " is small for its square";
                }
        }
    }
}

TEST_F(BoardViewTest, APositionOnEachBoardLooksAsItsGolden)
{
    MakeSurface(true);
    // The position shows tiles in states 2, 1 and 0 and a blank with a letter on it, so one
    // picture covers the different looks of a tile.
    m_board->SetLetter(7, 5, 'q', 2);
    m_board->SetLetter(7, 6, 'u', 2);
    m_board->SetLetter(7, 7, 'i', 2);
    m_board->SetLetter(7, 8, 'z', 2);
    m_board->SetBlank(8, 8, true);
    m_board->SetLetter(8, 8, 'e', 1);
    m_board->SetLetter(9, 8, 's', 0);
    m_board->SetLetter(10, 8, 't', 0);
    m_board->UpdateNeighbourFlags();
    for (int32_t type = 0; type < kBoardTypes; ++type)
    {
        // The tiles as the display options choose them with the board.
        m_tileSet->SetUprightTileSet(type % 2);
        m_board->SetBoardType(type, true);
        // The tile graphics are rebuilt after both the tile set and the board type have been
        // switched, so the picture is made with the pair that belongs together.
        m_board->RebuildTileGraphics();
        // The position with a ring of empty cells around it.
        const CCoreRect first = m_board->CellRect(6, 4), last = m_board->CellRect(11, 9);
        ExpectGolden("board-type" + std::to_string(type),
                     {std::min(first.left, m_board->CellRect(11, 4).left), first.top,
                      std::max(last.right, m_board->CellRect(6, 9).right), last.bottom});
    }
}
} // namespace
