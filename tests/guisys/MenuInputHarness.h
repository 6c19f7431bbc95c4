#pragma once

// Scripted input for the menus' frame: a mouse and a keyboard filled through their message
// handlers as the window's input fills them, and a clock that advances a fixed time a frame
// (30 ms unless a script says otherwise, so every frame ticks). A script is a list of
// commands separated by ';':
//   move X Y          the pointer moves
//   down L|R, up L|R  a button goes down or up where the pointer is
//   key SCAN [VK]     a key goes down; keyup SCAN [VK] releases it
//   frame [MS]        one frame (ProcessMenus), then the clock advances MS (default 30)
//   frames N          N frames
// Each frame that completes an activation logs "F activate M I" (F counts frames from 1) and
// clears the pair, as a screen does after acting on it.

#include "core/CoreKeyboard.h"
#include "core/CoreMouse.h"

#include "plat/PlatClock.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CMenuInputHarness
{
public:
    // Hands the mouse and the keyboard to the menu system's context and installs the clock.
    CMenuInputHarness();
    ~CMenuInputHarness();
    CMenuInputHarness(const CMenuInputHarness&) = delete;
    CMenuInputHarness& operator=(const CMenuInputHarness&) = delete;

    void Run(const std::string& script);
    void Frame(uint32_t milliseconds = 30);

    int16_t m_menuId = 0;
    int16_t m_itemId = 0;
    int16_t m_lastResult = 0;
    int32_t m_frames = 0;
    std::vector<std::string> m_log;
    // Called after every frame, before the pair is cleared.
    std::function<void()> m_afterFrame;

    CCoreMouse m_mouse;
    CCoreKeyboard m_keyboard;
    CPlatFakeClock m_clock{1000};

private:
    void Command(const std::string& command);

    int32_t m_x = 0;
    int32_t m_y = 0;
};
