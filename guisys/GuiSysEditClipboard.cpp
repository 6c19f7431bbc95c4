// The text box's exchange with the desktop's clipboard.

#include "guisys/GuiSysMenuAccess.h"
#include "guisys/GuiSysTextEdit.h"
#include "guisys/GuiSysTextEditSupport.h"
#include "guisys/GuiSysTextLayout.h"

#include "plat/PlatClipboard.h"

#include <algorithm>

namespace
{

// Character offsets into the text, with end one past the last selected character. When set is
// false the range covers the whole text.
struct SSelection
{
    int32_t start = 0;
    int32_t end = 0;
    bool set = false;
};

// A -1 at either end means no selection. Otherwise the ends may come in either order and may lie
// past the text: 7 and 3 in a text of 5 characters give 3 to 5. The clamping keeps the substr call
// in CopyEditText within the text.
SSelection SelectionOf(const SMenuItem* item, int32_t length)
{
    SSelection selection;
    if (item->m_selStart == -1 || item->m_selEnd == -1)
    {
        selection.end = length;
        return selection;
    }
    selection.start = std::clamp<int32_t>(std::min(item->m_selStart, item->m_selEnd), 0, length);
    selection.end = std::clamp<int32_t>(std::max(item->m_selStart, item->m_selEnd), 0, length);
    selection.set = true;
    return selection;
}

} // namespace

int16_t CopyEditText(int16_t menuIndex, int16_t itemIndex)
{
    SMenuItem* item = MenuItemAt(menuIndex, itemIndex);
    if (!item)
        return 0;
    const std::string text = EditText(item);
    const SSelection selection = SelectionOf(item, int32_t(text.size()));
    const std::string copied =
        text.substr(size_t(selection.start), size_t(selection.end - selection.start));
    // When the clipboard refuses the text, the selection stays as it was and CutEditText deletes
    // nothing.
    if (!PlatSetClipboardText(copied.c_str()))
        return 0;
    if (selection.set)
    {
        item->m_selStart = item->m_selEnd = -1;
        item->m_drawn = 0;
    }
    return 1;
}

int16_t CutEditText(int16_t menuIndex, int16_t itemIndex)
{
    SMenuItem* item = MenuItemAt(menuIndex, itemIndex);
    if (!item)
        return 0;
    // Taken before the copy, because a successful CopyEditText clears the item's selection.
    const SSelection selection = SelectionOf(item, int32_t(EditText(item).size()));
    if (!CopyEditText(menuIndex, itemIndex))
        return 0;
    // Without a selection the whole text has been copied, but none of it is deleted.
    if (!selection.set)
        return 1;
    // The caret stays at the start while the text after it closes up, so a selection from 3 to 5
    // takes two deletions at 3.
    item->m_caretIndex = int16_t(selection.start);
    for (int32_t i = selection.start; i < selection.end; ++i)
        DeleteEditCharAfter(menuIndex, itemIndex);
    return 1;
}

int16_t PasteEditText(int16_t menuIndex, int16_t itemIndex)
{
    SMenuItem* item = MenuItemAt(menuIndex, itemIndex);
    const SMenuHeader* header = MenuHeaderAt(menuIndex);
    std::string pasted;
    if (!item || !header || !PlatGetClipboardText(&pasted))
        return 0;
    // Pasted text goes through the same insertion as typed characters. The cast keeps bytes above
    // 127 from turning negative where char is signed.
    for (const char character : pasted)
        InsertEditChar(menuIndex, itemIndex, uint8_t(character));
    const std::string text = EditText(item);
    LayoutText(menuIndex, itemIndex, text.c_str(), -1, -1, nullptr, 1, nullptr, nullptr);
    // Editing goes on under the box's own limits and filter.
    BeginTextEdit(uint16_t(header->m_menuId), uint16_t(item->m_itemId), 0, item->m_maxLength,
                  item->m_widthLimit, item->m_fullCallback, GuiSysContext().m_textEdit.m_keyFilter);
    return 1;
}
