/*
 * Starts and stops the menu system's layers and clears the state that the rest of it shares
 * through one SGuiSysContext. UnloadMenus is the centre: it first puts back what drawing had
 * saved, while layers and menu blocks still exist, and only then frees pictures, blocks and list
 * rows. GuiSysReset calls it while returning the context to its starting values, and
 * ShutdownGuiSys calls it before destroying the layers. ResetMenuInput frees nothing: it clears
 * pressed and rollover looks and has the loaded menus drawn again.
 */
#include "guisys/GuiSysLifeCycle.h"

#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysDrawStack.h"
#include "guisys/GuiSysGraphicsManager.h"
#include "guisys/GuiSysHoverTextBox.h"
#include "guisys/GuiSysListRows.h"
#include "guisys/GuiSysMenuAccess.h"
#include "guisys/GuiSysProcessMenus.h"
#include "guisys/GuiSysTextField.h"

#include "core/CoreGraphic.h"
#include "core/CoreMouse.h"

#include "plat/PlatClock.h"

namespace
{

constexpr uint32_t kLayerDepth = 4;
constexpr int16_t kPopupLabel = 80;

// These pictures have their background put back at their last position before their menu is
// unloaded; a disabled or inactive one is skipped.
bool IsRunningPicture(const SMenuItem& item)
{
    return item.m_type >= 250 && item.m_type <= 252 && item.m_enabled && item.m_active;
}

// Puts back what the menu's drawing saved and gives up a window's layer.
void ReleaseEntry(SDrawStackEntry& entry)
{
    // An entry that is not visible is left alone here; FreeAllMenus still deletes whatever
    // backgrounds its menu holds.
    SMenuBlock* block = MenuBlockAt(entry.m_menuIndex);
    if (!block || !entry.m_visible)
        return;
    if (IsWindowKind(entry.m_kind) && entry.m_layerId != GUISYS_NONE)
    {
        g_GuiSysGraphicsManager.DestroyLayer(entry.m_layerId);
        // Clearing the id keeps a second pass over the same entry from destroying the layer twice.
        entry.m_layerId = GUISYS_NONE;
    }
    for (SMenuItem* item : block->m_items)
        if (item && IsRunningPicture(*item))
            g_GuiSysGraphicsManager.RestoreBackground(item->m_lastX, item->m_lastY, 1,
                                                      &item->m_savedBackground);
    SMenuHeader* header = block->m_header;
    if (header->m_kind == GUISYS_KIND_SLIDING || header->m_kind == 6)
        g_GuiSysGraphicsManager.RestoreBackground(header->m_slideX, header->m_slideY, 1,
                                                  &header->m_savedBackground);
    delete header->m_savedBackground;
    // FreeAllMenus deletes this same pointer again, so it must be null by then.
    header->m_savedBackground = nullptr;
}

void FreeItem(SMenuItem* item)
{
    if (!item)
        return;
    delete item->m_savedBackground;
    delete item;
}

} // namespace

void InitGuiSys(CCoreScreen* screen, CGameFontArchive* defaultArchive, int32_t x, int32_t y,
                int32_t width, int32_t height, int32_t, CCoreMouse* mouse, CCoreKeyboard* keyboard)
{
    SGuiSysContext& context = GuiSysContext();
    g_GuiSysGraphicsManager.CreateLayers(screen, defaultArchive, x, y, width, height, kLayerDepth);
    context.m_mouse = mouse;
    context.m_keyboard = keyboard;
    context.m_screenWidth = width;
    context.m_screenHeight = height;
    context.m_started = true;
}

void ShutdownGuiSys()
{
    SGuiSysContext& context = GuiSysContext();
    // Unloading comes before DestroyLayers because it still restores backgrounds and gives up
    // window layers through the graphics manager.
    if (context.m_menusLoaded)
        UnloadMenus();
    if (context.m_started)
        g_GuiSysGraphicsManager.DestroyLayers();
    // With this cleared, a second call skips DestroyLayers.
    context.m_started = false;
    context.m_mouse = nullptr;
    context.m_keyboard = nullptr;
}

int32_t GetMenuLayerId()
{
    return g_GuiSysGraphicsManager.GetMenuLayer();
}

void SetMenuLayersActive(bool active)
{
    g_GuiSysGraphicsManager.SetLayersActive(active ? 1 : 0);
}

int16_t GuiSysReset()
{
    SGuiSysContext& context = GuiSysContext();
    context.m_lastTickTime = PlatTickCount();
    context.m_whichlocLast = -1;
    context.m_animFullLogged = false;
    UnloadMenus();
    context.m_openPopupMenu = 0;
    context.m_rollover = SGuiSysItemPlace();
    // Only the field owned by the context is deactivated; any other active text field stays
    // active.
    if (context.m_sharedField && context.m_activeTextField == context.m_sharedField.get())
        SetActiveTextField(nullptr);
    context.m_editField = SGuiSysItemPlace();
    context.m_textEdit = SGuiSysTextEditState();
    ResetHoverTextBox();
    context.m_frame = SGuiSysFrameState();
    context.m_focusMenuIndex = context.m_focusMenuId = context.m_focusStackIndex = GUISYS_NONE;
    // The cached pair would otherwise still name a menu that UnloadMenus has just freed.
    context.m_cachedMenuId = -1;
    context.m_cachedStackIndex = -1;
    SetMenuFocus(-1);
    return 1;
}

int16_t UnloadMenus()
{
    SGuiSysContext& context = GuiSysContext();
    // From the top down: where saved backgrounds overlap, the upper one has to go back first so
    // that the lower one, saved earlier, has the last word. The blocks are read here, so this must
    // precede FreeAllMenus.
    for (int32_t i = context.m_drawTop; i >= 0; --i)
        ReleaseEntry(context.m_drawStack[i]);
    context.m_currentMenuFile.clear();
    g_GuiSysGraphicsManager.UnloadAll();
    FreeAllMenus();
    ClearListRows(-1, -1);
    context.m_menusLoaded = 0;
    return 1;
}

int16_t FreeAllMenus()
{
    // Frees memory only: nothing is put back on the screen and the draw stack is not changed,
    // which is why UnloadMenus releases the entries first. Table and item slots are walked by
    // reference so that each ends up null.
    SGuiSysContext& context = GuiSysContext();
    for (SMenuBlock*& block : context.m_menuTable)
    {
        if (!block)
            continue;
        for (SMenuItem*& item : block->m_items)
        {
            FreeItem(item);
            item = nullptr;
        }
        if (block->m_header)
            delete block->m_header->m_savedBackground;
        delete block->m_header;
        delete block;
        block = nullptr;
    }
    context.m_highestMenu = -1;
    // The points are freed one by one, but the array holding them is kept for the next load.
    if (context.m_animPoints)
        for (uint32_t i = 0; i < context.m_animCount; ++i)
        {
            delete context.m_animPoints[i];
            context.m_animPoints[i] = nullptr;
        }
    context.m_animCount = 0;
    return 1;
}

int16_t ResetMenuInput()
{
    SGuiSysContext& context = GuiSysContext();
    int16_t resetMenu = GUISYS_NONE;
    int16_t resetItem = GUISYS_NONE;
    // The menus are processed once and the menu and item this reports are dropped, so the caller
    // never learns of a selection made in this pass.
    ProcessMenus(&resetMenu, &resetItem);
    for (int32_t i = 0; i <= context.m_drawTop; ++i)
    {
        SDrawStackEntry& entry = context.m_drawStack[i];
        SMenuBlock* block = MenuBlockAt(entry.m_menuIndex);
        if (!block)
            continue;
        MarkMenuBackground(&entry);
        for (int32_t n = 0; n < GUISYS_MAX_ITEMS; ++n)
        {
            SMenuItem* item = block->m_items[n];
            if (!item)
                continue;
            // Every item of every menu on the draw stack is marked undrawn, so the closing refresh
            // shows the cleared states.
            item->m_drawn = 0;
            // A popup label keeps the id of its popup menu in State.
            if (IsButtonType(item->m_type) && item->m_type != kPopupLabel)
                item->m_state = 0;
            if (IsIndicatorType(item->m_type))
                item->m_pressOffset = 0;
            if (context.m_rollover.m_menuIndex == entry.m_menuIndex &&
                context.m_rollover.m_itemIndex == n)
            {
                // The rollover overlay is removed and the text takes m_textColor2 again before the
                // place is forgotten; afterwards nothing would tell which item still wears the
                // look.
                item->m_overlayGraphic[GUISYS_ROLLOVER_SLOT] = -1;
                item->m_textColor = item->m_textColor2;
                context.m_rollover = SGuiSysItemPlace();
            }
        }
    }
    // There is no mouse before InitGuiSys or after ShutdownGuiSys.
    if (context.m_mouse)
        context.m_mouse->Flush();
    RefreshMenu(-99, -99);
    return 1;
}
