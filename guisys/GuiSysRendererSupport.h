#pragma once

#include "guisys/GuiSysAttributesSupport.h"
#include "guisys/GuiSysItemRendering.h"

#include <cstdint>

// Shared by the renderer families: the item a renderer was called for, found by its indexes,
// and its position (attributes 12 and 13).
struct SRenderTarget
{
    int16_t m_stackIndex = -1;
    int16_t m_menuIndex = -1;
    int16_t m_itemIndex = -1;
    SAttributeTarget m_attributes;
    SDrawStackEntry* m_entry = nullptr;
    SMenuItem* m_item = nullptr;
};

// False when the entry or the item is not there.
bool FindRenderTarget(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex,
                      SRenderTarget* target);

// The item position of attributes 12 and 13.
void ItemPosition(const SRenderTarget& target, int16_t* x, int16_t* y);

// The item's text, or null when it has none.
const char* ItemText(const SMenuItem& item);

// Overlays of the item over a position graphic, from firstSlot on.
int16_t DrawOverlaysOf(const SRenderTarget& target, int16_t positionGraphic, int16_t positionArea,
                       int32_t firstSlot = 0);
