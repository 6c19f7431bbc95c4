#pragma once

#include "core/CoreRect.h"

#include <cstdint>
#include <string>

// The hover box's state between frames: the item whose box is pending or shown, its text and
// font, and where the box is and was. Its countdown is the frame's (SGuiSysFrameState).
struct SGuiSysHoverState
{
    // The menu under the pointer at the previous call; -1 none.
    int16_t m_lastMenu = -1;
    int16_t m_menuId = -1;
    int16_t m_itemId = -1;
    int16_t m_stackIndex = -1;
    int16_t m_itemIndex = -1;
    std::string m_text;
    int16_t m_font = 0;
    // The text came from a list row this frame.
    bool m_textFresh = false;
    bool m_shown = false;
    CCoreRect m_rect = {0, 0, 0, 0};
    CCoreRect m_previous = {0, 0, 0, 0};
};
