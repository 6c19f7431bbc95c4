/*
 * Holds a bitmap font, made of glyph records and a sheet of one-byte coverage values, and draws
 * text by blending a colour into a surface. The setters replace one part each and then recompute
 * the per-character tables, so they may be called in any order. DrawText walks the characters and
 * moves a pen, DrawGlyph places an image on the line, and BlitGlyph checks bounds, locks the
 * surface and blends. The tables decide which characters have a usable record or image, and the
 * drawing code relies on them.
 */
#include "guisys/GameFont.h"

#include "core/CoreSurface.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace
{

// Assembles the value from its lowest byte up, so neither the buffer's alignment nor the machine's
// byte order matters: bytes 10 01 00 00 (hex) give 272, four FF bytes give -1.
int32_t ReadInt32(const uint8_t* bytes)
{
    return static_cast<int32_t>(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 |
                                uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24);
}

// Bearings count only when they pull the pen back; a positive one adds nothing.
int32_t NegativePart(int32_t value)
{
    return value < 0 ? value : 0;
}

bool IsMetricSane(int32_t value)
{
    return value >= -GAME_FONT_MAX_METRIC && value <= GAME_FONT_MAX_METRIC;
}

// Where one 8-bit colour component sits in a pixel.
struct SComponent
{
    uint32_t mask;
    uint32_t shift;
};

// A zero mask would count 32 trailing zeros, and shifting a 32-bit value by 32 is undefined, so it
// gets shift 0. A mask of 0x00FF00 gives shift 8.
SComponent ComponentOf(uint32_t mask)
{
    return {mask, mask ? static_cast<uint32_t>(std::countr_zero(mask)) : 0};
}

// Four lanes at once: each is the same single-precision arithmetic as one by one.
using Float4 = float __attribute__((vector_size(16)));
using Int4 = int32_t __attribute__((vector_size(16)));

// Blends the text colour into the pixels of one locked glyph rectangle, each component by the
// coverage's step: under x (1 - a) + colour x a, truncated toward zero.
struct SGlyphBlend
{
    SComponent red;
    SComponent green;
    SComponent blue;
    uint32_t opaque; // the bits every written pixel carries
    uint32_t full;   // the pixel at full coverage
    // Indexed by coverage, 0 to 255; the table belongs to the font and must be prepared for the
    // text colour before blending.
    const SGameFontCoverageStep* steps;

    // With the usual masks and a 32-bit pixel, components 0x12, 0x34, 0x56 give 0xFF123456. Each
    // mask also stops a component from spilling into its neighbours.
    uint32_t Place(uint32_t r, uint32_t g, uint32_t b) const
    {
        return ((r << red.shift) & red.mask) | ((g << green.shift) & green.mask) |
               ((b << blue.shift) & blue.mask) | opaque;
    }

    uint32_t Part(uint32_t pixel, const SComponent& component) const
    {
        return (pixel & component.mask) >> component.shift;
    }

    // Lanes are red, green, blue and an unused zero. Over 100, a colour component of 255 at
    // coverage 128 gives about 49.8 + 128.0 = 177.8, stored as 177. The term is copied into the
    // vector, so the table needs no special alignment.
    static Int4 Mix(const Int4& under, const SGameFontCoverageStep& step)
    {
        Float4 term;
        std::memcpy(&term, step.term, sizeof term);
        return __builtin_convertvector(__builtin_convertvector(under, Float4) * step.keep + term,
                                       Int4);
    }

    // Reads and writes exactly Bytes bytes, so a 3-byte pixel leaves the next one alone. Full
    // coverage does not need the old pixel and skips the read.
    template <uint32_t Bytes> void Blend(uint8_t* at, uint8_t coverage) const
    {
        uint32_t pixel = full;
        if (coverage != 255)
        {
            std::memcpy(&pixel, at, Bytes);
            const Int4 under{int32_t(Part(pixel, red)), int32_t(Part(pixel, green)),
                             int32_t(Part(pixel, blue)), 0};
            const Int4 mixed = Mix(under, steps[coverage]);
            pixel = Place(uint32_t(mixed[0]), uint32_t(mixed[1]), uint32_t(mixed[2]));
        }
        std::memcpy(at, &pixel, Bytes);
    }

    // The usual layout, blue, green and red bytes from the lowest: no masks to apply.
    template <uint32_t Bytes> void BlendBytes(uint8_t* at, uint8_t coverage) const
    {
        if (coverage == 255)
        {
            std::memcpy(at, &full, Bytes);
            return;
        }
        // The bytes are taken in reverse so that the lanes match the red, green, blue order of the
        // steps, and they are put back the same way.
        const Int4 mixed = Mix(Int4{at[2], at[1], at[0], 0}, steps[coverage]);
        at[0] = uint8_t(mixed[2]);
        at[1] = uint8_t(mixed[1]);
        at[2] = uint8_t(mixed[0]);
        // Matches the opaque bits that Place sets for 32-bit pixels; a 3-byte pixel has no fourth
        // byte to write.
        if (Bytes == 4)
            at[3] = 0xFF;
    }

    // Other component orders take the slower masked path in Blend.
    bool IsByteLayout() const
    {
        return red.mask == 0xFF0000 && green.mask == 0x00FF00 && blue.mask == 0x0000FF;
    }

    // The surface and the sheet advance by their own pitches. Zero coverage leaves the pixel
    // untouched, including its top byte.
    template <uint32_t Bytes>
    void BlendRows(uint8_t* pixels, uint32_t pitch, const uint8_t* coverage, size_t coveragePitch,
                   int32_t width, int32_t height) const
    {
        for (int32_t row = 0; row < height; ++row, pixels += pitch, coverage += coveragePitch)
        {
            uint8_t* pixel = pixels;
            if (IsByteLayout())
            {
                for (int32_t column = 0; column < width; ++column, pixel += Bytes)
                    if (coverage[column] != 0)
                        BlendBytes<Bytes>(pixel, coverage[column]);
            }
            else
            {
                for (int32_t column = 0; column < width; ++column, pixel += Bytes)
                    if (coverage[column] != 0)
                        Blend<Bytes>(pixel, coverage[column]);
            }
        }
    }
};

} // namespace

// Two 32-bit factors cannot overflow 64 bits, so only the last multiplication is checked. The
// overflow value is far above the 32-bit limit in SetBitmap, which then refuses the sheet.
uint64_t GameFontSheetBytes(uint32_t width, uint32_t height, uint32_t bytesPerPixel)
{
    uint64_t bytes = 0;
    if (__builtin_mul_overflow(uint64_t(width) * height, uint64_t(bytesPerPixel), &bytes))
        return UINT64_MAX;
    return bytes;
}

// The values are stored in the order of the struct's members, with the fifth to seventh forming
// one group, so reordering the struct would misread the font.
SGameFontGlyph ReadGameFontGlyph(const uint8_t* record)
{
    int32_t values[GAME_FONT_GLYPH_BYTES / 4];
    for (uint32_t v = 0; v < GAME_FONT_GLYPH_BYTES / 4; ++v)
        values[v] = ReadInt32(record + 4 * v);
    return {values[0], values[1], values[2], values[3],  {values[4], values[5], values[6]},
            values[7], values[8], values[9], values[10], values[11]};
}

// The plain advance is the signed low half of its field: 0xFFFE there means -2. A glyph without an
// image passes on its metrics alone, because its size is not used.
bool AreGameFontMetricsSane(const SGameFontGlyph& glyph, uint64_t sheetRowBytes,
                            uint64_t sheetHeight)
{
    if (!IsMetricSane(glyph.m_advanceWidth) || !IsMetricSane(glyph.m_leftBearing) ||
        !IsMetricSane(glyph.m_rightBearing) || !IsMetricSane(glyph.m_rise) ||
        !IsMetricSane(static_cast<int16_t>(glyph.m_plainAdvance & 0xFFFF)))
        return false;
    if (glyph.m_sheetX == GAME_FONT_NO_IMAGE)
        return true;
    return glyph.m_width >= 0 && glyph.m_height >= 0 && uint64_t(glyph.m_width) <= sheetRowBytes &&
           uint64_t(glyph.m_height) <= sheetHeight;
}

CGameFont::~CGameFont()
{
    CoreFree(m_glyphs);
    CoreFree(m_sheet);
}

void CGameFont::SetInfo(uint8_t first, uint8_t last, uint16_t secondValue, uint16_t lineHeight,
                        uint16_t descent)
{
    m_first = first;
    m_last = last;
    // First 32 and last 126 make 95 glyphs. A full 0 to 255 range makes 256, which needs the
    // 16-bit count; a reversed range makes none.
    m_glyphCount = last >= first ? static_cast<uint16_t>(last - first + 1) : 0;
    m_secondValue = secondValue;
    m_lineHeight = lineHeight;
    m_descent = descent;
    UpdateCharacters();
}

void CGameFont::SetSheetSize(uint32_t width, uint32_t height, uint32_t bytesPerPixel)
{
    m_sheetWidth = width;
    m_sheetHeight = height;
    m_sheetBytesPerPixel = bytesPerPixel;
    UpdateCharacters();
}

bool CGameFont::SetGlyphs(const uint8_t* records, uint32_t count)
{
    // The second test keeps the byte count below within CoreAlloc's 32-bit size.
    if ((!records && count > 0) || count > UINT32_MAX / sizeof(SGameFontGlyph))
        return false;
    // The new table is complete before the old one is freed, so a failure leaves the font as it
    // was. A count of zero still allocates one element, which keeps success distinct from a null
    // result.
    auto* glyphs = static_cast<SGameFontGlyph*>(
        CoreAlloc(static_cast<uint32_t>(sizeof(SGameFontGlyph)) * (count ? count : 1)));
    if (!glyphs)
        return false;
    for (uint32_t i = 0; i < count; ++i)
        glyphs[i] = ReadGameFontGlyph(records + size_t(i) * GAME_FONT_GLYPH_BYTES);
    CoreFree(m_glyphs);
    m_glyphs = glyphs;
    m_glyphRecords = count;
    UpdateCharacters();
    return true;
}

bool CGameFont::SetBitmap(uint32_t width, uint32_t height, uint32_t bytesPerPixel,
                          const uint8_t* pixels)
{
    const uint64_t size = GameFontSheetBytes(width, height, bytesPerPixel);
    // The size is passed on as 32 bits, so a larger sheet is refused before the cast could shorten
    // it.
    if (size > UINT32_MAX || (!pixels && size > 0))
        return false;
    auto* sheet = static_cast<uint8_t*>(CoreAlloc(size ? static_cast<uint32_t>(size) : 1));
    if (!sheet)
        return false;
    if (size > 0)
        std::memcpy(sheet, pixels, size);
    CoreFree(m_sheet);
    m_sheet = sheet;
    // Comes after the new sheet is in place, because it refreshes the character tables, and they
    // test each image against the sheet.
    SetSheetSize(width, height, bytesPerPixel);
    return true;
}

// Null means the character has no usable record. The flag is set only for characters inside the
// table, so the index needs no further check.
const SGameFontGlyph* CGameFont::GetGlyph(uint8_t character) const
{
    return m_hasRecord[character] ? &m_glyphs[character - m_first] : nullptr;
}

bool CGameFont::IsImageInSheet(const SGameFontGlyph& glyph) const
{
    // Sheet rows are width x bytes-per-pixel bytes, and a glyph's columns count bytes.
    return m_sheet && glyph.m_sheetX >= 0 && glyph.m_sheetY >= 0 && glyph.m_width >= 0 &&
           glyph.m_height >= 0 &&
           uint64_t(glyph.m_sheetX) + uint64_t(glyph.m_width) <= SheetRowBytes() &&
           uint64_t(glyph.m_sheetY) + uint64_t(glyph.m_height) <= m_sheetHeight;
}

// Starts every character as absent and fills in those that pass all checks. It must run after a
// change to the range, the records or the sheet, or the flags would describe old data.
void CGameFont::UpdateCharacters()
{
    for (uint32_t c = 0; c < 256; ++c)
    {
        m_hasRecord[c] = 0;
        m_hasImage[c] = 0;
        m_advances[c] = 0;
        // The test against m_first comes before the unsigned subtraction, which would otherwise
        // wrap round.
        if (!m_glyphs || c < m_first || c > m_last || c - m_first >= m_glyphRecords)
            continue;
        const SGameFontGlyph& glyph = m_glyphs[c - m_first];
        const bool image = glyph.m_sheetX != GAME_FONT_NO_IMAGE;
        // A glyph whose image does not fit the sheet loses its record too, so its character is
        // skipped entirely. This also holds for glyphs with images until a sheet is set.
        if (!AreGameFontMetricsSane(glyph, SheetRowBytes(), m_sheetHeight) ||
            (image && !IsImageInSheet(glyph)))
            continue;
        m_hasRecord[c] = 1;
        m_hasImage[c] = image ? 1 : 0;
        // With an advance of 10, a left bearing of -2 and a right bearing of 1 the sum is 8, and
        // the stored advance 9. A zero sum takes the plain advance instead.
        const int32_t w = glyph.m_advanceWidth + NegativePart(glyph.m_leftBearing) +
                          NegativePart(glyph.m_rightBearing);
        m_advances[c] = w != 0 ? w + 1 : static_cast<int16_t>(glyph.m_plainAdvance & 0xFFFF);
    }
}

void CGameFont::PrepareCoverageSteps(uint32_t colour)
{
    // The table depends on the colour alone, so glyphs drawn in one colour share a single
    // computation.
    if (m_coverageStepsReady && m_coverageStepsColour == colour)
        return;
    const float red = static_cast<float>(colour >> 16 & 0xFF);
    const float green = static_cast<float>(colour >> 8 & 0xFF);
    const float blue = static_cast<float>(colour & 0xFF);
    for (uint32_t coverage = 0; coverage < 256; ++coverage)
    {
        // One multiplication by 1/255 a coverage value.
        const float a = static_cast<float>(coverage) * 0.003921569f;
        m_coverageSteps[coverage] = {{red * a, green * a, blue * a, 0.0f}, 1.0f - a};
    }
    m_coverageStepsColour = colour;
    m_coverageStepsReady = true;
}

// Characters without a record neither draw nor move the pen. The result is true even when glyphs
// fell outside the surface.
bool CGameFont::DrawText(const char* text, CCoreSurface* surface, int32_t x, int32_t y, int32_t,
                         uint32_t colour)
{
    if (!text)
        return true;
    // Sane metrics keep each step small, but a long enough text could still take an int32 pen
    // past its end.
    int64_t pen = x;
    for (const char* at = text; *at; ++at)
    {
        // Unsigned, so that characters above 127 index the tables at 128 to 255 instead of below
        // zero.
        const uint8_t c = static_cast<uint8_t>(*at);
        const SGameFontGlyph* glyph = GetGlyph(c);
        if (!glyph)
            continue;
        // From pen 100 with a left bearing of -3, an advance of 12 and a right bearing of -1, the
        // glyph is drawn at 97 and the pen ends at 97 + 12 - 1 + 1 = 109.
        pen += NegativePart(glyph->m_leftBearing);
        if (m_hasImage[c] && pen >= INT32_MIN && pen <= INT32_MAX)
            DrawGlyph(c, surface, static_cast<int32_t>(pen), y, colour);
        if (glyph->m_advanceWidth != 0)
            pen += glyph->m_advanceWidth + NegativePart(glyph->m_rightBearing) + 1;
        else
            pen += static_cast<int16_t>(glyph->m_plainAdvance & 0xFFFF);
    }
    return true;
}

void CGameFont::DrawGlyph(uint8_t character, CCoreSurface* surface, int32_t x, int32_t y,
                          uint32_t colour)
{
    if (!m_hasImage[character])
        return;
    const SGameFontGlyph& glyph = *GetGlyph(character);
    // The image lies inside the sheet, so the source fits; the destination is worked out wide and
    // drawn only where it fits the coordinates at all (a surface is far smaller).
    const CCoreRect source{glyph.m_sheetX, glyph.m_sheetY, glyph.m_sheetX + glyph.m_width,
                           glyph.m_sheetY + glyph.m_height};
    // The rise is measured up from the baseline: y 10, line height 20, descent 5 and rise 12 put
    // the top at 13.
    const int64_t top = int64_t(y) + m_lineHeight - m_descent - glyph.m_rise;
    if (top < 0 || top + glyph.m_height > INT32_MAX || int64_t(x) + glyph.m_width > INT32_MAX)
        return;
    const CCoreRect dest{x, int32_t(top), x + glyph.m_width, int32_t(top) + glyph.m_height};
    BlitGlyph(character, surface, &source, &dest, colour);
}

// Copies a whole glyph or nothing: one that crosses an edge is refused, not clipped. Only the left
// and top of the two rectangles are used.
bool CGameFont::BlitGlyph(uint8_t character, CCoreSurface* surface, const CCoreRect* source,
                          const CCoreRect* dest, uint32_t colour)
{
    if (!surface || !source || !dest || !m_hasImage[character])
        return false;
    // The glyph's own size is copied, so both rectangles are checked at that size: no
    // coverage byte is read outside the sheet and no pixel written outside the surface.
    const SGameFontGlyph& glyph = *GetGlyph(character);
    const int32_t width = glyph.m_width;
    const int32_t height = glyph.m_height;
    const uint64_t rowBytes = SheetRowBytes();
    // The sums are made in 64 bits, so a position near the int32 limit cannot wrap and pass the
    // test. Width and height are not negative, since the image flag requires it.
    if (source->left < 0 || source->top < 0 || uint64_t(source->left) + width > rowBytes ||
        uint64_t(source->top) + height > m_sheetHeight)
        return false;
    if (dest->left < 0 || dest->top < 0 || int64_t(dest->left) + width > surface->GetWidth() ||
        int64_t(dest->top) + height > surface->GetHeight())
        return false;
    // Blending starts at the address the lock returns, without an offset, and the same rectangle
    // is passed to Unlock.
    const CCoreRect written{dest->left, dest->top, dest->left + width, dest->top + height};
    uint8_t* pixels = surface->Lock(&written, 0);
    if (!pixels)
        return false;
    const CCorePixelFormat& format = surface->GetActualFormat();
    const uint32_t bits = format.bitDepth & 0xFF;
    // At other depths the surface is left unchanged, but it is still unlocked.
    if (bits == 24 || bits == 32)
    {
        // The blend keeps a pointer into this table, so it is filled for the colour first.
        PrepareCoverageSteps(colour);
        SGlyphBlend blend{ComponentOf(format.redMask),
                          ComponentOf(format.greenMask),
                          ComponentOf(format.blueMask),
                          bits == 32 ? 0xFF000000u : 0u,
                          0,
                          m_coverageSteps};
        // Set after construction because Place needs the masks, shifts and opaque bits already in
        // the struct.
        blend.full = blend.Place(colour >> 16 & 0xFF, colour >> 8 & 0xFF, colour & 0xFF);
        const uint8_t* coverage =
            m_sheet + size_t(source->top) * size_t(rowBytes) + size_t(source->left);
        if (bits == 32)
            blend.BlendRows<4>(pixels, surface->GetPitch(), coverage, size_t(rowBytes), width,
                               height);
        else
            blend.BlendRows<3>(pixels, surface->GetPitch(), coverage, size_t(rowBytes), width,
                               height);
    }
    surface->Unlock(&written);
    return true;
}
