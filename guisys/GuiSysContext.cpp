/*
 * Holds the menu system's single context, built on first use, and frees the menus, animation
 * points and list rows it owns when it is replaced.
 */
#include "guisys/GuiSysContext.h"

#include "core/CoreGraphic.h"

#include <memory>

namespace
{

std::unique_ptr<SGuiSysContext>& ContextHolder()
{
    static std::unique_ptr<SGuiSysContext> context = std::make_unique<SGuiSysContext>();
    return context;
}

} // namespace

SGuiSysContext::SGuiSysContext() = default;

// Frees what the context owns; the layers and pictures stay with the graphics manager.
SGuiSysContext::~SGuiSysContext()
{
    for (SMenuBlock*& block : m_menuTable)
    {
        if (!block)
            continue;
        for (SMenuItem* item : block->m_items)
        {
            if (item)
                delete item->m_savedBackground;
            delete item;
        }
        delete block->m_header->m_savedBackground;
        delete block->m_header;
        delete block;
        block = nullptr;
    }
    if (m_animPoints)
    {
        for (uint32_t i = 0; i < m_animCount; ++i)
            delete m_animPoints[i];
        // Releases only the pointer array, so the points themselves are deleted first.
        CoreFree(m_animPoints);
    }
    for (MenuListRow*& row : m_listStack)
    {
        delete row;
        row = nullptr;
    }
    for (MenuListRow* row : m_spareRows)
        delete row;
}

SGuiSysContext& GuiSysContext()
{
    return *ContextHolder();
}

// The new context is built before the old one is destroyed. References and pointers taken from the
// old one are invalid afterwards and must be fetched again.
void GuiSysRebuildContext()
{
    ContextHolder() = std::make_unique<SGuiSysContext>();
}
