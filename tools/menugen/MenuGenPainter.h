#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

// The menus' one look, painted with Cairo: warm wood behind everything, marble panels, and
// bevelled plates for buttons (up, pressed, disabled), labels, list lines and scroll tracks.
// Letters are painted only on pictures a screen shows by number, whose words no item's text
// carries; the menu system draws every other text onto these plates.

enum class EMenuGenState
{
    Up,
    Pressed,
    Disabled,
};

// A new ARGB32 surface of the size holding the look: "wood", "marble", "plate", "line",
// "track", "up", "down", "clear" (nearly invisible, yet hit), "panel" (the same, painted over
// the panel it lies on by the builder), "none" (wholly transparent); for check boxes and options
// "box" and "socket" (a box of the height at the left, the rest clear), "locked-box" (a box
// that cannot be changed), "check", "dot-off", "dot-on"; "flag" (a marker pennant); for icons and
// indicators "frame", "gem", "lamp-frame", "cover", "lamp-off", "lamp-on", "lamp-icon" (a lit lamp
// on an indicator's frame), "ring", "glow", "lit" (a chosen plate); for sliders "groove", "knob",
// "fill"; "mark" (a diamond at the right end of a list line); "tile" for list-box cells and
// "marker", clear but for one pixel of the marker colour (0xAABBGGRR) at its top-left corner;
// "square:#RRGGBBAA:LABEL" a premium square as the board shows it, its label in white
// ("square:#RRGGBBAA:#RRGGBB" the centre square with a star of the second colour). Round pictures
// are discs on transparent corners. The caller destroys it. Throws std::runtime_error for an
// unknown look.
cairo_surface_t* PaintMenuPicture(const std::string& look, int32_t width, int32_t height,
                                  EMenuGenState state, bool round, uint32_t marker = 0);

// Paints words in the middle of a picture, dark on its look, sized by its height, wrapped onto two
// lines when they do not fit on one.
void PaintMenuWords(cairo_surface_t* surface, const std::string& words);
