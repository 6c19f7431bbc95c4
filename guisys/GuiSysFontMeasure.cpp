/*
 * Measures text by adding up the advances the font gives for its characters, and holds the key
 * filter that field editing falls back on.
 */
#include "guisys/GuiSysFontMeasure.h"

#include "guisys/GameFont.h"

void FontGetGlyphRect(CGameFont* font, int32_t* out, uint32_t glyphIndex)
{
    if (!out)
        return;
    const SGameFontGlyph* glyph = font ? font->GetGlyphRecord(glyphIndex) : nullptr;
    // All five values are written even without a record, so out needs room for five.
    const int32_t values[5] = {glyph ? glyph->m_carried[0] : 0, glyph ? glyph->m_carried[1] : 0,
                               glyph ? glyph->m_carried[2] : 0, glyph ? glyph->m_rise : 0,
                               glyph ? glyph->m_plainAdvance : 0};
    for (int32_t i = 0; i < 5; ++i)
        out[i] = values[i];
}

int32_t FontGetCharWidth(CGameFont* font, uint8_t character)
{
    return font ? font->GetCharAdvance(character) : 0;
}

int32_t FontGetTextWidth(CGameFont* font, const char* text, uint32_t maximum)
{
    if (!font || !text)
        return 0;
    int32_t width = 0;
    // The limit is tested before the character is read, so text may lack a terminator within
    // maximum characters.
    for (uint32_t i = 0; i < maximum && text[i]; ++i)
        width += font->GetCharAdvance(static_cast<uint8_t>(text[i]));
    return width;
}

uint32_t IsPrintableChar(uint8_t character)
{
    return character >= 32 && character <= 126;
}
