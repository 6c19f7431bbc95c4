#pragma once

#include "guisys/GuiSysContext.h"
#include "guisys/GuiSysMenuRecords.h"

#include <cstdint>

// Private helpers of the menu system's files: reaching menus, items and draw-stack entries by
// index with their bounds checked, marking things for drawing, and the pictures items show.

SMenuBlock* MenuBlockAt(int32_t menuIndex);
SMenuHeader* MenuHeaderAt(int32_t menuIndex);
SMenuItem* MenuItemAt(int32_t menuIndex, int32_t itemIndex);
// Null outside 0..top.
SDrawStackEntry* DrawStackEntryAt(int32_t stackIndex);

// Every item of the menu to be drawn again.
void MarkMenuItems(int32_t menuIndex);
// The entry's background to be drawn again, with the menu's first item whose id is 0.
void MarkMenuBackground(SDrawStackEntry* entry);

// The picture an item is placed and hit by: Graphic for buttons and pictures, Graphic2 for
// framed and list kinds. False for types placed by neither. hitTest selects the hit tests'
// list of types, which differs from the attributes' in types 80, 260 and 261.
bool ItemPicture(const SMenuItem* item, bool hitTest, int16_t* graphic, int16_t* area,
                 int16_t* frame);

// The offset that moves a menu's pictures from their own position to where the entry draws
// them: (CurX, CurY) minus the background picture's own position when both are set, else 0.
void EntryOffset(const SDrawStackEntry* entry, int32_t* dx, int32_t* dy);

// The screen rectangle of an item's picture, moved as the entry draws it (OverrideRect when
// both overrides are set). False when the item has no picture of its own.
bool ItemRect(const SDrawStackEntry* entry, const SMenuItem* item, bool hitTest, CCoreRect* rect);

// The rectangle of the entry's background picture at CurX, CurY (or its own position); false
// when the menu has none.
bool MenuRect(const SDrawStackEntry* entry, CCoreRect* rect);

// Whether the entry draws into a layer of its own (a shown window) rather than the shared
// menu layer.
bool OwnsLayer(const SDrawStackEntry& entry);

// A layer of its own for a window, at CurX, CurY with its picture's size; GUISYS_NONE without
// a picture or when the layer cannot be made.
int32_t CreateWindowLayer(const SDrawStackEntry& entry);

// Takes the focus from the focused window, if any.
void DropWindowFocus();

bool PointInRect(const CCoreRect& rect, int32_t x, int32_t y);

// Copies at most size - 1 characters of source (null: none) into dest, terminated.
void GuiSysCopyText(char* dest, int32_t size, const char* source);
