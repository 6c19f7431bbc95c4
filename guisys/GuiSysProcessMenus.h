#pragma once

#include <cstdint>

// The menus' frame: every screen calls ProcessMenus once a frame with the menu and item ids it
// keeps between frames. While a mouse button is held they name the pressed item; in the frame
// of the release they still name it when the release happened over it (an activation), and
// hold 0 otherwise. Enter in a field and a completed keyboard shortcut activate too. The
// caller clears the pair after acting on it. -999 in both asks for a reset.

// 1 when anything was drawn or hidden this frame (the screen presents the frame).
int16_t ProcessMenus(int16_t* menuId, int16_t* itemId);
// True in a frame in which ProcessMenus completed an activation of the pair it returned.
bool MenuItemActivated();

// Draws every visible menu of the draw stack whose background or items are marked; *animate
// is raised when a moving sprite waits for the animation pass.
int16_t DrawAllMenus(int16_t* anyDrawn, int16_t* animate);
// The animation check of the frame: 1 when an animated item is running.
int16_t AnimateMenuItems(int16_t* frameFlag);
// Draws the animated items marked for drawing, then the framed icons that lie over them.
void StepAnimations(int16_t* anyDrawn);
// The rollover look follows the item under (x, y); 1 when an item is there.
int16_t UpdateRollover(int32_t x, int32_t y, int16_t* menuId, int16_t* itemId);
