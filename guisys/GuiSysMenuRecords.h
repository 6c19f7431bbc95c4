#pragma once

#include "core/CoreAlloc.h"
#include "core/CoreAnsiString.h"
#include "core/CoreRect.h"

#include <cstdint>

class CCoreGraphic;

// The records of the loaded menus: a menu's header, its items, a draw-stack entry, a row of the
// list stack and an animated item's point, each with its fields' defaults, and the limits of
// the tables that hold them.

constexpr int32_t GUISYS_MAX_MENUS = 70;
constexpr int32_t GUISYS_MAX_ITEMS = 150;
constexpr int32_t GUISYS_MAX_LIST_ROWS = 1500;
constexpr int32_t GUISYS_MAX_ANIM_POINTS = 10500;
constexpr int32_t GUISYS_OVERLAYS = 14;
// The overlay slot in which an item under the pointer shows its rollover picture.
constexpr int32_t GUISYS_ROLLOVER_SLOT = 13;
constexpr int32_t GUISYS_ROW_TEXT_SIZE = 256;
// A list line's text keeps this many pixels from each side of its line (clear of the line's
// bevel), and wrapped rows are broken to fit between them.
constexpr int32_t GUISYS_ROW_TEXT_MARGIN = 8;
constexpr int32_t GUISYS_CELL_TEXT_SIZE = 128;
constexpr int32_t GUISYS_ITEM_TEXT_SIZE = 1024;
constexpr int32_t GUISYS_NONE = -999;

// Menu kinds with a meaning of their own.
constexpr int16_t GUISYS_KIND_BASE = 0;
constexpr int16_t GUISYS_KIND_BASE_999 = 999;
constexpr int16_t GUISYS_KIND_WINDOW = 3;
constexpr int16_t GUISYS_KIND_FOCUS_WINDOW = 8;
constexpr int16_t GUISYS_KIND_SLIDING = 5;
constexpr int16_t GUISYS_KIND_PASSIVE = 45;

// The multi-line text box, which edits, scrolls and lays out its own text.
constexpr int16_t GUISYS_TEXT_BOX_TYPE = 500;

inline bool IsWindowKind(int16_t kind)
{
    return kind == GUISYS_KIND_WINDOW || kind == GUISYS_KIND_FOCUS_WINDOW;
}

struct SMenuHeader : CCoreAllocated
{
    int16_t m_x = -999;
    int16_t m_y = -999;
    int16_t m_menuId = 0;
    int16_t m_kind = 0;
    uint8_t m_level = 0;
    uint8_t m_visible = 0;
    int16_t m_itemCount = 0;
    int16_t m_graphic = 0;
    int16_t m_area = 0;
    int16_t m_menuValue6 = 0;
    int16_t m_menuAttr8 = 0;
    int16_t m_menuAttr7 = 0;
    int16_t m_savedX = -1;
    int16_t m_savedY = -1;
    CCoreGraphic* m_savedBackground = nullptr;
    CCoreAnsiString m_title;
    int16_t m_slideFrameOffset = 0;
    int16_t m_slideX = -999;
    int16_t m_slideY = -999;
    int16_t m_slideFlag = 0;
    int16_t m_clipToScreen = 1;
    int16_t m_slideWait = 0;
    int16_t m_motionCode = 0;
    CCoreRect m_clipRect = {0, 0, 0, 0};
};

struct SMenuItem : CCoreAllocated
{
    // The defaults that take the menu's area.
    explicit SMenuItem(int16_t area);

    int16_t m_itemId = 0;
    int16_t m_type = 0;
    int16_t m_font = 0;
    int16_t m_enabled = 0;
    uint8_t m_hoverEnabled = 0;
    int16_t m_graphic = 0;
    int16_t m_graphicArea = 0;
    int16_t m_graphicFrame = -1;
    int16_t m_shortcut = 0;
    int16_t m_state = 0;
    int16_t m_graphic2 = 0;
    int16_t m_graphic2Area = 0;
    int16_t m_graphic2Frame = -1;
    int16_t m_frameChanged = 0;
    int16_t m_drawn = 0;
    // Text boxes (500) and fields (100): the margin their text keeps inside the frame.
    int16_t m_attr18 = 0;
    uint32_t m_textColor = 0xFFFFFFFF;
    int16_t m_blink = 0;
    uint32_t m_blinkColor = 0xFFFFFFFF;
    uint32_t m_textColor2 = 0xFFFFFFFF;
    int16_t m_blinkPeriod = 0;
    int16_t m_blinkCount = 0;
    int16_t m_blinkGraphic = -2;
    int16_t m_baseGraphic = 0;
    int16_t m_aux1 = 0;
    int16_t m_aux2 = 0;
    int16_t m_attr64 = 0;
    int16_t m_attr63 = 1;
    int16_t m_attr66 = -1;
    int16_t m_textAlign = -1;
    uint32_t m_rolloverColor = 0xFFFFFFFF;
    int16_t m_rolloverOverlay = -1;
    int16_t m_frameOffset = 0;
    int16_t m_repeatCount = 0;
    int16_t m_attr33 = 0;
    int16_t m_attr39 = 0;
    int16_t m_attr40 = 0;
    int16_t m_pressOffset = 0;
    int16_t m_active = 0;
    int16_t m_repeatDelay = -999;
    int16_t m_repeatRamp = -999;
    int16_t m_visibleLines = 0;
    int16_t m_attr55 = -999;
    int16_t m_attr56 = -999;
    int16_t m_attr58 = 1;
    int16_t m_selStart = -1;
    int16_t m_selEnd = -1;
    uint32_t m_aux3 = 0xFFFFFFFF;
    uint8_t m_aux4 = 0;
    int16_t m_firstLine = 1;
    int16_t m_lineCount = 0;
    int16_t m_pageLines = 1;
    int16_t m_aux5 = 0;
    int16_t m_aux6 = 0;
    int16_t m_caretX = -999;
    int16_t m_caretY = -999;
    int16_t m_caretIndex = -1;
    int8_t m_scrollPixels = 0;
    int8_t m_scrollSpeed = 1;
    uint8_t m_scrollLock = 0;
    int16_t m_scrollDelay = 0;
    int16_t m_scrollCount = 0;
    uint8_t m_controlCodes = 1;
    CCoreRect m_textRect = {-999, -999, -999, -999};
    int16_t m_overrideX = -999;
    int16_t m_overrideY = -999;
    int16_t m_lastX = -999;
    int16_t m_lastY = -999;
    int16_t m_frozen = 0;
    int16_t m_aux7 = -999;
    int16_t m_aux8 = 1;
    CCoreRect m_overrideRect = {-999, -999, -999, -999};
    uint32_t m_itemColor = 0;
    int16_t m_overlayGraphic[GUISYS_OVERLAYS];
    int16_t m_overlayArea[GUISYS_OVERLAYS];
    CCoreAnsiString m_overlayText[GUISYS_OVERLAYS];
    int16_t m_maxLength = 0;
    CCoreAnsiString m_text;
    CCoreAnsiString m_loadedText;
    CCoreGraphic* m_savedBackground = nullptr;
    int16_t m_widthLimit = 0;
    // Told that the edit field refused a character for being full.
    void (*m_fullCallback)() = nullptr;
    // The characters a type-100 field takes while edited; null for the printable ones.
    uint32_t (*m_keyFilter)(uint8_t character) = nullptr;
};

// A menu: its header and its items, filled from index 0 up.
struct SMenuBlock : CCoreAllocated
{
    SMenuHeader* m_header = nullptr;
    SMenuItem* m_items[GUISYS_MAX_ITEMS] = {};
};

struct SDrawStackEntry
{
    int16_t m_menuId = 0;
    int16_t m_kind = 0;
    uint8_t m_visible = 0;
    int16_t m_graphic = 0;
    int16_t m_x = 0;
    int16_t m_y = 0;
    int16_t m_curX = -1;
    int16_t m_curY = -1;
    int16_t m_priority = 999;
    int16_t m_basePriority = 0;
    int16_t m_menuIndex = -1;
    int16_t m_area = 0;
    uint8_t m_levelByte = 0;
    uint8_t m_bgDrawn = 0;
    int16_t m_focused = 0;
    int32_t m_layerId = GUISYS_NONE;
};

struct MenuListRow
{
    int16_t m_owner = 9999;
    int16_t m_rowValue1 = -1;
    int16_t m_rowGraphic = -1;
    int16_t m_cellGraphic[GUISYS_OVERLAYS] = {-1, -1, -1, -1, -1, -1, -1,
                                              -1, -1, -1, -1, -1, -1, -1};
    int16_t m_rowArea = 0;
    int16_t m_rowValue2 = 0;
    int16_t m_rowKey8 = -1;
    int16_t m_rowValue10 = -1;
    int16_t m_rowKey11 = -1;
    uint32_t m_rowColor = 0xFFFFFFFF;
    int16_t m_rowAlign = 0;
    char m_rowText[GUISYS_ROW_TEXT_SIZE] = {};
    char m_cellText[GUISYS_OVERLAYS][GUISYS_CELL_TEXT_SIZE] = {};
    char m_cellText2[GUISYS_OVERLAYS][GUISYS_CELL_TEXT_SIZE] = {};
    uint8_t m_highlighted = 0;
    uint8_t m_rowFlag25 = 0;
    uint8_t m_rowFont = 255;
};

struct SAnimPoint : CCoreAllocated
{
    int16_t m_menuId = 0;
    int16_t m_itemId = 0;
    int16_t m_menuIndex = 0;
    int16_t m_itemIndex = 0;
};

// Types with a list of their own.
bool IsAnimatedType(int16_t type);
bool IsListBoxCell(int16_t type);
bool IsButtonType(int16_t type);
bool IsIndicatorType(int16_t type);
bool IsListLineType(int16_t type);
