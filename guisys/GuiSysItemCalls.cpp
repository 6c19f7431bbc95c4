#include "guisys/GuiSysItemCalls.h"

#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysAttributesSupport.h"
#include "guisys/GuiSysFontMeasure.h"
#include "guisys/GuiSysGraphicsManager.h"
#include "guisys/GuiSysListRows.h"
#include "guisys/GuiSysPictures.h"

#include <cstring>

namespace
{

constexpr int16_t kEditFieldType = 100;
constexpr int16_t kWrappedRowsLine = 205;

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
    GuiSysContext().m_caretColor = colour;
    return 1;
}

int16_t BeginFieldEdit(int16_t menuId, int16_t itemId, int16_t background, int16_t maxLength)
{
    SGuiSysContext& context = GuiSysContext();
    SAttributeTarget target;
    if (itemId == 0 || !FindAttributeTarget(menuId, itemId, &target))
        return 0;
    SMenuItem* item = target.m_item;
    const int16_t x = ItemPlacement(target, 12);
    const int16_t y = ItemPlacement(target, 13);
    CCoreRect rect;
    CoreSetRect(&rect, x, y, x + ItemPlacement(target, 14), y + ItemPlacement(target, 15));
    const uint32_t alignment =
        item->m_textAlign < 0 || item->m_textAlign > 2 ? 0u : uint32_t(item->m_textAlign);
    const int16_t font = item->m_font < 0 ? int16_t(0) : item->m_font;
    item->m_maxLength = maxLength;
    const int16_t picture = background == -1 ? item->m_graphic2 : background;
    const char* text = item->m_text.GetText();
    if (IsListLineType(item->m_type))
    {
        const MenuListRow* row = FindListRow(menuId, item->m_state);
        if (!row && item->m_type == kWrappedRowsLine)
        {
            MenuListRow added;
            added.m_owner = menuId;
            added.m_rowColor = item->m_textColor;
            added.m_rowValue2 = 1;
            AddListRow(&added);
            FillListItems(menuId, 1);
            row = FindListRow(menuId, item->m_state);
        }
        if (!row)
            return 0;
        text = row->m_rowText;
    }
    else if (item->m_type != kEditFieldType)
        return 0;
    GuiSysCopyText(context.m_editBuffer, sizeof context.m_editBuffer, text);
    const uint32_t most = maxLength < 0 || maxLength > int16_t(GUISYS_TEXT_FIELD_MOST_CHARS)
                              ? GUISYS_TEXT_FIELD_MOST_CHARS
                              : uint32_t(maxLength);
    context.m_sharedField.Init(context.m_editBuffer, &rect, most, alignment, IsPrintableChar,
                               g_GuiSysGraphicsManager.TranslateFont(font),
                               g_GuiSysGraphicsManager.GetGraphic(picture, item->m_graphic2Area), x,
                               y, 0, 0, item->m_textColor, item->m_widthLimit,
                               item->m_fullCallback);
    context.m_sharedField.SetText(context.m_editBuffer, true);
    context.m_editField.m_menuId = menuId;
    context.m_editField.m_itemId = itemId;
    context.m_editField.m_menuIndex = target.m_menuIndex;
    context.m_editField.m_itemIndex = target.m_itemIndex;
    context.m_editField.m_stackIndex = target.m_stackIndex;
    context.m_editField.m_type = kEditFieldType;
    SetActiveTextField(&context.m_sharedField);
    return 1;
}

int16_t SetItemNumber(int16_t menuId, int16_t itemId, int16_t background, int16_t maxLength)
{
    return BeginFieldEdit(menuId, itemId, background, maxLength);
}

int16_t StoreFieldEdit()
{
    SGuiSysContext& context = GuiSysContext();
    const SGuiSysItemPlace& field = context.m_editField;
    SMenuItem* item = MenuItemAt(field.m_menuIndex, field.m_itemIndex);
    if (field.m_type != kEditFieldType || !item)
        return 0;
    const char* text = context.m_sharedField.GetText();
    if (IsListLineType(item->m_type))
    {
        MenuListRow* row = FindListRow(field.m_menuId, item->m_state);
        if (!row)
            return 0;
        GuiSysCopyText(row->m_rowText, GUISYS_ROW_TEXT_SIZE, text);
    }
    else
    {
        item->m_text.Free();
        item->m_text = text;
    }
    item->m_drawn = 0;
    return 1;
}

int16_t EndTextEdit(int16_t, int16_t)
{
    SGuiSysContext& context = GuiSysContext();
    if (context.m_editField.m_type == -1)
        return 0;
    StoreFieldEdit();
    if (SMenuItem* item =
            MenuItemAt(context.m_editField.m_menuIndex, context.m_editField.m_itemIndex))
        item->m_caretIndex = -1;
    if (context.m_activeTextField == &context.m_sharedField)
        SetActiveTextField(nullptr);
    context.m_editField = SGuiSysItemPlace();
    return 1;
}

int16_t DrawItemText(int16_t font, const CCoreRect* rect, const char* text, int16_t,
                     int16_t alignment, int16_t menuIndex, int16_t itemIndex, uint32_t colour)
{
    if (!text || !*text || !rect)
        return 0;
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
    SMenuItem* item = MenuItemAt(menuIndex, itemIndex);
    CGuiSysTextHotspot temporary;
    CGuiSysTextHotspot* hotspot = item ? &item->m_hotspot : &temporary;
    hotspot->Init(line, &place, 1, 0, uint32_t(alignment),
                  g_GuiSysGraphicsManager.TranslateFont(font), colour);
    g_GuiSysGraphicsManager.DrawTextHotspot(hotspot, 0);
    return 1;
}

void SetMenuClipToBackground(int16_t menuIndex)
{
    SMenuHeader* header = MenuHeaderAt(menuIndex);
    if (!header)
        return;
    IGuiSysPictures* pictures = GuiSysContext().m_pictures;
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
