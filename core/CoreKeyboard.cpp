/*
 * Turns window messages into keyboard state that can be polled. Key messages keep the tables of
 * held keys and the last key, while WM_CHAR feeds a ring of characters that GetChar drains in
 * typing order.
 */
#include "core/CoreKeyboard.h"

#include "core/CoreApplicationServices.h"

#include "plat/PlatMessages.h"

#include <cstring>

CCoreKeyboard::CCoreKeyboard() = default;

uint32_t CCoreKeyboard::HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    const uint8_t scan = uint8_t(uint32_t(lParam) >> 16);
    const uint8_t key = uint8_t(wParam);
    switch (message)
    {
    case WM_NCACTIVATE:
        if (wParam)
        {
            // A key let go while another window had the focus sends no WM_KEYUP here, so
            // activation starts with nothing held.
            m_lastScanCode = m_lastChar = m_lastVirtualKey = 0;
            std::memset(m_scanDown, 0, sizeof m_scanDown);
            std::memset(m_keyDown, 0, sizeof m_keyDown);
        }
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4 && (lParam & PLAT_KEY_ALT_HELD) && g_pApplication)
            g_pApplication->SetQuit(1);
        m_scanDown[scan] = 1;
        m_keyDown[key] = 1;
        m_lastVirtualKey = key;
        m_lastScanCode = scan;
        return 1;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        m_scanDown[scan] = 0;
        m_keyDown[key] = 0;
        return 1;
    case WM_CHAR:
        // The byte indices wrap from 255 to 0 by themselves. Equal indices mean empty, so one slot
        // stays unused: with m_write 255 and m_read 0 the ring is full.
        if (uint8_t(m_write + 1) != m_read)
        {
            m_ring[m_write] = key;
            ++m_write;
        }
        m_lastChar = key;
        return 1;
    case WM_DEADCHAR:
    case WM_SYSDEADCHAR:
        return 1;
    default:
        return 0;
    }
}

uint8_t CCoreKeyboard::GetChar()
{
    if (m_read == m_write)
        return 0;
    return m_ring[m_read++];
}

void CCoreKeyboard::ClearLastKey()
{
    m_lastScanCode = m_lastChar = m_lastVirtualKey = 0;
}

int32_t CCoreKeyboard::Reset()
{
    m_write = m_read = 0;
    m_ring[0] = 0;
    std::memset(m_scanDown, 0, sizeof m_scanDown);
    std::memset(m_keyDown, 0, sizeof m_keyDown);
    return 0;
}
