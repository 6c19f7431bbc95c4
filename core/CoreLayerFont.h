#pragma once

#include <cstdint>

class CCoreSurface;

// What a layer needs of a font to draw a line of text into itself; the menu system's bitmap
// fonts give it.
class ICoreLayerFont
{
public:
    virtual ~ICoreLayerFont() = default;

    // Draws the text with the top of its line at y. The argument is the caller's; fonts may
    // ignore it.
    virtual bool DrawText(const char* text, CCoreSurface* surface, int32_t x, int32_t y,
                          int32_t argument, uint32_t colour) = 0;
    // How far the pen moves for the character.
    virtual int32_t GetCharAdvance(uint8_t character) = 0;
    virtual int32_t GetLineHeight() = 0;
};
