#pragma once

#include "tools/menugen/MenuGenDescription.h"
#include "tools/menugen/MenuGenPlan.h"

#include <cstdint>
#include <string>

// How each kind of widget plans its pictures into a layout. The indices handed out here are
// places in the plan; the layout numbers them for the file afterwards.

// Plans one picture of the layout's current group, over its current panel unless the look lies
// on top of another picture of the item; the picture's place in the plan.
int32_t PlanMenuPicture(SMenuGenLayout& layout, const std::string& look, int32_t x, int32_t y,
                        int32_t w, int32_t h, EMenuGenState state = EMenuGenState::Up,
                        bool round = false, uint32_t marker = 0);

// A table's cells (cells-first) keep their texts off the line's rim and show the part of the
// line they lie on, so that what is drawn in one alone, such as a text entry, covers itself.
void PlanListCells(SMenuGenLayout& layout, const SMenuGenItem& item, SMenuGenPlacedItem* placed);

// Plans an item's pictures; a cells-first list line comes with its cells, planned before it.
SMenuGenPlacedItem PlaceMenuItem(SMenuGenLayout& layout, const SMenuGenItem& item,
                                 const SMenuGenPlacedItem& cells);
