// The renderers of the editable text items: single-line fields (type 100), shown through the
// one shared text field, and multi-line text boxes (type 500) with their selection.

#include "guisys/GuiSysFieldEdit.h"
#include "guisys/GuiSysGraphicsManager.h"
#include "guisys/GuiSysLineBreaker.h"
#include "guisys/GuiSysRendererSupport.h"
#include "guisys/GuiSysRenderers.h"
#include "guisys/GuiSysTextEditState.h"
#include "guisys/GuiSysTextField.h"
#include "guisys/GuiSysTextLayout.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{

constexpr int16_t kDefaultFieldLength = 50;
constexpr uint32_t kNoColour = 0xFFFFFFFF;
constexpr int32_t kWellInset = 3;

void DrawFrame(const SRenderTarget& target, int16_t* anyDrawn)
{
    SMenuItem& item = *target.m_item;
    int16_t x = 0;
    int16_t y = 0;
    ItemPosition(target, &x, &y);
    if (item.m_graphic2 != -1)
        DrawItemGraphic(target.m_stackIndex, item.m_graphic2, item.m_graphic2Area,
                        item.m_graphic2Frame, x, y);
    *anyDrawn = 1;
    item.m_drawn = 1;
}

bool OwnsSharedField(const SRenderTarget& target)
{
    const SGuiSysItemPlace& field = GuiSysContext().m_editField;
    return field.m_type != -1 && field.m_menuIndex == target.m_menuIndex &&
           field.m_itemIndex == target.m_itemIndex;
}

// Shows a field that does not have the keyboard by lending it the shared field for one
// drawing; the field that had it gets it back as it was.
void DrawBorrowingSharedField(const SRenderTarget& target)
{
    SGuiSysContext& context = GuiSysContext();
    const SGuiSysItemPlace owner = context.m_editField;
    const SGuiSysTextEditState ownerEdit = context.m_textEdit;
    const SMenuItem* ownerItem = MenuItemAt(owner.m_menuIndex, owner.m_itemIndex);
    const SMenuItem& item = *target.m_item;
    const int16_t most = item.m_maxLength < 1 ? kDefaultFieldLength : item.m_maxLength;
    if (BeginFieldEdit(target.m_attributes.m_menuId, item.m_itemId, -1, most) &&
        context.m_sharedField)
        g_GuiSysGraphicsManager.DrawTextField(context.m_sharedField.get(), false, 0);
    target.m_item->m_caretIndex = -1;
    if (owner.m_menuId == -1 || owner.m_itemId == -1 || !ownerItem)
    {
        context.m_editField = SGuiSysItemPlace();
        SetActiveTextField(nullptr);
        return;
    }
    if (owner.m_type == 100)
        BeginFieldEdit(owner.m_menuId, owner.m_itemId, -1, ownerItem->m_maxLength);
    else
    {
        SetActiveTextField(nullptr);
        context.m_editField = owner;
        context.m_textEdit = ownerEdit;
    }
}

void SelectLayer(const SRenderTarget& target)
{
    g_GuiSysGraphicsManager.SetCurrentLayer(target.m_entry->m_layerId);
}

// A colour of the menu files' order (0x00BBGGRR), opaque, in the fills' (0xAARRGGBB).
uint32_t FillColour(uint32_t colour)
{
    return 0xFF000000u | (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
}

// A text box whose ItemColor is set shows a field inside its frame, whatever the frame's
// picture: a well of that colour with a rim of the text's colour, kWellInset pixels in.
void DrawWell(const SRenderTarget& target)
{
    const SMenuItem& item = *target.m_item;
    if (item.m_itemColor == 0)
        return;
    int16_t x = 0;
    int16_t y = 0;
    ItemPosition(target, &x, &y);
    CCoreRect rim;
    CoreSetRect(&rim, x + kWellInset, y + kWellInset,
                x + ItemPlacement(target.m_attributes, 14) - kWellInset,
                y + ItemPlacement(target.m_attributes, 15) - kWellInset);
    if (rim.right - rim.left < 3 || rim.bottom - rim.top < 3)
        return;
    CCoreRect well = {rim.left + 1, rim.top + 1, rim.right - 1, rim.bottom - 1};
    SelectLayer(target);
    g_GuiSysGraphicsManager.DrawRectangle(&rim, FillColour(item.m_textColor));
    g_GuiSysGraphicsManager.DrawRectangle(&well, FillColour(item.m_itemColor));
}

// The selection's bands under the text, one line high each. False when an end lies beyond
// the text: the selection is dropped and nothing more is drawn this time.
bool DrawSelection(const SRenderTarget& target, const std::string& text)
{
    SMenuItem& item = *target.m_item;
    if (item.m_selStart < 0 || item.m_selEnd < 0 || text.empty())
        return true;
    const int32_t length = int32_t(text.size());
    if (item.m_selStart > length)
    {
        item.m_selStart = item.m_selEnd = -1;
        return false;
    }
    if (item.m_selEnd > length)
    {
        item.m_selEnd = -1;
        return false;
    }
    const int32_t lineHeight = TextBoxLineHeight(&item);
    const int16_t first = std::min(item.m_selStart, item.m_selEnd);
    const int16_t last = std::max(item.m_selStart, item.m_selEnd);
    const uint32_t colour = item.m_aux3 == kNoColour ? item.m_textColor : item.m_aux3;
    uint16_t ax = 0;
    uint16_t ay = 0;
    uint16_t bx = 0;
    uint16_t by = 0;
    uint16_t index = uint16_t(first);
    LayoutText(target.m_menuIndex, target.m_itemIndex, text.c_str(), -1, -1, &index, 0, &ax, &ay);
    index = uint16_t(last);
    LayoutText(target.m_menuIndex, target.m_itemIndex, text.c_str(), -1, -1, &index, 0, &bx, &by);
    CCoreRect rect;
    if (int16_t(by) < int16_t(ay) || !TextBoxRect(target.m_menuIndex, target.m_itemIndex, &rect))
        return true;
    const int32_t lines = (int16_t(by) - int16_t(ay)) / lineHeight + 1;
    SelectLayer(target);
    for (int32_t line = 0; line < lines; ++line)
    {
        const int32_t top = int16_t(ay) + line * lineHeight;
        CCoreRect band;
        CoreSetRect(&band, line == 0 ? int16_t(ax) : rect.left, top,
                    top == int16_t(by) ? int16_t(bx) : rect.right, top + lineHeight);
        g_GuiSysGraphicsManager.DrawRectangle(&band, colour);
    }
    return true;
}

} // namespace

int16_t RenderTextField(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex, int16_t*,
                        int16_t*, int16_t*, int16_t* anyDrawn)
{
    SRenderTarget target;
    if (!FindRenderTarget(stackIndex, menuIndex, itemIndex, &target))
        return 0;
    if (target.m_item->m_drawn == 0)
        DrawFrame(target, anyDrawn);
    *anyDrawn = 1;
    SelectLayer(target);
    if (OwnsSharedField(target))
        g_GuiSysGraphicsManager.DrawActiveTextField(1);
    else
        DrawBorrowingSharedField(target);
    target.m_item->m_drawn = 1;
    return 1;
}

int16_t RenderTextBox(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex, int16_t*, int16_t*,
                      int16_t*, int16_t* anyDrawn)
{
    SRenderTarget target;
    if (!FindRenderTarget(stackIndex, menuIndex, itemIndex, &target))
        return 0;
    SMenuItem& item = *target.m_item;
    if (item.m_drawn != 0)
        return 1;
    DrawFrame(target, anyDrawn);
    DrawWell(target);
    const char* held = item.m_text.GetText();
    // Longer texts are refused by the layout; the working copy never holds more.
    const std::string text(held ? held : "",
                           held ? strnlen(held, GUISYS_MOST_LAYOUT_CHARS + 1) : 0);
    if (!DrawSelection(target, text))
        return 1;
    SelectLayer(target);
    LayoutText(menuIndex, itemIndex, text.c_str(), -1, -1, nullptr, 1, nullptr, nullptr);
    *anyDrawn = 1;
    return 1;
}
