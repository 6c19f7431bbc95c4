/*
 * Provides a cairo picture to draw on, its conversion to a game graphic, and the colour and noise
 * arithmetic used for drawing. Colours are passed as 0xAARRGGBB with plain channels, while the
 * pixels of the surface are premultiplied by alpha, so code that touches pixels directly has to
 * convert between the two. The noise functions depend only on their arguments, so the same seed
 * gives the same picture.
 */
#include "tools/boardart/ArtCanvas.h"

#include "tools/gra/GraDrawing.h"
#include "tools/gra/GraWriter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

CArtCanvas::CArtCanvas(int32_t width, int32_t height)
    : m_width(width), m_height(height),
      m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      m_cr(cairo_create(m_surface))
{
    // A context made on a failed surface carries an error status itself, so this one check covers
    // both calls.
    if (cairo_status(m_cr) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot make a " + std::to_string(width) + "x" +
                                 std::to_string(height) + " picture");
}

CArtCanvas::~CArtCanvas()
{
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
}

uint32_t* CArtCanvas::Pixels()
{
    // Cairo may hold back drawing, so it is flushed before the memory is read. Code that writes
    // through the pointer must call Changed() afterwards, as HardenAlpha does.
    cairo_surface_flush(m_surface);
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(m_surface));
}

// Makes every pixel either fully clear or fully opaque, splitting at alpha 128. Kept pixels have
// the premultiplication undone: 0x80400000 has red 64 at alpha 128, and 64 * 255 / 128 = 127 gives
// 0xFF7F0000.
void CArtCanvas::HardenAlpha()
{
    uint32_t* pixels = Pixels();
    for (int32_t y = 0; y < m_height; ++y)
        for (int32_t x = 0; x < m_width; ++x)
        {
            uint32_t& pixel = pixels[size_t(y) * Stride() + x];
            const uint32_t alpha = pixel >> 24;
            if (alpha < 128)
            {
                pixel = 0;
                continue;
            }
            const auto channel = [&](int shift)
            { return std::min<uint32_t>(255, ((pixel >> shift) & 0xFF) * 255 / alpha); };
            pixel = 0xFF000000u | channel(16) << 16 | channel(8) << 8 | channel(0);
        }
    Changed();
}

std::unique_ptr<CCoreGraphic> CArtCanvas::Graphic(int16_t x, int16_t y, const std::string& format)
{
    std::unique_ptr<CCoreGraphic> drawn = MakeGraGraphic(m_surface, x, y);
    if (format == "argb32")
        return drawn;
    const CCorePixelFormat to = GraFormatNamed(format);
    const CCoreRect all{0, 0, m_width, m_height};
    auto converted = std::make_unique<CCoreGraphic>();
    if (!converted->CreateFromGraphic(drawn->GetSurface(), &all, &to))
        throw std::runtime_error("cannot convert a picture to " + format);
    // The converted graphic is built from the surface alone, so the position has to be set again.
    converted->SetPosition(x, y);
    return converted;
}

void ArtSetColour(cairo_t* cr, uint32_t argb)
{
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                          (argb & 0xFF) / 255.0, (argb >> 24) / 255.0);
}

void ArtAddStop(cairo_pattern_t* pattern, double offset, uint32_t argb)
{
    cairo_pattern_add_color_stop_rgba(pattern, offset, ((argb >> 16) & 0xFF) / 255.0,
                                      ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
                                      (argb >> 24) / 255.0);
}

// Blends all four channels, alpha included, with t as a weight from 0 to 256. The ends return a
// and b exactly, and adding 128 rounds: 0 to 255 at one half gives (255 * 128 + 128) >> 8 = 128.
uint32_t ArtMix(uint32_t a, uint32_t b, double t)
{
    const int32_t weight = int32_t(std::clamp(t, 0.0, 1.0) * 256 + 0.5);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int32_t from = (a >> shift) & 0xFF, to = (b >> shift) & 0xFF;
        out |= uint32_t(from + (((to - from) * weight + 128) >> 8)) << shift;
    }
    return out;
}

// Alpha is left alone. A factor above 1 brightens and is capped, so 200 * 1.5 = 300 becomes 255.
uint32_t ArtShade(uint32_t argb, double factor)
{
    uint32_t out = argb & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
        out |= uint32_t(std::clamp(std::lround(((argb >> shift) & 0xFF) * factor), 0L, 255L))
               << shift;
    return out;
}

uint32_t ArtOpaque(uint32_t argb)
{
    return argb | 0xFF000000u;
}

namespace
{
// Hashes a grid point to a repeatable value from 0 to 1. The arithmetic is unsigned so that
// overflow wraps, which also makes negative coordinates usable.
double Lattice(int32_t x, int32_t y, uint32_t seed)
{
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFFFF) / double(0xFFFFFF);
}

// Keeps 0 and 1 in place but is flat at both ends, so neighbouring noise cells join without a
// crease. 0.25 becomes 0.15625.
double Smooth(double t)
{
    return t * t * (3 - 2 * t);
}
} // namespace

double ArtNoise(double x, double y, uint32_t seed)
{
    // Floor, unlike a cast, rounds down below zero as well: -0.25 lies in cell -1 at fraction
    // 0.75.
    const double fx = std::floor(x), fy = std::floor(y);
    const int32_t ix = int32_t(fx), iy = int32_t(fy);
    const double tx = Smooth(x - fx), ty = Smooth(y - fy);
    const double top =
        Lattice(ix, iy, seed) + (Lattice(ix + 1, iy, seed) - Lattice(ix, iy, seed)) * tx;
    const double bottom = Lattice(ix, iy + 1, seed) +
                          (Lattice(ix + 1, iy + 1, seed) - Lattice(ix, iy + 1, seed)) * tx;
    return top + (bottom - top) * ty;
}

// Each octave counts half as much as the one before, and dividing by the sum of weights, 1.75 for
// three octaves, keeps the result from 0 to 1. octaves must be at least 1, or that sum is 0.
double ArtFractalNoise(double x, double y, int32_t octaves, uint32_t seed)
{
    double sum = 0, weight = 1, total = 0;
    for (int32_t octave = 0; octave < octaves; ++octave)
    {
        sum += ArtNoise(x, y, seed + uint32_t(octave) * 101u) * weight;
        total += weight;
        weight *= 0.5;
        x *= 2.03;
        y *= 2.03;
    }
    return sum / total;
}
