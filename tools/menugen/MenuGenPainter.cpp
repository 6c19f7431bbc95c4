#include "tools/menugen/MenuGenPainter.h"

#include <cmath>
#include <stdexcept>

namespace
{

struct SColour
{
    double r, g, b;
};

SColour Mix(SColour a, SColour b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

void Set(cairo_t* cr, SColour c, double alpha = 1.0)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void RoundedRectangle(cairo_t* cr, double x, double y, double w, double h, double r)
{
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Planks of warm wood with a wavy grain; deterministic.
void PaintWood(cairo_t* cr, double w, double h)
{
    const SColour light{0.66, 0.45, 0.26};
    const SColour dark{0.45, 0.28, 0.15};
    cairo_pattern_t* base = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(base, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(base, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, base);
    cairo_paint(cr);
    cairo_pattern_destroy(base);
    const double plank = 60;
    cairo_set_line_width(cr, 1.0);
    for (double top = 0; top < h; top += plank)
    {
        for (int grain = 0; grain < 14; ++grain)
        {
            const double y0 = top + 3 + grain * (plank - 6) / 14.0;
            cairo_move_to(cr, 0, y0);
            for (double x = 0; x <= w; x += 8)
                cairo_line_to(cr, x,
                              y0 + 2.2 * std::sin(x / (37.0 + grain * 5) + top * 0.13 + grain));
            Set(cr, dark, 0.18 + 0.06 * (grain % 3));
            cairo_stroke(cr);
        }
        cairo_move_to(cr, 0, top + 0.5);
        cairo_line_to(cr, w, top + 0.5);
        Set(cr, {0.25, 0.14, 0.07}, 0.6);
        cairo_stroke(cr);
    }
}

// Cream marble with soft grey veins; deterministic.
void PaintMarble(cairo_t* cr, double w, double h)
{
    cairo_pattern_t* base = cairo_pattern_create_linear(0, 0, w, h);
    cairo_pattern_add_color_stop_rgb(base, 0, 0.95, 0.92, 0.86);
    cairo_pattern_add_color_stop_rgb(base, 1, 0.86, 0.82, 0.75);
    cairo_set_source(cr, base);
    cairo_paint(cr);
    cairo_pattern_destroy(base);
    for (int vein = 0; vein < 9; ++vein)
    {
        double x = w * ((vein * 37) % 100) / 100.0;
        double y = 0;
        cairo_move_to(cr, x, y);
        while (y < h)
        {
            y += 12;
            x += 9 * std::sin(y / 23.0 + vein * 1.7) + 4 * std::cos(y / 7.0 + vein);
            cairo_line_to(cr, x, y);
        }
        cairo_set_line_width(cr, 0.8 + (vein % 3) * 0.6);
        Set(cr, {0.55, 0.52, 0.50}, 0.22);
        cairo_stroke(cr);
    }
}

// A raised (or, pressed, sunken) plate with a light upper-left and a dark lower-right edge.
void PaintPlate(cairo_t* cr, double w, double h, SColour face, bool sunken, bool round)
{
    const double edge = std::max(2.0, std::min(w, h) / 12);
    const SColour light = Mix(face, {1, 1, 1}, 0.45);
    const SColour shade = Mix(face, {0, 0, 0}, 0.45);
    const auto shape = [&](double inset)
    {
        if (round)
            cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2 - inset, 0, 2 * M_PI);
        else
            RoundedRectangle(cr, inset, inset, w - 2 * inset, h - 2 * inset, std::min(w, h) / 6);
    };
    shape(0.5);
    Set(cr, {0.22, 0.13, 0.06});
    cairo_fill(cr);
    cairo_pattern_t* bevel = cairo_pattern_create_linear(0, 0, w, h);
    const SColour first = sunken ? shade : light;
    const SColour second = sunken ? light : shade;
    cairo_pattern_add_color_stop_rgb(bevel, 0, first.r, first.g, first.b);
    cairo_pattern_add_color_stop_rgb(bevel, 1, second.r, second.g, second.b);
    shape(1.5);
    cairo_set_source(cr, bevel);
    cairo_fill(cr);
    cairo_pattern_destroy(bevel);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, 0, h);
    const SColour top = sunken ? Mix(face, {0, 0, 0}, 0.12) : Mix(face, {1, 1, 1}, 0.12);
    const SColour bottom = sunken ? face : Mix(face, {0, 0, 0}, 0.1);
    cairo_pattern_add_color_stop_rgb(body, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(body, 1, bottom.r, bottom.g, bottom.b);
    shape(1.5 + edge);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
}

void PaintArrow(cairo_t* cr, double w, double h, bool up)
{
    const double cx = w / 2, cy = h / 2, s = std::min(w, h) / 4;
    cairo_move_to(cr, cx - s, up ? cy + s / 2 : cy - s / 2);
    cairo_line_to(cr, cx + s, up ? cy + s / 2 : cy - s / 2);
    cairo_line_to(cr, cx, up ? cy - s / 1.2 : cy + s / 1.2);
    cairo_close_path(cr);
    Set(cr, {0.25, 0.15, 0.07});
    cairo_fill(cr);
}

} // namespace

cairo_surface_t* PaintMenuPicture(const std::string& look, int32_t width, int32_t height,
                                  EMenuGenState state, bool round)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    const double w = width, h = height;
    const SColour brass{0.80, 0.62, 0.36};
    const SColour ivory{0.93, 0.88, 0.76};
    const SColour grey{0.62, 0.60, 0.57};
    const bool pressed = state == EMenuGenState::Pressed;
    const SColour face = state == EMenuGenState::Disabled ? grey
                         : pressed                        ? Mix(brass, {0, 0, 0}, 0.15)
                                                          : brass;
    if (look == "wood")
        PaintWood(cr, w, h);
    else if (look == "marble")
    {
        PaintMarble(cr, w, h);
        cairo_rectangle(cr, 1, 1, w - 2, h - 2);
        cairo_set_line_width(cr, 2);
        Set(cr, {0.45, 0.30, 0.16});
        cairo_stroke(cr);
    }
    else if (look == "plate")
        PaintPlate(cr, w, h, face, pressed, round);
    else if (look == "line")
        PaintPlate(cr, w, h, ivory, true, false);
    else if (look == "track")
        PaintPlate(cr, w, h, Mix(ivory, {0, 0, 0}, 0.2), true, false);
    else if (look == "up" || look == "down")
    {
        PaintPlate(cr, w, h, face, pressed, round);
        PaintArrow(cr, w, h, look == "up");
    }
    else if (look == "clear")
    {
        // Alpha 1 of 255: not seen, yet not transparent to the hit tests.
        cairo_set_source_rgba(cr, 0, 0, 0, 1.0 / 255);
        cairo_paint(cr);
    }
    else
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        throw std::runtime_error("unknown look " + look);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}
