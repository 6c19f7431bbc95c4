/*
 * Finds repeated pictures by using their complete stored bytes as the map key, so a hash collision
 * cannot merge two different ones. Position and palette index are part of the key: the same pixels
 * at another place are stored again.
 */
#include "tools/gra/GraSharedEntries.h"

namespace
{
void PutU32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(char(v >> (8 * i)));
}

// The header and the pixel rows as the entry stores them.
std::string StoredBytes(const CCoreGraphic& graphic)
{
    // The 16-bit casts keep a negative x from spilling into y: x -1 and y 2 give 0x0002FFFF.
    const CCoreGraphicHeader& h = graphic.GetHeader();
    std::string bytes;
    for (const uint32_t v :
         {h.tag, uint32_t(uint16_t(h.width)) | uint32_t(uint16_t(h.height)) << 16,
          uint32_t(uint16_t(h.x)) | uint32_t(uint16_t(h.y)) << 16, h.format.bitDepth,
          h.format.redMask, h.format.greenMask, h.format.blueMask, h.format.alphaMask, h.colourKey,
          uint32_t(h.paletteIndex)})
        PutU32(bytes, v);
    CCoreSurface* surface = graphic.GetSurface();
    const uint8_t* pixels = surface ? surface->Lock(nullptr, 0) : nullptr;
    if (!pixels)
        return bytes;
    // Only the visible bytes of a row count, so pitch padding cannot make equal pictures differ.
    const size_t row = size_t(surface->GetBytesPerPixel()) * surface->GetWidth();
    for (uint32_t y = 0; y < surface->GetHeight(); ++y)
        bytes.append(reinterpret_cast<const char*>(pixels) + size_t(y) * surface->GetPitch(), row);
    surface->Unlock(nullptr);
    return bytes;
}
} // namespace

bool CGraSharedEntries::Save(CCoreGraphic& graphic)
{
    std::string bytes = StoredBytes(graphic);
    const auto found = m_entries.find(bytes);
    if (found != m_entries.end())
        return m_file.RepeatResource(found->second);
    // The count before saving is the index the new entry gets.
    const int32_t entry = m_file.GetEntryCount();
    if (!graphic.SaveToResource(&m_file))
        return false;
    m_entries.emplace(std::move(bytes), entry);
    return true;
}
