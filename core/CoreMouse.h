#pragma once

#include <cstdint>

// The pointer's position and its per-frame events: the window procedure feeds it mouse
// messages; the frame's code reads it; the end of the frame clears the events (flags 0-9)
// and keeps the held buttons (10-12).
class CCoreMouse
{
public:
    enum EFlag : uint32_t
    {
        MOVED = 0,
        LEFT_DOWN = 1,
        MIDDLE_DOWN = 2,
        RIGHT_DOWN = 3,
        LEFT_UP = 4,
        MIDDLE_UP = 5,
        RIGHT_UP = 6,
        LEFT_DOUBLE = 7,
        MIDDLE_DOUBLE = 8,
        RIGHT_DOUBLE = 9,
        LEFT_HELD = 10,
        MIDDLE_HELD = 11,
        RIGHT_HELD = 12,
        FLAG_COUNT = 13,
    };

    CCoreMouse();

    // 1 when the message was the mouse's (the window procedure then answers 0).
    uint32_t HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
    void ClearButtons();
    // Clears every flag and drops the mouse messages still queued.
    void Flush();
    // Takes one queued pointer move, to keep the position fresh during long work.
    void PumpMouseMove();

    int32_t GetX() const { return m_x; }
    int32_t GetY() const { return m_y; }
    uint8_t GetFlag(uint32_t flag) const { return flag < FLAG_COUNT ? m_flags[flag] : 0; }

private:
    int32_t m_x = 0;
    int32_t m_y = 0;
    uint8_t m_flags[FLAG_COUNT] = {};
};

// Drops queued mouse messages: the presses and double clicks of each button first, then
// everything from the pointer move to the middle double click.
void FlushMouseMessages();
