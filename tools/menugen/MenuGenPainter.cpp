/*
 * Draws the pictures of a menu with cairo, choosing the drawing by the name of a look.
 * PaintMenuPicture makes an ARGB surface, which starts fully transparent, works out the face
 * colour from the state and hands the context to the helper for that look. The helpers build a
 * path, set a source and then fill or stroke; those last calls also clear the path, so the next
 * shape starts afresh unless the preserve variant is used. PaintMenuWords is a separate step that
 * writes over a finished surface. Nothing is random, so the same arguments give the same shapes.
 */
#include "tools/menugen/MenuGenPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace
{

// Channels run from 0 to 1 and are not multiplied by alpha, which is the form
// cairo_set_source_rgba takes.
struct SColour
{
    double r, g, b;
};

// Shared by PaintPaper and PaintPage, so that the two faces match where they meet.
constexpr SColour kPaperFace = {0.97, 0.94, 0.87};

// t = 0 gives a and t = 1 gives b. A red of 0.80 mixed with black at 0.15 becomes 0.68.
SColour Mix(SColour a, SColour b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Changes only the source and leaves the current path alone, so it may be called between building
// a path and filling it.
void Set(cairo_t* cr, SColour c, double alpha = 1.0)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// Only adds the outline to the path; the caller fills or strokes it. The radius is held to half
// the shorter side, so a 10 by 4 shape asked for radius 8 gets 2 and its corners do not overlap.
void RoundedRectangle(cairo_t* cr, double x, double y, double w, double h, double r)
{
    r = std::min(r, std::min(w, h) / 2);
    // Without a new sub-path, the first arc would be joined by a line to any point left over from
    // before.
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
            // Spreads 14 lines over the 54 pixels between a plank's margins: in the first plank
            // they start at 3 and the last one lies at about 53.1, clear of the seam at 60.
            const double y0 = top + 3 + grain * (plank - 6) / 14.0;
            cairo_move_to(cr, 0, y0);
            for (double x = 0; x <= w; x += 8)
                cairo_line_to(cr, x,
                              y0 + 2.2 * std::sin(x / (37.0 + grain * 5) + top * 0.13 + grain));
            // The strength cycles through 0.18, 0.24 and 0.30, so neighbouring lines differ.
            Set(cr, dark, 0.18 + 0.06 * (grain % 3));
            cairo_stroke(cr);
        }
        // The half pixel puts the one-pixel seam on a single row instead of blurring it over two.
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
        // Scatters the starting points without random numbers: the nine veins begin at 0, 37, 74,
        // 11, 48, 85, 22, 59 and 96 percent of the width.
        double x = w * ((vein * 37) % 100) / 100.0;
        double y = 0;
        cairo_move_to(cr, x, y);
        while (y < h)
        {
            // Steps before drawing, so the last point reaches or passes the bottom edge and the
            // vein does not stop short.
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
    // The bevel is a twelfth of the shorter side, but at least 2 pixels: a plate 60 high gets 5,
    // one 20 high gets 2.
    const double edge = std::max(2.0, std::min(w, h) / 12);
    const SColour light = Mix(face, {1, 1, 1}, 0.45);
    const SColour shade = Mix(face, {0, 0, 0}, 0.45);
    // The same outline at three insets, painted from the outside in: a dark rim at 0.5, the bevel
    // at 1.5, and the body inside the bevel. Each later fill covers the middle of the one before,
    // so the order matters.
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
    // The bevel runs from the upper left to the lower right; swapping its ends is what makes the
    // plate look pressed in.
    const SColour first = sunken ? shade : light;
    const SColour second = sunken ? light : shade;
    cairo_pattern_add_color_stop_rgb(bevel, 0, first.r, first.g, first.b);
    cairo_pattern_add_color_stop_rgb(bevel, 1, second.r, second.g, second.b);
    shape(1.5);
    cairo_set_source(cr, bevel);
    cairo_fill(cr);
    // The context keeps its own reference to a source pattern, so only the reference made here is
    // dropped.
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

// The triangle scales with the shorter side. On a 24 by 24 plate s is 6: pointing up, the base
// runs from x 6 to 18 at y 15 and the tip is at y 7.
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

void PaintClear(cairo_t* cr)
{
    // Alpha 1 of 255: not seen, yet not transparent to the hit tests.
    cairo_set_source_rgba(cr, 0, 0, 0, 1.0 / 255);
    cairo_paint(cr);
}

// A check box's socket is a little smaller than its row, so that the label, which starts a
// row's height to the right, keeps clear of it; the marks are centred on the socket.
double SocketSide(double h)
{
    // PaintSocket, PaintCheck and PaintDot all take the side from here, so changing it moves the
    // marks together with the socket. A row 24 high gives a side of 19, with 2.5 pixels above and
    // below.
    return h - 5;
}

// A square socket (or a round one) at the left of a picture of its row's height, centred
// down; the rest is clear.
void PaintSocket(cairo_t* cr, double h, bool round, bool disabled)
{
    PaintClear(cr);
    const SColour ivory = disabled ? SColour{0.70, 0.68, 0.65} : SColour{0.97, 0.94, 0.86};
    // The clip limits the erasing below to the square at the left, and the save and restore keep
    // it from affecting the socket drawn afterwards.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, h, h);
    cairo_clip(cr);
    // Painting a transparent colour in the normal mode would change nothing; the source mode
    // replaces the pixels, so the faint alpha from PaintClear is really removed here. It stays on
    // the rest of the row, where the label goes.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_restore(cr);
    const double side = SocketSide(h);
    const double top = (h - side) / 2;
    if (round)
        cairo_arc(cr, side / 2, h / 2, side / 2 - 1.5, 0, 2 * M_PI);
    else
        RoundedRectangle(cr, 1.5, top + 1.5, side - 3, side - 3, side / 6);
    Set(cr, ivory);
    // Keeps the path, so that the border is stroked along the very shape just filled.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    Set(cr, {0.40, 0.26, 0.13});
    cairo_stroke(cr);
}

// Draws the tick alone on a transparent picture, without a socket. Its points are fractions of the
// socket's side, moved down by the same margin as the socket.
void PaintCheck(cairo_t* cr, double h)
{
    const double side = SocketSide(h);
    const double top = (h - side) / 2;
    cairo_move_to(cr, side * 0.22, top + side * 0.52);
    cairo_line_to(cr, side * 0.42, top + side * 0.74);
    cairo_line_to(cr, side * 0.84, top + side * 0.20);
    cairo_set_line_width(cr, std::max(2.0, side / 7));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Set(cr, {0.10, 0.36, 0.12});
    cairo_stroke(cr);
}

void PaintDot(cairo_t* cr, double h, bool on)
{
    // The off state is a picture of the same size with nothing drawn on it.
    if (!on)
        return;
    const double side = SocketSide(h);
    cairo_arc(cr, side / 2, h / 2, side / 4.5, 0, 2 * M_PI);
    Set(cr, {0.45, 0.12, 0.08});
    cairo_fill(cr);
}

// A flat pennant pointing left, at the name it marks: a marker, not a plate to press.
void PaintFlag(cairo_t* cr, double w, double h)
{
    // The point takes up a third of the height: on a flag 18 high, the tip is at the middle of the
    // left edge and the full height begins at x 6.
    const double point = h / 3;
    cairo_move_to(cr, 0.5, h / 2);
    cairo_line_to(cr, point, 1.5);
    cairo_line_to(cr, w - 0.5, 1.5);
    cairo_line_to(cr, w - 0.5, h - 1.5);
    cairo_line_to(cr, point, h - 1.5);
    cairo_close_path(cr);
    Set(cr, {0.96, 0.80, 0.34});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    Set(cr, {0.78, 0.55, 0.16});
    cairo_stroke(cr);
}

// A diamond touching the middle of each side, half a pixel in, so that its outline is not cut off
// at the edges.
void PaintGem(cairo_t* cr, double w, double h)
{
    cairo_move_to(cr, w / 2, 0.5);
    cairo_line_to(cr, w - 0.5, h / 2);
    cairo_line_to(cr, w / 2, h - 0.5);
    cairo_line_to(cr, 0.5, h / 2);
    cairo_close_path(cr);
    cairo_pattern_t* shine = cairo_pattern_create_linear(0, 0, w, h);
    cairo_pattern_add_color_stop_rgb(shine, 0, 0.45, 0.75, 0.95);
    cairo_pattern_add_color_stop_rgb(shine, 1, 0.10, 0.28, 0.55);
    cairo_set_source(cr, shine);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(shine);
    cairo_set_line_width(cr, 1);
    Set(cr, {0.05, 0.12, 0.25});
    cairo_stroke(cr);
}

void PaintLamp(cairo_t* cr, double w, double h, bool on, bool disabled)
{
    const SColour lit{0.98, 0.78, 0.20};
    const SColour dark{0.35, 0.25, 0.12};
    // Disabled wins over on for the face colour, while the highlight below still follows on, so a
    // disabled lit lamp is grey with a bright centre.
    const SColour face = disabled ? SColour{0.55, 0.55, 0.55} : on ? lit : dark;
    cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2 - 1, 0, 2 * M_PI);
    // The inner circle lies up and to the left of the centre, which puts the highlight there and
    // makes the lamp look round.
    cairo_pattern_t* glow =
        cairo_pattern_create_radial(w * 0.4, h * 0.35, 1, w / 2, h / 2, std::min(w, h) / 2);
    const SColour centre = Mix(face, {1, 1, 1}, on ? 0.6 : 0.25);
    cairo_pattern_add_color_stop_rgb(glow, 0, centre.r, centre.g, centre.b);
    cairo_pattern_add_color_stop_rgb(glow, 1, face.r, face.g, face.b);
    cairo_set_source(cr, glow);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(glow);
    cairo_set_line_width(cr, 1.5);
    Set(cr, {0.20, 0.12, 0.05});
    cairo_stroke(cr);
}

// The path is moved in by half the line width plus 1, so the outer edge of the stroke stays one
// pixel inside the picture. With a width of 4 the path lies at 3 and the stroke covers 1 to 5.
void PaintRing(cairo_t* cr, double w, double h, SColour colour, double width)
{
    RoundedRectangle(cr, width / 2 + 1, width / 2 + 1, w - width - 2, h - width - 2,
                     std::min(w, h) / 6);
    cairo_set_line_width(cr, width);
    Set(cr, colour);
    cairo_stroke(cr);
}

// A sunken ivory plate with the groove along its length; opaque, so a knob moved over it
// leaves no trace.
void PaintGroove(cairo_t* cr, double w, double h, bool disabled)
{
    PaintPlate(cr, w, h, {0.90, 0.86, 0.78}, true, false);
    // The direction comes from the picture's shape; a square one counts as horizontal.
    const bool vertical = w < h;
    // The groove is a third of the short side, with fully rounded ends that stop 2 pixels from the
    // picture's ends. In a 15 by 200 picture it is 5 wide and 196 long.
    const double thick = (vertical ? w : h) / 3;
    if (vertical)
        RoundedRectangle(cr, (w - thick) / 2, 2, thick, h - 4, thick / 2);
    else
        RoundedRectangle(cr, 2, (h - thick) / 2, w - 4, thick, thick / 2);
    Set(cr, disabled ? SColour{0.60, 0.58, 0.55} : SColour{0.35, 0.22, 0.10});
    cairo_fill(cr);
}

// A flat ivory field with a thin sunken edge, for texts that run up to its border.
void PaintPaper(cairo_t* cr, double w, double h)
{
    cairo_rectangle(cr, 0, 0, w, h);
    Set(cr, kPaperFace);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
    Set(cr, {0.45, 0.32, 0.20});
    cairo_stroke(cr);
    // A second, lighter line just inside the left and top edges only, which gives the sunken look.
    cairo_move_to(cr, 1.5, h - 1.5);
    cairo_line_to(cr, 1.5, 1.5);
    cairo_line_to(cr, w - 1.5, 1.5);
    Set(cr, {0.78, 0.72, 0.62});
    cairo_stroke(cr);
}

// A strip of the paper's face without its edge: lines of it one under another read as a page.
void PaintPage(cairo_t* cr, double w, double h)
{
    cairo_rectangle(cr, 0, 0, w, h);
    Set(cr, kPaperFace);
    cairo_fill(cr);
}

// One frame of a turning wheel: "K/N" lights the K-th of N spokes.
void PaintSpinner(cairo_t* cr, double w, double h, const std::string& frame)
{
    int32_t lit = 0;
    int32_t count = 1;
    // A count below 1 is refused here, since the count is a divisor below and an empty wheel would
    // show nothing.
    if (std::sscanf(frame.c_str(), "%d/%d", &lit, &count) != 2 || count < 1)
        throw std::runtime_error("a spinner frame is K/N: " + frame);
    const double radius = std::min(w, h) / 2 - 2;
    for (int32_t spoke = 0; spoke < count; ++spoke)
    {
        // Spokes count from 0 at the top and go clockwise: with 8 spokes, number 2 is at the
        // right. A K outside 0 to N-1 lights none of them.
        const double angle = 2 * M_PI * spoke / count - M_PI / 2;
        const double x = w / 2 + std::cos(angle) * radius * 0.65;
        const double y = h / 2 + std::sin(angle) * radius * 0.65;
        cairo_arc(cr, x, y, radius * 0.28, 0, 2 * M_PI);
        Set(cr, spoke == lit ? SColour{0.85, 0.62, 0.18} : SColour{0.45, 0.32, 0.20});
        cairo_fill(cr);
    }
}

void PaintMark(cairo_t* cr, double w, double h)
{
    // The diamond sits in the square at the right end of the picture. At 100 by 20 its centre is
    // at 90, 10 and it reaches 5 pixels each way.
    const double s = h / 4;
    const double cx = w - h / 2;
    cairo_move_to(cr, cx, h / 2 - s);
    cairo_line_to(cr, cx + s, h / 2);
    cairo_line_to(cr, cx, h / 2 + s);
    cairo_line_to(cr, cx - s, h / 2);
    cairo_close_path(cr);
    Set(cr, {0.55, 0.30, 0.10});
    cairo_fill(cr);
}

// #RRGGBB or #RRGGBBAA as a colour and its alpha.
void SetHex(cairo_t* cr, const std::string& hex)
{
    // The lengths include the leading sign, so the digits are six or eight; a colour without any
    // hex digit after the sign makes stoul throw.
    if (hex.size() != 7 && hex.size() != 9)
        throw std::runtime_error("a colour is #RRGGBB or #RRGGBBAA: " + hex);
    const uint32_t value = uint32_t(std::stoul(hex.substr(1), nullptr, 16));
    // With eight digits the lowest byte is the alpha: #FF800080 gives the colour FF8000 at
    // 128/255, about half. With six digits the colour is opaque.
    const uint32_t rgb = hex.size() == 9 ? value >> 8 : value;
    const double alpha = hex.size() == 9 ? (value & 0xFF) / 255.0 : 1.0;
    Set(cr, {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0},
        alpha);
}

// A premium square as the board shows it, for a legend: "COLOUR:LABEL" a square of the colour
// with its label in white, "COLOUR:STAR" the centre square with a star of the second colour.
void PaintSquare(cairo_t* cr, double w, double h, const std::string& square)
{
    // Splits at the first colon, so a label may itself contain colons.
    const size_t colon = square.find(':');
    if (colon == std::string::npos)
        throw std::runtime_error("a square is COLOUR:LABEL: " + square);
    const std::string mark = square.substr(colon + 1);
    // The board's colours lie over its light surface, so the swatch does too, not over the panel.
    cairo_rectangle(cr, 1, 1, w - 2, h - 2);
    Set(cr, {0.91, 0.80, 0.62});
    // The path is kept, so the square's own colour goes over the same area; if that colour has an
    // alpha, the light surface shows through.
    cairo_fill_preserve(cr);
    SetHex(cr, square.substr(0, colon));
    cairo_fill(cr);
    cairo_rectangle(cr, 1.5, 1.5, w - 3, h - 3);
    Set(cr, {1, 1, 1}, 0.25);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // A mark that starts with # is read as the star's colour, so a label cannot begin with that
    // sign.
    if (mark.rfind('#', 0) == 0)
    {
        cairo_new_path(cr);
        // Ten points 36 degrees apart from the top, alternately far out (0.38) and close in
        // (0.16), make the five tips. After the new path, the first line_to has no point to draw
        // from and simply sets the start.
        for (int32_t point = 0; point < 10; ++point)
        {
            const double angle = -M_PI / 2 + point * M_PI / 5;
            const double radius = (point % 2 ? 0.16 : 0.38) * std::min(w, h);
            cairo_line_to(cr, w / 2 + radius * std::cos(angle), h / 2 + radius * std::sin(angle));
        }
        cairo_close_path(cr);
        SetHex(cr, mark);
        cairo_fill(cr);
        return;
    }
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, std::round(h * 0.42));
    cairo_text_extents_t ink;
    // Centres the visible ink, not the advance width. In a square 40 wide, a label with a bearing
    // of 2 and an ink width of 20 starts at 8, so its ink covers 10 to 30.
    cairo_text_extents(cr, mark.c_str(), &ink);
    cairo_move_to(cr, w / 2 - ink.x_bearing - ink.width / 2,
                  h / 2 - ink.y_bearing - ink.height / 2);
    Set(cr, {1, 1, 1}, 0.93);
    cairo_show_text(cr, mark.c_str());
}

// Colours just the first pixel, at the top left. The marker holds red in its lowest byte while the
// pixel holds blue there, so the bytes change places: 0x00332211 becomes 0xFF112233. The highest
// byte of the marker is not used.
void PaintMarker(cairo_surface_t* surface, uint32_t marker)
{
    // Cairo has to finish its pending drawing before the pixels are written directly, and be told
    // afterwards that they changed.
    cairo_surface_flush(surface);
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    const uint32_t red = marker & 0xFF, green = (marker >> 8) & 0xFF, blue = (marker >> 16) & 0xFF;
    // Opaque, so the premultiplied pixel holds the colour exactly.
    *reinterpret_cast<uint32_t*>(pixels) = 0xFF000000u | (red << 16) | (green << 8) | blue;
    cairo_surface_mark_dirty(surface);
}

} // namespace

// Returns a new surface that the caller owns and must destroy. An unknown look throws, so a new
// look needs a branch here. The round flag matters only to the plate, arrow and lit looks, and the
// marker value only to the marker look; looks that have no use for the state ignore it.
cairo_surface_t* PaintMenuPicture(const std::string& look, int32_t width, int32_t height,
                                  EMenuGenState state, bool round, uint32_t marker)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    const double w = width, h = height;
    const SColour brass{0.80, 0.62, 0.36};
    const SColour ivory{0.93, 0.88, 0.76};
    const SColour grey{0.62, 0.60, 0.57};
    const bool pressed = state == EMenuGenState::Pressed;
    // Disabled is tested before pressed. The pressed face is the brass darkened by 15 percent, on
    // top of the sunken bevel that PaintPlate draws.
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
    else if (look == "page")
        PaintPage(cr, w, h);
    else if (look == "track")
        PaintPlate(cr, w, h, Mix(ivory, {0, 0, 0}, 0.2), true, false);
    else if (look == "up" || look == "down")
    {
        // The plate has to come first, since it would cover the arrow.
        PaintPlate(cr, w, h, face, pressed, round);
        PaintArrow(cr, w, h, look == "up");
    }
    else if (look == "clear" || look == "panel")
        PaintClear(cr);
    else if (look == "none")
    {
        // Nothing at all: a panel that shows only its items, and blends nothing over the
        // screen behind it.
    }
    else if (look == "box" || look == "socket")
        PaintSocket(cr, h, look == "socket", state == EMenuGenState::Disabled);
    else if (look == "locked-box")
        PaintSocket(cr, h, false, true);
    else if (look == "flag")
        PaintFlag(cr, w, h);
    else if (look == "check")
        PaintCheck(cr, h);
    else if (look == "dot-off" || look == "dot-on")
        PaintDot(cr, h, look == "dot-on");
    else if (look == "frame")
        PaintPlate(cr, w, h, state == EMenuGenState::Disabled ? grey : ivory, false, false);
    else if (look == "gem")
        PaintGem(cr, w, h);
    else if (look == "lamp-frame")
        PaintPlate(cr, w, h, {0.30, 0.20, 0.12}, true, false);
    else if (look == "cover")
    {
        // Painted at 0.8, so what lies under the cover still shows faintly.
        RoundedRectangle(cr, 1, 1, w - 2, h - 2, std::min(w, h) / 6);
        Set(cr, {0.55, 0.55, 0.55}, 0.8);
        cairo_fill(cr);
    }
    else if (look == "lamp-off" || look == "lamp-on" || look == "lamp-icon")
        PaintLamp(cr, w, h, look != "lamp-off", state == EMenuGenState::Disabled);
    else if (look == "ring")
        PaintRing(cr, w, h, pressed ? SColour{0.15, 0.10, 0.05} : SColour{0.70, 0.52, 0.28},
                  pressed ? 4 : 2);
    else if (look == "glow")
        PaintRing(cr, w, h, {1.0, 0.85, 0.30}, 3);
    else if (look == "lit")
    {
        // A lit button keeps the sunken bevel whatever its state, and the ring goes on last so
        // that it lies over the bevel.
        PaintPlate(cr, w, h, Mix(brass, {1.0, 0.90, 0.55}, 0.55), true, round);
        PaintRing(cr, w, h, {0.85, 0.45, 0.10}, 3);
    }
    else if (look == "paper")
        PaintPaper(cr, w, h);
    else if (look.rfind("spinner:", 0) == 0)
        PaintSpinner(cr, w, h, look.substr(8));
    else if (look.rfind("square:", 0) == 0)
        PaintSquare(cr, w, h, look.substr(7));
    else if (look == "groove")
        PaintGroove(cr, w, h, state == EMenuGenState::Disabled);
    else if (look == "knob")
        PaintPlate(cr, w, h, brass, false, false);
    else if (look == "fill")
    {
        // The gradient spans the whole picture from left to right, so a bar cut off at part of its
        // width shows only the darker greens.
        cairo_pattern_t* bar = cairo_pattern_create_linear(0, 0, w, 0);
        cairo_pattern_add_color_stop_rgb(bar, 0, 0.20, 0.50, 0.20);
        cairo_pattern_add_color_stop_rgb(bar, 1, 0.55, 0.80, 0.30);
        RoundedRectangle(cr, 2, 2, w - 4, h - 4, std::min(w, h) / 4);
        cairo_set_source(cr, bar);
        cairo_fill(cr);
        cairo_pattern_destroy(bar);
    }
    else if (look == "mark")
        PaintMark(cr, w, h);
    else if (look == "tile")
        PaintPlate(cr, w, h, ivory, false, false);
    else if (look == "marker")
    {
        PaintClear(cr);
        // The context is finished before the pixel is written directly. This branch returns by
        // itself, because the common ending would destroy the context a second time.
        cairo_destroy(cr);
        PaintMarker(surface, marker);
        return surface;
    }
    else
    {
        // Both objects are released before the throw, as the caller never receives the surface.
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        throw std::runtime_error("unknown look " + look);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}

// Writes centred words over a picture that is already painted, on one line or at most two. The
// surface stays the caller's; only the context made here is destroyed.
void PaintMenuWords(cairo_surface_t* surface, const std::string& words)
{
    const double w = cairo_image_surface_get_width(surface);
    const double h = cairo_image_surface_get_height(surface);
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    // Taller pictures carry titles.
    cairo_set_font_size(cr, std::clamp(std::round(h / 2), 13.0, 22.0));
    // Measures with the font and size set on the context at that moment, so it must be used after
    // they are chosen.
    const auto width = [cr](const std::string& text)
    {
        cairo_text_extents_t extents;
        cairo_text_extents(cr, text.c_str(), &extents);
        return extents.x_advance;
    };
    std::vector<std::string> lines{words};
    const size_t middle = words.size() / 2;
    // Leaves 6 pixels free at each side; words that fit within that stay on one line.
    if (width(words) > w - 12)
    {
        // Broken at the blank nearest the middle.
        const size_t before = words.rfind(' ', middle);
        // The search to each side starts at the middle, and a tie goes to the later blank. In
        // "Start new game" the middle is 7 and the blanks are at 5 and 9, so the lines are "Start
        // new" and "game".
        const size_t after = words.find(' ', middle);
        const size_t at = before == std::string::npos                                      ? after
                          : after == std::string::npos || middle - before < after - middle ? before
                                                                                           : after;
        // Words without a blank stay on one line however wide they are. Otherwise the blank itself
        // is dropped, and the halves are not broken again.
        if (at != std::string::npos)
            lines = {words.substr(0, at), words.substr(at + 1)};
    }
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    const double lineHeight = font.ascent + font.descent;
    // Cairo places text by its baseline, hence the added ascent. Two lines of 15 in a picture 40
    // high start 5 pixels down, with the first baseline one ascent below that.
    double y = (h - lineHeight * double(lines.size())) / 2 + font.ascent;
    Set(cr, {0.17, 0.10, 0.05});
    for (const std::string& line : lines)
    {
        cairo_move_to(cr, std::round((w - width(line)) / 2), std::round(y));
        cairo_show_text(cr, line.c_str());
        y += lineHeight;
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
}
