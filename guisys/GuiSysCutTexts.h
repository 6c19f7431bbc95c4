#pragma once

#include <string>
#include <vector>

// A debug record of every text the menus drew cut short with "..": a player must be able to
// read every text whole, so tests and scripted runs expect it to stay empty.

// Notes a text that did not fit; the record keeps the first few distinct texts and counts all.
void GuiSysNoteCutText(const char* text);
// How many texts were cut since the record was last forgotten.
int GuiSysCutTextCount();
// The distinct texts cut, whole, in the order first seen.
const std::vector<std::string>& GuiSysCutTexts();
void GuiSysForgetCutTexts();
