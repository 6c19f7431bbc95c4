/*
 * Runs one text edit at a time: a start call finds the item, copies its text into the context's
 * buffer and points the shared field at that buffer. The place of the edited item is kept in the
 * context's m_editField, which storing and ending read to find their target. Storing may run many
 * times during an edit. Ending stores once more, drops the focus and clears the place, so it has
 * to come last.
 */
#include "guisys/GuiSysFieldEdit.h"

#include "guisys/GuiSysAttributesSupport.h"
#include "guisys/GuiSysFontMeasure.h"
#include "guisys/GuiSysGraphicsManager.h"
#include "guisys/GuiSysListRows.h"
#include "guisys/GuiSysTextField.h"

namespace
{

constexpr int16_t kEditFieldType = 100;
constexpr int16_t kWrappedRowsLine = 205;

// The field is made on first use and then stays with the context, so later edits set up the same
// object again.
CGuiSysTextField* SharedField()
{
    SGuiSysContext& context = GuiSysContext();
    if (!context.m_sharedField)
        context.m_sharedField = {new CGuiSysTextField,
                                 [](CGuiSysTextField* field) { delete field; }};
    return context.m_sharedField.get();
}

} // namespace

int16_t BeginFieldEditWithinItsLength(int16_t menuId, int16_t itemId)
{
    SAttributeTarget target;
    if (itemId == 0 || !FindAttributeTarget(menuId, itemId, &target))
        return 0;
    // A limit of 0 or less becomes -1, no limit. BeginFieldEdit writes that -1 back to the item,
    // and it gives -1 again next time.
    const int16_t most = target.m_item->m_maxLength;
    return BeginFieldEdit(menuId, itemId, -1, most > 0 ? most : int16_t(-1));
}

int16_t BeginFieldEdit(int16_t menuId, int16_t itemId, int16_t background, int16_t maxLength,
                       GuiSysKeyFilter keyFilter)
{
    SGuiSysContext& context = GuiSysContext();
    SAttributeTarget target;
    if (itemId == 0 || !FindAttributeTarget(menuId, itemId, &target))
        return 0;
    SMenuItem* item = target.m_item;
    const int16_t x = ItemPlacement(target, 12);
    const int16_t y = ItemPlacement(target, 13);
    CCoreRect rect;
    // With an Attr18 of 10, a frame 100 wide leaves 80 for the text. A frame only 20 wide keeps
    // its full width, since the inset would leave nothing.
    CoreSetRect(&rect, x, y, x + ItemPlacement(target, 14), y + ItemPlacement(target, 15));
    // A field's Attr18 keeps its text that many pixels inside the frame's sides.
    if (item->m_type == kEditFieldType && item->m_attr18 > 0 &&
        rect.right - rect.left > 2 * item->m_attr18)
    {
        rect.left += item->m_attr18;
        rect.right -= item->m_attr18;
    }
    const uint32_t alignment =
        item->m_textAlign < 0 || item->m_textAlign > 2 ? 0u : uint32_t(item->m_textAlign);
    const int16_t font = item->m_font < 0 ? int16_t(0) : item->m_font;
    item->m_maxLength = maxLength;
    if (keyFilter)
        item->m_keyFilter = keyFilter;
    const int16_t picture = background == -1 ? item->m_graphic2 : background;
    const char* text = item->m_text.GetText();
    // A list line has no text of its own to edit: m_state leads to the row it shows. A
    // wrapped-rows line without a row first gets a new one, and the list is refilled before
    // looking again.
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
    CGuiSysTextField* field = SharedField();
    // The limit is held to what the text field can take: -1 gives that maximum, 20 stays 20.
    const uint32_t most = maxLength < 0 || maxLength > int16_t(GUISYS_TEXT_FIELD_MOST_CHARS)
                              ? GUISYS_TEXT_FIELD_MOST_CHARS
                              : uint32_t(maxLength);
    // x and y are still the frame's own corner; only rect carries the Attr18 inset.
    field->Init(context.m_editBuffer, &rect, most, alignment,
                item->m_keyFilter ? item->m_keyFilter : IsPrintableChar,
                g_GuiSysGraphicsManager.TranslateFont(font),
                g_GuiSysGraphicsManager.GetGraphic(picture, item->m_graphic2Area), x, y, 0, 0,
                item->m_textColor, item->m_widthLimit, item->m_fullCallback);
    field->SetText(context.m_editBuffer, true);
    context.m_editField.m_menuId = menuId;
    context.m_editField.m_itemId = itemId;
    context.m_editField.m_menuIndex = target.m_menuIndex;
    context.m_editField.m_itemIndex = target.m_itemIndex;
    context.m_editField.m_stackIndex = target.m_stackIndex;
    // Also set for list lines: here the type only marks an edit as open, and StoreFieldEdit
    // refuses to store without it.
    context.m_editField.m_type = kEditFieldType;
    SetActiveTextField(field);
    return 1;
}

int16_t SetItemNumber(int16_t menuId, int16_t itemId, int16_t background, int16_t maxLength)
{
    return BeginFieldEdit(menuId, itemId, background, maxLength);
}

int16_t StoreFieldEdit()
{
    SGuiSysContext& context = GuiSysContext();
    const SGuiSysItemPlace& place = context.m_editField;
    // The item is looked up afresh from its indexes rather than through a kept pointer, so one
    // that is gone ends in 0.
    SMenuItem* item = MenuItemAt(place.m_menuIndex, place.m_itemIndex);
    if (place.m_type != kEditFieldType || !item || !context.m_sharedField)
        return 0;
    const char* text = context.m_sharedField->GetText();
    if (IsListLineType(item->m_type))
    {
        MenuListRow* row = FindListRow(place.m_menuId, item->m_state);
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
    // Must come before m_editField is cleared, because storing finds its target there.
    StoreFieldEdit();
    if (SMenuItem* item =
            MenuItemAt(context.m_editField.m_menuIndex, context.m_editField.m_itemIndex))
    {
        item->m_caretIndex = -1;
        item->m_drawn = 0;
    }
    context.m_textEdit.m_keyFilter = nullptr;
    // Only the shared field loses the focus here; another active field keeps it.
    if (context.m_sharedField && context.m_activeTextField == context.m_sharedField.get())
        SetActiveTextField(nullptr);
    context.m_editField = SGuiSysItemPlace();
    return 1;
}
