#pragma once

#include <cstdint>

class CCoreKeyboard;
class CCoreMouse;
class CCoreScreen;
class CGameFontArchive;

// Starting, resetting and stopping the menu system, and unloading a screen's menus. A screen
// loads its file and builds the draw stack on entry, processes its menus every frame and
// unloads them on exit.

// Creates the menu layers (4 bytes a pixel; depth is not used) and keeps the input objects.
void InitGuiSys(CCoreScreen* screen, CGameFontArchive* defaultArchive, int32_t x, int32_t y,
                int32_t width, int32_t height, int32_t depth, CCoreMouse* mouse,
                CCoreKeyboard* keyboard);
// Unloads the menus, destroys the layers and forgets the input objects; harmless twice.
void ShutdownGuiSys();

int32_t GetMenuLayerId();
void SetMenuLayersActive(bool active);

int16_t GuiSysReset();
// Puts back every saved background, then frees the menus, their pictures, fonts and rows.
int16_t UnloadMenus();
int16_t FreeAllMenus();
// Forgets pressed items and the rollover look when the program loses the activation.
int16_t ResetMenuInput();
