#pragma once

#include <cstdint>

class CGameFont;

// Measures of a menu font, all by the font's advance rule, and the default key filter of the
// text fields. A null font measures 0.

// The five values at offsets 16 to 32 of the glyph record (record index, not character); all
// 0 for a record the font does not have.
void FontGetGlyphRect(CGameFont* font, int32_t* out, uint32_t glyphIndex);
int32_t FontGetCharWidth(CGameFont* font, uint8_t character);
// The first maximum characters, or the whole text when it is shorter.
int32_t FontGetTextWidth(CGameFont* font, const char* text, uint32_t maximum);

// 1 for codes 32 to 126, else 0.
uint32_t IsPrintableChar(uint8_t character);
