#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A menu file described in a few readable lines: its menus, and in each menu its widgets with
// their places on the screen. The description is read with line-numbered errors and checked
// against everything the menu file format cannot hold, so a broken screen fails the build.
//
//   file NAME [NAME...]             the menu file NAME.mnu with its pictures NAME.gra; more
//                                   names get the same menus and share the first's pictures
//   pictures NAME                   the pictures in NAME.gra instead
//   hover-font N                    the font of the hover texts (1-based)
//   include NAME                    the menus of NAME.mnu, read in place ($NAME.mnu)
//   menu ID KIND [level=N] [visible] [title=WORD] [pictures=NAME]
//                                   KIND: base (0), ordinary (1), window (3), focus-window (8),
//                                   passive (45); with pictures=NAME a menu of a panel only
//                                   shows the one picture of NAME.gra, which NAME.menu beside
//                                   this one describes with the same panel, from a graphics
//                                   area of its own: screens that share a backdrop store it once
//   panel X,Y WxH [paint=LOOK]      the menu's background picture (LOOK: wood, marble, plate,
//                                   paper, clear; none for a panel that shows only its items)
//   button ID at X,Y WxH ["TEXT"] [type=3|50|60|61|200|400|405] [font=N] [key=N]
//          [color=#RRGGBB] [rollover=#RRGGBB] [round] [disabled] [paint=panel|flag]
//                                   a framed text (60, 61) painted panel is a tag, plain text
//                                   on the panel, and painted flag a marker pennant; neither
//                                   has the icon ring of a framed button
//   label ID at X,Y WxH "TEXT" [font=N] [color=#RRGGBB] [enabled] [frame=N] [centred]
//                                   labels are disabled, and a disabled label shows the plate
//                                   two after its own: one whose plate a screen sets is marked
//                                   enabled; frame=N makes frame N its plate; the text starts
//                                   at the left unless centred
//   picture ID at X,Y WxH [paint=LOOK] [frame=N]
//                                   with frame=N it shows frame N (attributes 1 and 7) and has
//                                   no picture of its own
//   hotspot ID at X,Y WxH ["TEXT"] [paint=LOOK]     one picture, clear unless painted
//   list at X,Y WxH lines=V [font=N] [arrows] [scrollbar] [page] [type=41|40|205] [columns=N]
//                                   lines 1..V of type 41, WxH each, one under the other (with
//                                   page plain, so that they read as one page of text); the
//                                   arrows 400/405 and the scroll bar 45 take the next free ids;
//                                   type 40 shows N columns, type 205 a mark at each line's end;
//                                   with cells-first the cells of every line are the first
//                                   pictures of the list, line by line, so that a screen can
//                                   name the cell of row i by number
//   checkbox ID at X,Y WxH "TEXT" [type=90|91|92] [set] [state=N] [disabled] [round]
//                                   a box of HxH at the left of a frame WxH, the label beside it;
//                                   round, one of a radio group: a round socket and a dot
//   option ID at X,Y WxH "TEXT" [set] [disabled]          an option of the menu's group (110)
//   icon ID at X,Y WxH [type=30|31|32|33|34|35|510] [disabled]
//   indicator ID at X,Y WxH [type=220..228] [lit] [disabled]
//   slider ID at X,Y WxH [type=230|231|232] [value=N] [disabled]
//   fillbar ID at X,Y WxH [type=233|234] [value=N] ["TEXT"] [font=N]
//   toggle ID at X,Y WxH [set] [disabled]                 a two-state picture (120)
//   popup ID at X,Y WxH "TEXT" menu=M                     a label that shows menu M (80)
//   cell ID at X,Y WxH [type=300|305] [marker=#RRGGBB]    a list-box cell, placed by the
//                                   marker pixel painted in its frame picture
//   dropdown at X,Y WxH list=L lines=V [font=N]
//                                   item 1 shows the choice and item 2 opens menu L, which
//                                   follows this menu: V lines of type 205 and a last hidden
//                                   item naming this menu
//   textbox ID at X,Y WxH [font=N] [codes=0|1] [selection=#RRGGBB] [well=#RRGGBB] [arrows]
//          [scrollbar]              a multi-line text box (500) on an ivory field; its
//                                   selection colour fills; a well colour shows a field inside
//                                   whatever frame a screen gives it; with arrows it is item 1,
//                                   and its arrows 400/405 and bar 45 take the next free ids
//   textfield ID at X,Y WxH [font=N]                      a single-line text field (100)
//   animation ID at X,Y WxH frames=N [type=250|251|252]   N pictures shown by FrameOffset
//   sprite ID at X,Y WxH (target=M,I | point=X,Y) [speed=N] [type=240..243|260|261]
//          [state=N] [pace=N]       a picture that travels to item I of menu M or to a point;
//                                   260 and 261 pace the trip to State x pace ticks
//   Every item takes [hover]: the pointer resting on it shows its text in a hover box.
//   frame N at X,Y WxH [paint=LOOK] ["TEXT"]
//                                   a picture pinned at index N of NAME.gra, on the menu's
//                                   panel, which no item shows until a screen names it by its
//                                   number; TEXT is painted on it. The other pictures are
//                                   numbered around the pinned ones, and indices left over are
//                                   filled with blank pictures.
// '#' starts a comment; blank lines are skipped.

enum class EMenuGenWidget
{
    Button,
    Label,
    Picture,
    Hotspot,
    ListLine,
    ScrollBar,
    CheckBox,
    Option,
    Icon,
    Indicator,
    Slider,
    FillBar,
    Toggle,
    Popup,
    Cell,
    Owner,
    TextBox,
    TextField,
    Animation,
    Sprite,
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
    bool enabled = false; // labels only
    bool centred = false; // labels only
    // Scroll bars: the ids of the arrows and the lines they serve.
    int32_t upArrow = -999, downArrow = -999, lines = 0;
    int32_t line = 0;
    // Check boxes, options, toggles: shown set; indicators: lit.
    bool set = false;
    int32_t state = 0;
    // Sliders and fill bars.
    int32_t value = 0;
    // List lines of type 40, and whether their cells are planned before the lines.
    int32_t columns = 0;
    bool cellsFirst = false;
    // Popups: the menu shown; drop-downs: the list menu; the owner item: its menu.
    int32_t menu = 0;
    // List-box cells: the marker colour; text boxes: the well colour; red in the low byte, 0 =
    // none.
    uint32_t marker = 0;
    bool hover = false;
    // Text boxes: control codes, and the selection's fill colour (0xAARRGGBB; -1 = the text's).
    int32_t codes = 1;
    int64_t selection = -1;
    // Animations: the pictures; sprites: the target (menu, item, or both below 1 for the point
    // of their absolute values), the speed and the pacing.
    int32_t frames = 1;
    int32_t targetMenu = -999, targetItem = -999;
    int32_t speed = 1;
    int32_t pace = 1;
    // Pictures: the pinned frame shown instead of a picture of its own; -1 = none.
    int32_t frame = -1;
};

// A picture at a fixed index of the picture file.
struct SMenuGenFrame
{
    int32_t index = 0;
    int32_t x = 0, y = 0, width = 0, height = 0;
    std::string paint = "plate";
    std::string text;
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
    std::vector<SMenuGenFrame> frames;
    std::string include;  // an include stands where a menu would
    std::string pictures; // the shared picture file of its panel; empty: the description's
    int32_t line = 0;
};

struct SMenuGenDescription
{
    std::string file;
    std::vector<std::string> sameMenuFiles;
    std::string pictureFile; // empty: file
    int32_t hoverFont = 1;
    std::vector<SMenuGenMenu> menus;
};

// NAME of the NAME.gra that the description's menu files name.
inline std::string PictureFileOf(const SMenuGenDescription& description)
{
    return description.pictureFile.empty() ? description.file : description.pictureFile;
}

// The shared picture files that the description's menus name, in order: file i is graphics
// area i + 1 of its menu files.
std::vector<std::string> SharedPictureFiles(const SMenuGenDescription& description);

// Reads and checks a description; includes are counted from NAME.menu beside it when there is
// one. Throws std::runtime_error("FILE:LINE: what") on the first fault.
SMenuGenDescription ReadMenuDescription(const std::string& path);
// The same over a text, for tests; folder is where includes are looked for.
SMenuGenDescription ParseMenuDescription(const std::string& text, const std::string& name,
                                         const std::string& folder);
