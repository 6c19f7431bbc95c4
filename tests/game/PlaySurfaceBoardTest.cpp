// The board view on the built art: the hit test against every picture's place on all six
// boards, the premium layout, the unseen tiles, the neighbour flags, board types and the
// composed board.

#include "core/CoreRegistry.h"
#include "game/BoardGeometry.h"
#include "tests/game/PlaySurfaceFixture.h"

#include <algorithm>
#include <map>

using namespace BoardGeometry;

namespace
{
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
    const int32_t left = FLAT_LEFT, top = FLAT_TOP, right = FLAT_LEFT + FLAT_SIZE,
                  bottom = FLAT_TOP + FLAT_SIZE;
    const int32_t upTop = UprightRowLine(0), upBottom = UprightRowLine(15);
    struct CCase
    {
        bool upright;
        int32_t x, y;
        bool hit;
    };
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
            const int32_t type = GetPremiumSquareType(row, col);
            ++counts[type];
            EXPECT_EQ(type, GetPremiumSquareType(col, row)) << row << "," << col;
            EXPECT_EQ(type, GetPremiumSquareType(14 - row, col)) << row << "," << col;
            EXPECT_EQ(type, GetPremiumSquareType(row, 14 - col)) << row << "," << col;
        }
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
        for (int32_t i = 0; i < 27; ++i)
            sum += counts[i];
        return sum;
    };
    EXPECT_EQ(total(GetUnseenTileCounts(*m_board)), 100);
    m_board->SetLetter(7, 7, 'e', 0);
    m_board->SetBlank(7, 8, true);
    m_board->SetLetter(7, 8, 'e', 0);
    const uint16_t* counts = GetUnseenTileCounts(*m_board);
    EXPECT_EQ(total(counts), 98);
    EXPECT_EQ(counts['e' - 'a'], 11);
    EXPECT_EQ(counts[26], 1);
}

TEST_F(BoardViewTest, NeighbourFlagsWithTheCentreRule)
{
    MakeSurface();
    m_board->UpdateNeighbourFlags();
    EXPECT_TRUE(m_board->IsNextToTile(7, 7));
    EXPECT_FALSE(m_board->IsNextToTile(7, 8));
    m_board->SetLetter(7, 7, 'a', 2);
    // A tile of this turn (state 0) is no neighbour.
    m_board->SetLetter(0, 0, 'b', 0);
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
    m_board->SetLetter(3, 3, 'q', 2);
    EXPECT_EQ(m_board->GetTileState(3, 3), 0) << "an unchanged letter keeps its state";
    m_board->SetTileState(3, 3, 2);
    EXPECT_EQ(m_board->GetTileState(3, 3), 2);
    m_board->MarkCells({-3, 12, 1, 20});
    EXPECT_TRUE(m_board->IsHighlighted(0, 14));
    EXPECT_TRUE(m_board->IsHighlighted(1, 12));
    EXPECT_FALSE(m_board->IsHighlighted(2, 12));
    m_board->ClearMarks();
    EXPECT_FALSE(m_board->IsHighlighted(0, 14));
}

TEST_F(BoardViewTest, BoardTypesAreClampedAndSwitchTheGeometry)
{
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
    m_board->SetBoardType(kBoardTypes, false);
    EXPECT_EQ(m_board->GetBoardType(), 0);
    CCoreRegistry registry;
    ASSERT_EQ(registry.Open(OptionsKey().c_str(), false), CORE_REGISTRY_OK);
    uint32_t stored = 7;
    ASSERT_EQ(registry.GetDword("BoardType", &stored), CORE_REGISTRY_OK);
    EXPECT_EQ(stored, 0u);
}

TEST_F(BoardViewTest, APositionOnEachBoardLooksAsItsGolden)
{
    MakeSurface(true);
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
        m_board->SetBoardType(type, true);
        // The position with a ring of empty cells around it.
        const CCoreRect first = m_board->CellRect(6, 4), last = m_board->CellRect(11, 9);
        ExpectGolden("board-type" + std::to_string(type),
                     {std::min(first.left, m_board->CellRect(11, 4).left), first.top,
                      std::max(last.right, m_board->CellRect(6, 9).right), last.bottom});
    }
}
} // namespace
