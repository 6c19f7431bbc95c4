/*
 * Paints a set's backdrop and the figure on separate canvases, copies both into tightly packed
 * pixel vectors and blends them there. One figure layer can therefore be laid over several
 * backdrops without being drawn again. The vectors carry no size of their own, so the backdrop and
 * the layer must both be CHARACTER_WIDTH by CHARACTER_HEIGHT. Colours are cut to the screen's
 * precision last, while the layer keeps its full alpha for the blend.
 */
#include "tools/characterart/CharacterPicture.h"

#include "tools/boardart/ArtCanvas.h"
#include "tools/boardart/ArtMaterials.h"

#include <cstring>

namespace
{
// A channel kept to the bits the game's 16-bit screen shows; the repeated top bits make the
// screen's conversion give back the same value. Fewer distinct values pack much smaller.
uint32_t Channel(uint32_t value, int bits)
{
    // Rounds to the nearest level the bits can hold. With 5 bits, 200 gives (6200 + 127) / 255 =
    // 24, which expands to 192 | 6 = 198, and the top five bits of 198 are 24 again. The shifts
    // need bits between 4 and 8.
    const uint32_t top = (value * ((1u << bits) - 1) + 127) / 255;
    return (top << (8 - bits)) | (top >> (2 * bits - 8));
}

uint32_t ScreenColour(uint32_t rgb)
{
    return Channel((rgb >> 16) & 0xFF, 5) << 16 | Channel((rgb >> 8) & 0xFF, 6) << 8 |
           Channel(rgb & 0xFF, 5);
}

CCharacterPixels Read(CArtCanvas& canvas)
{
    CCharacterPixels pixels(size_t(canvas.Width()) * canvas.Height());
    const uint32_t* from = canvas.Pixels();
    // The canvas's stride is counted in pixels and can differ from its width, so source and target
    // rows have separate offsets.
    for (int32_t y = 0; y < canvas.Height(); ++y)
        for (int32_t x = 0; x < canvas.Width(); ++x)
            pixels[size_t(y) * canvas.Width() + x] = from[size_t(y) * canvas.Stride() + x];
    return pixels;
}
} // namespace

CCharacterPixels DrawCharacterBackdrop(const CCharacterSet& set, int32_t number)
{
    CArtCanvas canvas(CHARACTER_WIDTH, CHARACTER_HEIGHT);
    // Each set's frame is cut from a different part of its material.
    ArtPaintMaterial(canvas, *set.frame, 37.0 * number, 53.0 * number, 1);
    cairo_t* cr = canvas.Cr();
    const double f = CHARACTER_FRAME, w = CHARACTER_WIDTH - 2 * f, h = CHARACTER_HEIGHT - 2 * f;
    // The frame's bevel: lit on its outer top and left, in shadow where it meets the window.
    cairo_set_line_width(cr, 1);
    // Half-pixel coordinates centre the one-pixel line on a row of pixels; whole ones would smear
    // it over two.
    cairo_rectangle(cr, 0.5, 0.5, CHARACTER_WIDTH - 1, CHARACTER_HEIGHT - 1);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
    cairo_stroke(cr);
    cairo_move_to(cr, 1.5, CHARACTER_HEIGHT - 1.5);
    cairo_line_to(cr, 1.5, 1.5);
    cairo_line_to(cr, CHARACTER_WIDTH - 1.5, 1.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
    cairo_stroke(cr);
    cairo_rectangle(cr, f, f, w, h);
    cairo_pattern_t* ground =
        cairo_pattern_create_radial(CHARACTER_WIDTH / 2.0, CHARACTER_HEIGHT * 0.45, 8,
                                    CHARACTER_WIDTH / 2.0, CHARACTER_HEIGHT * 0.5, h * 0.62);
    ArtAddStop(ground, 0, set.centre);
    ArtAddStop(ground, 1, set.rim);
    cairo_set_source(cr, ground);
    cairo_fill(cr);
    cairo_pattern_destroy(ground);
    cairo_rectangle(cr, f + 0.5, f + 0.5, w - 1, h - 1);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_stroke(cr);
    cairo_move_to(cr, f + 1.5, f + h - 1.5);
    cairo_line_to(cr, f + w - 1.5, f + h - 1.5);
    cairo_line_to(cr, f + w - 1.5, f + 1.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_stroke(cr);
    CCharacterPixels pixels = Read(canvas);
    for (uint32_t& pixel : pixels)
        pixel = ScreenColour(pixel & 0xFFFFFF);
    return pixels;
}

CCharacterLayer::CCharacterLayer(const CCharacterBook& book, CArtFonts& fonts,
                                 const CCharacterPose& pose)
{
    CArtCanvas canvas(CHARACTER_WIDTH, CHARACTER_HEIGHT);
    DrawCharacter(canvas.Cr(), book, fonts, pose);
    m_pixels = Read(canvas);
}

CCharacterPixels CCharacterLayer::Over(const CCharacterPixels& backdrop) const
{
    CCharacterPixels out(backdrop.size());
    for (size_t i = 0; i < out.size(); ++i)
    {
        // The layer is premultiplied, so only the backdrop is scaled. At alpha 128, keep is 127
        // and a backdrop channel of 200 adds (25400 + 127) / 255 = 100. A channel never exceeds
        // its alpha, so the sum stays within 255 and cannot carry into the next channel.
        const uint32_t top = m_pixels[i], keep = 255 - (top >> 24);
        uint32_t pixel = 0;
        for (int shift = 0; shift < 24; shift += 8)
        {
            const uint32_t under = (backdrop[i] >> shift) & 0xFF;
            pixel |= (((top >> shift) & 0xFF) + (under * keep + 127) / 255) << shift;
        }
        out[i] = ScreenColour(pixel);
    }
    return out;
}

CCharacterPixels CharacterIdleCrop(const CCharacterPixels& picture)
{
    CCharacterPixels crop(size_t(CHARACTER_IDLE_WIDTH) * CHARACTER_IDLE_HEIGHT);
    // Copies 126 rows of 116 pixels; the first starts at index 9 * 128 + 6 = 1158 of the full
    // picture.
    for (int32_t y = 0; y < CHARACTER_IDLE_HEIGHT; ++y)
        std::memcpy(&crop[size_t(y) * CHARACTER_IDLE_WIDTH],
                    &picture[size_t(y + CHARACTER_IDLE_Y) * CHARACTER_WIDTH + CHARACTER_IDLE_X],
                    size_t(CHARACTER_IDLE_WIDTH) * 4);
    return crop;
}
