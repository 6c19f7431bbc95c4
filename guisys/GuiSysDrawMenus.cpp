/*
 * Draws the menus from flags that other code clears. DrawAllMenus walks the draw stack upwards, so
 * later entries land on earlier ones, and draws the backgrounds and items not yet marked as drawn.
 * Moving sprites are left to the animation pass: AnimateMenuItems restores what was under the
 * animated items and clears their flags, then StepAnimations draws them and the framed icons. The
 * anyDrawn flag tells the caller that something was drawn and also makes StepAnimations repeat the
 * framed icons.
 */
#include "guisys/GuiSysProcessMenus.h"

#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysDrawRecorder.h"
#include "guisys/GuiSysDrawStack.h"
#include "guisys/GuiSysDrawWrappers.h"
#include "guisys/GuiSysGraphicsManager.h"
#include "guisys/GuiSysItemRendering.h"
#include "guisys/GuiSysMenuAccess.h"
#include "guisys/GuiSysRenderers.h"

namespace
{

constexpr int16_t kNeverDrawn = 70;
constexpr int16_t kAnimatedFramedIcon = 35;

bool IsMovingSprite(int16_t type)
{
    return type >= 240 && type <= 243;
}

bool IsAnimationPassType(int16_t type)
{
    return IsMovingSprite(type) || (type >= 250 && type <= 252) || type == 260 || type == 261;
}

// The kind decides how old pixels are cleared: a base menu erases its whole layer, while a menu
// that is neither base, sliding nor window restores the pixels saved under it.
void DrawMenuBackground(int16_t stackIndex, SDrawStackEntry& entry, int16_t* anyDrawn)
{
    SMenuHeader* header = MenuHeaderAt(entry.m_menuIndex);
    if (entry.m_kind == GUISYS_KIND_SLIDING)
        DrawSlidingMenuBackground(stackIndex, entry.m_menuIndex, anyDrawn);
    else if (entry.m_kind == GUISYS_KIND_BASE)
    {
        g_GuiSysGraphicsManager.SetCurrentLayer(entry.m_layerId);
        g_GuiSysGraphicsManager.EraseRect(&GuiSysContext().m_fullScreenRect);
        // Both coordinates must be set to count: x 20 with y -1 still draws at the picture's own
        // place.
        const bool own = entry.m_curX == -1 || entry.m_curY == -1;
        DrawItemGraphic(stackIndex, entry.m_graphic, entry.m_area, -1, own ? -1 : entry.m_curX,
                        own ? -1 : entry.m_curY);
    }
    else if (IsWindowKind(entry.m_kind))
        DrawItemGraphic(stackIndex, entry.m_graphic, entry.m_area, -1, entry.m_x, entry.m_y);
    else if (entry.m_graphic != -1)
    {
        // Restoring has to come before saving, or the saved pixels would contain the menu's own
        // old picture.
        RestoreGraphicBackground(entry.m_graphic, header->m_savedX, header->m_savedY, entry.m_area,
                                 1, entry.m_menuIndex, -1, stackIndex);
        SaveAndDrawItemGraphic(stackIndex, entry.m_menuIndex, -1, entry.m_graphic, entry.m_area,
                               entry.m_x, entry.m_y);
    }
    entry.m_bgDrawn = 1;
    *anyDrawn = 1;
}

// The item's draw-stack entry, through its menu's id.
int16_t StackIndexOfMenu(int16_t menuId)
{
    return whichloc(GUISYS_FIELD_MENU_ID, menuId, 1);
}

} // namespace

// Returns what the last renderer called returned, or 0 when none ran.
int16_t DrawAllMenus(int16_t* anyDrawn, int16_t* animate)
{
    SGuiSysContext& context = GuiSysContext();
    int16_t result = 0;
    for (int16_t i = 0; i <= context.m_drawTop; ++i)
    {
        SDrawStackEntry& entry = context.m_drawStack[i];
        SMenuBlock* block = MenuBlockAt(entry.m_menuIndex);
        if (entry.m_menuId == 0 || !entry.m_visible || !block)
            continue;
        if (entry.m_bgDrawn != 1)
            DrawMenuBackground(i, entry, anyDrawn);
        for (int16_t n = 0; n < block->m_header->m_itemCount && n < GUISYS_MAX_ITEMS; ++n)
        {
            SMenuItem* item = block->m_items[n];
            if (!item || item->m_drawn != 0 || item->m_type == kNeverDrawn)
                continue;
            // The sprite's m_drawn stays 0, which is what StepAnimations looks for.
            if (IsMovingSprite(item->m_type))
            {
                *animate = 1;
                continue;
            }
            const GuiSysRenderer renderer = FindItemRenderer(item->m_type, item->m_enabled);
            if (!renderer)
                continue;
            int16_t x = -1;
            int16_t y = -1;
            int16_t spare = 0;
            result = renderer(i, entry.m_menuIndex, n, &x, &y, &spare, anyDrawn);
        }
    }
    return result;
}

// Returns 1 while an enabled animated item is active or a visible framed icon waits to be drawn.
int16_t AnimateMenuItems(int16_t* frameFlag)
{
    SGuiSysContext& context = GuiSysContext();
    int16_t result = 0;
    // Runs backwards because StepAnimations draws forwards: of two overlapping items the one drawn
    // last is restored first, so the other's saved pixels end up on top. The test before the
    // decrement keeps the unsigned index valid: a count of 3 visits 2, 1, 0, and a count of 0
    // visits nothing.
    for (uint32_t n = context.m_animCount; n-- > 0;)
    {
        const SAnimPoint* point = context.m_animPoints ? context.m_animPoints[n] : nullptr;
        SMenuItem* item = point ? MenuItemAt(point->m_menuIndex, point->m_itemIndex) : nullptr;
        if (!item)
            continue;
        if (IsAnimationPassType(item->m_type) && item->m_enabled)
        {
            // Only an item both active and frozen keeps its pixels and its flag.
            if (item->m_active == 0 || item->m_frozen == 0)
            {
                item->m_drawn = 0;
                const int16_t stack = StackIndexOfMenu(point->m_menuId);
                RestoreItemBackground(stack, point->m_menuIndex, point->m_itemIndex);
            }
            if (item->m_active)
                result = 1;
        }
        else if ((!item->m_enabled || item->m_type == kAnimatedFramedIcon) && item->m_drawn == 0)
        {
            const SDrawStackEntry* entry = DrawStackEntryAt(StackIndexOfMenu(point->m_menuId));
            if (item->m_type == kAnimatedFramedIcon && item->m_enabled && entry && entry->m_visible)
                result = 1;
            // Enabled sprites took the branch above, so this reports disabled ones that still have
            // a frame set.
            if (IsMovingSprite(item->m_type) &&
                (item->m_graphicFrame >= 0 || item->m_graphic2Frame >= 0))
                *frameFlag = 1;
        }
    }
    return result;
}

// Animated items are drawn first and framed icons second, in draw-stack order, so that the icons
// can react to what the first loop drew.
void StepAnimations(int16_t* anyDrawn)
{
    SGuiSysContext& context = GuiSysContext();
    for (uint32_t n = 0; n < context.m_animCount; ++n)
    {
        const SAnimPoint* point = context.m_animPoints ? context.m_animPoints[n] : nullptr;
        SMenuItem* item = point ? MenuItemAt(point->m_menuIndex, point->m_itemIndex) : nullptr;
        if (!item || item->m_drawn != 0 || !IsAnimationPassType(item->m_type))
            continue;
        const int16_t stack = StackIndexOfMenu(point->m_menuId);
        const SDrawStackEntry* entry = DrawStackEntryAt(stack);
        if (!entry || !entry->m_visible)
            continue;
        const GuiSysRenderer renderer = FindItemRenderer(item->m_type, item->m_enabled);
        int16_t x = -1;
        int16_t y = -1;
        int16_t spare = 0;
        renderer(stack, point->m_menuIndex, point->m_itemIndex, &x, &y, &spare, anyDrawn);
    }
    for (int16_t i = 0; i <= context.m_drawTop; ++i)
    {
        const SDrawStackEntry& entry = context.m_drawStack[i];
        SMenuBlock* block = MenuBlockAt(entry.m_menuIndex);
        if (!entry.m_visible || !block)
            continue;
        for (int16_t n = 0; n < block->m_header->m_itemCount && n < GUISYS_MAX_ITEMS; ++n)
        {
            SMenuItem* item = block->m_items[n];
            if (!item || item->m_type != kAnimatedFramedIcon || !item->m_enabled)
                continue;
            // Anything drawn so far may have covered an icon, so it is drawn again. The flag is
            // shared, so an icon that sets it makes the icons after it redraw too.
            if (*anyDrawn)
                item->m_drawn = 0;
            if (item->m_drawn)
                continue;
            int16_t x = -1;
            int16_t y = -1;
            int16_t spare = 0;
            RenderFramedIcon(i, entry.m_menuIndex, n, &x, &y, &spare, anyDrawn);
        }
    }
}
