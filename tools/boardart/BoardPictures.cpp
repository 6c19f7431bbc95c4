/*
 * Draws the boards and the pictures that have to line up with them, all placed by the constants
 * and helpers of BoardGeometry. Each board style is painted once as a flat picture at twice its
 * size; halving that gives the flat entry, and resampling it through the perspective formulas
 * gives the upright one. The geometry and highlight files use the same row and column lines, so a
 * change to the perspective must keep PlaneToScreen, ScreenToPlane and those helpers in agreement.
 * Each writer closes its file, and its sheet is only noted in the output for drawing later.
 */
#include "tools/boardart/BoardPictures.h"

#include "game/BoardGeometry.h"
#include "tools/boardart/ArtCanvas.h"
#include "tools/boardart/ArtFile.h"

#include <algorithm>
#include <cmath>

using namespace BoardGeometry;

namespace
{
// The board styles in the order the display options number them (0, 2, 4).
const char* const s_styles[] = {"wood", "chrome", "marble"};

// A flat board in plane units: the playing area is [0, FLAT_SIZE] square, the frame around it.
void DrawFlatBoard(const CArtBook& book, CArtFonts& fonts, const CDescriptionSection& board,
                   CArtCanvas& canvas, double scale, double frame)
{
    const CArtMaterial& surface = book.Material(board, "surface");
    const CArtMaterial& wood = book.Material(board, "frame");
    uint32_t* pixels = canvas.Pixels();
    for (int32_t y = 0; y < canvas.Height(); ++y)
        for (int32_t x = 0; x < canvas.Width(); ++x)
        {
            // Turns the pixel into plane units, so that the frame has negative coordinates on the
            // left and top, and ones from FLAT_SIZE up on the right and bottom.
            const double u = x / scale - frame, v = y / scale - frame;
            const bool inside = u >= 0 && v >= 0 && u < FLAT_SIZE && v < FLAT_SIZE;
            // The frame's bars meet in mitres, the grain running along each bar.
            const double side = std::min(u, FLAT_SIZE - u), end = std::min(v, FLAT_SIZE - v);
            // On the frame the smaller of the two distances tells the bar. In the corner at u =
            // -5, v = -10, end is -10 and side is -5, so the point belongs to the top bar, where u
            // and v are swapped to turn the grain.
            pixels[size_t(y) * canvas.Stride() + x] = inside       ? surface.At(u, v)
                                                      : end < side ? wood.At(v + 977, u + 311)
                                                                   : wood.At(u + 977, v + 311);
        }
    // The pixels were written directly, so the canvas has to be told before Cairo draws on it
    // again.
    canvas.Changed();

    cairo_t* cr = canvas.Cr();
    cairo_save(cr);
    cairo_scale(cr, scale, scale);
    // From here on everything is in plane units, line widths included: at scale 2 a width of 2
    // covers four pixels, and the plane's origin lies at pixel 2 x frame.
    cairo_translate(cr, frame, frame);
    const double outer = FLAT_SIZE + frame;
    // The frame's bevel: lit from the upper left.
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_move_to(cr, -frame + 1, outer - 1);
    cairo_line_to(cr, -frame + 1, -frame + 1);
    cairo_line_to(cr, outer - 1, -frame + 1);
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
    cairo_move_to(cr, outer - 1, -frame + 1);
    cairo_line_to(cr, outer - 1, outer - 1);
    cairo_line_to(cr, -frame + 1, outer - 1);
    cairo_stroke(cr);
    // The playing area lies a little lower than the frame.
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_move_to(cr, 0, FLAT_SIZE);
    cairo_line_to(cr, 0, 0);
    cairo_line_to(cr, FLAT_SIZE, 0);
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
    cairo_move_to(cr, FLAT_SIZE, 0);
    cairo_line_to(cr, FLAT_SIZE, FLAT_SIZE);
    cairo_line_to(cr, 0, FLAT_SIZE);
    cairo_stroke(cr);

    // Both tables are indexed by the premium type. Type 0 has no colour key and must be skipped
    // before the lookup.
    static const char* const colourKeys[] = {nullptr,  "double-letter", "triple-letter",
                                             "centre", "double-word",   "triple-word"};
    static const char* const labels[] = {"", "DL", "TL", "", "DW", "TW"};
    cairo_font_face_t* face = fonts.Face(board.Text("label-font"));
    const double labelSize = board.Number("label-size", 4, 30);
    for (int32_t row = 0; row < CELLS; ++row)
        for (int32_t col = 0; col < CELLS; ++col)
        {
            const int32_t type = book.PremiumType(row, col);
            if (type == 0)
                continue;
            const double x = col * FLAT_CELL, y = row * FLAT_CELL;
            // The square keeps one unit clear on each side. The grid line drawn later fills the
            // unit from x to x + 1, so it does not cover the colour.
            cairo_rectangle(cr, x + 1, y + 1, FLAT_CELL - 2, FLAT_CELL - 2);
            ArtSetColour(cr, board.Colour(colourKeys[type]));
            cairo_fill(cr);
            // A soft inner rim keeps the square crisp on a busy grain.
            cairo_rectangle(cr, x + 1.5, y + 1.5, FLAT_CELL - 3, FLAT_CELL - 3);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            ArtSetColour(cr, board.Colour("label-ink"));
            if (type == 3)
            {
                cairo_new_path(cr);
                for (int32_t point = 0; point < 10; ++point)
                {
                    // Ten points 36 degrees apart, starting straight up because y grows downwards.
                    // Even points lie on the outer radius and odd ones on the inner, which makes a
                    // five-pointed star.
                    const double angle = -M_PI / 2 + point * M_PI / 5;
                    const double radius = point % 2 ? 4.6 : 11;
                    cairo_line_to(cr, x + FLAT_CELL / 2.0 + radius * std::cos(angle),
                                  y + FLAT_CELL / 2.0 + radius * std::sin(angle));
                }
                cairo_close_path(cr);
                ArtSetColour(cr, board.Colour("star"));
                cairo_fill(cr);
                continue;
            }
            ArtCentreText(cr, face, labelSize, labels[type], x + FLAT_CELL / 2.0,
                          y + FLAT_CELL / 2.0);
        }
    ArtSetColour(cr, board.Colour("grid"));
    cairo_set_line_width(cr, 1);
    for (int32_t line = 1; line < CELLS; ++line)
    {
        // The lines are gathered into one path and stroked once, so a translucent grid colour is
        // not laid on twice where they cross. The half unit centres a line of width 1 on whole
        // units.
        cairo_move_to(cr, line * FLAT_CELL + 0.5, 0);
        cairo_line_to(cr, line * FLAT_CELL + 0.5, FLAT_SIZE);
        cairo_move_to(cr, 0, line * FLAT_CELL + 0.5);
        cairo_line_to(cr, FLAT_SIZE, line * FLAT_CELL + 0.5);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The upright view: screen point -> plane point and back.
constexpr double FAR_DEPTH = 1.0 / (UPRIGHT_TOP - UPRIGHT_INTERCEPT);
// The reciprocal of the distance below UPRIGHT_INTERCEPT changes evenly along the board, which is
// what makes rows shrink with distance. These two are its values at the far and near edges of the
// playing area.
constexpr double NEAR_DEPTH = 1.0 / (UPRIGHT_BOTTOM - UPRIGHT_INTERCEPT);

// Interpolates the reciprocal depth by v and inverts it to get y: v = 0 gives UPRIGHT_TOP and v =
// FLAT_SIZE gives UPRIGHT_BOTTOM. x is then scaled about the centre line by the half width at that
// y, so u = FLAT_SIZE / 2 lands on UPRIGHT_CENTRE in every row. Values a little outside the
// playing area work too, and the frame depends on that.
void PlaneToScreen(double u, double v, double* x, double* y)
{
    *y = UPRIGHT_INTERCEPT + 1 / (FAR_DEPTH + (NEAR_DEPTH - FAR_DEPTH) * v / FLAT_SIZE);
    const double across = u * 2 * UPRIGHT_HALF_BOTTOM / FLAT_SIZE;
    *x = UPRIGHT_CENTRE +
         (across - UPRIGHT_HALF_BOTTOM) * UprightHalfWidth(*y) / UPRIGHT_HALF_BOTTOM;
}

// The exact inverse of PlaneToScreen, solved in the same order: v from y alone, then u from x and
// the half width at y. y must not be UPRIGHT_INTERCEPT, where the reciprocal has no value.
void ScreenToPlane(double x, double y, double* u, double* v)
{
    *v = (1 / (y - UPRIGHT_INTERCEPT) - FAR_DEPTH) / (NEAR_DEPTH - FAR_DEPTH) * FLAT_SIZE;
    const double across =
        (x - UPRIGHT_CENTRE) * UPRIGHT_HALF_BOTTOM / UprightHalfWidth(y) + UPRIGHT_HALF_BOTTOM;
    *u = across * FLAT_SIZE / (2 * UPRIGHT_HALF_BOTTOM);
}

// Blends the four pixels around a point, where whole coordinates are pixel centres. A point
// outside the picture is allowed and mixes in transparent black, which softens the board's edge.
uint32_t Sample(const uint32_t* pixels, int32_t width, int32_t height, int32_t stride, double x,
                double y)
{
    // Rounding has to go down, not towards zero: -0.5 must give pixel -1 with a weight of 0.5,
    // where a plain cast would give pixel 0 and a weight of -0.5.
    const int32_t x0 = int32_t(std::floor(x)), y0 = int32_t(std::floor(y));
    const double tx = x - x0, ty = y - y0;
    const auto at = [&](int32_t px, int32_t py) -> uint32_t
    {
        if (px < 0 || py < 0 || px >= width || py >= height)
            return 0;
        return pixels[size_t(py) * stride + px];
    };
    return ArtMix(ArtMix(at(x0, y0), at(x0 + 1, y0), tx),
                  ArtMix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx), ty);
}

// The flat board drawn at twice its size seen in perspective, four samples a pixel.
std::unique_ptr<CCoreGraphic> UprightBoard(const CArtBook& book, const CDescriptionSection& board,
                                           CArtCanvas& flat)
{
    // These must be the frame and scale that WriteBoards passed to DrawFlatBoard for this canvas,
    // or the samples are taken from the wrong places.
    const double frame = FLAT_FRAME, scale = 2;

    double left, bottom, top, unused;
    // The near left corner gives the left and bottom limits, the far one the top. Using the near
    // corner for the left limit relies on the near side being the wider one.
    PlaneToScreen(-frame, FLAT_SIZE + frame, &left, &bottom);
    PlaneToScreen(-frame, -frame, &unused, &top);
    const int32_t x0 = int32_t(std::floor(left)), y0 = int32_t(std::floor(top));
    // The board is symmetrical about UPRIGHT_CENTRE, so the width is twice the distance from the
    // left limit to it. The height leaves room below for the front edge.
    const int32_t width = 2 * (UPRIGHT_CENTRE - x0);
    const int32_t height = int32_t(std::ceil(bottom)) + UPRIGHT_THICKNESS - y0;
    CArtCanvas canvas(width, height);
    uint32_t* pixels = canvas.Pixels();
    const uint32_t* source = flat.Pixels();
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            uint32_t sum[4] = {};
            for (int32_t sample = 0; sample < 4; ++sample)
            {
                double u, v;
                // The samples sit at the quarter points of the pixel: (0.25, 0.25), (0.75, 0.25),
                // (0.25, 0.75) and (0.75, 0.75).
                ScreenToPlane(x0 + x + 0.25 + 0.5 * (sample % 2),
                              y0 + y + 0.25 + 0.5 * (sample / 2), &u, &v);
                // Half a pixel is taken off because Sample counts from pixel centres. At scale 2
                // the first pixel's centre is a quarter unit inside the frame's edge: 0.25 x 2 -
                // 0.5 = 0.
                const uint32_t pixel = Sample(source, flat.Width(), flat.Height(), flat.Stride(),
                                              (u + frame) * scale - 0.5, (v + frame) * scale - 0.5);
                for (int32_t channel = 0; channel < 4; ++channel)
                    sum[channel] += (pixel >> (8 * channel)) & 0xFF;
            }
            uint32_t out = 0;
            // Adding 2 rounds the average to the nearest value. Four samples of 255 give 1022 / 4
            // = 255, so a channel cannot spill into the next one.
            for (int32_t channel = 0; channel < 4; ++channel)
                out |= ((sum[channel] + 2) / 4) << (8 * channel);
            pixels[size_t(y) * canvas.Stride() + x] = out;
        }
    canvas.Changed();

    // The board's front edge, below the near side of the frame.
    double right;
    PlaneToScreen(FLAT_SIZE + frame, FLAT_SIZE + frame, &right, &unused);
    cairo_t* cr = canvas.Cr();
    // The edge starts half a pixel higher than the board ends, to cover the softened last row and
    // leave no gap between them.
    const double edgeTop = bottom - y0 - 0.5;
    cairo_rectangle(cr, left - x0, edgeTop, right - left, UPRIGHT_THICKNESS + 0.5);
    const CArtMaterial& wood = book.Material(board, "frame");
    cairo_pattern_t* shade =
        cairo_pattern_create_linear(0, edgeTop, 0, edgeTop + UPRIGHT_THICKNESS);
    // One point of the frame's wood supplies the colour for the whole edge, darkened further
    // towards the bottom.
    ArtAddStop(shade, 0, ArtShade(wood.At(10, 10), 0.75));
    ArtAddStop(shade, 1, ArtShade(wood.At(10, 10), 0.4));
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    canvas.HardenAlpha();
    return canvas.Graphic(int16_t(x0), int16_t(y0), "argb32");
}

void WriteBoards(const CArtBook& book, CArtFonts& fonts, CArtOutput& output)
{
    const std::string path = output.Graphics("Board.gra");
    // Three styles with two entries each: style k has its flat board at 2k and its upright one at
    // 2k + 1.
    CArtFile file(path, 6);
    for (const char* style : s_styles)
    {
        const CDescriptionSection& board = book.Section("board", style);
        const int32_t size = FLAT_SIZE + 2 * FLAT_FRAME;
        CArtCanvas twice(2 * size, 2 * size);
        DrawFlatBoard(book, fonts, board, twice, 2, FLAT_FRAME);
        CArtCanvas flat(size, size);
        // The scale must be set before the source, because Cairo fixes a source's position by the
        // matrix in force when it is set. The filter belongs to that source and so is set after
        // it.
        cairo_scale(flat.Cr(), 0.5, 0.5);
        cairo_set_source_surface(flat.Cr(), twice.Surface(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(flat.Cr()), CAIRO_FILTER_GOOD);
        cairo_paint(flat.Cr());
        // The picture includes the frame, so its position is moved out by the frame's width to
        // bring the playing area to FLAT_LEFT, FLAT_TOP.
        file.Add(*flat.Graphic(FLAT_LEFT - FLAT_FRAME, FLAT_TOP - FLAT_FRAME, "565"));
        file.Add(*UprightBoard(book, board, twice));
    }
    file.Close();
    output.AddGridSheet(path);
}

// Entries 0-3 the corners (top-left, top-right, bottom-left, bottom-right), 4-17 the row lines
// between the rows; only their positions matter.
void WriteGeometry(const std::string& path, bool upright)
{
    // The count is the four corners plus the CELLS - 1 lines added by the loops, and has to change
    // with CELLS.
    CArtFile file(path, 18);
    CArtCanvas dot(1, 1);
    const auto add = [&](double x, double y)
    { file.Add(*dot.Graphic(int16_t(std::lround(x)), int16_t(std::lround(y)), "argb32")); };
    if (upright)
    {
        add(UPRIGHT_CENTRE - UPRIGHT_HALF_TOP, UPRIGHT_TOP);
        add(UPRIGHT_CENTRE + UPRIGHT_HALF_TOP, UPRIGHT_TOP);
        add(UPRIGHT_CENTRE - UPRIGHT_HALF_BOTTOM, UPRIGHT_BOTTOM);
        add(UPRIGHT_CENTRE + UPRIGHT_HALF_BOTTOM, UPRIGHT_BOTTOM);
        // Each line is marked where it meets the left side of the board, which slants, so x is
        // worked out anew for every row line.
        for (int32_t line = 1; line < CELLS; ++line)
            add(UprightColumnX(0, UprightRowLine(line)), UprightRowLine(line));
    }
    else
    {
        add(FLAT_LEFT, FLAT_TOP);
        add(FLAT_LEFT + FLAT_SIZE, FLAT_TOP);
        add(FLAT_LEFT, FLAT_TOP + FLAT_SIZE);
        add(FLAT_LEFT + FLAT_SIZE, FLAT_TOP + FLAT_SIZE);
        for (int32_t line = 1; line < CELLS; ++line)
            add(FLAT_LEFT, FLAT_TOP + line * FLAT_CELL);
    }
    file.Close();
}

// The cell's outline inside its box: top-left, top-right, bottom-right, bottom-left.
void CellOutline(cairo_t* cr, bool upright, int32_t row, int32_t col, const CBoardBox& box,
                 double inset)
{
    // Only the path is built here; the caller fills and strokes it. The inset moves every side
    // inwards.
    if (!upright)
    {
        cairo_rectangle(cr, inset, inset, box.width - 2 * inset, box.height - 2 * inset);
        return;
    }
    const double top = UprightRowLine(row) - box.y + inset;
    const double bottom = UprightRowLine(row + 1) - box.y - inset;
    // The path is in box coordinates but the column lines are known in screen coordinates, so y is
    // moved to the screen for the lookup and the result back into the box. A side of 1 insets a
    // left edge to the right, -1 a right edge to the left.
    const auto x = [&](int32_t line, double y, double side)
    { return UprightColumnX(line, y + box.y) - box.x + side * inset; };
    cairo_move_to(cr, x(col, top, 1), top);
    cairo_line_to(cr, x(col + 1, top, -1), top);
    cairo_line_to(cr, x(col + 1, bottom, -1), bottom);
    cairo_line_to(cr, x(col, bottom, 1), bottom);
    cairo_close_path(cr);
}

// Entries go row by row, so the highlight of a cell is entry row x CELLS + col. Each carries its
// own screen position from CellBox, and in the upright view its own shape.
void WriteHighlights(const CArtBook& book, CArtOutput& output, const std::string& path,
                     bool upright)
{
    const CDescriptionSection& look = book.Section("highlight", "cell");
    CArtFile file(path, CELLS * CELLS);
    for (int32_t row = 0; row < CELLS; ++row)
        for (int32_t col = 0; col < CELLS; ++col)
        {
            const CBoardBox box = CellBox(upright, row, col);
            CArtCanvas canvas(box.width, box.height);
            cairo_t* cr = canvas.Cr();
            // An inset of 1 suits the ring's width of 2: the stroke reaches one pixel to either
            // side of the path, so its outer half stays within the cell.
            CellOutline(cr, upright, row, col, box, 1);
            ArtSetColour(cr, look.Colour("fill"));
            // The fill keeps the path, which the ring then strokes.
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 2);
            ArtSetColour(cr, look.Colour("ring"));
            cairo_stroke(cr);
            file.Add(*canvas.Graphic(int16_t(box.x), int16_t(box.y), "argb32"));
        }
    file.Close();
    output.AddBoardSheet(path, upright ? EArtOverlay::UprightHighlight : EArtOverlay::Highlight);
}

// Entry 0 points down, entry 1 across.
void WriteWordCursor(const CArtBook& book, CArtOutput& output)
{
    const CDescriptionSection& look = book.Section("wordcursor", "arrows");
    const int32_t size = int32_t(look.Number("size", 8, 28));
    const std::string path = output.Graphics("WordCursor_Board.gra");
    CArtFile file(path, 2);
    for (int32_t across = 0; across < 2; ++across)
    {
        CArtCanvas canvas(size, size);
        cairo_t* cr = canvas.Cr();
        cairo_translate(cr, size / 2.0, size / 2.0);
        // The arrow below is drawn pointing right. With y growing downwards a quarter turn takes
        // its tip from (r, 0) to (0, r), which points down.
        if (!across)
            cairo_rotate(cr, M_PI / 2);
        // The margin of 1.5 leaves room for the outline, half of which lies outside the path: a
        // size of 20 gives r = 8.5.
        const double r = size / 2.0 - 1.5;
        cairo_move_to(cr, -r * 0.7, -r);
        cairo_line_to(cr, r, 0);
        cairo_line_to(cr, -r * 0.7, r);
        cairo_line_to(cr, -r * 0.3, 0);
        cairo_close_path(cr);
        ArtSetColour(cr, look.Colour("fill"));
        cairo_fill_preserve(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, 1.5);
        ArtSetColour(cr, look.Colour("outline"));
        cairo_stroke(cr);
        file.Add(*canvas.Graphic(0, 0, "argb32"));
    }
    file.Close();
    output.AddGridSheet(path);
}
} // namespace

void WriteBoardFiles(const CArtBook& book, CArtFonts& fonts, CArtOutput& output)
{
    WriteBoards(book, fonts, output);
    WriteGeometry(output.Graphics("TP.gra"), false);
    // WriteGeometry does not note a sheet itself, so the geometry sheets are added here with the
    // overlay that marks their positions.
    output.AddBoardSheet(output.Graphics("TP.gra"), EArtOverlay::Geometry);
    WriteGeometry(output.Graphics("TP_Upright.gra"), true);
    output.AddBoardSheet(output.Graphics("TP_Upright.gra"), EArtOverlay::UprightGeometry);
    WriteHighlights(book, output, output.Graphics("Highlight_Board.gra"), false);
    WriteHighlights(book, output, output.Graphics("Highlight_Board_Upright.gra"), true);
    WriteWordCursor(book, output);
}
