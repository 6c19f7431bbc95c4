/*
 * Turns planned pictures into finished Cairo surfaces. Paint draws a picture's look and, when it
 * has a backdrop, lays it over the matching cut of that backdrop, which Panel supplies from a map
 * keyed by picture index. Panel in turn calls Paint for a backdrop that has one of its own, so the
 * two recurse down the chain, which must end in a picture whose backdrop is below zero. The layout
 * is held by reference and has to outlive the cache.
 */
#include "tools/menugen/MenuGenPanels.h"

namespace
{

// A round picture stays transparent where its look is, so the hit tests pass through its
// corners; every other pixel is opaque.
void ClearOutside(cairo_surface_t* picture, cairo_surface_t* look)
{
    cairo_surface_flush(picture);
    cairo_surface_flush(look);
    const int32_t width = cairo_image_surface_get_width(picture);
    const int32_t height = cairo_image_surface_get_height(picture);
    unsigned char* out = cairo_image_surface_get_data(picture);
    const unsigned char* in = cairo_image_surface_get_data(look);
    const int32_t outStride = cairo_image_surface_get_stride(picture);
    const int32_t inStride = cairo_image_surface_get_stride(look);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            // Alpha is the top byte of an ARGB32 pixel. Only an alpha of exactly zero clears, so a
            // half-covered rim pixel keeps its blend with the panel.
            const uint32_t pixel = *reinterpret_cast<const uint32_t*>(in + y * inStride + x * 4);
            if ((pixel >> 24) == 0)
                *reinterpret_cast<uint32_t*>(out + y * outStride + x * 4) = 0;
        }
    cairo_surface_mark_dirty(picture);
}

} // namespace

cairo_surface_t* CMenuGenPanelCache::Panel(int32_t index)
{
    auto found = m_panels.find(index);
    if (found != m_panels.end())
        return found->second;
    // A backdrop that lies on one itself (a table line under its cells) is shown as drawn.
    const SMenuGenPlanned& p = m_layout.pictures[size_t(index)];
    cairo_surface_t* surface =
        p.backdrop >= 0 ? Paint(index)
                        : PaintMenuPicture(p.look, p.width, p.height, p.state, p.round, p.marker);
    // The map owns the surface from here on, also one that came from Paint, so callers of Panel
    // must not destroy it.
    m_panels[index] = surface;
    return surface;
}

cairo_surface_t* CMenuGenPanelCache::Paint(int32_t index)
{
    const SMenuGenPlanned& p = m_layout.pictures[size_t(index)];
    cairo_surface_t* look = PaintMenuPicture(p.look, p.width, p.height, p.state, p.round, p.marker);
    if (p.backdrop < 0)
    {
        if (!p.text.empty())
            PaintMenuWords(look, p.text);
        return look;
    }
    const SMenuGenPlanned& panel = m_layout.pictures[size_t(p.backdrop)];
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width, p.height);
    cairo_t* cr = cairo_create(picture);
    // The offset lines the panel up with the picture: for a panel at x 100 and a picture at x 130
    // it is -30, so the picture's left edge shows the panel's column 30.
    cairo_set_source_surface(cr, Panel(p.backdrop), panel.x - p.x, panel.y - p.y);
    cairo_paint(cr);
    cairo_set_source_surface(cr, look, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    if (p.round)
        ClearOutside(picture, look);
    cairo_surface_destroy(look);
    if (!p.text.empty())
        PaintMenuWords(picture, p.text);
    cairo_surface_flush(picture);
    return picture;
}
