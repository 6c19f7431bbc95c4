// The tile faces as the art tool draws them: a letter keeps clear of its value on every form.

#include "game/BoardGeometry.h"
#include "tools/boardart/ArtBook.h"
#include "tools/boardart/ArtCanvas.h"
#include "tools/boardart/TilePictures.h"

#include <gtest/gtest.h>

namespace
{
using namespace BoardGeometry;

constexpr uint32_t kInked = 48; // alpha from which a person sees ink

// Draws either the letter or the value alone and returns one flag per pixel, row by row, so that
// pixel (x, y) is at y * width + x.
std::vector<bool> Ink(const CArtBook& book, CArtFonts& fonts, ETileForm form, int32_t code,
                      ETileInk ink, int32_t width, int32_t height)
{
    CArtCanvas canvas(width, height);
    DrawArtTileInk(canvas.Cr(), book, fonts, "light", form, code, false, ink);
    const uint32_t* pixels = canvas.Pixels();
    std::vector<bool> inked(size_t(width) * height);
    // The shift leaves the alpha byte, so 47 is no ink and 48 is. Canvas rows are Stride() pixels
    // apart while the result is packed at the width, hence the two different indexes.
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            inked[size_t(y) * width + x] = pixels[size_t(y) * canvas.Stride() + x] >> 24 >= kInked;
    return inked;
}

TEST(BoardArtTiles, NoLetterTouchesItsValue)
{
    const CArtBook book(LEXAVANT_SOURCE_DIR "/data/art");
    CArtFonts fonts(LEXAVANT_FONT_DIR);
    struct SForm
    {
        ETileForm form;
        int32_t width, height;
    };
    for (const SForm& f : {SForm{ETileForm::Flat, FLAT_TILE_SIZE, FLAT_TILE_SIZE},
                           SForm{ETileForm::Rack, RACK_TILE_WIDTH, RACK_TILE_HEIGHT},
                           SForm{ETileForm::Upright, UPRIGHT_FACE_WIDTH, UPRIGHT_FACE_HEIGHT}})
        for (int32_t code = 0; code < 26; ++code)
        {
            SCOPED_TRACE(std::string(1, char('A' + code)) + " form " + std::to_string(int(f.form)));
            // Letter and value are drawn on separate canvases, because on a shared one their ink
            // could not be told apart.
            const std::vector<bool> letter =
                Ink(book, fonts, f.form, code, ETileInk::Letter, f.width, f.height);
            const std::vector<bool> value =
                Ink(book, fonts, f.form, code, ETileInk::Value, f.width, f.height);
            int32_t touching = 0;
            for (int32_t y = 0; y < f.height; ++y)
                for (int32_t x = 0; x < f.width; ++x)
                {
                    if (!value[size_t(y) * f.width + x])
                        continue;
                    // Looks at the value's pixel and its eight neighbours, so touching corners
                    // count too. With value ink at (10, 10), letter ink at (11, 11) adds one,
                    // while at (12, 10) a clear column lies between and nothing is added.
                    for (int32_t dy = -1; dy <= 1; ++dy)
                        for (int32_t dx = -1; dx <= 1; ++dx)
                        {
                            const int32_t nx = x + dx, ny = y + dy;
                            // The bounds come first: at the picture's edge a neighbour may lie
                            // outside, and the index must not be formed from it.
                            touching += nx >= 0 && ny >= 0 && nx < f.width && ny < f.height &&
                                        letter[size_t(ny) * f.width + nx];
                        }
                }
            EXPECT_EQ(touching, 0);
        }
}
} // namespace
