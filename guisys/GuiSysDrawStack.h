#pragma once

#include <cstdint>

// The draw stack: one entry per loaded menu, sorted by ascending priority (stable), through
// which every menu is found by its id. Windows (kinds 3 and 8) draw on layers of their own just
// below the overlay; one window at a time may hold the focus.

int16_t BuildDrawStack();
int16_t ResetDrawStack();
struct SDrawStackEntry;
int16_t PushDrawStack(const SDrawStackEntry* entry);
int16_t SortDrawStack();

// whichloc field codes.
constexpr int16_t GUISYS_FIELD_VISIBLE = 0;
constexpr int16_t GUISYS_FIELD_GRAPHIC = 1;
constexpr int16_t GUISYS_FIELD_MENU_INDEX = 3;
constexpr int16_t GUISYS_FIELD_LEVEL = 4;
constexpr int16_t GUISYS_FIELD_BG_DRAWN = 5;
constexpr int16_t GUISYS_FIELD_MENU_ID = 6;
constexpr int16_t GUISYS_FIELD_FOCUSED = 69;

// The stack index of the n-th entry (from 1) whose field equals value, or -1. For menu ids
// the entry found last is answered first when it matches.
int16_t whichloc(int16_t field, int16_t value, int16_t n);

// Finds item I of menu M (I = 0: the menu itself, item index -1). 1 when found.
int16_t FindMenuItem(int16_t menuId, int16_t itemId, int16_t* menuIndex, int16_t* itemIndex,
                     int16_t* stackIndex, int16_t* itemCount);

int16_t SetMenuFocus(int16_t menuId);
int16_t FocusWindow(int16_t stackIndex);
