/*
 * Runs one frame of the menus: it reads mouse and keyboard, turns them into presses, releases,
 * drags, shortcuts or field editing, and then draws. The caller keeps a menu id and item id
 * between calls; the pair names the item being pressed, and 0 means none. While the menu id is
 * set, neither a new press nor a new shortcut is looked for. State that lasts across frames, such
 * as a window drag, a held shortcut and the tick gate, lives in the shared context. A completed
 * click or shortcut sets the activated flag, which holds until the next frame starts.
 */
#include "guisys/GuiSysProcessMenus.h"

#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysAttributesSupport.h"
#include "guisys/GuiSysDrawStack.h"
#include "guisys/GuiSysEditKeys.h"
#include "guisys/GuiSysFieldEdit.h"
#include "guisys/GuiSysGraphicsManager.h"
#include "guisys/GuiSysHitTests.h"
#include "guisys/GuiSysHoverTextBox.h"
#include "guisys/GuiSysItemBehaviours.h"
#include "guisys/GuiSysListScrolling.h"
#include "guisys/GuiSysMenuAccess.h"
#include "guisys/GuiSysTextBoxScrolling.h"
#include "guisys/GuiSysTextField.h"

#include "core/CoreDebug.h"
#include "core/CoreKeyboard.h"
#include "core/CoreMouse.h"

#include "plat/PlatClock.h"

namespace
{

constexpr uint32_t kTickMilliseconds = 25;
constexpr uint8_t kTabScanCode = 15;

// What the frame read of the mouse.
struct SPointer
{
    int32_t x = 0;
    int32_t y = 0;
    bool leftHeld = false;
    bool rightHeld = false;
    bool leftUp = false;
    bool rightUp = false;
    bool doubleClick = false;
    bool moved = false;
};

SPointer ReadPointer()
{
    SPointer pointer;
    const CCoreMouse* mouse = GuiSysContext().m_mouse;
    // Without a mouse the defaults stand: no button is held or released and nothing moved, so the
    // frame goes on with the keyboard alone.
    if (!mouse)
        return pointer;
    pointer.x = mouse->GetX();
    pointer.y = mouse->GetY();
    pointer.leftHeld = mouse->GetFlag(CCoreMouse::LEFT_HELD);
    pointer.rightHeld = mouse->GetFlag(CCoreMouse::RIGHT_HELD);
    pointer.leftUp = mouse->GetFlag(CCoreMouse::LEFT_UP);
    pointer.rightUp = mouse->GetFlag(CCoreMouse::RIGHT_UP);
    pointer.doubleClick =
        mouse->GetFlag(CCoreMouse::LEFT_DOUBLE) || mouse->GetFlag(CCoreMouse::RIGHT_DOUBLE);
    pointer.moved = mouse->GetFlag(CCoreMouse::MOVED);
    return pointer;
}

// The items a press shows pressed through their State. (A popup label keeps the id of its
// popup in State, so it is not one of them.)
bool IsPressedByState(int16_t type)
{
    return type == 3 || type == 400 || type == 405 || type == 50 || type == 200 || type == 55;
}

bool IsScrollButton(int16_t type)
{
    return type == 400 || type == 405;
}

bool IsToggleType(int16_t type)
{
    return type == 91 || type == 92;
}

bool IsSliderType(int16_t type)
{
    return type >= 230 && type <= 232;
}

// The item (menuId, itemId) names, or null.
SMenuItem* TrackedItem(int16_t menuId, int16_t itemId)
{
    SAttributeTarget target;
    // An id of 0 means nothing is tracked, so it is turned away before the lookup. Callers rely on
    // null here when the pair is empty.
    if (menuId == 0 || itemId == 0 || !FindAttributeTarget(menuId, itemId, &target))
        return nullptr;
    return target.m_item;
}

// Shows the item pressed (1) or up (0): buttons by State, indicators by PressOffset.
void PressItem(int16_t menuId, int16_t itemId, int16_t pressed)
{
    const SMenuItem* item = TrackedItem(menuId, itemId);
    if (!item)
        return;
    if (IsPressedByState(item->m_type))
        SetMenuAttribute(menuId, itemId, 8, pressed);
    if (IsIndicatorType(item->m_type))
        SetMenuAttribute(menuId, itemId, 44, pressed);
}

// A scroll button's step: its menu's text box when item 1 is one, else the list lines.
void ScrollByButton(int16_t menuId, const SMenuItem& button)
{
    // Item 1 decides what is scrolled, whichever item the button itself is. Only types 400 and 405
    // reach this function, so a button that is not 400 steps the other way.
    const SMenuItem* first = TrackedItem(menuId, 1);
    const bool up = button.m_type == 400;
    if (first && first->m_type == GUISYS_TEXT_BOX_TYPE)
        StepTextBoxScroll(up ? 1 : 0, uint16_t(menuId));
    else
        ScrollListLines(up ? 1 : 0, menuId, button.m_visibleLines);
}

// What a release over an item does to it: options, drop-downs, toggles.
void ReleaseActions(int16_t menuId, int16_t itemId)
{
    const SMenuItem* item = TrackedItem(menuId, itemId);
    if (!item)
        return;
    switch (item->m_type)
    {
    case 110:
    case 120:
        SelectOption(uint16_t(menuId), uint16_t(itemId));
        break;
    case 200:
        ToggleDropDown(uint16_t(menuId), uint16_t(itemId));
        break;
    case 205:
        PickDropDownRow(uint16_t(menuId), uint16_t(itemId));
        break;
    default:
        break;
    }
    // Looked up again, so that no item pointer is kept across the calls above, which work on the
    // menus themselves.
    item = TrackedItem(menuId, itemId);
    // A state below 1 becomes 1 and a state of 1 or more becomes 0, so two releases bring a toggle
    // back from 0 through 1 to 0.
    if (item && IsToggleType(item->m_type))
        SetMenuAttribute(menuId, itemId, 8, item->m_state < 1 ? 1 : 0);
}

void ClearDragAndShortcut()
{
    SGuiSysFrameState& frame = GuiSysContext().m_frame;
    frame.m_dragging = 0;
    frame.m_dragStackIndex = -1;
    frame.m_dragOffsetX = frame.m_dragOffsetY = 0;
    frame.m_shortcutDown = 0;
}

void CloseOpenDropDown()
{
    SGuiSysFrameState& frame = GuiSysContext().m_frame;
    // -1 stands for no open drop-down, and the menu and item ids are cleared together so they
    // never disagree.
    if (frame.m_openDropDownMenu == -1)
        return;
    SetMenuAttribute(frame.m_openDropDownMenu, 0, 0, 0);
    frame.m_openDropDownMenu = frame.m_openDropDownItem = -1;
}

// The field that had the keyboard gives it up when another item is pressed.
void GiveUpEditField()
{
    SGuiSysContext& context = GuiSysContext();
    SGuiSysItemPlace& field = context.m_editField;
    SMenuItem* item = MenuItemAt(field.m_menuIndex, field.m_itemIndex);
    // A text box lays out its own text, so the shared field is drawn a last time only for the
    // other edit types.
    if (item && item->m_type != GUISYS_TEXT_BOX_TYPE && context.m_sharedField)
        g_GuiSysGraphicsManager.DrawTextField(context.m_sharedField.get(), false, 0);
    if (item)
    {
        item->m_caretIndex = -1;
        item->m_drawn = 0;
    }
    EndTextEdit();
    // Cleared last, because the item above is found through this place. EditFieldActive() reads
    // its type to tell whether keys go to a field or to the shortcuts.
    field = SGuiSysItemPlace();
}

bool EditFieldActive()
{
    return GuiSysContext().m_editField.m_type != -1;
}

// Drags a window with the right button. The first held frame stores the distance from the pointer
// to the window's corner, and later frames subtract it: grabbed at x 110 with the window at 100,
// the offset is 10, so a pointer at 150 puts the window at 140.
void MoveWindows(const SPointer& pointer, int16_t* menuId)
{
    SGuiSysFrameState& frame = GuiSysContext().m_frame;
    if (!pointer.rightHeld && !pointer.rightUp)
        return;
    const int16_t found = FindMovableMenuAt(pointer.x, pointer.y);
    if (found < 0 && !frame.m_dragging)
        return;
    if (pointer.rightHeld && !frame.m_dragging)
    {
        // An index below 0 has already returned, since no drag is running here. Passing this
        // menu's id back also keeps PressButtons() from looking for an item under the pointer
        // while the window is dragged.
        const SDrawStackEntry* entry = DrawStackEntryAt(found);
        frame.m_dragging = 1;
        frame.m_dragOffsetX = int16_t(pointer.x - entry->m_curX);
        frame.m_dragOffsetY = int16_t(pointer.y - entry->m_curY);
        frame.m_dragStackIndex = found;
        *menuId = entry->m_menuId;
    }
    // Only a window moves: an ordinary menu shares the menu layer with every other menu, and
    // moving that layer would carry the whole screen away from where its hit tests are.
    SDrawStackEntry* entry = DrawStackEntryAt(frame.m_dragStackIndex);
    if (entry && OwnsLayer(*entry))
    {
        entry->m_curX = int16_t(pointer.x - frame.m_dragOffsetX);
        entry->m_curY = int16_t(pointer.y - frame.m_dragOffsetY);
        g_GuiSysGraphicsManager.MoveLayer(entry->m_layerId, entry->m_curX, entry->m_curY);
    }
    if (pointer.rightUp && !pointer.rightHeld)
    {
        frame.m_dragStackIndex = -1;
        frame.m_dragOffsetX = frame.m_dragOffsetY = 0;
        frame.m_dragging = 0;
        *menuId = 0;
    }
}

// A release of a button: the pressed item comes up, scroll buttons step, and the pair stays
// only when the pointer is still over the item.
void ReleaseButtons(const SPointer& pointer, int16_t* menuId, int16_t* itemId)
{
    SGuiSysFrameState& frame = GuiSysContext().m_frame;
    if (pointer.leftUp && frame.m_openDropDownMenu != -1 && !frame.m_sliderDragging)
        CloseDropDown();
    DragSliderKnob();
    SMenuItem* item = TrackedItem(*menuId, *itemId);
    if (!item)
        return;
    // Done before the hit test below, so the item comes up even when the pointer has left it.
    PressItem(*menuId, *itemId, 0);
    if (IsScrollButton(item->m_type))
    {
        ScrollByButton(*menuId, *item);
        item = TrackedItem(*menuId, *itemId);
        if (!item)
            return;
        // Undoes the speed-up gained while the button was held, so the next hold starts again from
        // the full delay.
        item->m_repeatRamp = item->m_repeatCount = item->m_repeatDelay;
    }
    // A slider skips the hit test, because the pointer may well have slid off the knob by the time
    // it is released.
    if (!IsSliderType(item->m_type))
    {
        int16_t hitMenu = 0;
        int16_t hitItem = 0;
        if (!FindItemAt(pointer.x, pointer.y, &hitMenu, &hitItem) || hitMenu != *menuId ||
            hitItem != *itemId)
        {
            *menuId = *itemId = 0;
            return;
        }
    }
    ReleaseActions(*menuId, *itemId);
    frame.m_activated = true;
}

void PressButtons(const SPointer& pointer, int16_t* menuId, int16_t* itemId)
{
    SGuiSysContext& context = GuiSysContext();
    SGuiSysFrameState& frame = context.m_frame;
    DragSliderKnob();
    int16_t hitMenu = 0;
    int16_t hitItem = 0;
    if (*menuId == 0 && FindItemAt(pointer.x, pointer.y, &hitMenu, &hitItem))
    {
        *menuId = hitMenu;
        *itemId = hitItem;
        // A double click still makes the item the tracked one, but does not show it pressed.
        if (!pointer.doubleClick)
            PressItem(hitMenu, hitItem, 1);
        if (EditFieldActive() &&
            !(context.m_editField.m_menuId == hitMenu && context.m_editField.m_itemId == hitItem))
            GiveUpEditField();
        // A press in another menu while a drop-down is open only closes the drop-down: the pair is
        // emptied, so the item that was hit is not activated.
        if (frame.m_openDropDownMenu != -1 && *menuId != frame.m_openDropDownMenu)
        {
            *menuId = *itemId = 0;
            CloseOpenDropDown();
        }
    }
    SMenuItem* item = TrackedItem(*menuId, *itemId);
    if (!item || frame.m_tickGate != 0 || pointer.doubleClick || !IsScrollButton(item->m_type))
        return;
    // Repeats the scrolling while the button is held, counting only frames in which the tick gate
    // is open. A ramp above 2 shortens each wait by one: from 5 the waits are 5, 4 and 3 such
    // frames. At 2 no new wait is set, so each open frame scrolls. A ramp below 2 keeps the fixed
    // delay.
    if (item->m_repeatCount < 1)
    {
        ScrollByButton(*menuId, *item);
        item = TrackedItem(*menuId, *itemId);
        if (!item)
            return;
        if (item->m_repeatRamp < 2)
            item->m_repeatCount = item->m_repeatDelay;
        else if (item->m_repeatRamp > 2)
        {
            item->m_repeatCount = item->m_repeatRamp;
            --item->m_repeatRamp;
        }
    }
    else
        --item->m_repeatCount;
}

// A shortcut key presses its item; the next key event (or the key's own release) completes it.
bool ProcessShortcuts(uint8_t scanCode, int16_t* menuId, int16_t* itemId)
{
    SGuiSysContext& context = GuiSysContext();
    SGuiSysFrameState& frame = context.m_frame;
    const CCoreKeyboard* keyboard = context.m_keyboard;
    // Letting go of the key may bring no scan code, so the key remembered from the press is asked
    // about directly. Without this the item would stay pressed until another key came.
    const bool released = frame.m_shortcutDown && scanCode == 0 && keyboard &&
                          !keyboard->IsScanCodeDown(frame.m_shortcutScanCode);
    if (scanCode == 0 && !released)
        return false;
    if (!frame.m_shortcutDown)
    {
        // An item already held by the mouse keeps the pair, and shortcuts wait until it is
        // released.
        if (*menuId != 0)
            return false;
        uint16_t fieldMenu = 0;
        uint16_t fieldItem = 0;
        // When there is no text field to go to, Tab falls through and can still be an ordinary
        // shortcut.
        if (scanCode == kTabScanCode && FindNextTextField(&fieldMenu, &fieldItem))
        {
            BeginFieldEditWithinItsLength(int16_t(fieldMenu), int16_t(fieldItem));
            return true;
        }
        if (FindShortcutItem(scanCode, menuId, itemId))
        {
            PressItem(*menuId, *itemId, 1);
            frame.m_shortcutDown = 1;
            frame.m_shortcutScanCode = scanCode;
        }
        return false;
    }
    frame.m_shortcutDown = 0;
    // On the key's own release the pair from the press is still the right one. With a new key
    // event the item is searched for by that key's code.
    if (!released)
        FindShortcutItem(scanCode, menuId, itemId);
    PressItem(*menuId, *itemId, 0);
    ReleaseActions(*menuId, *itemId);
    frame.m_activated = *menuId != 0 && *itemId != 0;
    return false;
}

// Lowers the frame counters by one step when more than 25 ms have passed. A late frame still
// counts as one step, so slow frames are not made up for.
void Tick()
{
    SGuiSysContext& context = GuiSysContext();
    SGuiSysFrameState& frame = context.m_frame;
    const uint32_t now = PlatTickCount();
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 it is 32,
    // which passes.
    if (uint32_t(now - context.m_lastTickTime) <= kTickMilliseconds)
        return;
    if (frame.m_tickGate > 0)
        --frame.m_tickGate;
    if (frame.m_hoverCountdown > 0)
        --frame.m_hoverCountdown;
    context.m_lastTickTime = now;
}

void FocusUnderPointer(const SPointer& pointer)
{
    SGuiSysContext& context = GuiSysContext();
    if (!(pointer.leftHeld || pointer.rightHeld) || context.m_frame.m_dragging)
        return;
    const SDrawStackEntry* focused = DrawStackEntryAt(context.m_focusStackIndex);
    // A focused window of this kind keeps the focus wherever the press lands. Otherwise a press
    // outside the windows sets the focus to 0.
    if (focused && focused->m_kind == GUISYS_KIND_FOCUS_WINDOW)
        return;
    int16_t found = 0;
    SetMenuFocus(FindWindowAt(pointer.x, pointer.y, &found) ? found : int16_t(0));
}

int16_t DrawFrame()
{
    SGuiSysContext& context = GuiSysContext();
    SGuiSysFrameState& frame = context.m_frame;
    // Blinking and automatic scrolling run only while the gate is open. The gate is raised to 1
    // again below, so they wait for Tick() to lower it.
    if (frame.m_tickGate < 1)
    {
        BlinkTick();
        AutoScrollTextBoxes();
    }
    int16_t frameFlag = 0;
    const int16_t animating = AnimateMenuItems(&frameFlag);
    int16_t anyDrawn = 0;
    int16_t animate = 0;
    DrawAllMenus(&anyDrawn, &animate);
    if (animating || animate)
        StepAnimations(&anyDrawn);
    const int16_t hover = ProcessHoverTextBox();
    if (frame.m_tickGate < 1)
        frame.m_tickGate = 1;
    // Both rectangles are emptied only after the drawing and the hover box are done, so the next
    // frame starts collecting afresh.
    context.m_invalidRect = CCoreRect{0, 0, 0, 0};
    frame.m_hoverRect = CCoreRect{0, 0, 0, 0};
    return frameFlag || anyDrawn || hover ? 1 : 0;
}

} // namespace

// Returns 1 when something was drawn or the frame ended early on a reset or a key, else 0. Whether
// an item was chosen is told by MenuItemActivated() instead.
int16_t ProcessMenus(int16_t* menuId, int16_t* itemId)
{
    SGuiSysContext& context = GuiSysContext();
    SGuiSysFrameState& frame = context.m_frame;
    frame.m_activated = false;
    // A caller passes GUISYS_NONE in both ids to ask for a reset. This frame then reads no input
    // and draws nothing.
    if (*menuId == GUISYS_NONE && *itemId == GUISYS_NONE)
    {
        ClearDragAndShortcut();
        // As after a reset of the menus, the next frame also forgets the pair its caller
        // tracks, whose press the reset ended.
        frame.m_dragStackIndex = GUISYS_NONE;
        *menuId = *itemId = 0;
        return 1;
    }
    const SPointer pointer = ReadPointer();
    // Holding both buttons cancels the press: the item comes up without being activated, and a
    // running drag or shortcut is dropped.
    if (pointer.leftHeld && pointer.rightHeld)
    {
        PressItem(*menuId, *itemId, 0);
        ClearDragAndShortcut();
        *menuId = *itemId = 0;
        return 0;
    }
    if (frame.m_dragStackIndex == GUISYS_NONE)
    {
        frame.m_dragStackIndex = 0;
        *menuId = *itemId = 0;
    }
    CCoreKeyboard* keyboard = context.m_keyboard;
    const uint8_t scanCode = keyboard ? keyboard->GetLastScanCode() : 0;
    const uint8_t virtualKey = keyboard ? keyboard->GetLastVirtualKey() : 0;
    const uint8_t character = keyboard ? keyboard->GetChar() : 0;
    Tick();
    if (!context.m_menusLoaded)
        return 0;
    if (context.m_drawTop < 0)
    {
        CoreDebugPrint("WARNING: Draw stack is EMPTY.");
        return 0;
    }
    // Comes before the moving of windows, because a running drag blocks the focus change: a right
    // press first gives the window the focus and then starts dragging it.
    FocusUnderPointer(pointer);
    MoveWindows(pointer, menuId);
    const bool held = pointer.leftHeld || pointer.rightHeld;
    if (!held && !pointer.doubleClick)
    {
        if (pointer.leftUp || pointer.rightUp)
            ReleaseButtons(pointer, menuId, itemId);
    }
    else
        PressButtons(pointer, menuId, itemId);
    // Rollover pictures follow the pointer only while no button is held. The ids found are not
    // needed here, and the tracked pair is left alone.
    if (!held && pointer.moved)
    {
        ProcessHoverTextBox();
        int16_t rolloverMenu = 0;
        int16_t rolloverItem = 0;
        UpdateRollover(pointer.x, pointer.y, &rolloverMenu, &rolloverItem);
    }
    // Keys go either to the shortcuts or to the field being edited, so a letter typed into a field
    // cannot press an item.
    if (!EditFieldActive())
    {
        if (ProcessShortcuts(scanCode, menuId, itemId))
            return 1;
    }
    else
    {
        const int16_t edit = ProcessEditFieldKeys(scanCode, virtualKey, character, menuId, itemId);
        if (edit == GUISYS_EDIT_KEY_END_FRAME)
            return 1;
        // Keeps an activation made by a mouse release earlier in this same frame.
        frame.m_activated = frame.m_activated || edit == GUISYS_EDIT_KEY_ACTIVATED;
    }
    return DrawFrame();
}

bool MenuItemActivated()
{
    return GuiSysContext().m_frame.m_activated;
}
