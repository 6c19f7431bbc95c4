/*
 * Runs the typing and the moving pictures of one screen. EnterTextScreen resets the shared frame
 * count and travel flag and sets the starting texts. ProcessTextScreen must then run once a frame,
 * since the wheel's speed and the arrival message depend on it. ActivateOnTextScreen starts edits
 * and trips, and ExitTextScreen prints the texts while the menus are still loaded.
 */
#include "tools/menudemo/MenuDemoText.h"

#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysFieldEdit.h"
#include "guisys/GuiSysFontMeasure.h"
#include "guisys/GuiSysItemCalls.h"
#include "guisys/GuiSysTextEdit.h"

#include <cstdio>
#include <initializer_list>

namespace
{

constexpr int16_t kFields = 2;
constexpr int16_t kBox = 1;
constexpr int16_t kName = 5;
constexpr int16_t kTown = 6;
constexpr int16_t kMoving = 3;
constexpr int16_t kWheel = 1;
constexpr int16_t kGem = 2;
constexpr int16_t kSend = 3;
constexpr int16_t kWheelFrames = 8;
constexpr int32_t kFramesPerTurn = 4;
constexpr int16_t kMostFieldChars = 20;
constexpr int16_t kMostBoxChars = 1024;
constexpr int16_t kHoverDelay = 20;

int32_t s_frame = 0;
bool s_travelling = false;

int16_t Attribute(int16_t menuId, int16_t itemId, int16_t code)
{
    int16_t value = 0;
    GetMenuAttribute(menuId, itemId, code, &value);
    return value;
}

void PrintField(int16_t itemId)
{
    // The edit in progress is stored before the text is read.
    StoreFieldEdit();
    char text[1024] = {};
    GetMenuItemText(kFields, itemId, text, sizeof text);
    std::printf("field %d %d %s\n", kFields, itemId, text);
}

} // namespace

void EnterTextScreen()
{
    // Both variables outlive the screen. Without the reset, a trip cut short by leaving could be
    // reported as arrived on the next visit.
    s_frame = 0;
    s_travelling = false;
    SetHoverDelay(kHoverDelay);
    SetMenuItemText(kFields, kBox,
                    "Click here and type: the lines wrap at the edge of the box, the arrows and "
                    "the bar scroll it.");
    SetMenuItemText(kFields, kName, "Ann");
    SetMenuItemText(kFields, kTown, "Leeds");
}

void ProcessTextScreen()
{
    ++s_frame;
    // One step every 4 frames over 8 pictures makes a full turn in 32 frames; picture 7 wraps to
    // 0.
    if (s_frame % kFramesPerTurn == 0)
        SetMenuAttribute(kMoving, kWheel, 31,
                         int16_t((Attribute(kMoving, kWheel, 31) + 1) % kWheelFrames));
    // The gem takes a step every frame.
    SetMenuAttribute(kMoving, kGem, 4, 1);
    const bool travelling = Attribute(kMoving, kGem, 45) != 0;
    // Compares with the previous frame, so an arrival prints once, when the attribute drops to 0.
    if (s_travelling && !travelling)
        std::printf("arrived %d %d\n", kMoving, kGem);
    s_travelling = travelling;
}

bool ActivateOnTextScreen(int16_t menuId, int16_t itemId)
{
    if (menuId == kMoving && itemId == kSend)
    {
        // ProcessTextScreen watches this attribute for the end of the trip.
        SetMenuAttribute(kMoving, kGem, 45, 1);
        return true;
    }
    if (menuId != kFields)
        return false;
    if (itemId == kBox)
        // A multi-line box: no width limit, which the default one (the frame's) would be.
        BeginTextEdit(kFields, kBox, 0, kMostBoxChars, 0, nullptr, IsPrintableChar);
    else if (itemId == kName || itemId == kTown)
    {
        // A click gives the field the keyboard; Enter (or a click) in a field that has it
        // prints its text.
        if (PlaceTextCursorAtPointer(kFields, uint16_t(itemId)))
            PrintField(itemId);
        else
            SetItemNumber(kFields, itemId, -1, kMostFieldChars);
    }
    // Any item of this menu counts as handled, so PrintValue is not called for it.
    return true;
}

void ExitTextScreen()
{
    EndTextEdit();
    for (const int16_t itemId : {kBox, kName, kTown})
        PrintField(itemId);
}
