#pragma once

#include "core/CoreRect.h"

#include <cstdint>

// Small behaviours of items that the frame, the attributes and the renderers share: option
// groups, drop-down lists, the blink tick, the walk to the next text field, the frame's invalid
// and overlay rectangles, redrawing the menus above one, the points of a straight line, the
// targets of moving pictures, pictures loaded from a file named by an item's text, and items
// placed on a marker colour of their frame picture.

// Option groups: every item of type 110 or 120 of one menu.
uint32_t SelectOption(uint16_t menuId, uint16_t itemId);
uint32_t ClearOptionGroup(uint16_t menuId, uint16_t itemId);

// Drop-downs: a type-200 opener shows the list menu named by its Graphic2, whose lines are of
// type 205 and whose last item holds the owner menu's id in State.
uint16_t ToggleDropDown(uint16_t menuId, uint16_t itemId);
int16_t PickDropDownRow(uint16_t menuId, uint16_t itemId);
int16_t CloseDropDown();

// Once a menu tick.
int16_t BlinkTick();

// The enabled type-100 field after the one being edited, in draw-stack order, wrapping.
int16_t FindNextTextField(uint16_t* menuId, uint16_t* itemId);

void AddToFrameRect(const CCoreRect* rect);
void AddToHoverRect(const CCoreRect* rect);

void RedrawMenusAbove(uint16_t menuId);

// The n-th point (from 1) of the line from (x0, y0) to (x1, y1); 0 past its end.
int16_t LinePoint(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1, uint16_t* x, uint16_t* y,
                  int16_t n);

// Starts an animated picture (types 250-252) toward its Graphic2's place, or toward the
// screen point its negative target names: 1 when started, 0 when it was running already or
// has nowhere to go.
int16_t StartMovingPicture(int16_t menuIndex, int16_t itemIndex);

uint16_t LoadItemGraphicFromText(int16_t, int16_t, int16_t menuIndex, int16_t itemIndex);
int16_t UnloadItemGraphic(int16_t, int16_t, int16_t menuIndex, int16_t itemIndex);

// Places a list-box cell on the first pixel of its ItemColor in its Graphic2; disables it when
// the colour is not there. Always 0.
int16_t PlaceItemOnMarkerColor(int16_t menuIndex, int16_t itemIndex);
