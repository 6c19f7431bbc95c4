#pragma once

#include "plat/PlatDisplay.h"

#include <cstdint>
#include <vector>

class CPlatWindow;

// Shows the primary surface in a window through one streaming texture of the window's size.
// Only the changed rectangles are converted and uploaded; a frame is presented only when
// something changed, or when the window system asks for the picture again. Full screen
// covers the desktop and scales the picture, keeping its proportions.
class CPlatPresenter : public IPlatDisplayPresenter
{
public:
    explicit CPlatPresenter(CPlatWindow* window);
    ~CPlatPresenter() override;
    CPlatPresenter(const CPlatPresenter&) = delete;
    CPlatPresenter& operator=(const CPlatPresenter&) = delete;

    // False when the window system gave no renderer; the presenter then only keeps its copy.
    bool Open();

    void SetExclusive(bool fullScreen, uint32_t width, uint32_t height) override;
    void Present(const CPlatDisplaySurface& primary, const CPlatRect* rects,
                 uint32_t count) override;
    // Shows the last picture again, all of it (the window was uncovered or resized).
    void Refresh();

    bool IsFullScreen() const { return m_fullScreen; }
    // What the window shows: width x height pixels 0xAARRGGBB, rows top-down.
    const std::vector<uint32_t>& GetPicture() const { return m_picture; }
    uint32_t GetWidth() const { return m_width; }
    uint32_t GetHeight() const { return m_height; }
    uint32_t GetPresentCount() const { return m_presents; }

private:
    void Convert(const CPlatDisplaySurface& primary, const CPlatRect& source, int32_t toX,
                 int32_t toY);
    // Copies the texture (only the changed rectangles when the window keeps its last picture)
    // and presents.
    void Show(const std::vector<CPlatRect>* changed);

    CPlatWindow* m_window;
    void* m_renderer = nullptr; // SDL_Renderer
    void* m_texture = nullptr;  // SDL_Texture
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    bool m_fullScreen = false;
    std::vector<uint32_t> m_picture;
    // 16-bit pixels widen through a table made for the masks last seen.
    std::vector<uint32_t> m_wide16;
    CPlatPixelFormat m_wide16Format;
    uint32_t m_presents = 0;
    // A software renderer draws into the window's own surface, which keeps its picture between
    // frames, so only what changed needs copying, until the surface is made anew.
    bool m_keepsPicture = false;
    bool m_wholePictureDue = true;
    std::vector<CPlatRect> m_uploaded;
};

// A pixel of the given format as 0xFFRRGGBB: each component widened to 8 bits by repeating
// its bits, so that white stays white.
uint32_t PlatWidenPixel(uint32_t pixel, const CPlatPixelFormat& format);
