#pragma once

#include <cairo.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One movie frame being drawn with Cairo, opaque, read back as 0xRRGGBB pixels.
class CMovieCanvas
{
public:
    CMovieCanvas(int32_t width, int32_t height);
    ~CMovieCanvas();
    CMovieCanvas(const CMovieCanvas&) = delete;
    CMovieCanvas& operator=(const CMovieCanvas&) = delete;

    cairo_t* Cairo() const { return m_cairo; }
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }

    void Fill(uint32_t rgb);
    // Centred on (x, y), in DejaVu Sans, bold when asked; alpha 0 to 1.
    void Text(const std::string& text, double x, double y, double size, uint32_t rgb, double alpha,
              bool bold = true);
    // A game tile drawn by the picture tool, with its letter, top left at (x, y).
    void Tile(char letter, double x, double y, int32_t side, double alpha = 1.0);

    std::vector<uint32_t> Pixels() const;

private:
    int32_t m_width;
    int32_t m_height;
    cairo_surface_t* m_surface;
    cairo_t* m_cairo;
    // Tile pictures by side, made once.
    std::map<int32_t, cairo_surface_t*> m_tiles;
};

void SetRgb(cairo_t* cairo, uint32_t rgb, double alpha = 1.0);

// Gives back Cairo's and fontconfig's caches, so that leak checks see only our own blocks; call it
// last, when no canvas is left.
void ReleaseMovieCanvasCaches();
