#pragma once

#include "core/CorePixelFormat.h"
#include "core/CoreRect.h"
#include "core/CoreResource.h"
#include "core/CoreSurface.h"

#include <cstdint>
#include <memory>

// The graphic header, laid out in a file as the 40-byte GRA2 header.
struct CCoreGraphicHeader
{
    uint32_t tag = CORE_RESOURCE_GRA2;
    int16_t width = 32767;
    int16_t height = 32767;
    int16_t x = 32767; // default drawing position
    int16_t y = 32767;
    CCorePixelFormat format;
    uint32_t colourKey = 0;
    int32_t paletteIndex = -1; // of 8-bit graphics: the PAL1 entry in the same resource file
};

constexpr int16_t CORE_GRAPHIC_UNSET = 32767;
constexpr uint32_t CORE_GRAPHIC_HEADER_BYTES = 40;

// The engine's image: a header that gives size, default position and pixel format, and a
// surface that holds the pixels.
class CCoreGraphic : public CCoreResource
{
public:
    CCoreGraphic() : CCoreResource(CORE_RESOURCE_GRA2) {}
    ~CCoreGraphic() override = default;

    bool LoadFromResource(CCoreResourceFile* file, int32_t index) override;
    bool Load(CCoreFile* file) override;
    bool SaveToResource(CCoreResourceFile* file) override;
    bool Save(CCoreFile* file) override;
    bool IsValid() override;
    virtual bool Create(int16_t x, int16_t y, int16_t width, int16_t height,
                        const CCorePixelFormat* format, uint32_t surfaceKind);
    virtual bool CreateFromGraphic(CCoreSurface* source, const CCoreRect* rect,
                                   const CCorePixelFormat* format);
    virtual void Free();
    // x = 32767 draws at the graphic's own position.
    virtual bool Draw(CCoreSurface* dest, int32_t x, int32_t y, const CCoreRect* clip,
                      uint8_t alpha);
    virtual bool Blit(const CCoreRect* sourceRect, CCoreSurface* dest, const CCoreRect* destRect,
                      const CCoreRect* clip, uint8_t alpha);
    virtual void Erase(const CCoreRect* rect, uint32_t colour);
    virtual bool IsPixelTransparent(int32_t x, int32_t y);
    virtual bool FindColor(uint32_t* outX, uint32_t* outY, uint32_t red, uint32_t green,
                           uint32_t blue, uint32_t alpha, uint8_t ignoreAlpha);
    virtual bool CreateSurface(uint32_t surfaceKind);

    const CCoreGraphicHeader& GetHeader() const { return m_header; }
    CCoreSurface* GetSurface() const { return m_surface.get(); }
    uint32_t GetSurfaceKind() const { return m_surfaceKind; }
    void SetPosition(int16_t x, int16_t y)
    {
        m_header.x = x;
        m_header.y = y;
    }

private:
    bool HeaderIsValid() const;
    bool ReadHeader(CCoreFile* file);
    void Error(const char* text, int32_t line) const;

    CCoreGraphicHeader m_header;
    uint32_t m_surfaceKind = CORE_SURFACE_DIRECTDRAW;
    std::unique_ptr<CCoreSurface> m_surface;
};
