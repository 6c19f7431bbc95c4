#pragma once

#include "guisys/GuiSysFrameState.h"
#include "guisys/GuiSysHoverState.h"
#include "guisys/GuiSysMenuRecords.h"
#include "guisys/GuiSysTextEditState.h"

#include "core/CoreRect.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CCoreKeyboard;
class CCoreMouse;
class CGuiSysTextField;
class IGuiSysDrawRecorder;
class IGuiSysPictures;

// The shared type-100 field's text: 128 characters and the end.
constexpr int32_t GUISYS_EDIT_BUFFER_SIZE = 129;

// The edit fields' caret, a blue that shows on light and dark fields alike.
constexpr uint32_t GUISYS_DEFAULT_CARET_COLOR = 0xFF2900DF;

// Where an item sits: its menu's draw-stack entry, menu index and item index (-1 = none).
struct SGuiSysItemPlace
{
    int16_t m_menuId = -1;
    int16_t m_itemId = -1;
    int16_t m_menuIndex = -1;
    int16_t m_itemIndex = -1;
    int16_t m_stackIndex = -1;
    int16_t m_type = -1;
};

// Every piece of state the menu system keeps between calls, in one object, so that a reset or
// a test can rebuild it whole. Each concern keeps its part here. The context owns the loaded
// menus and the list rows; the graphics manager owns the pictures, fonts and layers.
struct SGuiSysContext
{
    SGuiSysContext();
    ~SGuiSysContext();
    SGuiSysContext(const SGuiSysContext&) = delete;
    SGuiSysContext& operator=(const SGuiSysContext&) = delete;

    // The field that shows the caret (null for none), whether the caret shows, and the menu
    // ticks until it blinks.
    CGuiSysTextField* m_activeTextField = nullptr;
    bool m_caretShown = false;
    int32_t m_caretCountdown = 0;

    // Where the last hotspot text was drawn.
    int32_t m_lastTextX = 0;
    int32_t m_lastTextY = 0;

    // Hotspot texts already warned about as taller than their rectangle (their first 255
    // characters), so the warning comes once a run and not on every frame.
    std::set<std::string> m_warnedHotspotTexts;

    // The loaded menus, in load order, and what the menu file's head gave.
    SMenuBlock* m_menuTable[GUISYS_MAX_MENUS] = {};
    int16_t m_highestMenu = -1;
    uint8_t m_menusLoaded = 0;
    std::string m_currentMenuFile;
    int16_t m_backgroundColor = 0;
    int16_t m_defaultTextColor = 0;
    int16_t m_hoverFont = 0;

    // The animated items of the loaded menus.
    SAnimPoint** m_animPoints = nullptr;
    uint32_t m_animCount = 0;
    bool m_animFullLogged = false;

    // The draw stack, its lookup caches and the frame's rectangles.
    SDrawStackEntry m_drawStack[GUISYS_MAX_MENUS];
    int16_t m_drawTop = -1;
    int16_t m_whichlocLast = -1;
    int16_t m_cachedMenuId = -1;
    int16_t m_cachedStackIndex = -1;
    CCoreRect m_fullScreenRect = {0, 0, 0, 0};
    CCoreRect m_invalidRect = {0, 0, 0, 0};

    // The focused window (-999 = none).
    int16_t m_focusMenuIndex = GUISYS_NONE;
    int16_t m_focusMenuId = GUISYS_NONE;
    int16_t m_focusStackIndex = GUISYS_NONE;

    // The list rows of every menu, grouped by owner.
    MenuListRow* m_listStack[GUISYS_MAX_LIST_ROWS] = {};
    int16_t m_listTop = -1;
    bool m_listFullLogged = false;
    std::vector<MenuListRow*> m_spareRows;

    // Input state: the item under the pointer with its rollover look, the popup opened by a
    // type-80 item, the edit field.
    SGuiSysItemPlace m_rollover;
    int16_t m_openPopupMenu = 0;
    SGuiSysItemPlace m_editField;
    // The shared type-100 field edits this buffer; each change is copied back to the item.
    char m_editBuffer[GUISYS_EDIT_BUFFER_SIZE] = {};
    // Made by the first edit, with the deleter of the code that made it.
    std::unique_ptr<CGuiSysTextField, void (*)(CGuiSysTextField*)> m_sharedField{nullptr, nullptr};
    // The text box with the keyboard: its filter and caret.
    SGuiSysTextEditState m_textEdit;
    // The hover box.
    SGuiSysHoverState m_hover;

    // Hover text timing, in ticks, and the caret's colour.
    int16_t m_hoverDelay = 50;
    int16_t m_hoverDuration = 50;
    uint32_t m_caretColor = GUISYS_DEFAULT_CARET_COLOR;
    uint32_t m_lastTickTime = 0;

    // What the program handed over at start-up, and where picture geometry comes from.
    CCoreMouse* m_mouse = nullptr;
    int32_t m_screenWidth = 0;
    int32_t m_screenHeight = 0;
    CCoreKeyboard* m_keyboard = nullptr;
    bool m_started = false;
    // Null: the graphics manager's (see GuiSysPictures).
    IGuiSysPictures* m_pictures = nullptr;
    // Null: the renderers draw through the graphics manager.
    IGuiSysDrawRecorder* m_drawRecorder = nullptr;

    // The per-frame processing's own state.
    SGuiSysFrameState m_frame;
};

SGuiSysContext& GuiSysContext();
// Replaces the context by a fresh one.
void GuiSysRebuildContext();
