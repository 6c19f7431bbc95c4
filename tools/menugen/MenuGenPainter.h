#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

// The menus' one look, painted with Cairo: warm wood behind everything, marble panels, and
// bevelled plates for buttons (up, pressed, disabled), labels, list lines and scroll tracks.
// Letters are never painted: the menu system draws every text onto these plates.

enum class EMenuGenState
{
    Up,
    Pressed,
    Disabled,
};

// A new ARGB32 surface of the size holding the look: "wood", "marble", "plate", "line",
// "track", "up", "down", "clear" (nearly invisible, yet hit). Round pictures are discs on
// transparent corners. The caller destroys it. Throws std::runtime_error for an unknown look.
cairo_surface_t* PaintMenuPicture(const std::string& look, int32_t width, int32_t height,
                                  EMenuGenState state, bool round);
