/*
 * Draws the characters of a font file through FreeType and packs them into one 8-bit sheet with a
 * record for each character, then writes both out as archive bytes. RenderVkfFont makes two
 * passes: the first renders each character and lets the line grow to hold its image, the second
 * places the images on the sheet and fills the records. Pixels are copied last, once the packer
 * has given the sheet's height. CheckVkfCells then tests the finished records, and
 * EncodeVkfArchive writes a font in the order of its table offsets.
 */
#include "tools/vkfmake/VkfRender.h"

#include "guisys/GameFontArchive.h"

#include "core/CoreCodePages.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace
{

// One rendered character before packing.
struct SRendered
{
    // Stays false for a character the face lacks, which then gets a record with no image and no
    // advance.
    bool mapped = false;
    int32_t advance = 0; // FreeType's, in whole pixels
    int32_t left = 0;
    // Rows from the baseline up to the image's top edge; rows - top is then what hangs below the
    // baseline.
    int32_t top = 0;
    int32_t width = 0;
    int32_t rows = 0;
    std::vector<uint8_t> coverage; // width x rows
};

// The Unicode character of a Windows-1252 byte; 0 for the five bytes it leaves unassigned.
char32_t UnicodeOf(uint8_t c)
{
    if (c < 0x80)
        return c;
    const char32_t unicode = kAnsiCodePageHigh[c - 0x80];
    // The code page table gives an unassigned byte as the control character of the same range, so
    // 0x80 to 0x9F here means no character.
    return unicode >= 0x80 && unicode <= 0x9F ? 0 : unicode;
}

int32_t CeilPixels(FT_Pos value)
{
    // FreeType measures in 1/64 pixel: 65 gives 128 >> 6 = 2 pixels, while 64 gives 127 >> 6 = 1.
    return static_cast<int32_t>((value + 63) >> 6);
}

// Owns a FreeType library and one face opened at a fixed size; a constructed object holds both
// until it is destroyed.
class CFace
{
public:
    CFace(const std::string& file, uint32_t pixels)
    {
        if (FT_Init_FreeType(&m_library) != 0)
            throw std::runtime_error("FreeType cannot start");
        if (FT_New_Face(m_library, file.c_str(), 0, &m_face) != 0)
        {
            // The destructor does not run when a constructor throws, so each failure here frees
            // what was already opened.
            FT_Done_FreeType(m_library);
            throw std::runtime_error("FreeType cannot read " + file);
        }
        // A width of 0 means the same as the height.
        if (FT_Set_Pixel_Sizes(m_face, 0, pixels) != 0)
        {
            Release();
            throw std::runtime_error(file + " has no size " + std::to_string(pixels));
        }
    }
    ~CFace() { Release(); }
    // A copy would release the same handles a second time.
    CFace(const CFace&) = delete;
    CFace& operator=(const CFace&) = delete;

    FT_Face Get() const { return m_face; }

    SRendered Render(uint8_t c) const
    {
        SRendered out;
        const char32_t unicode = UnicodeOf(c);
        const FT_UInt index = unicode ? FT_Get_Char_Index(m_face, unicode) : 0;
        // Index 0 is the face's missing-glyph box; returning early keeps that box off the sheet.
        if (index == 0)
            return out;
        if (FT_Load_Glyph(m_face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
            throw std::runtime_error("FreeType cannot render character " + std::to_string(c));
        // The slot belongs to the face and the next load overwrites it, so everything needed is
        // copied out below.
        const FT_GlyphSlot slot = m_face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        // An image without rows, such as the space, has no pixels to misread, so its mode does not
        // matter.
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.rows > 0)
            throw std::runtime_error("FreeType gave no 8-bit coverage for " + std::to_string(c));
        out.mapped = true;
        // Rounds to the nearest pixel: 480/64 is 7.5, and (480 + 32) >> 6 gives 8.
        out.advance = static_cast<int32_t>((slot->advance.x + 32) >> 6);
        out.left = slot->bitmap_left;
        out.top = slot->bitmap_top;
        out.width = static_cast<int32_t>(bitmap.width);
        out.rows = static_cast<int32_t>(bitmap.rows);
        out.coverage.resize(size_t(out.width) * out.rows);
        // Copied row by row because FreeType's pitch may differ from the width, while coverage has
        // no padding.
        for (int32_t row = 0; row < out.rows; ++row)
            std::memcpy(&out.coverage[size_t(row) * out.width],
                        bitmap.buffer + ptrdiff_t(row) * bitmap.pitch, size_t(out.width));
        return out;
    }

private:
    void Release()
    {
        // The face goes first: closing the library destroys its faces too, and the handle would
        // then be dead.
        FT_Done_Face(m_face);
        FT_Done_FreeType(m_library);
    }

    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

// Places images on shelves of the sheet, one pixel apart.
class CShelfPacker
{
public:
    void Place(int32_t width, int32_t height, int32_t* x, int32_t* y)
    {
        // An image may end exactly at the edge: at x 500 a width of 12 makes 512 and stays. m_x is
        // then 513, so the next image opens a new shelf.
        if (m_x + width > int32_t(VKF_SHEET_WIDTH))
        {
            // The shelf is as high as its tallest image; the extra row keeps neighbouring shelves
            // apart.
            m_y += m_shelfHeight + 1;
            m_x = 0;
            m_shelfHeight = 0;
        }
        *x = m_x;
        *y = m_y;
        m_x += width + 1;
        m_shelfHeight = std::max(m_shelfHeight, height);
    }
    int32_t Height() const { return m_y + m_shelfHeight; }

private:
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_shelfHeight = 0;
};

void PutUint16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void PutUint32(std::vector<uint8_t>& out, uint32_t value)
{
    for (uint32_t shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t(value >> shift));
}

} // namespace

SVkfFont RenderVkfFont(const std::string& fontFile, uint32_t pixels)
{
    const CFace face(fontFile, pixels);
    std::vector<SRendered> rendered;
    // The line holds the face's ascender and descender and every image, so no glyph reaches
    // out of it (accented capitals rise above the ascender at small sizes).
    int32_t ascent = CeilPixels(face.Get()->size->metrics.ascender);
    // FreeType gives the descender as a negative number below the baseline, hence the sign change.
    int32_t descent = CeilPixels(-face.Get()->size->metrics.descender);
    for (uint32_t c = VKF_FIRST_CHAR; c <= VKF_LAST_CHAR; ++c)
    {
        // Characters are added in code order without gaps, so the index in rendered and in
        // font.glyphs is the code less VKF_FIRST_CHAR.
        rendered.push_back(face.Render(uint8_t(c)));
        const SRendered& glyph = rendered.back();
        if (glyph.rows > 0 && glyph.width > 0)
        {
            ascent = std::max(ascent, glyph.top);
            descent = std::max(descent, glyph.rows - glyph.top);
        }
    }

    SVkfFont font;
    font.lineHeight = uint16_t(ascent + descent);
    font.pixelSize = uint16_t(pixels);
    font.descent = uint16_t(descent);
    CShelfPacker packer;
    struct SPlacement
    {
        int32_t x, y;
    };
    // An x of GAME_FONT_NO_IMAGE marks a character that was never placed, and the copying loop
    // skips it.
    std::vector<SPlacement> placements(rendered.size(), {GAME_FONT_NO_IMAGE, 0});
    for (size_t i = 0; i < rendered.size(); ++i)
    {
        const SRendered& glyph = rendered[i];
        SGameFontGlyph record{GAME_FONT_NO_IMAGE, 0, 0, 0, {0, 0, 0}, 0, 0, 0, 0, 0};
        if (glyph.mapped && glyph.rows > 0 && glyph.width > 0)
        {
            // Blank columns stand for a positive left bearing; the image then starts at the
            // pen, and the advance widens to hold it, so the cell covers what is drawn.
            const int32_t pad = std::max(glyph.left, 0);
            // With left 2, width 7 and advance 8, pad is 2, the cell's width 9 and the advance
            // max(8, 9) = 9. A negative left gives no pad, so that image starts at the pen.
            const int32_t width = pad + glyph.width;
            const int32_t advance = std::max(glyph.advance, width);
            packer.Place(width, glyph.rows, &placements[i].x, &placements[i].y);
            record = {
                placements[i].x, placements[i].y, width, glyph.rows,  {glyph.width, glyph.rows, 0},
                glyph.top,       advance,         0,     advance - 1, 0};
        }
        else if (glyph.mapped)
        {
            // A character without pixels, such as the space, still moves the pen by its own
            // advance.
            record.m_plainAdvance = glyph.advance;
        }
        font.glyphs.push_back(record);
    }
    // A font without a single image still gets a sheet of one row.
    font.sheetHeight = uint32_t(std::max(packer.Height(), 1));
    font.sheet.assign(size_t(font.sheetWidth) * font.sheetHeight, 0);
    for (size_t i = 0; i < rendered.size(); ++i)
    {
        const SRendered& glyph = rendered[i];
        if (placements[i].x == GAME_FONT_NO_IMAGE)
            continue;
        // Must be the same pad as in the placing loop; the columns before it keep the sheet's
        // zeros.
        const int32_t pad = std::max(glyph.left, 0);
        for (int32_t row = 0; row < glyph.rows; ++row)
            std::memcpy(&font.sheet[size_t(placements[i].y + row) * font.sheetWidth +
                                    size_t(placements[i].x + pad)],
                        &glyph.coverage[size_t(row) * glyph.width], size_t(glyph.width));
    }
    CheckVkfCells(font);
    return font;
}

void CheckVkfCells(const SVkfFont& font)
{
    for (size_t i = 0; i < font.glyphs.size(); ++i)
    {
        const SGameFontGlyph& glyph = font.glyphs[i];
        if (glyph.m_sheetX == GAME_FONT_NO_IMAGE)
            continue;
        // The record stores the advance less one, so one is added back: a cell of 9 is stored as 8
        // and tested as 9.
        const int32_t advance = glyph.m_advanceWidth + std::min(glyph.m_leftBearing, 0) +
                                std::min(glyph.m_rightBearing, 0) + 1;
        // First row of the image, counted from the top of the line: line height 20, descent 5 and
        // rise 12 give row 3, and 12 rows then end at 15, inside the line.
        const int32_t top = font.lineHeight - font.descent - glyph.m_rise;
        const bool columnsInside = glyph.m_leftBearing >= 0 && glyph.m_width <= advance;
        const bool rowsInside = top >= 0 && top + glyph.m_height <= font.lineHeight;
        if (!columnsInside || !rowsInside)
            throw std::runtime_error("character " + std::to_string(VKF_FIRST_CHAR + i) +
                                     " would draw outside its cell");
    }
}

std::vector<uint8_t> EncodeVkfArchive(const SVkfFont& font)
{
    // Offsets from the start of the archive, worked out first because they are written ahead of
    // the data. The first three tables hold one 16-bit value each, for the single font; the writes
    // below must keep this order and these sizes.
    const uint32_t tableA = GAME_FONT_HEADER_BYTES;
    const uint32_t tableB = tableA + 2;
    const uint32_t tableC = tableB + 2;
    const uint32_t tableD = tableC + 2;
    const uint32_t tableE = tableD + GAME_FONT_SHEET_SIZE_BYTES;
    const uint32_t tableF = tableE + uint32_t(font.sheet.size());

    std::vector<uint8_t> out(GAME_FONT_VERSION, GAME_FONT_VERSION + 8);
    PutUint16(out, 1);
    PutUint16(out, uint32_t(font.glyphs.size()));
    out.push_back(VKF_FIRST_CHAR);
    out.push_back(VKF_LAST_CHAR);
    for (const uint32_t offset : {tableA, tableB, tableC, tableD, tableE, tableF})
        PutUint32(out, offset);
    PutUint16(out, font.lineHeight);
    PutUint16(out, font.pixelSize);
    PutUint16(out, font.descent);
    PutUint32(out, font.sheetWidth);
    PutUint32(out, font.sheetHeight);
    PutUint32(out, 1);
    out.insert(out.end(), font.sheet.begin(), font.sheet.end());
    // Values go out one at a time, so neither the struct's padding nor the host's byte order
    // reaches the archive; a negative value is written as two's complement.
    for (const SGameFontGlyph& glyph : font.glyphs)
        for (const int32_t value :
             {glyph.m_sheetX, glyph.m_sheetY, glyph.m_width, glyph.m_height, glyph.m_carried[0],
              glyph.m_carried[1], glyph.m_carried[2], glyph.m_rise, glyph.m_plainAdvance,
              glyph.m_leftBearing, glyph.m_advanceWidth, glyph.m_rightBearing})
            PutUint32(out, uint32_t(value));
    return out;
}
