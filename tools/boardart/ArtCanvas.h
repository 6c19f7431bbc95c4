#pragma once

// A Cairo drawing surface for one picture and the small colour and noise helpers every board
// picture uses. Pixels are premultiplied ARGB32, as Cairo keeps them and as the engine's 32-bit
// graphics expect.

#include "core/CoreGraphic.h"

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>

class CArtCanvas
{
public:
    CArtCanvas(int32_t width, int32_t height);
    ~CArtCanvas();
    CArtCanvas(const CArtCanvas&) = delete;
    CArtCanvas& operator=(const CArtCanvas&) = delete;

    cairo_t* Cr() const { return m_cr; }
    cairo_surface_t* Surface() const { return m_surface; }
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }

    // Direct pixel access: Pixels flushes Cairo's drawing, Changed tells Cairo about writes.
    uint32_t* Pixels();
    int32_t Stride() const { return cairo_image_surface_get_stride(m_surface) / 4; }
    void Changed() { cairo_surface_mark_dirty(m_surface); }

    // Every pixel's alpha becomes 0 or 255 (colour unpremultiplied first), so that drawing the
    // picture twice over itself leaves the same pixels.
    void HardenAlpha();

    // The picture as a graphic at (x, y) in a format of the picture tool ("argb32", "565",
    // "24a", ...).
    std::unique_ptr<CCoreGraphic> Graphic(int16_t x, int16_t y, const std::string& format);

private:
    int32_t m_width;
    int32_t m_height;
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
};

// Cairo source colours from 0xAARRGGBB.
void ArtSetColour(cairo_t* cr, uint32_t argb);
void ArtAddStop(cairo_pattern_t* pattern, double offset, uint32_t argb);
// Mixes two colours, t = 0 gives a; and scales a colour's red, green and blue.
uint32_t ArtMix(uint32_t a, uint32_t b, double t);
uint32_t ArtShade(uint32_t argb, double factor);
// A premultiplied pixel of an opaque colour.
uint32_t ArtOpaque(uint32_t argb);

// Smooth value noise in 0..1 and its sum over octaves (fractal noise, also 0..1).
double ArtNoise(double x, double y, uint32_t seed);
double ArtFractalNoise(double x, double y, int32_t octaves, uint32_t seed);
