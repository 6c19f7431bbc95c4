/*
 * Gives a text box the keyboard and carries out the edits on it. BeginTextEdit records the box in
 * the context's m_editField, puts its limits on the item and its key filter in the context; the
 * insert, delete and caret operations then work on an item found by its indexes. Each edit copies
 * the text with EditText, changes the copy and hands it to StoreEditText, which marks the item for
 * redrawing. Caret positions are character indexes from 0 to the text's length, and pointer or
 * arrow-key positions become indexes through HitTest.
 */
#include "guisys/GuiSysTextEdit.h"

#include "guisys/GameFont.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysAttributesSupport.h"
#include "guisys/GuiSysFontMeasure.h"
#include "guisys/GuiSysGraphicsManager.h"
#include "guisys/GuiSysListRows.h"
#include "guisys/GuiSysPictures.h"
#include "guisys/GuiSysTextEditSupport.h"
#include "guisys/GuiSysTextLayout.h"

#include "core/CoreMouse.h"

#include <algorithm>
#include <cstring>

namespace
{

constexpr int16_t kFromFrame = -999;
constexpr int16_t kDefaultMost = 1024;
constexpr int16_t kEditPriority = 5;

void CallFull(const SMenuItem* item)
{
    if (item->m_fullCallback)
        item->m_fullCallback();
}

uint16_t HitTest(int16_t menuIndex, int16_t itemIndex, const SMenuItem* item, int32_t x, int32_t y,
                 int32_t* lines)
{
    // Stays at this value if the layout finds no character at the point, so callers must check the
    // index against the text's length.
    uint16_t index = GUISYS_NO_POSITION;
    const std::string text = EditText(item);
    *lines = LayoutText(menuIndex, itemIndex, text.c_str(), int16_t(x), int16_t(y), &index, 0,
                        nullptr, nullptr);
    return index;
}

} // namespace

SMenuItem* ActiveTextBox()
{
    const SGuiSysItemPlace& field = GuiSysContext().m_editField;
    // The keyboard may belong to another type of field, for which there is no text box to return.
    if (field.m_type != GUISYS_TEXT_BOX_TYPE)
        return nullptr;
    return MenuItemAt(field.m_menuIndex, field.m_itemIndex);
}

std::string EditText(const SMenuItem* item)
{
    // Null becomes an empty string. The result is a copy, so it stays valid while StoreEditText
    // frees or replaces the item's text.
    const char* text = item->m_text.GetText();
    return text ? text : "";
}

void StoreEditText(SMenuItem* item, const std::string& text)
{
    // An emptied box gives its text up altogether instead of holding an empty string.
    if (text.empty())
        item->m_text.Free();
    else
        item->m_text = text.c_str();
    item->m_drawn = 0;
}

int32_t EditCaret(const SMenuItem* item)
{
    // The text can have become shorter since the caret was set, so the stored index is limited
    // before it is used to insert or erase.
    const int32_t length = int32_t(EditText(item).size());
    return std::clamp<int32_t>(item->m_caretIndex, 0, length);
}

void SelectEditLayer(int16_t stackIndex)
{
    const SDrawStackEntry* entry = DrawStackEntryAt(stackIndex);
    g_GuiSysGraphicsManager.SetCurrentLayer(entry ? entry->m_layerId : -1);
}

int32_t BeginTextEdit(uint16_t menuId, uint16_t itemId, int16_t, int16_t maxLength,
                      int16_t widthLimit, GuiSysFullCallback fullCallback,
                      GuiSysKeyFilter keyFilter)
{
    SGuiSysContext& context = GuiSysContext();
    SAttributeTarget target;
    if (!FindAttributeTarget(int16_t(menuId), int16_t(itemId), &target) ||
        target.m_item->m_type != GUISYS_TEXT_BOX_TYPE)
        return 0;
    // Nothing has been changed up to here, so a refusal leaves the current field alone. With
    // kFromFrame and a negative m_graphic2 the width limit becomes 0, which InsertEditChar takes
    // as no limit.
    SMenuItem* item = target.m_item;
    // Set first: a box kept to one line by it lays its line out differently.
    item->m_widthLimit =
        widthLimit != kFromFrame
            ? widthLimit
            : int16_t(item->m_graphic2 < 0
                          ? 0
                          : GuiSysPictures()->GetWidth(item->m_graphic2, item->m_graphic2Area));
    item->m_textRect = {GUISYS_NONE, GUISYS_NONE, GUISYS_NONE, GUISYS_NONE};
    const int32_t pointerX = context.m_mouse ? context.m_mouse->GetX() : 0;
    const int32_t pointerY = context.m_mouse ? context.m_mouse->GetY() : 0;
    int32_t lines = 0;
    // Measured on the full text, before it is cut to maxLength below.
    const uint16_t index =
        HitTest(target.m_menuIndex, target.m_itemIndex, item, pointerX, pointerY, &lines);
    std::string text = EditText(item);
    // A negative maxLength leaves the text uncut.
    if (maxLength >= 0 && text.size() > size_t(maxLength))
        text.resize(size_t(maxLength));
    StoreEditText(item, text);
    // The hit may lie beyond the cut text: an index of 25 in a text cut to 20 characters puts the
    // caret at 20, the end.
    item->m_caretIndex = int16_t(index > text.size() ? text.size() : index);
    item->m_maxLength = maxLength;
    item->m_fullCallback = fullCallback;
    context.m_editField = {int16_t(menuId),    int16_t(itemId),     target.m_menuIndex,
                           target.m_itemIndex, target.m_stackIndex, GUISYS_TEXT_BOX_TYPE};
    // There is one filter for the whole context, not one per item, so starting another box
    // replaces it.
    context.m_textEdit.m_keyFilter = keyFilter;
    SetMenuAttribute(int16_t(menuId), 0, 2, kEditPriority);
    return 1;
}

int32_t BeginTextEditDefault(uint16_t menuId, uint16_t itemId, int16_t x)
{
    return BeginTextEdit(menuId, itemId, x, kDefaultMost, kFromFrame, nullptr, IsPrintableChar);
}

int16_t PlaceTextCursorAtPointer(uint16_t menuId, uint16_t itemId)
{
    SGuiSysContext& context = GuiSysContext();
    const SGuiSysItemPlace& field = context.m_editField;
    if (field.m_type == -1 || field.m_menuId != int16_t(menuId) ||
        field.m_itemId != int16_t(itemId))
        return 0;
    // A text box also answers 1, but its caret is not moved here; BeginTextEdit has placed it.
    if (field.m_type != GUISYS_TEXT_BOX_TYPE && context.m_sharedField && context.m_mouse)
    {
        const SGuiSysPoint point{context.m_mouse->GetX(), context.m_mouse->GetY()};
        context.m_sharedField->PlaceCursorAt(&point);
    }
    return 1;
}

int16_t InsertEditChar(int16_t menuIndex, int16_t itemIndex, uint8_t character)
{
    SMenuItem* item = MenuItemAt(menuIndex, itemIndex);
    if (!item)
        return 0;
    // The box's own maximum cannot go above GUISYS_MOST_EDIT_CHARS.
    const int32_t most = std::min<int32_t>(item->m_maxLength, GUISYS_MOST_EDIT_CHARS);
    CGameFont* font = g_GuiSysGraphicsManager.TranslateFont(item->m_font);
    const GuiSysKeyFilter filter = GuiSysContext().m_textEdit.m_keyFilter;
    // A character the font lacks or the filter refuses is dropped without calling the full
    // callback. With no filter set, whatever the font covers is accepted.
    if (!font || character < font->GetFirstChar() || character > font->GetLastChar() ||
        (filter && !filter(character)))
        return 0;
    std::string text = EditText(item);
    // A box whose lines keep a margin inside the frame has only its lines' width for the text.
    int32_t widthLimit = item->m_widthLimit;
    CCoreRect lines;
    if (widthLimit > 0 && item->m_attr18 > 0 && TextBoxRect(menuIndex, itemIndex, &lines))
        widthLimit = std::min<int32_t>(widthLimit, lines.right - lines.left);
    // The new character's width is added to that of the whole text, wherever the caret is. Text 95
    // wide plus a character of 8 does not fit a limit of 100, so the callback is called and the
    // text stays as it was.
    if (widthLimit > 0 &&
        FontGetCharWidth(font, character) + FontGetTextWidth(font, text.c_str(), UINT32_MAX) >
            widthLimit)
    {
        CallFull(item);
        return 0;
    }
    if (int32_t(text.size()) >= most)
    {
        CallFull(item);
        return 0;
    }
    const int32_t caret = EditCaret(item);
    // The character goes in at the caret, which then stands after it: "abd" with caret 2 and a
    // typed c becomes "abcd" with caret 3.
    text.insert(size_t(caret), 1, char(character));
    item->m_caretIndex = int16_t(caret + 1);
    StoreEditText(item, text);
    if (const SMenuHeader* header = MenuHeaderAt(menuIndex))
        RefreshListBox(header->m_menuId);
    return 1;
}

int16_t DeleteEditCharBefore(int16_t menuIndex, int16_t itemIndex)
{
    SMenuItem* item = MenuItemAt(menuIndex, itemIndex);
    if (!item)
        return 0;
    std::string text = EditText(item);
    const int32_t caret = EditCaret(item);
    // "abcd" with caret 2 loses the b and the caret goes to 1. At the start of the text nothing is
    // erased, but the box is still redrawn.
    if (!text.empty() && caret >= 1)
    {
        text.erase(size_t(caret - 1), 1);
        item->m_caretIndex = int16_t(caret - 1);
    }
    StoreEditText(item, text);
    return 1;
}

int16_t DeleteEditCharAfter(int16_t menuIndex, int16_t itemIndex)
{
    SMenuItem* item = MenuItemAt(menuIndex, itemIndex);
    if (!item)
        return 0;
    std::string text = EditText(item);
    const int32_t caret = EditCaret(item);
    // "abcd" with caret 2 loses the c and the caret stays at 2; at the end there is nothing to
    // erase.
    if (caret < int32_t(text.size()))
        text.erase(size_t(caret), 1);
    StoreEditText(item, text);
    return 1;
}

int16_t MoveEditCaretUp(int16_t menuIndex, int16_t itemIndex)
{
    SMenuItem* item = MenuItemAt(menuIndex, itemIndex);
    if (!item)
        return 0;
    if (item->m_aux6 > 1)
    {
        int32_t lines = 0;
        // Looks for the character one line height above the caret as last placed on screen, one
        // pixel to its right.
        const int32_t index = HitTest(menuIndex, itemIndex, item, item->m_caretX + 1,
                                      item->m_caretY - TextBoxLineHeight(item), &lines);
        const int32_t length = int32_t(EditText(item).size());
        // Index 0 or one past the text is not accepted, and the caret then stays where it is.
        if (lines > 0 && index >= 1 && index <= length)
        {
            const int32_t old = item->m_caretIndex;
            // When the hit is the caret's own index, it steps back one so that the key still moves
            // it: 30 becomes 29. At index 1 it stays.
            item->m_caretIndex = int16_t(index == old && index >= 2 ? index - 1 : index);
        }
    }
    item->m_drawn = 0;
    return 1;
}

int16_t MoveEditCaretDown(int16_t menuIndex, int16_t itemIndex)
{
    SMenuItem* item = MenuItemAt(menuIndex, itemIndex);
    if (!item)
        return 0;
    int32_t lines = 0;
    // The same search as for moving up, one line height below the caret.
    const int32_t index = HitTest(menuIndex, itemIndex, item, item->m_caretX + 1,
                                  item->m_caretY + TextBoxLineHeight(item), &lines);
    const int32_t length = int32_t(EditText(item).size());
    if (index >= 1 && index <= length)
    {
        const int32_t old = item->m_caretIndex;
        // The caret goes one past the character hit, but not past the end: in a text of 40, a hit
        // at 40 gives 40.
        int32_t caret = std::min(index + 1, length);
        // If that is where the caret already was, it goes one further: old caret 10 and a hit at 9
        // give 10, then 11.
        if (caret == old && index >= 2 && caret < length)
            ++caret;
        item->m_caretIndex = int16_t(caret);
    }
    // Redrawn even when the caret could not move.
    item->m_drawn = 0;
    return 1;
}
