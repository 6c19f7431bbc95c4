#pragma once

#include "core/CoreRect.h"

#include <cstdint>

// What the item renderers draw, told to a recorder as well as drawn: tests set one in the
// menu system's context to check where every picture and text goes without reading pixels,
// while the drawing runs as it does in the program.
class IGuiSysDrawRecorder
{
public:
    virtual ~IGuiSysDrawRecorder() = default;

    // x and y are where the picture's top-left corner goes on the layer.
    virtual void OnGraphic(int32_t layer, int16_t graphic, int16_t area, int32_t x, int32_t y,
                           const CCoreRect* clip) = 0;
    virtual void OnText(int16_t font, const CCoreRect& rect, const char* text, int16_t alignment,
                        uint32_t colour) = 0;
    // A saved background put back at x, y.
    virtual void OnRestore(int32_t x, int32_t y) = 0;
};
