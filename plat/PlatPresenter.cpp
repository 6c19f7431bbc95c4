/*
 * Turns changed rectangles of a display surface into 0xFFRRGGBB pixels and shows them through SDL.
 * Open must succeed before anything reaches the screen, though Present updates the memory picture
 * even without a texture. Present clips each rectangle, has Convert write it into m_picture,
 * uploads that part to the texture, then calls Show once for the whole batch. Refresh enters the
 * same Show without a list, which redraws the full texture. The picture keeps the client size read
 * in Open, so that size governs row strides, clipping and the renderer's logical size.
 */
#include "plat/PlatPresenter.h"

#include "plat/PlatWindow.h"

#include <SDL.h>

#include <algorithm>

namespace
{
SDL_Renderer* Renderer(void* renderer)
{
    return static_cast<SDL_Renderer*>(renderer);
}

SDL_Texture* Texture(void* texture)
{
    return static_cast<SDL_Texture*>(texture);
}

// Moves one masked component down to bit 0 and scales it to the range 0 to 255.
uint32_t WidenComponent(uint32_t pixel, uint32_t mask)
{
    // An absent component counts as 0; __builtin_ctz is undefined for a zero mask, so this test
    // must come first.
    if (mask == 0)
        return 0;
    const uint32_t width = uint32_t(__builtin_popcount(mask));
    const uint32_t value = (pixel & mask) >> __builtin_ctz(mask);
    // Wide components lose their low bits: 10-bit 1023 becomes 1023 >> 2 = 255.
    if (width >= 8)
        return value >> (width - 8);
    // Repeat the bits until they fill a byte: 5-bit 31 becomes 255, 16 becomes 132.
    uint32_t wide = 0;
    uint32_t bits = 0;
    while (bits < 8)
    {
        wide = (wide << width) | value;
        bits += width;
    }
    // The loop may overshoot a byte, so the surplus low bits go. For 6-bit 32, two rounds give
    // 2080 in 12 bits, and 2080 >> 4 is 130.
    return wide >> (bits - 8);
}

// The alpha mask is left out because the conversion does not use it.
bool SameFormat(const CPlatPixelFormat& a, const CPlatPixelFormat& b)
{
    return a.bitDepth == b.bitDepth && a.redMask == b.redMask && a.greenMask == b.greenMask &&
           a.blueMask == b.blueMask;
}
} // namespace

uint32_t PlatWidenPixel(uint32_t pixel, const CPlatPixelFormat& format)
{
    return 0xFF000000 | WidenComponent(pixel, format.redMask) << 16 |
           WidenComponent(pixel, format.greenMask) << 8 | WidenComponent(pixel, format.blueMask);
}

// The window is borrowed: the destructor leaves it alone, and later calls go on using it.
CPlatPresenter::CPlatPresenter(CPlatWindow* window) : m_window(window) {}

CPlatPresenter::~CPlatPresenter()
{
    // The texture goes first, because destroying an SDL renderer also frees its textures.
    if (m_texture)
        SDL_DestroyTexture(Texture(m_texture));
    if (m_renderer)
        SDL_DestroyRenderer(Renderer(m_renderer));
}

bool CPlatPresenter::Open()
{
    if (m_texture)
        SDL_DestroyTexture(Texture(m_texture));
    if (m_renderer)
        SDL_DestroyRenderer(Renderer(m_renderer));
    // Cleared before anything can fail, so that an early return does not leave the destructor
    // pointers to destroy again.
    m_texture = nullptr;
    m_renderer = nullptr;
    const CPlatRect client = m_window->GetClientRect();
    m_width = uint32_t(client.right - client.left);
    m_height = uint32_t(client.bottom - client.top);
    m_picture.assign(size_t(m_width) * m_height, 0xFF000000);
    auto* window = static_cast<SDL_Window*>(m_window->GetNativeWindow());
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer)
        return false;
    m_renderer = renderer;
    SDL_RendererInfo info;
    // If the query fails this is false, and each Show then copies the whole texture.
    m_keepsPicture =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    m_wholePictureDue = true;
    // Drawing coordinates stay those of the picture, whatever size the window takes later; SDL
    // scales them and keeps the proportions.
    SDL_RenderSetLogicalSize(renderer, int(m_width), int(m_height));
    // Without an alpha channel the texture is copied, not blended.
    m_texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                  int(m_width), int(m_height));
    if (!m_texture)
        return false;
    SDL_SetTextureBlendMode(Texture(m_texture), SDL_BLENDMODE_NONE);
    // A new streaming texture has undefined contents, so the black picture is uploaded before
    // anything can show it.
    SDL_UpdateTexture(Texture(m_texture), nullptr, m_picture.data(), int(m_width * 4));
    return true;
}

// The requested mode size is ignored: the desktop keeps its mode and SDL scales the picture to it.
// Present reads m_fullScreen to choose its origin.
void CPlatPresenter::SetExclusive(bool fullScreen, uint32_t, uint32_t)
{
    if (fullScreen == m_fullScreen)
        return;
    m_fullScreen = fullScreen;
    SDL_SetWindowFullscreen(static_cast<SDL_Window*>(m_window->GetNativeWindow()),
                            fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    Refresh();
}

// Writes source into m_picture with its top left corner at toX, toY. Nothing is checked here, so
// the rectangle must already be clipped to both the surface and the picture, as Present does.
void CPlatPresenter::Convert(const CPlatDisplaySurface& primary, const CPlatRect& source,
                             int32_t toX, int32_t toY)
{
    CPlatSurfaceDesc desc;
    primary.GetSurfaceDesc(&desc);
    const uint32_t bytes = PlatBytesPerPixel(desc.format.bitDepth);
    const int32_t width = source.right - source.left;
    // Building the table costs 65536 conversions, so it is rebuilt only when the depth or a colour
    // mask differs from the last 16-bit format.
    if (bytes == 2 && (m_wide16.empty() || !SameFormat(m_wide16Format, desc.format)))
    {
        m_wide16.resize(65536);
        for (uint32_t pixel = 0; pixel < 65536; ++pixel)
            m_wide16[pixel] = PlatWidenPixel(pixel, desc.format);
        m_wide16Format = desc.format;
    }
    const bool plain32 = bytes == 4 && desc.format.redMask == 0xFF0000 &&
                         desc.format.greenMask == 0xFF00 && desc.format.blueMask == 0xFF;
    for (int32_t y = source.top; y < source.bottom; ++y)
    {
        const uint8_t* in =
            primary.PixelData() + size_t(y) * desc.pitch + size_t(source.left) * bytes;
        uint32_t* out = m_picture.data() + size_t(toY + (y - source.top)) * m_width + size_t(toX);
        if (bytes == 2)
        {
            const auto* in16 = reinterpret_cast<const uint16_t*>(in);
            for (int32_t x = 0; x < width; ++x)
                out[x] = m_wide16[in16[x]];
        }
        else if (plain32)
        {
            const auto* in32 = reinterpret_cast<const uint32_t*>(in);
            // The top byte of the source may hold anything; the picture's pixels are opaque.
            for (int32_t x = 0; x < width; ++x)
                out[x] = in32[x] | 0xFF000000;
        }
        else
            for (int32_t x = 0; x < width; ++x, in += bytes)
            {
                uint32_t pixel = 0;
                // Bytes are joined lowest first, which also serves 3-byte pixels: 0x33, 0x22, 0x11
                // give 0x112233.
                for (uint32_t b = 0; b < bytes; ++b)
                    pixel |= uint32_t(in[b]) << (8 * b);
                // An 8-bit display has no palette here: its indices show as greys.
                out[x] =
                    bytes == 1 ? 0xFF000000 | pixel * 0x010101 : PlatWidenPixel(pixel, desc.format);
            }
    }
}

void CPlatPresenter::Present(const CPlatDisplaySurface& primary, const CPlatRect* rects,
                             uint32_t count)
{
    CPlatSurfaceDesc desc;
    primary.GetSurfaceDesc(&desc);
    // In a window the picture is the window's part of the desktop; full screen, the whole mode.
    const CPlatRect client = m_window->GetClientRect();
    const int32_t originX = m_fullScreen ? 0 : client.left;
    const int32_t originY = m_fullScreen ? 0 : client.top;
    // The part of the surface that the picture covers, in surface coordinates. A window at left
    // -10 starts at 0 here, and toX below becomes 0 - (-10) = 10, leaving the picture's first ten
    // columns untouched.
    const CPlatRect visible{std::max(originX, 0), std::max(originY, 0),
                            std::min<int32_t>(originX + int32_t(m_width), int32_t(desc.width)),
                            std::min<int32_t>(originY + int32_t(m_height), int32_t(desc.height))};
    m_uploaded.clear();
    for (uint32_t i = 0; i < count; ++i)
    {
        const CPlatRect r{
            std::max(rects[i].left, visible.left), std::max(rects[i].top, visible.top),
            std::min(rects[i].right, visible.right), std::min(rects[i].bottom, visible.bottom)};
        // Empty rectangles, and those wholly outside the picture, clip to nothing.
        if (r.left >= r.right || r.top >= r.bottom)
            continue;
        const int32_t toX = r.left - originX;
        const int32_t toY = r.top - originY;
        Convert(primary, r, toX, toY);
        if (m_texture)
        {
            const SDL_Rect area{toX, toY, r.right - r.left, r.bottom - r.top};
            SDL_UpdateTexture(Texture(m_texture), &area,
                              m_picture.data() + size_t(toY) * m_width + size_t(toX),
                              int(m_width * 4));
        }
        // Kept in picture coordinates, because Show uses them for both the texture and the target.
        m_uploaded.push_back({toX, toY, toX + (r.right - r.left), toY + (r.bottom - r.top)});
    }
    // When no rectangle survives the clipping, nothing is presented and the present count stays.
    if (!m_uploaded.empty())
        Show(&m_uploaded);
}

void CPlatPresenter::Refresh()
{
    m_wholePictureDue = true;
    Show(nullptr);
}

void CPlatPresenter::Show(const std::vector<CPlatRect>* changed)
{
    // Counted before the check below, so the count also rises when there is no renderer.
    ++m_presents;
    if (!m_renderer || !m_texture)
        return;
    SDL_Renderer* renderer = Renderer(m_renderer);
    // A partial copy needs earlier frames to be intact, so it waits until one whole copy has been
    // made since Open or Refresh.
    if (changed && m_keepsPicture && !m_wholePictureDue)
        for (const CPlatRect& r : *changed)
        {
            const SDL_Rect area{r.left, r.top, r.right - r.left, r.bottom - r.top};
            SDL_RenderCopy(renderer, Texture(m_texture), &area, &area);
        }
    else
    {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, Texture(m_texture), nullptr, nullptr);
        m_wholePictureDue = false;
    }
    SDL_RenderPresent(renderer);
}
