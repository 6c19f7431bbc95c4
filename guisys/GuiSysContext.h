#pragma once

#include <cstdint>
#include <set>
#include <string>

class CGuiSysTextField;

// Every piece of state the menu system keeps between calls, in one object, so that a reset or
// a test can rebuild it whole. Each concern keeps its part here.
struct SGuiSysContext
{
    // The field that shows the caret (null for none), whether the caret shows, and the frames
    // until it blinks.
    CGuiSysTextField* m_activeTextField = nullptr;
    bool m_caretShown = false;
    int32_t m_caretCountdown = 0;

    // Where the last hotspot text was drawn.
    int32_t m_lastTextX = 0;
    int32_t m_lastTextY = 0;

    // Hotspot texts already warned about as taller than their rectangle (their first 255
    // characters), so the warning comes once a run and not on every frame.
    std::set<std::string> m_warnedHotspotTexts;
};

SGuiSysContext& GuiSysContext();
// Replaces the context by a fresh one.
void GuiSysRebuildContext();
