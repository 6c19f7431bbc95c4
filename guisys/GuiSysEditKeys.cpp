/*
 * Takes one frame's key to the field being edited and keeps a text box's caret in view and
 * blinking. ProcessEditFieldKeys is the entry: with no key it only blinks, otherwise it sends a
 * box to HandleEditKey and other fields to the shared text field, then reports Enter.
 * HandleEditKey edits the item and calls UpdateEditCaret, which lays out the text again to find
 * the caret, scrolls if needed and draws. These steps share the context's edit field and blink
 * countdown, and clearing an item's m_drawn asks for it to be drawn again.
 */
#include "guisys/GuiSysEditKeys.h"

// The keys and the caret of the text box with the keyboard.

#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysAttributesSupport.h"
#include "guisys/GuiSysDrawStack.h"
#include "guisys/GuiSysFieldEdit.h"
#include "guisys/GuiSysGraphicsManager.h"
#include "guisys/GuiSysItemBehaviours.h"
#include "guisys/GuiSysMenuAccess.h"
#include "guisys/GuiSysPictures.h"
#include "guisys/GuiSysTextBoxScrolling.h"
#include "guisys/GuiSysTextEdit.h"
#include "guisys/GuiSysTextEditSupport.h"
#include "guisys/GuiSysTextField.h"
#include "guisys/GuiSysTextLayout.h"

#include <algorithm>

namespace
{

// Virtual keys and characters overlap in value: 46 is Delete here but a full stop as a character.
// HandleEditKey therefore keeps the two apart.
constexpr uint8_t kKeyLeft = 37;
constexpr uint8_t kKeyUp = 38;
constexpr uint8_t kKeyRight = 39;
constexpr uint8_t kKeyDown = 40;
constexpr uint8_t kKeyDelete = 46;

constexpr uint8_t kCharCopy = 3;
constexpr uint8_t kCharBackspace = 8;
constexpr uint8_t kCharTab = 9;
constexpr uint8_t kCharEnter = 13;
constexpr uint8_t kCharPaste = 22;
constexpr uint8_t kCharCut = 24;

constexpr int32_t kTabSpaces = 3;

constexpr uint8_t kTabScanCode = 15;
constexpr uint8_t kEnterScanCode = 28;

// The arrow keys keep the caret between 0 and the text's length, where the length itself means
// after the last character. Keys without a case change nothing.
void ApplyVirtualKey(int16_t menuIndex, int16_t itemIndex, SMenuItem* item, uint8_t key)
{
    const int32_t length = int32_t(EditText(item).size());
    switch (key)
    {
    case kKeyDelete:
        DeleteEditCharAfter(menuIndex, itemIndex);
        break;
    case kKeyLeft:
        if (item->m_caretIndex > 0)
            --item->m_caretIndex;
        item->m_drawn = 0;
        break;
    case kKeyUp:
        MoveEditCaretUp(menuIndex, itemIndex);
        break;
    case kKeyRight:
        if (item->m_caretIndex < length)
            ++item->m_caretIndex;
        item->m_drawn = 0;
        break;
    case kKeyDown:
        MoveEditCaretDown(menuIndex, itemIndex);
        break;
    default:
        break;
    }
}

void ApplyCharacter(int16_t menuIndex, int16_t itemIndex, uint8_t character)
{
    switch (character)
    {
    case kCharCopy:
        CopyEditText(menuIndex, itemIndex);
        break;
    case kCharBackspace:
        DeleteEditCharBefore(menuIndex, itemIndex);
        break;
    // ProcessEditFieldKeys drops the Tab character, so the spaces come only from a direct call of
    // HandleEditKey.
    case kCharTab:
        for (int32_t i = 0; i < kTabSpaces; ++i)
            InsertEditChar(menuIndex, itemIndex, ' ');
        break;
    case kCharPaste:
        PasteEditText(menuIndex, itemIndex);
        break;
    case kCharCut:
        CutEditText(menuIndex, itemIndex);
        break;
    default:
        // Enter arrives here as well when the box has control codes; HandleEditKey turns it away
        // otherwise.
        InsertEditChar(menuIndex, itemIndex, character);
        break;
    }
}

struct SCaret
{
    int32_t line = 0;
    int32_t x = 0;
    int32_t y = 0;
};

SCaret LocateCaret(int16_t menuIndex, int16_t itemIndex, const SMenuItem* item,
                   const std::string& text)
{
    uint16_t index = uint16_t(EditCaret(item));
    uint16_t x = 0;
    uint16_t y = 0;
    SCaret caret;
    caret.line = LayoutText(menuIndex, itemIndex, text.c_str(), -1, -1, &index, 0, &x, &y);
    // The layout reports through unsigned values; the cast brings back positions left of or above
    // the origin, so 65535 becomes -1.
    caret.x = int16_t(x);
    caret.y = int16_t(y);
    return caret;
}

// Scrolls so that the caret's line shows; the caret's place afterwards.
SCaret KeepCaretInView(int16_t menuIndex, int16_t itemIndex, SMenuItem* item,
                       const std::string& text, SCaret caret)
{
    // m_aux6 holds the caret line handled last, so the view is adjusted only when the caret has
    // changed lines.
    if (caret.line == item->m_aux6)
        return caret;
    const int32_t first = item->m_firstLine;
    const int32_t page = item->m_pageLines;
    const bool down = caret.line - first == page;
    if (down || caret.line < first)
    {
        ScrollTextBox(down ? 0 : 1, menuIndex, itemIndex);
        item->m_drawn = 0;
        caret = LocateCaret(menuIndex, itemIndex, item, text);
    }
    item->m_aux6 = int16_t(caret.line);
    if (item->m_lineCount < caret.line)
        item->m_lineCount = int16_t(caret.line);
    if (caret.line - item->m_firstLine > page)
        item->m_firstLine = int16_t(caret.line - page + 1);
    return caret;
}

void DrawCaret(const SMenuItem* item, const CCoreRect& rect, SCaret caret)
{
    const int32_t fontHeight = g_GuiSysGraphicsManager.GetFontHeight(item->m_font);
    // Centred text takes the caret position stored in the item, when there is one, in place of the
    // one just measured.
    const bool centred =
        item->m_textAlign == 1 && item->m_caretX != GUISYS_NONE && item->m_caretY != GUISYS_NONE;
    if (centred)
        caret = {caret.line, item->m_caretX, item->m_caretY};
    // The left limit is applied last, so it wins in a box too narrow for both limits.
    const int32_t x = std::max(std::min(caret.x, rect.right - 1), rect.left + 1);
    int32_t y = std::max(caret.y, rect.top + 1);
    if (y >= rect.bottom)
        return;
    const int32_t foot = std::min(y + fontHeight, rect.bottom - 1);
    CCoreRect bar;
    // The bar is two wide and stops two short of the line at top and bottom: at y 100 with font
    // height 16 it runs from 102 to 114. The box's edge may cut it, and an empty bar is not drawn.
    CoreSetRect(&bar, x, y + 2, std::min(x + 2, rect.right), std::min(foot - 2, rect.bottom));
    if (bar.right > bar.left && bar.bottom > bar.top)
        g_GuiSysGraphicsManager.DrawRectangle(&bar, GuiSysContext().m_caretColor);
}

// Tab in a type-100 field: the next one takes the keyboard. False when there is none.
bool TabToNextField()
{
    SGuiSysContext& context = GuiSysContext();
    uint16_t menuId = 0;
    uint16_t itemId = 0;
    // The next field is looked for before anything else, so with none to go to the current edit
    // goes on untouched.
    if (!FindNextTextField(&menuId, &itemId))
        return false;
    if (context.m_sharedField)
        g_GuiSysGraphicsManager.DrawTextField(context.m_sharedField.get(), false, 0);
    // The old edit must end before the new one begins, since both use the context's one edit
    // field.
    EndTextEdit();
    BeginFieldEditWithinItsLength(int16_t(menuId), int16_t(itemId));
    return true;
}

// A field draws itself only over its menu's drawn picture: drawn before its menu is, it would be
// in what the menu saves as the picture under it, and stay on the screen once the menu is hidden.
bool FieldMenuDrawn(int16_t menuId)
{
    // Looked up by menu id, because a stack index may have gone stale through a sort.
    const SDrawStackEntry* entry = DrawStackEntryAt(whichloc(GUISYS_FIELD_MENU_ID, menuId, 1));
    return entry && entry->m_visible && entry->m_bgDrawn == 1;
}

} // namespace

int16_t ProcessEditFieldKeys(uint8_t scanCode, uint8_t virtualKey, uint8_t character,
                             int16_t* menuId, int16_t* itemId)
{
    SGuiSysContext& context = GuiSysContext();
    // A copy, so that Enter still reports the field that had the keyboard when the frame began,
    // even if handling the key changes the context.
    const SGuiSysItemPlace field = context.m_editField;
    const bool box = field.m_type == GUISYS_TEXT_BOX_TYPE;
    const bool tick = context.m_frame.m_tickGate < 1;
    if (!scanCode && !virtualKey && !character)
    {
        SelectEditLayer(field.m_stackIndex);
        if (box)
            UpdateEditCaret(tick);
        else if (FieldMenuDrawn(field.m_menuId))
            g_GuiSysGraphicsManager.BlinkTextCaret();
        return GUISYS_EDIT_KEY_GO_ON;
    }
    // The Tab key moves between fields; its character, which may come a frame later, is
    // dropped in every field.
    const bool tab = scanCode == kTabScanCode;
    if (character == kCharTab)
        character = 0;
    // A box does not give up the keyboard on Tab. When another field has no next one to go to, Tab
    // falls through and is kept from the text field further down.
    if (tab && !box && TabToNextField())
        return GUISYS_EDIT_KEY_END_FRAME;
    SelectEditLayer(field.m_stackIndex);
    if (box)
        HandleEditKey(character, virtualKey);
    else if (FieldMenuDrawn(field.m_menuId))
        g_GuiSysGraphicsManager.DrawActiveTextField(0);
    int16_t result = GUISYS_EDIT_KEY_GO_ON;
    const SMenuItem* item = MenuItemAt(field.m_menuIndex, field.m_itemIndex);
    // Enter activates the field unless it is a box with control codes, where it goes into the
    // text. In the shared text field the key is still passed on and stored below before the result
    // is returned.
    if (scanCode == kEnterScanCode && !(box && item && item->m_controlCodes))
    {
        *menuId = field.m_menuId;
        *itemId = field.m_itemId;
        result = GUISYS_EDIT_KEY_ACTIVATED;
    }
    if (!box && !tab && (character || virtualKey))
    {
        CGuiSysTextField::OnKey(character, virtualKey);
        StoreFieldEdit();
    }
    return result;
}

int32_t HandleEditKey(uint8_t character, uint8_t virtualKey)
{
    if (!character && !virtualKey)
        return 0;
    const SGuiSysItemPlace field = GuiSysContext().m_editField;
    SMenuItem* item = ActiveTextBox();
    if (!item)
        return 0;
    SelectEditLayer(field.m_stackIndex);
    // The character wins when both came, so a typed full stop is not taken for Delete. The virtual
    // key counts only for keys that bring no character, such as the arrows.
    if (virtualKey && !character)
        ApplyVirtualKey(field.m_menuIndex, field.m_itemIndex, item, virtualKey);
    else if (character == kCharEnter && item->m_controlCodes == 0)
        return 0;
    else
        ApplyCharacter(field.m_menuIndex, field.m_itemIndex, character);
    UpdateEditCaret(false);
    // A countdown of 0 makes the next UpdateEditCaret draw the caret at once, so it shows right
    // after a key instead of waiting out the blink.
    GuiSysContext().m_textEdit.m_blinkCountdown = 0;
    return 1;
}

// The caret is located and scrolled into view before the blink is looked at, so the view follows
// it even while it is not being drawn. Without a tick the countdown stands still.
void UpdateEditCaret(bool tick)
{
    SGuiSysContext& context = GuiSysContext();
    const SGuiSysItemPlace field = context.m_editField;
    SMenuItem* item = ActiveTextBox();
    if (!item)
        return;
    SGuiSysTextEditState& edit = context.m_textEdit;
    SelectEditLayer(field.m_stackIndex);
    if (tick)
        --edit.m_blinkCountdown;
    const std::string text = EditText(item);
    SCaret caret = LocateCaret(field.m_menuIndex, field.m_itemIndex, item, text);
    CCoreRect rect;
    if (!TextBoxRect(field.m_menuIndex, field.m_itemIndex, &rect))
        return;
    if (text.empty())
    {
        // An empty text is not placed by its layout: the caret goes just inside the top left
        // corner, or half the picture's width further right when centred, 100 for a picture 200
        // wide.
        caret = {0, rect.left + 1, rect.top + 1};
        if (item->m_textAlign == 1 && item->m_graphic >= 0)
            caret.x += GuiSysPictures()->GetWidth(item->m_graphic, item->m_graphicArea) / 2;
    }
    else
    {
        if (caret.line == 0)
            return;
        caret = KeepCaretInView(field.m_menuIndex, field.m_itemIndex, item, text, caret);
        // Only alignment 0 stores the measured place; a centred box keeps the stored one that
        // DrawCaret reads.
        if (item->m_textAlign == 0)
        {
            item->m_caretX = int16_t(caret.x);
            item->m_caretY = int16_t(caret.y);
        }
    }
    // The caret is drawn when the countdown runs out and wiped halfway by drawing the item again.
    // With a period of 20 it shows for 10 ticks, is gone for 10, and is then drawn anew.
    if (edit.m_blinkCountdown > 0)
    {
        if (edit.m_blinkCountdown == edit.m_blinkPeriod / 2)
        {
            item->m_drawn = 0;
            if (!text.empty())
                RefreshMenu(field.m_menuId, GUISYS_REFRESH_EVERY_ITEM);
        }
        return;
    }
    DrawCaret(item, rect, caret);
    edit.m_blinkCountdown = edit.m_blinkPeriod;
}
