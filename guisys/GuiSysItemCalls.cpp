#include "guisys/GuiSysItemCalls.h"

#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysAttributesSupport.h"
#include "guisys/GuiSysFontMeasure.h"
#include "guisys/GuiSysGraphicsManager.h"
#include "guisys/GuiSysPictures.h"
#include "guisys/GuiSysTextHotspot.h"
#include "guisys/GuiSysTextLayout.h"

#include <cstring>

namespace
{

int16_t Attribute(int16_t menuId, int16_t itemId, int16_t code)
{
    int16_t value = 0;
    GetMenuAttribute(menuId, itemId, code, &value);
    return value;
}

} // namespace

int16_t SetMenuItemText(int16_t menuId, int16_t itemId, const char* text)
{
    SAttributeTarget target;
    if (itemId == 0 || !FindAttributeTarget(menuId, itemId, &target))
        return 0;
    if (text)
        target.m_item->m_text = text;
    target.m_item->m_drawn = 0;
    return 1;
}

int16_t GetMenuItemText(int16_t menuId, int16_t itemId, char* out, int32_t size)
{
    SAttributeTarget target;
    if (itemId == 0 || !out || size <= 0 || !FindAttributeTarget(menuId, itemId, &target))
        return 0;
    GuiSysCopyText(out, size, target.m_item->m_text.GetText());
    return 1;
}

void ToggleItemValue(int16_t menuId, int16_t itemId)
{
    SetItemValueFlag(menuId, itemId, !IsItemValueSet(menuId, itemId));
}

void SetItemValueFlag(int16_t menuId, int16_t itemId, bool set)
{
    SetMenuAttribute(menuId, itemId, 1,
                     set ? int16_t(Attribute(menuId, itemId, 7) + 1) : int16_t(-1));
}

bool IsItemValueSet(int16_t menuId, int16_t itemId)
{
    return Attribute(menuId, itemId, 1) != -1;
}

void SetHoverDelay(int16_t ticks)
{
    if (ticks >= 0)
        GuiSysContext().m_hoverDelay = ticks < 2 ? int16_t(2) : ticks;
}

void SetHoverDuration(int16_t ticks)
{
    if (ticks >= 0)
        GuiSysContext().m_hoverDuration = ticks;
}

int16_t SetCaretColor(uint32_t colour)
{
    GuiSysContext().m_caretColor = colour == 0xFFFFFFFF ? GUISYS_DEFAULT_CARET_COLOR : colour;
    return 1;
}

int16_t DrawItemText(int16_t font, const CCoreRect* rect, const char* text, int16_t wrap,
                     int16_t alignment, int16_t menuIndex, int16_t itemIndex, uint32_t colour)
{
    if (!text || !*text || !rect)
        return 0;
    // Wrapped text that needs more than one line is laid out in the item's text rectangle.
    uint16_t position = 0;
    if (wrap && LayoutText(menuIndex, itemIndex, text, 0, 0, &position, 0, nullptr, nullptr) > 1)
    {
        LayoutText(menuIndex, itemIndex, text, -1, -1, nullptr, 1, nullptr, nullptr);
        return 1;
    }
    char line[GUISYS_ITEM_TEXT_SIZE];
    GuiSysCopyText(line, sizeof line, text);
    CCoreRect place = *rect;
    place.top += (rect->bottom - rect->top) / 2 - g_GuiSysGraphicsManager.GetFontHeight(font) / 2;
    const int32_t room =
        (rect->right - rect->left) + 2 * g_GuiSysGraphicsManager.GetStringWidth(font, " ");
    size_t length = std::strlen(line);
    bool cut = false;
    while (length > 0 && g_GuiSysGraphicsManager.GetStringWidth(font, line) > room)
    {
        line[--length] = '\0';
        cut = true;
    }
    if (cut && length > 2)
    {
        line[length - 2] = '.';
        line[length - 1] = '.';
    }
    // A hotspot lives for one drawing.
    CGuiSysTextHotspot hotspot;
    hotspot.Init(line, &place, 1, 0, uint32_t(alignment),
                 g_GuiSysGraphicsManager.TranslateFont(font), colour);
    g_GuiSysGraphicsManager.DrawTextHotspot(&hotspot, 0);
    return 1;
}

void SetMenuClipToBackground(int16_t menuIndex)
{
    SMenuHeader* header = MenuHeaderAt(menuIndex);
    if (!header)
        return;
    IGuiSysPictures* pictures = GuiSysPictures();
    if (header->m_graphic < 0)
    {
        header->m_clipRect = CCoreRect();
        return;
    }
    const int32_t x = pictures->GetX(header->m_graphic, header->m_area);
    const int32_t y = pictures->GetY(header->m_graphic, header->m_area);
    CoreSetRect(&header->m_clipRect, x, y,
                x + pictures->GetWidth(header->m_graphic, header->m_area),
                y + pictures->GetHeight(header->m_graphic, header->m_area));
}
