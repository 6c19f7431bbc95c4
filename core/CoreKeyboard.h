#pragma once

#include <cstdint>

// The frame's last key and character, the keys held (by scan code and by virtual key) and a
// ring of typed characters, fed by the window procedure. The ring holds 255 characters; one
// more is dropped, though it still shows as the frame's last character.
class CCoreKeyboard
{
public:
    CCoreKeyboard();

    // 1 when the message was the keyboard's.
    uint32_t HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
    // The oldest typed character not yet taken, or 0.
    uint8_t GetChar();
    void ClearLastKey();
    // Empties the ring and the held keys; the last-key bytes stay. Returns 0.
    int32_t Reset();

    uint8_t GetLastScanCode() const { return m_lastScanCode; }
    uint8_t GetLastChar() const { return m_lastChar; }
    uint8_t GetLastVirtualKey() const { return m_lastVirtualKey; }
    uint8_t IsScanCodeDown(uint8_t scan) const { return m_scanDown[scan]; }
    uint8_t IsKeyDown(uint8_t virtualKey) const { return m_keyDown[virtualKey]; }

private:
    uint8_t m_lastScanCode = 0;
    uint8_t m_lastChar = 0;
    uint8_t m_lastVirtualKey = 0;
    uint8_t m_scanDown[256] = {};
    uint8_t m_keyDown[256] = {};
    uint8_t m_ring[256] = {};
    uint8_t m_write = 0;
    uint8_t m_read = 0;
};
