/*
 * Lays out the message box by setting attributes of one menu and turns a button's ids into an
 * answer. ShowPopup keeps no record of the caller, so the screen that opened the box must pass its
 * ids to PopupResult, which hides the box when they name a button. After ShowPopup(1, 3, ...) the
 * answer is 1 or 3, and 0 until then.
 */
#include "screens/Popup.h"

#include "game/Lexavant2Application.h"
#include "game/LexavantBoard.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysItemCalls.h"
#include "guisys/GuiSysLifeCycle.h"
#include "screens/ScreenServices.h"

namespace
{
constexpr int16_t kFirstButton = 1;
constexpr int16_t kLastButton = 6;
constexpr int16_t kShown = 0;
constexpr int16_t kState = 8;
constexpr int16_t kX = 12;
constexpr int16_t kY = 13;
constexpr int16_t kTextStyle = 28;

bool IsButton(int32_t button)
{
    return button >= kFirstButton && button <= kLastButton;
}
} // namespace

void ShowPopup(int32_t firstButton, int32_t secondButton, const char* text, uint8_t style, int32_t,
               int32_t x, int32_t y)
{
    // A new text in the open box is a new box: a press begun over the old one answers neither.
    int16_t shown = 0;
    if (GetMenuAttribute(kPopupMenu, 0, kShown, &shown) && shown)
        ResetMenuInput();
    // All six are hidden first, or buttons of an earlier box would stay beside the new ones.
    for (int16_t button = kFirstButton; button <= kLastButton; ++button)
    {
        SetMenuAttribute(kPopupMenu, button, kShown, 0);
        SetMenuAttribute(kPopupMenu, button, kState, 0);
    }
    SetMenuAttribute(kPopupMenu, 0, kShown, 1);
    // 0 fails the range test, so a box can have a single button: 5 and 0 show item 5 alone.
    if (IsButton(firstButton))
        SetMenuAttribute(kPopupMenu, int16_t(firstButton), kShown, 1);
    if (IsButton(secondButton))
        SetMenuAttribute(kPopupMenu, int16_t(secondButton), kShown, 1);
    SetMenuItemText(kPopupMenu, kPopupText, text);
    SetMenuAttribute(kPopupMenu, kPopupText, kTextStyle, style);
    if (x != kPopupKeepPlace)
        SetMenuAttribute(kPopupMenu, 0, kX, int16_t(x));
    if (y != kPopupKeepPlace)
        SetMenuAttribute(kPopupMenu, 0, kY, int16_t(y));
    RefreshMenu(kPopupMenu, GUISYS_REFRESH_EVERY_ITEM);
}

int32_t PopupResult(int16_t menuId, int16_t itemId)
{
    if (menuId != kPopupMenu || !IsButton(itemId))
        return 0;
    PlayScreenSound("GameBarButton");
    SetMenuAttribute(kPopupMenu, 0, kShown, 0);
    if (CLexavant2_Application* application = ScreenApplication())
        if (CLexavantBoard* board = application->GetPlaySurface().m_board)
            board->SkipInputOnce();
    return itemId;
}
