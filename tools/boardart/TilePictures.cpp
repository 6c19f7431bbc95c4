#include "tools/boardart/TilePictures.h"

#include "game/BoardGeometry.h"
#include "tools/boardart/ArtCanvas.h"
#include "tools/boardart/ArtFile.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace BoardGeometry;

namespace
{
constexpr int32_t CODES = 27;
// A letter making room for its value moves up by this share of its move to the left; a
// two-digit value is set this much smaller, so that the letter need not move far.
constexpr double kClearingRise = 1;
constexpr double kTwoDigitScale = 0.85;
constexpr double kMostClearing = 4;

struct CTileShape
{
    int32_t width, height;
    double body, radius, shadow, edge;
    double letterX, letterY;
    double valueX, valueY;
    const char* letterKey;
    const char* valueKey;
    // The letter and value sizes of a face drawn smaller than the book's size.
    double inkScale = 1;
};

CTileShape ShapeOf(ETileForm form)
{
    switch (form)
    {
    case ETileForm::Flat:
        return {FLAT_TILE_SIZE, FLAT_TILE_SIZE, 28,   3.5,  1.5,           0,
                13.3,           13.6,           26.2, 25.6, "flat-letter", "flat-value"};
    case ETileForm::Rack:
        return {RACK_TILE_WIDTH, RACK_TILE_HEIGHT, 37.5, 4.5, 2, 0, 17.8, 18.5, 34.5, 34.2,
                "rack-letter",   "rack-value"};
    default:
        return {UPRIGHT_FACE_WIDTH, UPRIGHT_FACE_HEIGHT, 29.5, 3.5, 0, 4.5, 12.9, 11.1, 27.6, 20.4,
                "upright-letter",   "upright-value"};
    }
}

// The height of the tile's top: an upright face shows its near side below it.
double TopHeight(const CTileShape& shape)
{
    return shape.edge > 0 ? shape.height - shape.edge - 0.5 : shape.body;
}

void RoundedBox(cairo_t* cr, double x, double y, double w, double h, double r)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void DrawInk(cairo_t* cr, const CArtBook& book, CArtFonts& fonts, const std::string& set,
             const CTileShape& shape, int32_t code, bool blank, ETileInk ink);

void DrawTile(cairo_t* cr, const CArtBook& book, CArtFonts& fonts, const std::string& set,
              const CTileShape& shape, int32_t code, bool blank, bool selected)
{
    const CDescriptionSection& look = book.Section("tiles", set);
    const double w = shape.body, h = TopHeight(shape);
    const double x = 0.5, y = 0.5;
    if (shape.shadow > 0)
    {
        RoundedBox(cr, x + shape.shadow, y + shape.shadow, w, h, shape.radius);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_fill(cr);
    }
    const uint32_t face = look.Colour("face"), edge = look.Colour("edge");
    // The upright face shows its near side below it.
    RoundedBox(cr, x, y, w, h + shape.edge, shape.radius);
    ArtSetColour(cr, edge);
    cairo_fill(cr);
    RoundedBox(cr, x + 0.8, y + 0.8, w - 2.2, h - 2.2, shape.radius * 0.8);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(x, y, x + w, y + h);
    ArtAddStop(gradient, 0, ArtShade(face, 1.07));
    ArtAddStop(gradient, 1, ArtShade(face, 0.93));
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
    // A thin light line along the upper left catches the light.
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_move_to(cr, x + 1.3, y + h - shape.radius);
    cairo_line_to(cr, x + 1.3, y + 1.3 + shape.radius * 0.3);
    cairo_line_to(cr, x + w - shape.radius, y + 1.3);
    cairo_stroke(cr);
    if (selected)
    {
        RoundedBox(cr, x + 1, y + 1, w - 2, h - 2, shape.radius);
        cairo_set_line_width(cr, 2.5);
        ArtSetColour(cr, look.Colour("selected-rim"));
        cairo_stroke(cr);
    }
    if (code >= 26)
        return;
    DrawInk(cr, book, fonts, set, shape, code, blank, ETileInk::Letter);
    if (!blank)
        DrawInk(cr, book, fonts, set, shape, code, blank, ETileInk::Value);
}
} // namespace

void DrawArtTile(cairo_t* cr, const CArtBook& book, CArtFonts& fonts, const std::string& set,
                 ETileForm form, int32_t code, bool blank, bool selected)
{
    DrawTile(cr, book, fonts, set, ShapeOf(form), code, blank, selected);
}

namespace
{
struct CTileInkPlace
{
    cairo_font_face_t* font;
    double letterSize, valueSize;
    std::string letter, value;
};

void DrawLetter(cairo_t* cr, const CTileInkPlace& ink, const CTileShape& shape, double away)
{
    ArtCentreText(cr, ink.font, ink.letterSize, ink.letter, shape.letterX - away,
                  shape.letterY - away * kClearingRise);
}

void DrawValue(cairo_t* cr, const CTileInkPlace& ink, const CTileShape& shape)
{
    ArtCornerText(cr, ink.font, ink.valueSize, ink.value, shape.valueX, shape.valueY);
}

// The pixels of the face that the drawing inks as a person sees it.
template <typename Draw> std::vector<bool> InkedPixels(const CTileShape& shape, Draw draw)
{
    CArtCanvas canvas(shape.width, shape.height);
    cairo_set_source_rgb(canvas.Cr(), 0, 0, 0);
    draw(canvas.Cr());
    const uint32_t* pixels = canvas.Pixels();
    std::vector<bool> inked(size_t(shape.width) * shape.height);
    for (int32_t y = 0; y < shape.height; ++y)
        for (int32_t x = 0; x < shape.width; ++x)
            inked[size_t(y) * shape.width + x] =
                pixels[size_t(y) * canvas.Stride() + x] >> 24 >= kArtTileInkAlpha;
    return inked;
}

// How far the letter moves up and left from its place: not at all, unless its ink would come
// within a pixel of the value's (the tail of a Q, the foot of a Z beside a "10"); then the least
// quarter-pixel step that keeps them apart.
double LetterClearing(const CTileInkPlace& ink, const CTileShape& shape)
{
    const std::vector<bool> value =
        InkedPixels(shape, [&](cairo_t* cr) { DrawValue(cr, ink, shape); });
    for (double away = 0;; away += 0.25)
    {
        const std::vector<bool> letter =
            InkedPixels(shape, [&](cairo_t* cr) { DrawLetter(cr, ink, shape, away); });
        if (!ArtInksTouch(letter, value, shape.width, shape.height) || away >= kMostClearing)
            return away;
    }
}
} // namespace

bool ArtInksTouch(const std::vector<bool>& a, const std::vector<bool>& b, int32_t width,
                  int32_t height)
{
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            if (b[size_t(y) * width + x])
                for (int32_t ny = std::max(y - 1, 0); ny <= std::min(y + 1, height - 1); ++ny)
                    for (int32_t nx = std::max(x - 1, 0); nx <= std::min(x + 1, width - 1); ++nx)
                        if (a[size_t(ny) * width + nx])
                            return true;
    return false;
}

namespace
{
void DrawInk(cairo_t* cr, const CArtBook& book, CArtFonts& fonts, const std::string& set,
             const CTileShape& shape, int32_t code, bool blank, ETileInk ink)
{
    const CDescriptionSection& look = book.Section("tiles", set);
    const std::string value = std::to_string(book.LetterValue(code));
    const CTileInkPlace place{fonts.Face(look.Text("font")),
                              look.Number(shape.letterKey, 4, 40) * shape.inkScale,
                              look.Number(shape.valueKey, 3, 20) * shape.inkScale *
                                  (value.size() > 1 ? kTwoDigitScale : 1),
                              std::string(1, char('A' + code)), value};
    ArtSetColour(cr, look.Colour(blank ? "blank-ink" : "ink"));
    if (blank)
        ArtCentreText(cr, place.font, place.letterSize, place.letter, 0.5 + shape.body / 2 - 0.3,
                      0.5 + TopHeight(shape) / 2 - 0.3);
    else if (ink == ETileInk::Value)
        DrawValue(cr, place, shape);
    else
        DrawLetter(cr, place, shape, LetterClearing(place, shape));
}
} // namespace

void DrawArtTileInk(cairo_t* cr, const CArtBook& book, CArtFonts& fonts, const std::string& set,
                    ETileForm form, int32_t code, bool blank, ETileInk ink)
{
    DrawInk(cr, book, fonts, set, ShapeOf(form), code, blank, ink);
}

namespace
{
struct CTileFiles
{
    const char* set;
    const char* letters;
    const char* blanks;
    const char* rack;
    const char* faces;
    const char* blankFaces;
};

// The light and dark sets are this turn's tiles; gold shows the tiles of earlier turns.
const CTileFiles s_sets[] = {
    {"light", "WB.gra", "WR.gra", "WBRack.gra", "Upright_Light.gra", "Upright_Light_Blank.gra"},
    {"dark", "WB_Dark.gra", "WR_Dark.gra", "WBRack_Dark.gra", "Upright_Dark.gra",
     "Upright_Dark_Blank.gra"},
    {"gold", "GB.gra", "GR.gra", nullptr, "Upright_Gold.gra", "Upright_Gold_Blank.gra"},
};

std::unique_ptr<CArtCanvas> Face(const CArtBook& book, CArtFonts& fonts, const std::string& set,
                                 const CTileShape& shape, int32_t code, bool blank, bool selected)
{
    auto canvas = std::make_unique<CArtCanvas>(shape.width, shape.height);
    DrawTile(canvas->Cr(), book, fonts, set, shape, code, blank, selected);
    cairo_surface_flush(canvas->Surface());
    return canvas;
}

std::unique_ptr<CArtCanvas> Face(const CArtBook& book, CArtFonts& fonts, const std::string& set,
                                 ETileForm form, int32_t code, bool blank, bool selected)
{
    return Face(book, fonts, set, ShapeOf(form), code, blank, selected);
}

// Whether a face of this size, centred on each cell of the upright row as the board centres it,
// lies inside every cell's outline with half a pixel to spare.
bool FaceFitsRow(int32_t row, int32_t width, int32_t height)
{
    constexpr double SPARE = 0.5;
    const double top = UprightRowLine(row), bottom = UprightRowLine(row + 1);
    for (int32_t col = 0; col < CELLS; ++col)
    {
        const CBoardBox box = UprightCellBox(row, col);
        const int32_t x = box.x + box.width / 2 - width / 2;
        const int32_t y = box.y + box.height / 2 - height / 2;
        if (y < top + SPARE || y + height > bottom - SPARE)
            return false;
        for (const int32_t edge : {y, y + height})
            if (x < UprightColumnX(col, edge) + SPARE ||
                x + width > UprightColumnX(col + 1, edge) - SPARE)
                return false;
    }
    return true;
}

// The upright face for a row: the widest that sits inside every square of the row in the
// proportions of the row's middle square, then as tall as still fits (a tile shows its near side
// below its top), so that the tiles shrink with depth as the squares do.
CTileShape RowFaceShape(int32_t row)
{
    const double middle = (UprightRowLine(row) + UprightRowLine(row + 1)) / 2.0;
    const double across = UprightColumnX(CELLS / 2 + 1, middle) - UprightColumnX(CELLS / 2, middle);
    const double down = UprightRowLine(row + 1) - UprightRowLine(row);
    int32_t width = int32_t(across), height = 0;
    for (; width > 1; --width)
    {
        height = int32_t(std::lround(width * down / across));
        if (FaceFitsRow(row, width, height))
            break;
    }
    while (FaceFitsRow(row, width, height + 1))
        ++height;
    CTileShape shape = ShapeOf(ETileForm::Upright);
    const double sx = double(width) / shape.width, sy = double(height) / shape.height;
    shape.width = width;
    shape.height = height;
    shape.body = width - 0.5;
    shape.radius *= std::min(sx, sy);
    shape.edge *= sy;
    shape.letterX *= sx;
    shape.letterY *= sy;
    shape.valueX *= sx;
    shape.valueY *= sy;
    shape.inkScale = std::sqrt(sx * sy);
    return shape;
}

// The face scaled by a light factor; premultiplied, so a channel never exceeds its alpha.
std::unique_ptr<CCoreGraphic> Lit(CArtCanvas& face, double factor)
{
    CArtCanvas lit(face.Width(), face.Height());
    const uint32_t* from = face.Pixels();
    uint32_t* to = lit.Pixels();
    for (int32_t y = 0; y < face.Height(); ++y)
        for (int32_t x = 0; x < face.Width(); ++x)
        {
            const uint32_t pixel = from[size_t(y) * face.Stride() + x];
            uint32_t out = pixel & 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8)
                out |= uint32_t(std::min<double>(pixel >> 24,
                                                 std::lround(((pixel >> shift) & 0xFF) * factor)))
                       << shift;
            to[size_t(y) * lit.Stride() + x] = out;
        }
    lit.Changed();
    return lit.Graphic(0, 0, "24a");
}

// Entry k x 225 + row x 15 + col: the face of code k for its cell, lit as the board is lit (from
// the upper left, so the cells of one diagonal share a light). The position is the tile's place
// inside its cell, the same on every cell, so the cells of one diagonal share one stored picture.
void WritePerCellFile(const CArtBook& book, CArtFonts& fonts, const std::string& set, bool blank,
                      const std::string& path)
{
    const CDescriptionSection& light = book.Section("light", "board");
    const double brightest = light.Number("brightest", 0.5, 1.5);
    const double darkest = light.Number("darkest", 0.5, 1.5);
    constexpr int32_t DIAGONALS = 2 * CELLS - 1;
    CArtFile file(path, CODES * CELLS * CELLS);
    for (int32_t code = 0; code < CODES; ++code)
    {
        const std::unique_ptr<CArtCanvas> face =
            Face(book, fonts, set, ETileForm::Flat, code, blank, false);
        std::unique_ptr<CCoreGraphic> lit[DIAGONALS];
        for (int32_t diagonal = 0; diagonal < DIAGONALS; ++diagonal)
        {
            lit[diagonal] =
                Lit(*face, brightest + (darkest - brightest) * diagonal / (DIAGONALS - 1.0));
            lit[diagonal]->SetPosition(int16_t(FLAT_TILE_OFFSET), int16_t(FLAT_TILE_OFFSET));
        }
        for (int32_t row = 0; row < CELLS; ++row)
            for (int32_t col = 0; col < CELLS; ++col)
                file.Add(*lit[row + col]);
    }
    file.Close();
}

// Entry 2k the selected look (carried by the pointer), 2k + 1 the look on the rack.
void WriteRackFile(const CArtBook& book, CArtFonts& fonts, const std::string& set,
                   const std::string& path)
{
    CArtFile file(path, 2 * CODES);
    for (int32_t code = 0; code < CODES; ++code)
        for (int32_t selected = 1; selected >= 0; --selected)
            file.Add(*Face(book, fonts, set, ETileForm::Rack, code, false, selected)
                          ->Graphic(0, 0, "argb32"));
    file.Close();
}

// Entry k the face of code k; then entry 27 + 27 x row + k the face sized for the row.
void WriteFaceFile(const CArtBook& book, CArtFonts& fonts, const std::string& set, bool blank,
                   const std::string& path)
{
    CArtFile file(path, CODES + CELLS * CODES);
    for (int32_t code = 0; code < CODES; ++code)
        file.Add(*Face(book, fonts, set, ETileForm::Upright, code, blank, false)
                      ->Graphic(0, 0, "argb32"));
    for (int32_t row = 0; row < CELLS; ++row)
    {
        const CTileShape shape = RowFaceShape(row);
        for (int32_t code = 0; code < CODES; ++code)
            file.Add(*Face(book, fonts, set, shape, code, blank, false)->Graphic(0, 0, "argb32"));
    }
    file.Close();
}
} // namespace

void WriteTileFiles(const CArtBook& book, CArtFonts& fonts, CArtOutput& output)
{
    for (const CTileFiles& files : s_sets)
    {
        for (int32_t blank = 0; blank < 2; ++blank)
        {
            const std::string cells = output.Graphics(blank ? files.blanks : files.letters);
            WritePerCellFile(book, fonts, files.set, blank, cells);
            output.AddBoardSheet(cells, EArtOverlay::PerCell);
            const std::string faces = output.Graphics(blank ? files.blankFaces : files.faces);
            WriteFaceFile(book, fonts, files.set, blank, faces);
            output.AddGridSheet(faces);
            output.AddBoardSheet(faces, EArtOverlay::Face);
        }
        if (files.rack)
        {
            WriteRackFile(book, fonts, files.set, output.Graphics(files.rack));
            output.AddGridSheet(output.Graphics(files.rack));
        }
    }
}
