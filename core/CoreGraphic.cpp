/*
 * Holds one picture as a header and a surface with its pixels, and loads, saves, creates, copies
 * and draws it. ReadHeader turns three file layouts into one m_header; CreateSurface then makes
 * the surface from that header, so the header must be filled first. Pixel rows lie packed in the
 * file but may have a wider pitch in the surface, which Load and Save bridge between Lock and
 * Unlock. Drawing clips two matched rectangles and leaves the pixels to BltSurface.
 */
#include "core/CoreGraphic.h"

#include "core/CoreBlitter.h"
#include "core/CoreDIBSurface.h"
#include "core/CoreDXSurface.h"
#include "core/CoreDebug.h"
#include "core/CoreMaskBits.h"
#include "core/CorePalette.h"
#include "core/CorePaletteTable.h"
#include "core/CoreResourceFile.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
uint32_t GetU32(const uint8_t* p)
{
    // Built byte by byte, lowest first, so the result does not depend on the byte order or
    // alignment rules of the machine: 34 12 00 00 gives 0x1234.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

int16_t GetI16(const uint8_t* p)
{
    return int16_t(uint16_t(p[0] | p[1] << 8));
}

void PutU32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

void PutI16(uint8_t* p, int16_t v)
{
    p[0] = uint8_t(uint16_t(v));
    p[1] = uint8_t(uint16_t(v) >> 8);
}

// Pixel formats of the old 14-byte header, by its type.
const CCorePixelFormat s_oldFormats[5] = {
    {8, 0, 0, 0, 0},
    {16, 0x7C00, 0x03E0, 0x001F, 0x8000},
    {24, 0xFF0000, 0x00FF00, 0x0000FF, 0},
    {32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000},
    {24, 0x7C00, 0x03E0, 0x001F, 0xFF0000},
};

uint32_t MaskBits(const CCorePixelFormat& format)
{
    return CountMaskBits(format.redMask | format.greenMask | format.blueMask | format.alphaMask);
}
} // namespace

void CCoreGraphic::Error(const char* text, int32_t line) const
{
    CoreReportError(text, "CCoreGraphic::Error", "CoreGraphic", line, 7);
}

bool CCoreGraphic::HeaderIsValid() const
{
    // Sizes are signed 16-bit values, so one above 32767 in a file shows up as negative and is
    // refused. CORE_GRAPHIC_UNSET is refused as a position because Draw takes it to mean "use the
    // header's position".
    if (m_header.tag != CORE_RESOURCE_GRA2 || m_header.width < 0 || m_header.height < 0 ||
        m_header.x == CORE_GRAPHIC_UNSET || m_header.y == CORE_GRAPHIC_UNSET)
        return false;
    const uint32_t depth = m_header.format.bitDepth;
    // The channels may not claim more bits than a pixel has: 5 + 5 + 5 + 1 fits a depth of 16.
    // Depth 0 skips the test.
    return depth == 0 || MaskBits(m_header.format) <= depth;
}

bool CCoreGraphic::IsValid()
{
    return !m_surface || HeaderIsValid();
}

void CCoreGraphic::Free()
{
    m_surface.reset();
    // m_surfaceKind is left as it was, because Load calls Free and then makes the new surface of
    // that kind.
    m_header = CCoreGraphicHeader();
}

bool CCoreGraphic::ReadHeader(CCoreFile* file)
{
    uint8_t bytes[CORE_GRAPHIC_HEADER_BYTES];
    // Looks at the first 4 bytes and steps back, since they tell which header layout, and so which
    // length, has to be read.
    if (file->Read(bytes, 1, 4) != 4 || file->Seek(-4, 1) == 0xFFFFFFFF)
        return false;
    const uint32_t type = GetU32(bytes);
    // The old header starts with a type of 0 to 4 instead of a tag, and the type picks the row of
    // s_oldFormats. Type 4 has 15 colour bits in the low two bytes and 8 alpha bits in the third.
    if (type <= 4)
    {
        if (file->Read(bytes, 1, 14) != 14)
            return false;
        m_header.width = GetI16(bytes + 4);
        m_header.height = GetI16(bytes + 6);
        m_header.x = GetI16(bytes + 8);
        m_header.y = GetI16(bytes + 10);
        m_header.colourKey = bytes[13] ? 1 : 0;
        m_header.format = s_oldFormats[type];
        m_header.paletteIndex = -1;
        m_header.tag = CORE_RESOURCE_GRA2;
        return true;
    }
    // The two tagged layouts agree in their first 36 bytes; the longer one adds the palette index.
    // An unknown tag gives size 0 and is refused.
    const uint32_t size = type == CORE_RESOURCE_GRA1   ? 36
                          : type == CORE_RESOURCE_GRA2 ? CORE_GRAPHIC_HEADER_BYTES
                                                       : 0;
    if (size == 0 || file->Read(bytes, 1, size) != size)
        return false;
    // The tag read is not kept, so Save writes the picture in the longer layout.
    m_header.tag = CORE_RESOURCE_GRA2;
    m_header.width = GetI16(bytes + 4);
    m_header.height = GetI16(bytes + 6);
    m_header.x = GetI16(bytes + 8);
    m_header.y = GetI16(bytes + 10);
    m_header.format = {GetU32(bytes + 12), GetU32(bytes + 16), GetU32(bytes + 20),
                       GetU32(bytes + 24), GetU32(bytes + 28)};
    m_header.colourKey = GetU32(bytes + 32);
    m_header.paletteIndex = size == 36 ? -1 : int32_t(GetU32(bytes + 36));
    return true;
}

bool CCoreGraphic::Load(CCoreFile* file)
{
    if (!file)
        return false;
    Free();
    if (!ReadHeader(file))
    {
        Error("CCoreGraphic::Load: Could not read header information.", __LINE__);
        return false;
    }
    // The header is checked, and the pixels it promises must be in the file, before a surface
    // of its size is made.
    if (!HeaderIsValid())
    {
        Error("CCoreGraphic::Load: Corrupt graphic data encountered.", __LINE__);
        return false;
    }
    // Counted in 64 bits so that the product cannot wrap before it is compared with the file. 100
    // x 50 pixels of 3 bytes make rows of 300 and 15000 bytes in all.
    const uint64_t rowBytes =
        uint64_t(CoreBytesPerPixel(m_header.format.bitDepth)) * uint16_t(m_header.width);
    const uint64_t dataBytes = rowBytes * uint16_t(m_header.height);
    // Seeks to the end to learn the length and then back, because the pixels start just after the
    // header. Once the check passes, dataBytes is no more than a 32-bit length, so the casts below
    // lose nothing.
    const uint32_t position = file->Seek(0, 1);
    const uint32_t end = file->Seek(0, 2);
    if (position == 0xFFFFFFFF || end == 0xFFFFFFFF ||
        file->Seek(int32_t(position), 0) != position || end < position ||
        end - position < dataBytes)
    {
        Error("CCoreGraphic::Load: Failed to read from file.", __LINE__);
        return false;
    }
    if (!CreateSurface(m_surfaceKind))
        return false;
    if (!IsValid())
    {
        Error("CCoreGraphic::Load: Corrupt graphic data encountered.", __LINE__);
        return false;
    }
    uint8_t* pixels = m_surface->Lock(nullptr, 0);
    if (!pixels)
    {
        Error("CCoreGraphic::Load: Lock for source surface failed.", __LINE__);
        return false;
    }
    // One read for the whole block; rows are then spread to the surface's pitch.
    const uint32_t pitch = m_surface->GetPitch();
    bool read;
    if (pitch == rowBytes)
        read = file->Read(pixels, 1, uint32_t(dataBytes)) == dataBytes;
    else
    {
        std::vector<uint8_t> block(static_cast<size_t>(dataBytes));
        read = file->Read(block.data(), 1, uint32_t(dataBytes)) == dataBytes;
        for (uint32_t y = 0; read && y < uint16_t(m_header.height); ++y)
            std::memcpy(pixels + size_t(y) * pitch, block.data() + size_t(y) * rowBytes,
                        size_t(rowBytes));
    }
    // Unlocked before the result is looked at, so a failed read does not leave the surface locked.
    m_surface->Unlock(nullptr);
    if (!read)
    {
        Error("CCoreGraphic::Load: Failed to read from file.", __LINE__);
        return false;
    }
    return true;
}

bool CCoreGraphic::Save(CCoreFile* file)
{
    if (!file)
        return false;
    uint8_t bytes[CORE_GRAPHIC_HEADER_BYTES];
    // The offsets must stay those that ReadHeader uses for the layout with the palette index.
    PutU32(bytes, m_header.tag);
    PutI16(bytes + 4, m_header.width);
    PutI16(bytes + 6, m_header.height);
    PutI16(bytes + 8, m_header.x);
    PutI16(bytes + 10, m_header.y);
    PutU32(bytes + 12, m_header.format.bitDepth);
    PutU32(bytes + 16, m_header.format.redMask);
    PutU32(bytes + 20, m_header.format.greenMask);
    PutU32(bytes + 24, m_header.format.blueMask);
    PutU32(bytes + 28, m_header.format.alphaMask);
    PutU32(bytes + 32, m_header.colourKey);
    PutU32(bytes + 36, uint32_t(m_header.paletteIndex));
    if (file->Write(bytes, 1, sizeof bytes) != sizeof bytes)
    {
        Error("CCoreGraphic::Save: Could not read header information.", __LINE__);
        return false;
    }
    const uint8_t* pixels = m_surface ? m_surface->Lock(nullptr, 0) : nullptr;
    if (!pixels)
    {
        Error("CCoreGraphic::Save: Lock for source surface failed.", __LINE__);
        return false;
    }
    const size_t rowBytes =
        size_t(CoreBytesPerPixel(m_header.format.bitDepth)) * uint16_t(m_header.width);
    const size_t height = uint16_t(m_header.height);
    const uint32_t pitch = m_surface->GetPitch();
    bool written;
    if (pitch == rowBytes)
        written = file->Write(pixels, 1, uint32_t(rowBytes * height)) == rowBytes * height;
    else
    {
        std::vector<uint8_t> block(rowBytes * height);
        // Only the picture's own bytes of each row are gathered, so the file holds no pitch
        // padding and Load can work out the data size from the header.
        for (size_t y = 0; y < height; ++y)
            std::memcpy(block.data() + y * rowBytes, pixels + y * pitch, rowBytes);
        written = file->Write(block.data(), 1, uint32_t(block.size())) == block.size();
    }
    m_surface->Unlock(nullptr);
    if (!written)
    {
        Error("CCoreGraphic::Save: Failed to write from file.", __LINE__);
        return false;
    }
    return true;
}

bool CCoreGraphic::SaveToResource(CCoreResourceFile* file)
{
    return file && file->SaveResource(this);
}

bool CCoreGraphic::LoadFromResource(CCoreResourceFile* file, int32_t index)
{
    if (!file || file->LoadResource(index, this) != this)
        return false;
    if ((m_surface->GetRequestedFormat().bitDepth & 0xFF) == 8)
    {
        // The header's index names a palette in this resource file, while the surface gets an
        // index from the shared palette table, so the two numbers must not be mixed.
        CCorePalette palette;
        if (file->LoadResource(m_header.paletteIndex, &palette) != &palette)
            return false;
        m_surface->SetPaletteIndex(
            CorePaletteTable().AddPalette(palette.GetChecksum(), palette.GetEntries()));
    }
    return true;
}

bool CCoreGraphic::CreateSurface(uint32_t surfaceKind)
{
    // Remembered, so that a later Load makes a surface of the same kind.
    m_surfaceKind = surfaceKind;
    if (surfaceKind == CORE_SURFACE_DIB)
        m_surface.reset(new CCoreDIBSurface);
    else
        m_surface.reset(new CCoreDXSurface);
    if (!m_surface || !m_surface->Initialize(uint16_t(m_header.width), uint16_t(m_header.height),
                                             &m_header.format))
    {
        char text[128];
        std::snprintf(text, sizeof text,
                      "CCoreGraphic::CreateSurface: Failed to create a graphic surface of %dx%dx%d",
                      m_header.width, m_header.height, int(m_header.format.bitDepth));
        Error(text, __LINE__);
        return false;
    }
    return true;
}

bool CCoreGraphic::Create(int16_t x, int16_t y, int16_t width, int16_t height,
                          const CCorePixelFormat* format, uint32_t surfaceKind)
{
    // The same depth rule as in HeaderIsValid, checked before the header is touched, so a refused
    // format changes nothing.
    if (!format || (format->bitDepth != 0 && MaskBits(*format) > format->bitDepth))
        return false;
    m_header.x = x;
    m_header.y = y;
    m_header.width = width;
    m_header.height = height;
    m_header.format = *format;
    if (!CreateSurface(surfaceKind))
        return false;
    const CCoreRect all{0, 0, width, height};
    Erase(&all, 0);
    return true;
}

bool CCoreGraphic::CreateFromGraphic(CCoreSurface* source, const CCoreRect* rect,
                                     const CCorePixelFormat* format)
{
    if (!source)
        return false;
    CCoreRect area;
    // Without a rectangle the opaque bounds are copied, so a see-through border is left out.
    if (rect)
        area = *rect;
    else if (!source->GetOpaqueBounds(&area))
        return false;
    // Cut to the source: in one of 100 x 100, left -10, top 20, right 50, bottom 120 becomes 0,
    // 20, 50, 100.
    area.left = std::max(area.left, 0);
    area.top = std::max(area.top, 0);
    area.right = int32_t(std::min<int64_t>(area.right, source->GetWidth()));
    area.bottom = int32_t(std::min<int64_t>(area.bottom, source->GetHeight()));
    // The source must be another surface than this graphic's own, which is destroyed here before
    // the copy.
    Free();
    // The place inside the source becomes the position, so drawing at the header's position keeps
    // the layout. The area above gives x 0, y 20 and 50 x 80 pixels.
    m_header.x = int16_t(area.left);
    m_header.y = int16_t(area.top);
    m_header.width = int16_t(area.right - area.left);
    m_header.height = int16_t(area.bottom - area.top);
    m_header.format = format ? *format : source->GetRequestedFormat();
    // An empty area returns false, with the earlier picture already gone.
    if (area.right <= area.left || area.bottom <= area.top || !CreateSurface(source->GetKind()))
        return false;
    const CCoreRect to{0, 0, m_header.width, m_header.height};
    if (!BltSurface(source, m_surface.get(), &area, &to, false))
        return false;
    // A copy without a see-through pixel is drawn by the opaque path from now on.
    if (m_surface->IsFullyOpaque())
    {
        // Header and surface are changed together, so that a saved header agrees with how the
        // surface is drawn.
        m_header.format.alphaMask = 0;
        m_surface->SetAlphaMask(0);
    }
    m_header.paletteIndex = source->GetPaletteIndex();
    m_surface->SetPaletteIndex(source->GetPaletteIndex());
    return true;
}

bool CCoreGraphic::Draw(CCoreSurface* dest, int32_t x, int32_t y, const CCoreRect* clip,
                        uint8_t alpha)
{
    // Only x is tested; when it is unset, the y passed in is ignored as well.
    if (x == CORE_GRAPHIC_UNSET)
    {
        x = m_header.x;
        y = m_header.y;
    }
    const CCoreRect to{x, y, x + m_header.width, y + m_header.height};
    return Blit(nullptr, dest, &to, clip, alpha);
}

bool CCoreGraphic::Blit(const CCoreRect* sourceRect, CCoreSurface* dest, const CCoreRect* destRect,
                        const CCoreRect* clip, uint8_t alpha)
{
    if (!dest || !m_surface)
        return false;
    const CCoreRect bounds{0, 0, int32_t(dest->GetWidth()), int32_t(dest->GetHeight())};
    const CCoreRect own{0, 0, m_header.width, m_header.height};
    CCoreRect from = sourceRect ? *sourceRect : own;
    CCoreRect to = destRect ? *destRect : bounds;
    const CCoreRect& limit = clip ? *clip : bounds;
    if (!CoreRectsOverlap(&to, &bounds) || !CoreRectsOverlap(&to, &limit))
        return false;
    // Both clips are needed, since a caller's clip may reach beyond the destination. The other
    // rectangle goes along in each call so that source and destination stay matched.
    CoreClipRects(&to, &bounds, &from);
    CoreClipRects(&to, &limit, &from);
    if (!CoreRectsOverlap(&from, &own))
        return false;
    // Now the other way round: a source rectangle that reaches beyond the picture is cut, and the
    // destination follows.
    CoreClipRects(&from, &own, &to);
    if (!CoreIsRectValid(&from) || !CoreIsRectValid(&to))
        return false;
    // The alpha value is only a switch here: 1 and 255 do the same.
    return BltSurface(m_surface.get(), dest, &from, &to, alpha != 0);
}

void CCoreGraphic::Erase(const CCoreRect* rect, uint32_t colour)
{
    if (m_surface)
        m_surface->EraseSurface(rect, colour);
}

bool CCoreGraphic::IsPixelTransparent(int32_t x, int32_t y)
{
    // Without a surface no pixel counts as transparent.
    return m_surface && m_surface->IsPixelTransparent(x, y);
}

bool CCoreGraphic::FindColor(uint32_t* outX, uint32_t* outY, uint32_t red, uint32_t green,
                             uint32_t blue, uint32_t alpha, uint8_t ignoreAlpha)
{
    return m_surface && m_surface->FindColor(outX, outY, red, green, blue, alpha, ignoreAlpha);
}
