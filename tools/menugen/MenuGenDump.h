#pragma once

#include <ostream>
#include <string>

// Loads a menu file through the menu system's own reader and draw stack, and prints its menus
// and items with their fields and places; with a point, the item the player's pointer would
// hit there. False (with the reason on out) when the file does not load.
bool DumpMenuFile(const std::string& path, const int32_t* hitX, const int32_t* hitY,
                  std::ostream& out);
