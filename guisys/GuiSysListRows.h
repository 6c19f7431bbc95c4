#pragma once

#include "guisys/GuiSysMenuRecords.h"

#include <cstdint>

// The list stack: the rows that list boxes, list lines and drop-downs show, for every menu in
// one table, grouped by owner menu id in ascending order, each owner's rows in the order they
// were added. A menu's n-th row counts from 1 among its own rows.

void InitListRow(MenuListRow* row);
// Stores a copy. 0 when the stack is full (said once a run) or the next slot is in use.
int16_t AddListRow(const MenuListRow* row, int16_t refresh = 0);
// Menu -1: every row. Row index -1: the menu's rows. Otherwise the row at that stack index.
int16_t ClearListRows(int16_t menuId, int16_t rowIndex);
int16_t RemoveListRow(int16_t menuId, int16_t n, int16_t refresh = 0);
int16_t SortListRows();

int16_t SetListRowField(int16_t menuId, int16_t n, int16_t code, int16_t value, const char* text);
int16_t GetListRowField(int16_t menuId, int16_t n, int16_t code, int16_t* value);
int16_t SetListRowCell(int16_t menuId, int16_t n, int16_t code, int16_t value, int16_t column,
                       const char* text);
// Codes 28 and 29 copy the cell's text into text, at most textSize - 1 characters.
int16_t GetListRowCell(int16_t menuId, int16_t n, int16_t code, int16_t* value, int16_t column,
                       char* text, int32_t textSize = GUISYS_CELL_TEXT_SIZE);
int16_t GetListRowText(int16_t menuId, int16_t n, char* text,
                       int32_t textSize = GUISYS_ROW_TEXT_SIZE);
int16_t FindListRowText(int16_t menuId, const char* text);

// The menu's n-th row (from 1), or null.
MenuListRow* FindListRow(int16_t menuId, int16_t n);
int16_t CountListRows(int16_t menuId);

int16_t FillListItems(int16_t menuId, int16_t lines);
int16_t FillListItemsFrom(int16_t menuId, int16_t lines, int16_t first);
int16_t FillListItemsFromEnd(int16_t menuId, int16_t lines);
// Puts the list's scroll-bar knob where the first row shown is.
int16_t RefreshListBox(int16_t menuId);

// What a list's scrolling answers.
constexpr int16_t GUISYS_SCROLL_NONE = -1;
constexpr int16_t GUISYS_SCROLL_AT_TOP = -2;
constexpr int16_t GUISYS_SCROLL_AT_END = -3;
constexpr int16_t GUISYS_SCROLL_BOTH = -4;

// How far a list (or the text box that is item 1 of the menu) can scroll: -1 not at all, -2 at
// the top, -3 at the end, -4 both ways; 0 for an empty list. Mode 0 asks about scrolling toward
// the end, 1 toward the top.
int16_t GetListScrollState(int16_t mode, int16_t menuId, int16_t visible);
// Enables the arrows that can scroll and disables the others; the state's code.
int16_t UpdateScrollArrows(int16_t menuId, int16_t visible, int16_t upId, int16_t downId);
