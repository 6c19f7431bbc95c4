// The program folder's board art, read back through the engine: every file the board, rack,
// pointer, tile set, backgrounds and board effects load has the entries they index, and
// the pictures lie where the geometry puts them, so that the hit test finds the cell drawn under
// the mouse.

#include "core/CoreDirectDraw.h"
#include "core/CoreGraphic.h"
#include "core/CoreResourceFile.h"
#include "game/BoardGeometry.h"
#include "tools/boardart/EffectPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

using namespace BoardGeometry;

namespace
{
class BoardArtContent : public ::testing::Test
{
protected:
    CPlatDisplay m_display;

    void SetUp() override { g_pDirectDraw = &m_display; }
    void TearDown() override { g_pDirectDraw = nullptr; }

    static std::string Graphics(const std::string& name)
    {
        return std::string(LEXAVANT_PROGRAM_DIR) + "/Graphics/" + name;
    }

    // The file's graphic entries, in order, each loaded.
    static std::vector<std::unique_ptr<CCoreGraphic>> Load(const std::string& path)
    {
        std::vector<std::unique_ptr<CCoreGraphic>> graphics;
        CCoreResourceFile file;
        EXPECT_TRUE(file.Open(path.c_str())) << path;
        uint32_t count = 0;
        std::unique_ptr<uint32_t[], void (*)(void*)> indices(
            file.GetResourceIndices(int32_t(CORE_RESOURCE_GRA2), &count), CoreFree);
        for (uint32_t i = 0; i < count; ++i)
        {
            auto graphic = std::make_unique<CCoreGraphic>();
            EXPECT_TRUE(graphic->LoadFromResource(&file, int32_t(indices[i]))) << path << " " << i;
            graphics.push_back(std::move(graphic));
        }
        return graphics;
    }
};

struct CPoint
{
    int32_t x, y;
};

// The board's hit test over the positions of "TP.gra" or "TP_Upright.gra", as the board view
// does it (integer geometry, points beside the board are no cell).
class CHitTest
{
public:
    CHitTest(const std::vector<std::unique_ptr<CCoreGraphic>>& tp, bool upright)
        : m_upright(upright)
    {
        for (int32_t i = 0; i < 4; ++i)
            m_corners[i] = {tp[size_t(i)]->GetHeader().x, tp[size_t(i)]->GetHeader().y};
        m_lines[0] = m_corners[1].y;
        for (int32_t i = 1; i < CELLS; ++i)
            m_lines[i] = tp[size_t(i + 3)]->GetHeader().y;
        m_lines[CELLS] = m_corners[3].y;
        m_centre = (m_corners[2].x + m_corners[3].x) / 2;
        m_halfBottom = m_corners[3].x - m_centre;
        const int32_t halfTop = m_corners[1].x - m_centre;
        // A flat board's sides do not meet.
        m_slope = upright ? (m_corners[3].y - m_corners[1].y) / (m_halfBottom - halfTop) : 0;
        m_intercept = m_corners[3].y - m_slope * m_halfBottom;
        m_columnWidth = (m_corners[3].x - m_corners[2].x) / CELLS;
    }

    bool Cell(int32_t x, int32_t y, int32_t* row, int32_t* col) const
    {
        if (!m_upright)
        {
            const int32_t dy = y - m_corners[0].y, dx = x - m_corners[0].x;
            if (dx < 0 || dy < 0)
                return false;
            *row = dy * CELLS / (m_corners[2].y - m_corners[0].y);
            *col = dx * CELLS / (m_corners[1].x - m_corners[0].x);
            return *row < CELLS && *col < CELLS;
        }
        if (y < m_lines[0] || y > m_lines[CELLS])
            return false;
        *row = 0;
        for (int32_t i = 1; i < CELLS; ++i)
            *row += m_lines[i] <= y;
        const double e = std::fabs((y - m_intercept) / double(m_slope));
        const double across = (x - m_centre) * (m_halfBottom / e) + m_centre - m_corners[2].x;
        if (across < 0)
            return false;
        *col = int32_t(across / m_columnWidth);
        return *col < CELLS;
    }

private:
    bool m_upright;
    CPoint m_corners[4];
    int32_t m_lines[CELLS + 1];
    int32_t m_centre, m_halfBottom, m_slope, m_intercept, m_columnWidth;
};
} // namespace

TEST_F(BoardArtContent, EveryFileHasTheEntriesItIsIndexedBy)
{
    const struct
    {
        const char* file;
        size_t entries;
        int32_t width, height; // 0: any
    } files[] = {
        {"Board.gra", 6, 0, 0},
        {"TP.gra", 18, 1, 1},
        {"TP_Upright.gra", 18, 1, 1},
        {"Highlight_Board.gra", 225, FLAT_CELL, FLAT_CELL},
        {"Highlight_Board_Upright.gra", 225, 0, 0},
        {"WordCursor_Board.gra", 2, 0, 0},
        {"cursor.gra", 2, 0, 0},
        {"WB.gra", 27 * 225, FLAT_TILE_SIZE, FLAT_TILE_SIZE},
        {"WB_Dark.gra", 27 * 225, FLAT_TILE_SIZE, FLAT_TILE_SIZE},
        {"WR.gra", 27 * 225, FLAT_TILE_SIZE, FLAT_TILE_SIZE},
        {"WR_Dark.gra", 27 * 225, FLAT_TILE_SIZE, FLAT_TILE_SIZE},
        {"GB.gra", 27 * 225, FLAT_TILE_SIZE, FLAT_TILE_SIZE},
        {"GR.gra", 27 * 225, FLAT_TILE_SIZE, FLAT_TILE_SIZE},
        {"WBRack.gra", 54, RACK_TILE_WIDTH, RACK_TILE_HEIGHT},
        {"WBRack_Dark.gra", 54, RACK_TILE_WIDTH, RACK_TILE_HEIGHT},
        {"Upright_Light.gra", 27 * 16, 0, 0},
        {"Upright_Light_Blank.gra", 27 * 16, 0, 0},
        {"Upright_Dark.gra", 27 * 16, 0, 0},
        {"Upright_Dark_Blank.gra", 27 * 16, 0, 0},
        {"Upright_Gold.gra", 27 * 16, 0, 0},
        {"Upright_Gold_Blank.gra", 27 * 16, 0, 0},
        {"Background.gra", 7, GAME_LAYER_WIDTH, GAME_LAYER_HEIGHT},
    };
    for (const auto& f : files)
    {
        SCOPED_TRACE(f.file);
        const auto graphics = Load(Graphics(f.file));
        ASSERT_EQ(graphics.size(), f.entries);
        for (const auto& graphic : graphics)
            if (f.width)
            {
                ASSERT_EQ(graphic->GetHeader().width, f.width);
                ASSERT_EQ(graphic->GetHeader().height, f.height);
            }
    }
}

TEST_F(BoardArtContent, PointersFitTheirLayer)
{
    // The arrow is also drawn on a carried tile's centre, where a quarter of the layer is left.
    const auto pointers = Load(Graphics("cursor.gra"));
    ASSERT_EQ(pointers.size(), 2u);
    EXPECT_LE(pointers[0]->GetHeader().width, CURSOR_SIZE - CURSOR_SIZE / 2);
    EXPECT_LE(pointers[0]->GetHeader().height, CURSOR_SIZE - CURSOR_SIZE / 2);
    EXPECT_LE(pointers[1]->GetHeader().width, CURSOR_SIZE);
    EXPECT_LE(pointers[1]->GetHeader().height, CURSOR_SIZE);
    // The typing arrows stay inside the smallest cell, so erasing one restores only cells.
    for (const auto& arrow : Load(Graphics("WordCursor_Board.gra")))
    {
        EXPECT_LE(arrow->GetHeader().width, UprightCellBox(0, 0).height);
        EXPECT_LE(arrow->GetHeader().height, UprightCellBox(0, 0).height);
    }
}

// A per-cell tile's position is its place inside the cell, the same on every cell, so that the
// cells of one light share one stored picture: a file holds a picture per code and diagonal.
TEST_F(BoardArtContent, TilesLieOnTheirCellsAndShareTheirPictures)
{
    for (const char* file : {"WB.gra", "WB_Dark.gra", "WR.gra", "WR_Dark.gra", "GB.gra", "GR.gra"})
    {
        SCOPED_TRACE(file);
        const auto tiles = Load(Graphics(file));
        ASSERT_EQ(tiles.size(), 27u * 225u);
        for (size_t entry = 0; entry < tiles.size(); ++entry)
        {
            ASSERT_EQ(tiles[entry]->GetHeader().x, FLAT_TILE_OFFSET) << entry;
            ASSERT_EQ(tiles[entry]->GetHeader().y, FLAT_TILE_OFFSET) << entry;
        }
        const uintmax_t picture = uintmax_t(FLAT_TILE_SIZE) * FLAT_TILE_SIZE * 4;
        EXPECT_LT(std::filesystem::file_size(Graphics(file)), 27 * (2 * CELLS - 1) * 2 * picture);
    }
}

TEST_F(BoardArtContent, EveryHighlightCentreMapsBackToItsCell)
{
    for (const bool upright : {false, true})
    {
        SCOPED_TRACE(upright ? "upright" : "flat");
        const CHitTest hit(Load(Graphics(upright ? "TP_Upright.gra" : "TP.gra")), upright);
        const auto highlights =
            Load(Graphics(upright ? "Highlight_Board_Upright.gra" : "Highlight_Board.gra"));
        ASSERT_EQ(highlights.size(), 225u);
        for (int32_t cell = 0; cell < 225; ++cell)
        {
            const CCoreGraphicHeader& h = highlights[size_t(cell)]->GetHeader();
            const CBoardBox box = CellBox(upright, cell / CELLS, cell % CELLS);
            EXPECT_EQ(h.x, box.x);
            EXPECT_EQ(h.y, box.y);
            EXPECT_EQ(h.width, box.width);
            EXPECT_EQ(h.height, box.height);
            int32_t row = -1, col = -1;
            ASSERT_TRUE(hit.Cell(h.x + h.width / 2, h.y + h.height / 2, &row, &col)) << cell;
            EXPECT_EQ(row * CELLS + col, cell);
        }
        // Just outside the playing area is no cell.
        int32_t row, col;
        const CBoardBox first = CellBox(upright, 0, 0), last = CellBox(upright, 14, 14);
        EXPECT_FALSE(hit.Cell(first.x + first.width / 2, first.y - 1, &row, &col));
        EXPECT_FALSE(hit.Cell(last.x + last.width / 2, last.y + last.height + 1, &row, &col));
        EXPECT_FALSE(
            hit.Cell(CellBox(upright, 7, 0).x - 2, CellBox(upright, 7, 0).y + 5, &row, &col));
    }
}

TEST_F(BoardArtContent, EffectFramesFitTheEffectLayer)
{
    const std::vector<std::string> files =
        ReadEffectFileNames(std::string(LEXAVANT_PROGRAM_DIR) + "/Data/BoardEffects.dat");
    EXPECT_FALSE(files.empty());
    for (const std::string& file : files)
    {
        SCOPED_TRACE(file);
        const auto frames = Load(Graphics(file));
        ASSERT_FALSE(frames.empty());
        for (const auto& frame : frames)
        {
            const CCoreGraphicHeader& h = frame->GetHeader();
            EXPECT_LE(h.width, EFFECT_LAYER_WIDTH);
            EXPECT_LE(h.height, EFFECT_LAYER_HEIGHT);
            EXPECT_EQ(h.format.alphaMask, 0xFF000000u);
            // The board draws frames centred on their anchor: cut margins keep the centre.
            EXPECT_EQ(h.x + h.width / 2, FLAT_LEFT + FLAT_SIZE / 2);
            EXPECT_EQ(h.y + h.height / 2, FLAT_TOP + FLAT_SIZE / 2);
        }
    }
}

// At its height the bingo covers a twentieth of the board with bright sparks: a celebration,
// not a glow with a few sparkles.
TEST_F(BoardArtContent, TheBingoIsACelebration)
{
    int32_t most = 0;
    for (const auto& frame : Load(Graphics("FX_BingoCenter.gra")))
    {
        CCoreSurface* surface = frame->GetSurface();
        const uint8_t* pixels = surface->Lock(nullptr, 0);
        int32_t bright = 0;
        for (uint32_t y = 0; y < surface->GetHeight(); ++y)
            for (uint32_t x = 0; x < surface->GetWidth(); ++x)
                bright += pixels[y * surface->GetPitch() + 4 * x + 3] >= 128;
        surface->Unlock(nullptr);
        most = std::max(most, bright);
    }
    EXPECT_GE(most, FLAT_SIZE * FLAT_SIZE / 20);
}

TEST_F(BoardArtContent, BoardPicturesCoverThePlayingArea)
{
    const auto boards = Load(Graphics("Board.gra"));
    ASSERT_EQ(boards.size(), 6u);
    for (size_t type = 0; type < boards.size(); ++type)
    {
        SCOPED_TRACE(type);
        const CCoreGraphicHeader& h = boards[type]->GetHeader();
        const CBoardBox first = CellBox(type % 2, 0, 0), last = CellBox(type % 2, 14, 14);
        EXPECT_LE(h.x, CellBox(type % 2, 14, 0).x);
        EXPECT_LE(h.y, first.y);
        EXPECT_GE(h.x + h.width, last.x + last.width);
        EXPECT_GE(h.y + h.height, last.y + last.height);
        EXPECT_LE(h.y + h.height, GAME_LAYER_HEIGHT);
    }
}
