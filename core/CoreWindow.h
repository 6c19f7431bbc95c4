#pragma once

#include "core/CoreAlloc.h"
#include "core/CoreString.h"

#include "plat/PlatMessages.h"

#include <cstdint>

using CoreWindowHandle = PlatWindowHandle;
using CoreInstanceHandle = void*;

// How to make the main window.
struct CCoreWindowParams
{
    CoreWindowHandle existingWindow = nullptr; // null: make a new window
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    CCoreString title;
    CCoreString className;
    PlatWindowProcedure procedure = nullptr;
    uint32_t style = 0;
    CoreInstanceHandle instance = nullptr;
    uint16_t iconId = 0;
    uint16_t cursorId = 0;
    uint16_t menuId = 0;
    uint16_t brush = 0;
};

// The main window. It lives inside the screen, which makes it on the shell's behalf.
class CCoreWindow : public CCoreAllocated
{
public:
    CCoreWindow() = default;
    CCoreWindow(const CCoreWindow&) = delete;
    CCoreWindow& operator=(const CCoreWindow&) = delete;
    // The window this object made closes with it.
    virtual ~CCoreWindow();

    // 0 success, 1 when no window could be made. With an existing window only the parameters
    // are kept.
    virtual uint32_t Create(const CCoreWindowParams* params);
    // Leaves the window alone: the main window ends with the program.
    virtual void Destroy() {}
    // Shows the window and gives it the keyboard focus.
    virtual void Show();
    virtual void Hide();
    // Centres the window on the desktop with its stored size.
    virtual void Center();
    virtual CoreWindowHandle GetHandle() const { return m_window; }

    // Closes the window now (a failed display start-up takes it down).
    void DestroyWindow();
    // Moves the window on the desktop (its stored position and size change with it).
    void SetPosition(int32_t x, int32_t y, int32_t width, int32_t height);

    int32_t GetX() const { return m_x; }
    int32_t GetY() const { return m_y; }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }

private:
    CoreWindowHandle m_window = nullptr;
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    CCoreString m_title;
    CCoreString m_className;
    PlatWindowProcedure m_procedure = nullptr;
    uint32_t m_style = 0;
    CoreInstanceHandle m_instance = nullptr;
    uint16_t m_iconId = 0;
    uint16_t m_cursorId = 0;
    uint16_t m_menuId = 0;
    uint16_t m_brush = 0;
    bool m_owned = false;
};

// The desktop the window lives on: the display's current mode once a display exists (in full
// screen, the mode that was set), else the window system's desktop.
void CoreGetDesktopSize(uint32_t* width, uint32_t* height);
