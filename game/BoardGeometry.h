#pragma once

// Where the play surface lies on the 800 x 600 screen: the flat board's square cells, the upright
// board's cells in perspective, the tile, rack and pointer sizes. The art tool draws its pictures
// from these numbers and writes the positions the board reads back ("TP.gra", the highlight and
// tile pictures), and the tests check the board's hit test against them, so the pictures and the
// hit test cannot drift apart. Header-only; rectangles are {x, y, width, height}.

#include <cstdint>

namespace BoardGeometry
{
constexpr int32_t CELLS = 15;

// The game layer the background and the board are drawn into.
constexpr int32_t GAME_LAYER_WIDTH = 800;
constexpr int32_t GAME_LAYER_HEIGHT = 506;
constexpr int32_t SCREEN_WIDTH = 800;
constexpr int32_t SCREEN_HEIGHT = 600;

// Flat boards: a square playing area of square cells inside a frame.
constexpr int32_t FLAT_LEFT = 167;
constexpr int32_t FLAT_TOP = 25;
constexpr int32_t FLAT_CELL = 31;
constexpr int32_t FLAT_SIZE = CELLS * FLAT_CELL;
constexpr int32_t FLAT_FRAME = 12;
// A flat tile picture sits one pixel into its cell: a 28-pixel tile and its shadow.
constexpr int32_t FLAT_TILE_OFFSET = 1;
constexpr int32_t FLAT_TILE_SIZE = 30;

// Upright boards: a trapezoid whose bottom edge is nearest to the player. The side edges meet at
// the vanishing point (CENTRE, INTERCEPT); the row lines are evenly spaced in depth. The numbers
// are chosen so that the board's integer geometry (centre, slope, column width) is exact.
constexpr int32_t UPRIGHT_TOP = 50;
constexpr int32_t UPRIGHT_BOTTOM = 470;
constexpr int32_t UPRIGHT_CENTRE = 400;
constexpr int32_t UPRIGHT_HALF_TOP = 215;
constexpr int32_t UPRIGHT_HALF_BOTTOM = 285;
constexpr int32_t UPRIGHT_SLOPE =
    (UPRIGHT_BOTTOM - UPRIGHT_TOP) / (UPRIGHT_HALF_BOTTOM - UPRIGHT_HALF_TOP);
constexpr int32_t UPRIGHT_INTERCEPT = UPRIGHT_BOTTOM - UPRIGHT_SLOPE * UPRIGHT_HALF_BOTTOM;
constexpr int32_t UPRIGHT_COLUMN_WIDTH = 2 * UPRIGHT_HALF_BOTTOM / CELLS;
static_assert((UPRIGHT_BOTTOM - UPRIGHT_TOP) % (UPRIGHT_HALF_BOTTOM - UPRIGHT_HALF_TOP) == 0);
static_assert(UPRIGHT_TOP - UPRIGHT_INTERCEPT == UPRIGHT_SLOPE * UPRIGHT_HALF_TOP);
static_assert(2 * UPRIGHT_HALF_BOTTOM % CELLS == 0);
// The board's front edge below the playing area's frame.
constexpr int32_t UPRIGHT_THICKNESS = 10;
// An upright tile face, centred on its cell's rectangle.
constexpr int32_t UPRIGHT_FACE_WIDTH = 30;
constexpr int32_t UPRIGHT_FACE_HEIGHT = 27;

// The rack strip and its tile pictures, the pointer's layer and the board effects' layer.
constexpr int32_t RACK_X = 208;
constexpr int32_t RACK_Y = 541;
constexpr int32_t RACK_WIDTH = 387;
constexpr int32_t RACK_HEIGHT = 41;
// While the chat panel takes the rack's place the rack stands just below the board's frame and
// above the panel (data/menus/board/MainChat.part); the status line it then covers moves to
// the column beside the board.
constexpr int32_t RACK_RAISED_Y = FLAT_TOP + FLAT_SIZE + FLAT_FRAME;
constexpr int32_t CHAT_PANEL_TOP = RACK_RAISED_Y + RACK_HEIGHT;
static_assert(RACK_RAISED_Y >= UPRIGHT_BOTTOM + UPRIGHT_THICKNESS);
constexpr int32_t RACK_PITCH = 43;
constexpr int32_t RACK_TILE_WIDTH = 40;
constexpr int32_t RACK_TILE_HEIGHT = 41;
constexpr int32_t CURSOR_SIZE = 41;
constexpr int32_t EFFECT_LAYER_X = 107;
constexpr int32_t EFFECT_LAYER_Y = 23;
constexpr int32_t EFFECT_LAYER_WIDTH = 586;
constexpr int32_t EFFECT_LAYER_HEIGHT = 469;

struct CBoardBox
{
    int32_t x, y, width, height;
};

// Half the width of the upright playing area at screen height y.
constexpr double UprightHalfWidth(double y)
{
    return (y - UPRIGHT_INTERCEPT) / UPRIGHT_SLOPE;
}

// The y of upright row line i: 0 the top edge, 15 the bottom edge. Equal steps in depth are
// equal steps of 1 / (y - vanishing y).
constexpr int32_t UprightRowLine(int32_t i)
{
    const double far = 1.0 / (UPRIGHT_TOP - UPRIGHT_INTERCEPT);
    const double near = 1.0 / (UPRIGHT_BOTTOM - UPRIGHT_INTERCEPT);
    const double depth = far + (near - far) * i / CELLS;
    return int32_t(UPRIGHT_INTERCEPT + 1.0 / depth + 0.5);
}

// The x of upright column line c (0 the left edge, 15 the right edge) at screen height y.
constexpr double UprightColumnX(int32_t c, double y)
{
    return UPRIGHT_CENTRE + (c * UPRIGHT_COLUMN_WIDTH - UPRIGHT_HALF_BOTTOM) * UprightHalfWidth(y) /
                                UPRIGHT_HALF_BOTTOM;
}

constexpr CBoardBox FlatCellBox(int32_t row, int32_t col)
{
    return {FLAT_LEFT + col * FLAT_CELL, FLAT_TOP + row * FLAT_CELL, FLAT_CELL, FLAT_CELL};
}

// The smallest pixel rectangle that holds the upright cell's quadrilateral.
constexpr CBoardBox UprightCellBox(int32_t row, int32_t col)
{
    const double top = UprightRowLine(row), bottom = UprightRowLine(row + 1);
    const double leftTop = UprightColumnX(col, top), leftBottom = UprightColumnX(col, bottom);
    const double rightTop = UprightColumnX(col + 1, top);
    const double rightBottom = UprightColumnX(col + 1, bottom);
    const double left = leftTop < leftBottom ? leftTop : leftBottom;
    const double right = rightTop > rightBottom ? rightTop : rightBottom;
    const int32_t x = int32_t(left);
    const int32_t width = int32_t(right + 0.999) - x;
    return {x, int32_t(top), width, int32_t(bottom - top)};
}

constexpr CBoardBox CellBox(bool upright, int32_t row, int32_t col)
{
    return upright ? UprightCellBox(row, col) : FlatCellBox(row, col);
}
} // namespace BoardGeometry
