/*
 * Gathers what a renderer needs to draw one item and answers simple questions about it.
 * FindRenderTarget turns the three indexes into pointers and has to run first: ItemPosition reads
 * the attributes it fills in, and DrawOverlaysOf passes on the indexes it stored. Nothing is kept
 * here between calls.
 */
#include "guisys/GuiSysRendererSupport.h"

#include "guisys/GuiSysMenuAccess.h"

bool FindRenderTarget(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex,
                      SRenderTarget* target)
{
    target->m_stackIndex = stackIndex;
    target->m_menuIndex = menuIndex;
    target->m_itemIndex = itemIndex;
    target->m_entry = DrawStackEntryAt(stackIndex);
    target->m_item = MenuItemAt(menuIndex, itemIndex);
    SAttributeTarget& attributes = target->m_attributes;
    attributes.m_menuIndex = menuIndex;
    attributes.m_itemIndex = itemIndex;
    attributes.m_stackIndex = stackIndex;
    attributes.m_entry = target->m_entry;
    attributes.m_header = MenuHeaderAt(menuIndex);
    attributes.m_item = target->m_item;
    // Without a stack entry the menu id is 0; the fields are written even when the answer is
    // false.
    attributes.m_menuId = target->m_entry ? target->m_entry->m_menuId : int16_t(0);
    // The menu header has to be there as well.
    return target->m_entry && target->m_item && attributes.m_header;
}

void ItemPosition(const SRenderTarget& target, int16_t* x, int16_t* y)
{
    *x = ItemPlacement(target.m_attributes, 12);
    *y = ItemPlacement(target.m_attributes, 13);
}

const char* ItemText(const SMenuItem& item)
{
    // An empty string counts as no text, so callers need only test for null.
    const char* text = item.m_text.GetText();
    return text && *text ? text : nullptr;
}

int16_t DrawOverlaysOf(const SRenderTarget& target, int16_t positionGraphic, int16_t positionArea,
                       int32_t firstSlot)
{
    return DrawItemOverlays(target.m_stackIndex, target.m_menuIndex, target.m_itemIndex,
                            positionGraphic, positionArea, firstSlot);
}
