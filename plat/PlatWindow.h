#pragma once

#include "plat/PlatMessages.h"
#include "plat/PlatRect.h"

#include <cstdint>
#include <memory>
#include <vector>

class CPlatPresenter;

// The style bit of a pop-up window: no frame and no caption.
constexpr uint32_t PLAT_WS_POPUP = 0x80000000;

// A top-level window with the presenter that shows the display's primary surface in it. Its
// position is kept on the emulated desktop, whose coordinates the engine's screens work in; a
// person dragging the real window does not change where the engine thinks it is.
class CPlatWindow
{
public:
    // Null when the window system cannot make the window. The calling thread becomes the
    // user-interface thread.
    static CPlatWindow* Create(const char* title, int32_t x, int32_t y, int32_t width,
                               int32_t height, uint32_t style, PlatWindowProcedure procedure);
    static void Destroy(CPlatWindow* window);

    CPlatWindow(const CPlatWindow&) = delete;
    CPlatWindow& operator=(const CPlatWindow&) = delete;

    void Show();
    void Hide();
    bool IsVisible() const { return m_visible; }
    // Takes the keyboard focus, as far as the window system lets a program.
    void Focus();
    void Move(int32_t x, int32_t y, int32_t width, int32_t height);
    // The client area on the emulated desktop.
    CPlatRect GetClientRect() const { return {m_x, m_y, m_x + m_width, m_y + m_height}; }
    PlatWindowProcedure GetProcedure() const { return m_procedure; }
    uint32_t GetWindowId() const { return m_windowId; }
    CPlatPresenter* GetPresenter() const { return m_presenter.get(); }
    // The window system's own window (an SDL_Window), for the rest of plat.
    void* GetNativeWindow() const { return m_native; }

private:
    CPlatWindow() = default;
    ~CPlatWindow();
    void PlaceNative();

    void* m_native = nullptr;
    uint32_t m_windowId = 0;
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    bool m_visible = false;
    PlatWindowProcedure m_procedure = nullptr;
    std::unique_ptr<CPlatPresenter> m_presenter;
};

bool PlatIsWindow(PlatWindowHandle window);
PlatWindowHandle PlatWindowFromId(uint32_t windowId);
// The oldest window still open, or null.
PlatWindowHandle PlatFirstWindow();

// Where the pointer was last seen, on the emulated desktop.
CPlatPoint PlatCursorPosition();
void PlatNoteCursor(PlatWindowHandle window, int32_t clientX, int32_t clientY);

// Shows or hides the system's pointer over the windows; shown until hidden.
void PlatShowCursor(bool show);
bool PlatIsCursorShown();
