/*
 * Turns mouse messages into a position and a set of flags for moves, presses, releases, double
 * clicks and held buttons. A release lowers its held flag, but no mouse message lowers the others:
 * they stay raised until ClearButtons or Flush wipes them, so a short click between two readings
 * is not lost.
 */
#include "core/CoreMouse.h"

#include "core/CoreApplicationServices.h"

#include "plat/PlatMessageQueue.h"

#include <cstring>

CCoreMouse::CCoreMouse()
{
    Flush();
}

uint32_t CCoreMouse::HandleMessage(uint32_t message, uintptr_t, intptr_t lParam)
{
    // Buttons are forgotten on both gaining and losing activation, as a release may go to another
    // window. Returning 0 leaves the message unclaimed.
    if (message == WM_NCACTIVATE)
    {
        ClearButtons();
        return 0;
    }
    if (message < WM_MOUSEMOVE || message > WM_MBUTTONDBLCLK)
        return 0;
    const int32_t x = int32_t(uint32_t(lParam) & 0xFFFF);
    const int32_t y = int32_t((uint32_t(lParam) >> 16) & 0xFFFF);
    if (x != m_x || y != m_y)
        m_flags[MOVED] = 1;
    m_x = x;
    m_y = y;
    switch (message)
    {
    case WM_LBUTTONDOWN:
        m_flags[LEFT_DOWN] = m_flags[LEFT_HELD] = 1;
        break;
    case WM_MBUTTONDOWN:
        m_flags[MIDDLE_DOWN] = m_flags[MIDDLE_HELD] = 1;
        break;
    case WM_RBUTTONDOWN:
        m_flags[RIGHT_DOWN] = m_flags[RIGHT_HELD] = 1;
        break;
    case WM_LBUTTONUP:
        m_flags[LEFT_UP] = 1;
        m_flags[LEFT_HELD] = 0;
        break;
    case WM_MBUTTONUP:
        m_flags[MIDDLE_UP] = 1;
        m_flags[MIDDLE_HELD] = 0;
        break;
    case WM_RBUTTONUP:
        m_flags[RIGHT_UP] = 1;
        m_flags[RIGHT_HELD] = 0;
        break;
    // Windows sends the double-click message in place of the second press, so the held flag must
    // be raised here too.
    case WM_LBUTTONDBLCLK:
        m_flags[LEFT_DOUBLE] = m_flags[LEFT_HELD] = 1;
        break;
    case WM_MBUTTONDBLCLK:
        m_flags[MIDDLE_DOUBLE] = m_flags[MIDDLE_HELD] = 1;
        break;
    case WM_RBUTTONDBLCLK:
        m_flags[RIGHT_DOUBLE] = m_flags[RIGHT_HELD] = 1;
        break;
    default:
        break;
    }
    return 1;
}

void CCoreMouse::ClearButtons()
{
    // The + 1 includes RIGHT_DOUBLE itself in the cleared range.
    std::memset(m_flags, 0, RIGHT_DOUBLE + 1);
}

void CCoreMouse::Flush()
{
    std::memset(m_flags, 0, sizeof m_flags);
    FlushMouseMessages();
}

void CCoreMouse::PumpMouseMove()
{
    if (g_pApplication)
        g_pApplication->PumpMessage(WM_MOUSEMOVE, WM_MOUSEMOVE);
}

void FlushMouseMessages()
{
    static const uint32_t s_presses[] = {WM_LBUTTONDOWN,   WM_LBUTTONDBLCLK, WM_RBUTTONDOWN,
                                         WM_RBUTTONDBLCLK, WM_MBUTTONDOWN,   WM_MBUTTONDBLCLK};
    CPlatMessage message;
    for (uint32_t kind : s_presses)
        while (PlatPeekMessage(&message, nullptr, kind, kind, PM_REMOVE))
        {
        }
    // Takes out what the press loops left, such as moves and releases.
    while (PlatPeekMessage(&message, nullptr, WM_MOUSEMOVE, WM_MBUTTONDBLCLK, PM_REMOVE))
    {
    }
}
