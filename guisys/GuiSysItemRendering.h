#pragma once

#include "core/CoreRect.h"

#include <cstdint>

struct SDrawStackEntry;
struct SMenuItem;

// How items are drawn: the renderer chosen by an item's type, the placement of item pictures
// relative to their menu, the centring rule, one picture of an item with an optional text over
// it (DrawItemPart), one column cell of a list line (DrawRowCell), and the background of a
// sliding menu. A renderer draws an item whose Drawn is 0 in its present condition into its
// draw-stack entry's layer, sets Drawn and raises anyDrawn when it drew or hid something.

// (draw-stack index, menu index, item index, x in/out, y in/out, spare out, anyDrawn out):
// 1 handled, 0 nothing drawn.
using GuiSysRenderer = int16_t (*)(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex,
                                   int16_t* x, int16_t* y, int16_t* spare, int16_t* anyDrawn);

// The renderer of an item type (push buttons by Enabled); null for types never drawn.
GuiSysRenderer FindItemRenderer(int16_t type, int16_t enabled);

// Where graphic g of area a is drawn in the entry's menu: its own position when the entry's X
// and Y are both -1, else moved with the menu.
void MenuRelativePosition(const SDrawStackEntry* entry, int16_t graphic, int16_t area, int16_t* x,
                          int16_t* y);
// Moves (x, y) so that picture p is centred on reference r where p is narrower (lower) than r,
// each half truncated on its own.
void CentreOn(int16_t graphic, int16_t area, int16_t reference, int16_t referenceArea, int16_t* x,
              int16_t* y);
// A text alignment: values outside 0..2 become fallback.
int16_t TextAlignment(int16_t alignment, int16_t fallback);

// Draws graphic (centred on the position graphic) and, when text is given and the item's font
// is 1..9, the text over the position graphic's rectangle. 0 when graphic is -1.
int16_t DrawItemPart(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex, int16_t graphic,
                     int16_t area, int16_t positionGraphic, int16_t positionArea, uint32_t colour,
                     int16_t alignment, const char* text);
// One column cell of a list line: the cell graphic at its own place, its text in font (255:
// the item's font). 0 when graphic is -1.
int16_t DrawRowCell(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex, int16_t graphic,
                    int16_t area, uint32_t colour, int16_t alignment, uint8_t font,
                    const char* text);
// The item's overlay slots from firstSlot to 13 over the position graphic; 1 when any drew.
int16_t DrawItemOverlays(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex,
                         int16_t positionGraphic, int16_t positionArea, int32_t firstSlot = 0);

// The background of a kind-5 menu; 1 when it was drawn in this call.
int16_t DrawSlidingMenuBackground(int16_t stackIndex, int16_t menuIndex, int16_t* anyDrawn);

// The drawing every renderer does, through the recorder when one is set (see
// GuiSysDrawRecorder.h). A graphic below 0 draws nothing; the frame is the item's, taken as
// the items give it (every graphic here is one picture). An x or y of -1 means the graphic's
// own position. 1 when something was drawn.
int16_t DrawItemGraphic(int16_t stackIndex, int16_t graphic, int16_t area, int16_t frame, int16_t x,
                        int16_t y, const CCoreRect* clip = nullptr);
// Draws the graphic at x, y after saving what lies under it into the item's saved background.
int16_t SaveAndDrawItemGraphic(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex,
                               int16_t graphic, int16_t area, int16_t x, int16_t y);
// Puts the item's saved background back at LastX, LastY and releases it (nothing at -999).
int16_t RestoreItemBackground(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex);
// The item's text in its font slot (1..9 only) over rect.
int16_t DrawItemTextIn(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex, int16_t font,
                       const CCoreRect& rect, const char* text, int16_t alignment, uint32_t colour);
// The menu-relative rectangle of a picture.
CCoreRect MenuRelativeRect(const SDrawStackEntry* entry, int16_t graphic, int16_t area);
// The rectangle of one of the item's pictures as the item shows it: the menu-relative one, or,
// for the picture that places the item while OverrideX and OverrideY put it elsewhere, the
// same size at the override, so that texts and overlays laid over it go with it.
CCoreRect ItemPartRect(const SDrawStackEntry* entry, const SMenuItem& item, int16_t graphic,
                       int16_t area);
