/*
 * Turns script text into mouse and keyboard messages and runs the menus' frame on a fake clock.
 * Run splits the script, Command feeds the devices or calls Frame, and Frame runs ProcessMenus,
 * logs and clears an activation, and only then moves the clock on. The context uses the harness
 * built last; when that one goes, the context is left without devices, so an earlier harness
 * cannot carry on after it.
 */
#include "tests/guisys/MenuInputHarness.h"

#include "guisys/GuiSysContext.h"
#include "guisys/GuiSysProcessMenus.h"

#include "plat/PlatMessages.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{

// Packs y into the upper and x into the lower 16 bits, as mouse messages carry them. The mask
// keeps a negative x out of y's half. (130, 125) gives 0x7D0082.
intptr_t Position(int32_t x, int32_t y)
{
    return intptr_t((uint32_t(y) << 16) | (uint32_t(x) & 0xFFFF));
}

intptr_t ScanCode(uint32_t scan)
{
    return intptr_t(scan << 16);
}

} // namespace

CMenuInputHarness::CMenuInputHarness()
{
    GuiSysContext().m_mouse = &m_mouse;
    GuiSysContext().m_keyboard = &m_keyboard;
    // Starting both at the same time means the first frame sees no time passed.
    GuiSysContext().m_lastTickTime = m_clock.Milliseconds();
    PlatSetClock(&m_clock);
}

CMenuInputHarness::~CMenuInputHarness()
{
    PlatSetClock(nullptr);
    GuiSysContext().m_mouse = nullptr;
    GuiSysContext().m_keyboard = nullptr;
}

void CMenuInputHarness::Run(const std::string& script)
{
    std::stringstream commands(script);
    std::string command;
    while (std::getline(commands, command, ';'))
        Command(command);
}

void CMenuInputHarness::Frame(uint32_t milliseconds)
{
    ++m_frames;
    m_lastResult = ProcessMenus(&m_menuId, &m_itemId);
    if (m_afterFrame)
        m_afterFrame();
    if (MenuItemActivated())
    {
        m_log.push_back(std::to_string(m_frames) + " activate " + std::to_string(m_menuId) + " " +
                        std::to_string(m_itemId));
        m_menuId = m_itemId = 0;
    }
    m_mouse.ClearButtons();
    m_keyboard.ClearLastKey();
    m_clock.Advance(milliseconds);
}

void CMenuInputHarness::Command(const std::string& command)
{
    std::stringstream words(command);
    std::string verb;
    if (!(words >> verb))
        return;
    if (verb == "move")
    {
        words >> m_x >> m_y;
        m_mouse.HandleMessage(WM_MOUSEMOVE, 0, Position(m_x, m_y));
    }
    else if (verb == "down" || verb == "up")
    {
        std::string button;
        words >> button;
        // Any word but L counts as the right button.
        const bool left = button == "L";
        const uint32_t message = verb == "down" ? (left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN)
                                                : (left ? WM_LBUTTONUP : WM_RBUTTONUP);
        m_mouse.HandleMessage(message, 0, Position(m_x, m_y));
    }
    else if (verb == "key" || verb == "keyup")
    {
        uint32_t scan = 0;
        uint32_t virtualKey = 0;
        words >> scan >> virtualKey;
        m_keyboard.HandleMessage(verb == "key" ? WM_KEYDOWN : WM_KEYUP, virtualKey, ScanCode(scan));
    }
    else if (verb == "frame")
    {
        // With no number after the verb the extraction leaves the 30 untouched.
        uint32_t milliseconds = 30;
        words >> milliseconds;
        Frame(milliseconds);
    }
    else if (verb == "frames")
    {
        int32_t count = 0;
        words >> count;
        for (int32_t i = 0; i < count; ++i)
            Frame();
    }
    else
        ADD_FAILURE() << "unknown script command: " << command;
}
