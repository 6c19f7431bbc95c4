/*
 * Builds small fonts in memory and turns them into what the font code takes in. One font is laid
 * out by hand for edge cases; the other draws patterns made from the character codes. A font then
 * goes into the bytes of an archive through EncodeTestArchive, or straight into a CGameFont
 * through MakeFont. Both use EncodeGlyphs, so the glyph records have the same byte form on either
 * path.
 */
#include "tests/guisys/FontTestSupport.h"

#include "guisys/GameFontArchive.h"

#include <cstring>

namespace
{

void Put16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

// Writes the low byte first, like Put16: 0x12345678 becomes 78 56 34 12.
void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    for (uint32_t shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t(value >> shift));
}

} // namespace

STestFont EdgeCaseFont()
{
    STestFont font;
    font.sheetWidth = 8;
    font.sheetHeight = 4;
    // The glyphs below use the top two rows. The 9s belong to none of them, so a 9 in a result
    // means that a row too many was read.
    font.sheet = {255, 128, 0,   0, 200, 200, 0, 77, //
                  0,   255, 128, 0, 200, 200, 0, 0,  //
                  9,   9,   9,   9, 9,   9,   9, 9,  //
                  9,   9,   9,   9, 9,   9,   9, 9};
    font.glyphs.assign(kEdgeLast - kEdgeFirst + 1, kNoGlyph);
    font.glyphs[' ' - kEdgeFirst] = {GAME_FONT_NO_IMAGE, 0, 0, 0, {0, 0, 0}, 0, 5, 0, 0, 0};
    font.glyphs['A' - kEdgeFirst] = {0, 0, 3, 2, {0, 0, 0}, 10, 0, 0, 6, -1};
    font.glyphs['B' - kEdgeFirst] = {4, 0, 2, 2, {0, 0, 0}, 10, 0, -1, 4, 0};
    // C starts at column 6 and is 3 wide, so it reaches one column past the sheet's 8.
    font.glyphs['C' - kEdgeFirst] = {6, 0, 3, 2, {0, 0, 0}, 10, 0, 0, 6, 0};
    return font;
}

STestFont PatternFont(int32_t advance)
{
    STestFont font;
    font.lineHeight = 12;
    font.descent = 3;
    const uint32_t count = kPatternLast - kPatternFirst + 1;
    // Five columns for each character and one left at 0 between neighbours.
    font.sheetWidth = 6 * count;
    font.sheetHeight = 7;
    font.sheet.assign(size_t(font.sheetWidth) * font.sheetHeight, 0);
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t code = kPatternFirst + i;
        // A frame with the code's bits inside, so every character looks different.
        for (uint32_t row = 0; row < 7; ++row)
            for (uint32_t column = 0; column < 5; ++column)
            {
                const bool edge = row == 0 || row == 6 || column == 0 || column == 4;
                // Inside the frame this counts from 0 to 14, and bit % 7 starts over after 6. For
                // code 65, which has bits 0 and 6 set, row 1 column 1 takes bit 0 and row 3 column
                // 1 takes bit 6, so both are on. In row 0 or column 0 the unsigned subtraction can
                // wrap, but the result is not used on the frame.
                const uint32_t bit = (row - 1) * 3 + (column - 1);
                const bool on = edge ? (row + column) % 2 == 0 : ((code >> (bit % 7)) & 1) != 0;
                font.sheet[size_t(row) * font.sheetWidth + 6 * i + column] = on ? 255 : 96;
            }
        font.glyphs.push_back({int32_t(6 * i), 0, 5, 7, {5, 7, 0}, 9, advance, 0, advance - 1, 0});
    }
    // The first character keeps its advance but has no image.
    font.glyphs[0] = {GAME_FONT_NO_IMAGE, 0, 0, 0, {0, 0, 0}, 0, advance, 0, 0, 0};
    return font;
}

std::vector<uint8_t> EncodeGlyphs(const std::vector<SGameFontGlyph>& glyphs)
{
    std::vector<uint8_t> out;
    for (const SGameFontGlyph& g : glyphs)
        for (const int32_t value : {g.m_sheetX, g.m_sheetY, g.m_width, g.m_height, g.m_carried[0],
                                    g.m_carried[1], g.m_carried[2], g.m_rise, g.m_plainAdvance,
                                    g.m_leftBearing, g.m_advanceWidth, g.m_rightBearing})
            Put32(out, uint32_t(value));
    return out;
}

std::vector<uint8_t> EncodeTestArchive(const std::vector<STestFont>& fonts, uint8_t first,
                                       uint8_t last, const char* version)
{
    const uint32_t n = uint32_t(fonts.size());
    // The archive stores one glyph count, so the other fonts need as many glyphs as the first.
    const uint32_t g = fonts.empty() ? 0 : uint32_t(fonts[0].glyphs.size());
    uint32_t sheets = 0;
    for (const STestFont& font : fonts)
        sheets += uint32_t(font.sheet.size());
    // These offsets must follow the order in which the blocks are written below. The fields before
    // the first block take 8 + 2 + 2 + 1 + 1 + 24 = 38 bytes, which GAME_FONT_HEADER_BYTES has to
    // match. With two fonts, b, c, d and e are a + 4, a + 8, a + 12 and a + 36.
    const uint32_t a = GAME_FONT_HEADER_BYTES, b = a + 2 * n, c = b + 2 * n, d = c + 2 * n,
                   e = d + 12 * n, f = e + sheets;
    std::vector<uint8_t> out(8, 0);
    // A version of 8 or more characters fills the field and leaves no terminating null.
    std::memcpy(out.data(), version, std::min<size_t>(std::strlen(version) + 1, 8));
    Put16(out, n);
    Put16(out, g);
    out.push_back(first);
    out.push_back(last);
    for (const uint32_t offset : {a, b, c, d, e, f})
        Put32(out, offset);
    for (const STestFont& font : fonts)
        Put16(out, font.lineHeight);
    for (const STestFont& font : fonts)
        Put16(out, font.secondValue);
    for (const STestFont& font : fonts)
        Put16(out, font.descent);
    for (const STestFont& font : fonts)
    {
        Put32(out, font.sheetWidth);
        Put32(out, font.sheetHeight);
        Put32(out, font.bytesPerPixel);
    }
    for (const STestFont& font : fonts)
        out.insert(out.end(), font.sheet.begin(), font.sheet.end());
    for (const STestFont& font : fonts)
    {
        const std::vector<uint8_t> records = EncodeGlyphs(font.glyphs);
        out.insert(out.end(), records.begin(), records.end());
    }
    return out;
}

std::unique_ptr<CGameFont> MakeFont(const STestFont& font, uint8_t first, uint8_t last)
{
    auto made = std::make_unique<CGameFont>();
    // SetInfo takes secondValue before lineHeight, the reverse of their order in the archive.
    made->SetInfo(first, last, font.secondValue, font.lineHeight, font.descent);
    const std::vector<uint8_t> records = EncodeGlyphs(font.glyphs);
    made->SetGlyphs(records.data(), uint32_t(font.glyphs.size()));
    made->SetBitmap(font.sheetWidth, font.sheetHeight, font.bytesPerPixel, font.sheet.data());
    return made;
}
