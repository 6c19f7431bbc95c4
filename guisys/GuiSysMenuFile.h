#pragma once

#include <cstdint>
#include <cstdio>

// The reader of ".mnu" menu files: the graphics list, the three colour lines, the font list and
// the menu blocks (with "$" includes), into the menu tables, replacing what was loaded.
// Damaged files are read as far as they make sense: what cannot be read is logged and left at
// its defaults, and nothing outside the tables is touched.

// 1 when the file was read, 0 when it could not be opened.
int16_t LoadMenuFile(const char* fileName);

// The name the menus shown now were loaded by; empty when none are loaded.
const char* LoadedMenuFileName();

// The state of reading blocks, carried through includes.
struct SMenuBlockReader
{
    int16_t m_menuIndex = -1;
    bool m_insideMenu = false;
    bool m_stopped = false;
    int32_t m_includeDepth = 0;
};

// Reads menu blocks up to a "~" line or the end of the file.
void ParseMenuBlocks(std::FILE* file, SMenuBlockReader* reader);

// Includes nested deeper than this are refused.
constexpr int32_t GUISYS_MAX_INCLUDE_DEPTH = 8;
