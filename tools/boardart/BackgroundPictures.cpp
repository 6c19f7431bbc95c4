#include "tools/boardart/BackgroundPictures.h"

#include "game/BoardGeometry.h"
#include "tools/boardart/ArtCanvas.h"
#include "tools/boardart/ArtFile.h"
#include "tools/boardart/TilePictures.h"

#include <cmath>

using namespace BoardGeometry;

namespace
{
const char* const s_backgrounds[] = {"0", "1", "2", "3", "4", "5", "training"};

void Vignette(CArtCanvas& canvas, double strength)
{
    cairo_t* cr = canvas.Cr();
    const double w = canvas.Width(), h = canvas.Height();
    cairo_pattern_t* shade =
        cairo_pattern_create_radial(w / 2, h / 2, h * 0.3, w / 2, h / 2, std::hypot(w, h) / 2);
    cairo_pattern_add_color_stop_rgba(shade, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, strength);
    cairo_set_source(cr, shade);
    cairo_paint(cr);
    cairo_pattern_destroy(shade);
}

void Paint(const CArtBook& book, const CArtSection& section, CArtCanvas& canvas)
{
    ArtPaintMaterial(canvas, book.Material(section, "surface"), 0, 0, 1);
    Vignette(canvas, section.Number("vignette", 0, 1));
}

void Splash(const CArtBook& book, CArtFonts& fonts, CArtOutput& output)
{
    const CArtSection& look = book.Section("splash", "about");
    CArtCanvas canvas(SCREEN_WIDTH, SCREEN_HEIGHT);
    ArtPaintMaterial(canvas, book.Material(look, "surface"), 0, 0, 1);
    Vignette(canvas, look.Number("vignette", 0, 1));
    cairo_t* cr = canvas.Cr();
    cairo_font_face_t* title = fonts.Face(look.Text("title-font"));
    const double size = look.Number("title-size", 10, 200);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    ArtCentreText(cr, title, size, look.Words("title"), SCREEN_WIDTH / 2.0 + 3, 213);
    ArtSetColour(cr, look.Colour("title-ink"));
    ArtCentreText(cr, title, size, look.Words("title"), SCREEN_WIDTH / 2.0, 210);
    // The word laid out in rack tiles below the title.
    const std::string word = look.Text("word");
    const double left = SCREEN_WIDTH / 2.0 - (word.size() * RACK_PITCH - 3) / 2.0;
    for (size_t i = 0; i < word.size(); ++i)
    {
        if (word[i] < 'A' || word[i] > 'Z')
            look.Fail("the word takes the letters A to Z");
        cairo_save(cr);
        cairo_translate(cr, std::floor(left + i * RACK_PITCH), 300);
        DrawArtTile(cr, book, fonts, look.Text("tile-set"), ETileForm::Rack, word[i] - 'A', false,
                    false);
        cairo_restore(cr);
    }
    ArtSetColour(cr, look.Colour("title-ink"));
    ArtCentreText(cr, title, look.Number("subtitle-size", 6, 60), look.Words("subtitle"),
                  SCREEN_WIDTH / 2.0, 400);
    const std::string path = output.programFolder + "/Menu/About.gra";
    CArtFile file(path, 1);
    file.Add(*canvas.Graphic(0, 0, "565"));
    file.Close();
    output.AddGridSheet(path);
}
} // namespace

void WriteBackgroundFiles(const CArtBook& book, CArtFonts& fonts, CArtOutput& output)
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
    Splash(book, fonts, output);
}
