#pragma once

#include "core/CoreLayerFont.h"

#include <cstdint>

// A blocky font of its own for the demonstration, until the menu system brings the real ones:
// glyphs of 5 x 7 cells, each cell drawn as a square of `scale` pixels on 32-bit surfaces.
// Lowercase letters use the capitals; characters without a glyph advance as a space.
class CShellDemoFont : public ICoreLayerFont
{
public:
    explicit CShellDemoFont(int32_t scale) : m_scale(scale) {}

    bool DrawText(const char* text, CCoreSurface* surface, int32_t x, int32_t y, int32_t argument,
                  uint32_t colour) override;
    int32_t GetCharAdvance(uint8_t character) override;
    int32_t GetLineHeight() override;

private:
    int32_t m_scale;
};
