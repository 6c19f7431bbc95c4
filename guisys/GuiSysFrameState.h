#pragma once

#include "core/CoreRect.h"

#include <cstdint>

// What the per-frame processing keeps between frames: the tick clock, window dragging, the
// shortcut in progress, the open drop-down, the slider being dragged, what the rollover item
// looked like before, and the overlay rectangle of the hover box. Part of the menu system's
// context; a reset starts it afresh.
struct SGuiSysFrameState
{
    // 0 in a frame in which a tick passed; 1 again at the end of every frame.
    int32_t m_tickGate = 1;
    // Ticks left before or while a hover box shows.
    int32_t m_hoverCountdown = 0;

    int16_t m_dragging = 0;
    // -999 right after a reset.
    int16_t m_dragStackIndex = -999;
    int16_t m_dragOffsetX = 0;
    int16_t m_dragOffsetY = 0;

    // A shortcut key pressed an item and waits for the next key event (or its own release).
    int16_t m_shortcutDown = 0;
    uint8_t m_shortcutScanCode = 0;

    // The open drop-down list's menu and item; -1 when none is open.
    int16_t m_openDropDownMenu = -1;
    int16_t m_openDropDownItem = -1;

    // The slider that follows the pointer while a button is held (0, 0 = none).
    int16_t m_sliderMenu = 0;
    int16_t m_sliderItem = 0;
    int16_t m_sliderDragging = 0;

    // The rollover item's own text colour, put back when the pointer leaves it.
    uint32_t m_rolloverTextColor = 0;

    // The frame completed an activation of the pair it returned.
    bool m_activated = false;

    // Where the hover box drew this frame.
    CCoreRect m_hoverRect = {0, 0, 0, 0};
};
