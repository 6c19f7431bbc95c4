/*
 * Builds surfaces and formats for the graphics tests and gives access to their memory. The helpers
 * lock a surface, copy or change bytes, and unlock it again, so callers never hold a lock
 * themselves. Surfaces are expected to be made while a CHeadlessDisplay lives, since that is what
 * sets g_pDirectDraw.
 */
#include "tests/core/GraphicsTestSupport.h"

#include "core/CoreCrc32.h"
#include "core/CorePaletteTable.h"

#include <cstring>

CCorePixelFormat FormatOfClass(ECoreFormatClass formatClass)
{
    switch (formatClass)
    {
    case ECoreFormatClass::Bits32:
        return {32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000};
    case ECoreFormatClass::Bits24:
        return {24, 0xFF0000, 0x00FF00, 0x0000FF, 0};
    case ECoreFormatClass::Bits24A:
        // Colour takes the low 15 bits as 5-5-5, and alpha fills the third byte.
        return {24, 0x7C00, 0x03E0, 0x001F, 0xFF0000};
    case ECoreFormatClass::Bits565:
        return {16, 0xF800, 0x07E0, 0x001F, 0};
    case ECoreFormatClass::Bits555:
        return {16, 0x7C00, 0x03E0, 0x001F, 0x8000};
    case ECoreFormatClass::Bits8:
        return {8, 0, 0, 0, 0};
    default:
        // A depth that none of the classes above uses.
        return {12, 0, 0, 0, 0};
    }
}

CHeadlessDisplay::CHeadlessDisplay()
{
    g_pDirectDraw = &m_display;
}

CHeadlessDisplay::~CHeadlessDisplay()
{
    // Runs before m_display is destroyed, so the global never points at a dead display.
    g_pDirectDraw = nullptr;
}

std::unique_ptr<CCoreDXSurface> MakeSurface(const CCorePixelFormat& format, uint32_t width,
                                            uint32_t height)
{
    auto surface = std::make_unique<CCoreDXSurface>();
    // A fatal assertion needs a void function, so a failure is only recorded here and the surface
    // is returned regardless.
    EXPECT_TRUE(surface->Initialize(width, height, &format));
    return surface;
}

std::vector<uint8_t> SurfaceBytes(CCoreSurface& surface)
{
    const uint8_t* pixels = surface.Lock(nullptr, 0);
    EXPECT_NE(pixels, nullptr);
    // Widening to size_t before multiplying keeps pitch times height from overflowing 32 bits.
    std::vector<uint8_t> bytes(pixels, pixels + size_t(surface.GetPitch()) * surface.GetHeight());
    surface.Unlock(nullptr);
    return bytes;
}

void FillSurfaceBytes(CCoreSurface& surface, uint8_t value)
{
    uint8_t* pixels = surface.Lock(nullptr, 0);
    ASSERT_NE(pixels, nullptr);
    std::memset(pixels, value, size_t(surface.GetPitch()) * surface.GetHeight());
    surface.Unlock(nullptr);
}

uint32_t ReadSurfacePixel(CCoreSurface& surface, int32_t x, int32_t y)
{
    // Right and bottom are exclusive, so this locks a single pixel and the returned pointer
    // addresses it directly.
    const CCoreRect one{x, y, x + 1, y + 1};
    const uint8_t* pixel = surface.Lock(&one, 0);
    EXPECT_NE(pixel, nullptr);
    const uint32_t value = pixel ? CoreReadPixel(pixel, surface.GetBytesPerPixel()) : 0;
    surface.Unlock(&one);
    return value;
}

void WriteSurfacePixel(CCoreSurface& surface, int32_t x, int32_t y, uint32_t value)
{
    const CCoreRect one{x, y, x + 1, y + 1};
    uint8_t* pixel = surface.Lock(&one, 0);
    ASSERT_NE(pixel, nullptr);
    CoreWritePixel(pixel, surface.GetBytesPerPixel(), value);
    surface.Unlock(&one);
}

int32_t TestPaletteIndex()
{
    static const uint8_t alphas[8] = {0, 1, 32, 33, 127, 128, 254, 255};
    uint8_t entries[1024];
    for (int i = 0; i < 256; ++i)
    {
        // The casts keep the low byte. Entry 100 has blue 700 - 512 = 188, green 1305 - 1280 = 25,
        // red 2903 - 2816 = 87, and alpha 127 because 100 % 8 is 4.
        entries[4 * i] = uint8_t(i * 7);
        entries[4 * i + 1] = uint8_t(i * 13 + 5);
        entries[4 * i + 2] = uint8_t(i * 29 + 3);
        entries[4 * i + 3] = alphas[i % 8];
    }
    // The checksum covers the full 1024 bytes; sizeof gives that size only because entries is a
    // local array and not a pointer.
    return CorePaletteTable().AddPalette(ComputeCrc32(entries, sizeof entries, 0xFFFFFFFF),
                                         entries);
}
