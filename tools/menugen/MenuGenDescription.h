#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A menu file described in a few readable lines: its menus, and in each menu its widgets with
// their places on the screen. The description is read with line-numbered errors and checked
// against everything the menu file format cannot hold, so a broken screen fails the build.
//
//   file NAME                       the menu file NAME.mnu with its pictures NAME.gra
//   hover-font N                    the font of the hover texts (1-based)
//   include NAME                    the menus of NAME.mnu, read in place ($NAME.mnu)
//   menu ID KIND [level=N] [visible] [title=WORD]
//                                   KIND: base (0), ordinary (1), window (3), focus-window (8),
//                                   passive (45)
//   panel X,Y WxH [paint=LOOK]      the menu's background picture (LOOK: wood, marble, plate)
//   button ID at X,Y WxH ["TEXT"] [type=3|50|200|400|405] [font=N] [key=N] [color=#RRGGBB]
//          [rollover=#RRGGBB] [round] [disabled]
//   label ID at X,Y WxH "TEXT" [font=N] [color=#RRGGBB]
//   picture ID at X,Y WxH [paint=LOOK]
//   hotspot ID at X,Y WxH ["TEXT"]
//   list at X,Y WxH lines=V [font=N] [arrows] [scrollbar]
//                                   lines 1..V of type 41, WxH each, one under the other; the
//                                   arrows 400/405 and the scroll bar 45 take the next free ids
// '#' starts a comment; blank lines are skipped.

enum class EMenuGenWidget
{
    Button,
    Label,
    Picture,
    Hotspot,
    ListLine,
    ScrollBar,
};

struct SMenuGenItem
{
    EMenuGenWidget widget = EMenuGenWidget::Button;
    int32_t id = 0;
    int32_t type = 3;
    int32_t x = 0, y = 0, width = 0, height = 0;
    std::string text;
    std::string paint = "plate";
    int32_t font = 1;
    int32_t shortcut = 0;
    int64_t colour = -1;   // text colour, in the menu files' order (0x00BBGGRR); -1 = default
    int64_t rollover = -1; // likewise
    bool round = false;
    bool disabled = false;
    // Scroll bars: the ids of the arrows and the lines they serve.
    int32_t upArrow = -999, downArrow = -999, lines = 0;
    int32_t line = 0;
};

struct SMenuGenMenu
{
    int32_t id = 0;
    int32_t kind = 1;
    int32_t level = 0;
    bool visible = false;
    std::string title;
    bool hasPanel = false;
    int32_t x = 0, y = 0, width = 0, height = 0;
    std::string paint = "marble";
    std::vector<SMenuGenItem> items;
    std::string include; // an include stands where a menu would
    int32_t line = 0;
};

struct SMenuGenDescription
{
    std::string file;
    int32_t hoverFont = 1;
    std::vector<SMenuGenMenu> menus;
};

// Reads and checks a description; includes are counted from NAME.menu beside it when there is
// one. Throws std::runtime_error("FILE:LINE: what") on the first fault.
SMenuGenDescription ReadMenuDescription(const std::string& path);
// The same over a text, for tests; folder is where includes are looked for.
SMenuGenDescription ParseMenuDescription(const std::string& text, const std::string& name,
                                         const std::string& folder);
