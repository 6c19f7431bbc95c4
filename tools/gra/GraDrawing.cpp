/*
 * Turns picture descriptions into engine graphics by way of cairo. MakeGraPicture loads a PNG or
 * lets Draw paint one of the simple kinds on a new image, and MakeGraGraphic copies the pixels
 * into a graphic of its own, so the image can go afterwards. Errors are thrown as
 * std::runtime_error, and MakeGraPicture puts the description's line number in front of those from
 * the copy. Small owner structs release the cairo objects on every way out.
 */
#include "tools/gra/GraDrawing.h"

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <stdexcept>

// 32 bits a pixel, then the masks for red, green, blue and alpha. This is the channel order of
// cairo's ARGB32, which lets whole rows be copied in both directions.
const CCorePixelFormat g_graArgb32 = {32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000};

namespace
{
// Destroys the surface at the end of the scope, also when an exception leaves it. A copy would
// destroy it twice, so pass the raw pointer on instead.
struct CCairoSurface
{
    cairo_surface_t* surface;
    ~CCairoSurface() { cairo_surface_destroy(surface); }
};

struct CCairo
{
    cairo_t* cr;
    ~CCairo() { cairo_destroy(cr); }
};

// Scale brightens or darkens the colour channels but not the alpha. Each channel stops at 1.0:
// 0xE8 at 1.25 would be about 1.14 and becomes 1.0.
void SetColour(cairo_t* cr, uint32_t argb, double scale = 1.0)
{
    const auto channel = [&](int shift)
    { return std::min(1.0, ((argb >> shift) & 0xFF) / 255.0 * scale); };
    cairo_set_source_rgba(cr, channel(16), channel(8), channel(0), (argb >> 24) / 255.0);
}

// A description may name fewer colours than its drawing uses; the fallback fills in for the rest.
uint32_t Colour(const CGraPicture& picture, size_t i, uint32_t fallback)
{
    return i < picture.colours.size() ? picture.colours[i] : fallback;
}

// Angles grow clockwise because y points down, so the four arcs run from the upper right corner
// around, and cairo joins them with straight lines. The new sub-path keeps a line from being drawn
// from an earlier point.
void RoundedRectangle(cairo_t* cr, double x, double y, double w, double h, double r)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void Draw(cairo_t* cr, const CGraPicture& p)
{
    const double w = p.width, h = p.height;
    if (p.drawKind == "fill")
    {
        SetColour(cr, Colour(p, 0, 0xFF808080));
        cairo_paint(cr);
    }
    else if (p.drawKind == "gradient")
    {
        cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, h);
        // The loop index is also the offset: stop 0 is the top edge and stop 1 the bottom. Without
        // colours the gradient runs from white to black.
        for (int stop = 0; stop < 2; ++stop)
        {
            const uint32_t c = Colour(p, size_t(stop), stop ? 0xFF000000 : 0xFFFFFFFF);
            cairo_pattern_add_color_stop_rgba(gradient, stop, ((c >> 16) & 0xFF) / 255.0,
                                              ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                                              (c >> 24) / 255.0);
        }
        cairo_set_source(cr, gradient);
        cairo_paint(cr);
        cairo_pattern_destroy(gradient);
    }
    else if (p.drawKind == "disc")
    {
        // The shorter side sets the radius, less half a pixel to stay inside the edge: 40x20 gives
        // 9.5.
        cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2 - 0.5, 0, 2 * M_PI);
        SetColour(cr, Colour(p, 0, 0xFFFFFFFF));
        cairo_fill(cr);
    }
    else if (p.drawKind == "tile")
    {
        // A face with a light upper-left and a dark lower-right bevel.
        const uint32_t face = Colour(p, 0, 0xFFE8D8B0);
        // Three shapes lie over each other. At 64x64, r is 8 and edge 4: the dark one spans 0.5 to
        // 63.5, the light one 0.5 to 59.5 and the face 4 to 60, so light remains at the left and
        // top and dark at the right and bottom. Below 16 pixels edge stays at 1.
        const double r = std::min(w, h) / 8, edge = std::max(1.0, std::min(w, h) / 16);
        RoundedRectangle(cr, 0.5, 0.5, w - 1, h - 1, r);
        SetColour(cr, face, 0.6);
        cairo_fill(cr);
        RoundedRectangle(cr, 0.5, 0.5, w - 1 - edge, h - 1 - edge, r);
        SetColour(cr, face, 1.25);
        cairo_fill(cr);
        RoundedRectangle(cr, edge, edge, w - 2 * edge, h - 2 * edge, r * 0.75);
        SetColour(cr, face);
        cairo_fill(cr);
    }
    else
        throw std::runtime_error("line " + std::to_string(p.line) + ": unknown drawing " +
                                 p.drawKind);
}
} // namespace

// Reads the image but does not destroy it; that stays with the caller. The result owns its own
// pixels.
std::unique_ptr<CCoreGraphic> MakeGraGraphic(cairo_surface_t* made, int16_t x, int16_t y)
{
    // Finishes drawing that cairo may still hold back, which must happen before the pixels are
    // read directly.
    cairo_surface_flush(made);
    // Cairo's ARGB32 is premultiplied, one native 32-bit word a pixel: the engine's 32 class.
    const int32_t width = cairo_image_surface_get_width(made);
    const int32_t height = cairo_image_surface_get_height(made);
    const int32_t stride = cairo_image_surface_get_stride(made);
    const uint8_t* data = cairo_image_surface_get_data(made);
    // Checked before the casts below, which would otherwise wrap a large size to a wrong or
    // negative one.
    if (width > 32766 || height > 32766)
        throw std::runtime_error("picture too large");
    auto graphic = std::make_unique<CCoreGraphic>();
    if (!graphic->Create(x, y, int16_t(width), int16_t(height), &g_graArgb32,
                         CORE_SURFACE_DIRECTDRAW))
        throw std::runtime_error("cannot create a graphic");
    CCoreSurface* to = graphic->GetSurface();
    uint8_t* pixels = to->Lock(nullptr, 0);
    if (!pixels)
        throw std::runtime_error("cannot lock a graphic");
    if (cairo_image_surface_get_format(made) == CAIRO_FORMAT_ARGB32)
        for (int32_t row = 0; row < height; ++row)
            std::memcpy(pixels + size_t(row) * to->GetPitch(), data + size_t(row) * stride,
                        size_t(width) * 4);
    else
        for (int32_t row = 0; row < height; ++row)
            for (int32_t column = 0; column < width; ++column)
            {
                // An opaque PNG comes as RGB24, whose fourth byte is undefined.
                uint32_t value;
                // Copying through memcpy avoids any demand on the alignment of the byte buffers.
                std::memcpy(&value, data + size_t(row) * stride + 4 * size_t(column), 4);
                // Forces full opacity and leaves the colour alone: 0x00123456 becomes 0xFF123456.
                value |= 0xFF000000u;
                std::memcpy(pixels + size_t(row) * to->GetPitch() + 4 * size_t(column), &value, 4);
            }
    to->Unlock(nullptr);
    return graphic;
}

std::unique_ptr<CCoreGraphic> MakeGraPicture(const CGraPicture& picture)
{
    cairo_surface_t* made =
        picture.pngFile.empty()
            ? cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height)
            : cairo_image_surface_create_from_png(picture.pngFile.c_str());
    // Taken over before the status is checked. Cairo returns an error surface and not null, for a
    // missing PNG for instance, and the throw below then releases that too.
    CCairoSurface surface{made};
    if (cairo_surface_status(made) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("line " + std::to_string(picture.line) +
                                 ": cannot make the picture " + picture.pngFile + ": " +
                                 cairo_status_to_string(cairo_surface_status(made)));
    if (picture.pngFile.empty())
    {
        // The context ends with this block, before the pixels are read.
        CCairo cairo{cairo_create(made)};
        Draw(cairo.cr, picture);
    }
    try
    {
        return MakeGraGraphic(made, picture.x, picture.y);
    }
    catch (const std::runtime_error& failure)
    {
        throw std::runtime_error("line " + std::to_string(picture.line) + ": " + failure.what());
    }
}
