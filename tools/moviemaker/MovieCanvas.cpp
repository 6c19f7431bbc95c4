/*
 * Draws movie frames with Cairo in memory and hands them back as plain pixels. A canvas owns one
 * surface and the context that draws on it, and Fill, Text and Tile all paint through that
 * context, so later calls cover earlier ones and font or colour settings carry over. Tile pictures
 * come from the picture tool, are kept by side length in m_tiles and live until the canvas is
 * destroyed. Pixels copies the finished frame out and leaves the surface as it was.
 */
#include "tools/moviemaker/MovieCanvas.h"

#include "core/CoreSurface.h"
#include "tools/gra/GraDrawing.h"

#include <fontconfig/fontconfig.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace
{
// A tile drawn by the picture tool, copied into a Cairo picture: the graphic's 32-bit
// premultiplied pixels are Cairo's own layout.
cairo_surface_t* MakeTilePicture(int32_t side)
{
    CGraPicture picture;
    picture.drawKind = "tile";
    picture.width = side;
    picture.height = side;
    picture.colours = {0xFFE8D2A6};
    std::unique_ptr<CCoreGraphic> graphic = MakeGraPicture(picture);
    CCoreSurface* surface = graphic->GetSurface();
    const uint8_t* pixels = surface->Lock(nullptr, 0);
    if (!pixels)
        throw std::runtime_error("cannot read a tile picture");
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
    uint8_t* to = cairo_image_surface_get_data(image);
    const int32_t stride = cairo_image_surface_get_stride(image);
    // Copied row by row, since the two pictures may pad their rows differently.
    for (int32_t y = 0; y < side; ++y)
        std::memcpy(to + size_t(y) * stride, pixels + size_t(y) * surface->GetPitch(),
                    size_t(side) * 4);
    surface->Unlock(nullptr);
    // Cairo has to be told that its pixels were written directly, or it may go on using older
    // contents.
    cairo_surface_mark_dirty(image);
    return image;
}
} // namespace

void SetRgb(cairo_t* cairo, uint32_t rgb, double alpha)
{
    cairo_set_source_rgba(cairo, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                          (rgb & 0xFF) / 255.0, alpha);
}

CMovieCanvas::CMovieCanvas(int32_t width, int32_t height)
    : m_width(width), m_height(height),
      m_surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)),
      m_cairo(cairo_create(m_surface))
{
}

CMovieCanvas::~CMovieCanvas()
{
    for (const auto& tile : m_tiles)
        cairo_surface_destroy(tile.second);
    // The context goes before the surface it draws on.
    cairo_destroy(m_cairo);
    cairo_surface_destroy(m_surface);
}

void CMovieCanvas::Fill(uint32_t rgb)
{
    SetRgb(m_cairo, rgb);
    cairo_paint(m_cairo);
}

void CMovieCanvas::Text(const std::string& text, double x, double y, double size, uint32_t rgb,
                        double alpha, bool bold)
{
    cairo_select_font_face(m_cairo, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(m_cairo, size);
    cairo_text_extents_t extents;
    cairo_text_extents(m_cairo, text.c_str(), &extents);
    // Centres the ink and not the advance width: with x 100, a width of 40 and an x_bearing of 2
    // the pen starts at 78, so the ink runs from 80 to 120.
    cairo_move_to(m_cairo, x - extents.width / 2 - extents.x_bearing,
                  y - extents.height / 2 - extents.y_bearing);
    SetRgb(m_cairo, rgb, alpha);
    cairo_show_text(m_cairo, text.c_str());
}

void CMovieCanvas::Tile(char letter, double x, double y, int32_t side, double alpha)
{
    // A new side inserts a null entry, and the reference lets the picture made below land in the
    // map itself. Should making it throw, the null stays and the next call tries again.
    cairo_surface_t*& picture = m_tiles[side];
    if (!picture)
        picture = MakeTilePicture(side);
    cairo_set_source_surface(m_cairo, picture, x, y);
    cairo_paint_with_alpha(m_cairo, alpha);
    Text(std::string(1, letter), x + side * 0.47, y + side * 0.5, side * 0.62, 0x3A2A1A, alpha);
}

std::vector<uint32_t> CMovieCanvas::Pixels() const
{
    // Pending drawing must reach memory before the bytes are read directly.
    cairo_surface_flush(m_surface);
    const uint8_t* data = cairo_image_surface_get_data(m_surface);
    const int32_t stride = cairo_image_surface_get_stride(m_surface);
    std::vector<uint32_t> pixels(size_t(m_width) * m_height);
    for (int32_t y = 0; y < m_height; ++y)
        std::memcpy(pixels.data() + size_t(y) * m_width, data + size_t(y) * stride,
                    size_t(m_width) * 4);
    // Cairo leaves the unused top byte of its RGB24 pixels undefined.
    for (uint32_t& pixel : pixels)
        pixel &= 0xFFFFFF;
    return pixels;
}

void ReleaseMovieCanvasCaches()
{
    // Cairo is reset first, because its font caches still hold fontconfig objects that FcFini
    // expects to be released.
    cairo_debug_reset_static_data();
    FcFini();
}
