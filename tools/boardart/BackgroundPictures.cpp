/*
 * Draws each background as a material covering the whole canvas, darkened towards the corners, and
 * packs them into one file. WriteBackgroundFiles takes the names in s_backgrounds in turn, so
 * their order there is the order of the entries.
 */
#include "tools/boardart/BackgroundPictures.h"

#include "game/BoardGeometry.h"
#include "tools/boardart/ArtCanvas.h"
#include "tools/boardart/ArtFile.h"

#include <cmath>

using namespace BoardGeometry;

namespace
{
const char* const s_backgrounds[] = {"0", "1", "2", "3", "4", "5", "training"};

void Vignette(CArtCanvas& canvas, double strength)
{
    cairo_t* cr = canvas.Cr();
    const double w = canvas.Width(), h = canvas.Height();
    // The shade is clear within 0.3 of the height from the centre and reaches full strength at
    // half the diagonal, exactly in the corners: for 800 x 506 that is from about 152 to 473
    // pixels.
    cairo_pattern_t* shade =
        cairo_pattern_create_radial(w / 2, h / 2, h * 0.3, w / 2, h / 2, std::hypot(w, h) / 2);
    cairo_pattern_add_color_stop_rgba(shade, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, strength);
    cairo_set_source(cr, shade);
    cairo_paint(cr);
    cairo_pattern_destroy(shade);
}

void Paint(const CArtBook& book, const CDescriptionSection& section, CArtCanvas& canvas)
{
    ArtPaintMaterial(canvas, book.Material(section, "surface"), 0, 0, 1);
    Vignette(canvas, section.Number("vignette", 0, 1));
}

} // namespace

void WriteBackgroundFiles(const CArtBook& book, CArtFonts&, CArtOutput& output)
{
    const std::string path = output.Graphics("Background.gra");
    CArtFile file(path, int32_t(std::size(s_backgrounds)));
    for (const char* name : s_backgrounds)
    {
        CArtCanvas canvas(GAME_LAYER_WIDTH, GAME_LAYER_HEIGHT);
        Paint(book, book.Section("background", name), canvas);
        file.Add(*canvas.Graphic(0, 0, "565"));
    }
    file.Close();
    output.AddGridSheet(path);
}
