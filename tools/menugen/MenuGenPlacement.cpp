/*
 * Plans the pictures a menu item needs and records their indexes in the placed item. PlaceMenuItem
 * chooses by widget and hands the larger kinds to a helper; new pictures go through
 * PlanMenuPicture, which appends to layout.pictures. Indexes follow the order of the calls, so
 * that order is part of the result: several pictures are not recorded and can be found only by
 * their distance from one that is. For lines with cells first, PlanListCells has to run before
 * PlaceMenuItem, which takes its result as cells.
 */
#include "tools/menugen/MenuGenPlacement.h"

#include <algorithm>

namespace
{

// Looks drawn over another picture of their item keep their transparency; all others are
// drawn first and get the panel under them, so that redrawing one covers what it showed.
bool LiesOnTop(const std::string& look)
{
    // The whole name must match: "lamp-icon" lies on top, "lamp-frame" does not. A new look meant
    // to lie over another has to be added here, or it is given a backdrop and hides the picture
    // beneath it.
    for (const char* onTop : {"check", "dot-off", "dot-on", "gem", "ring", "glow", "cover", "knob",
                              "fill", "mark", "marker", "clear", "lamp-icon"})
        if (look == onTop)
            return true;
    return false;
}

// Up, pressed and disabled pictures of one look in a row; the first one's index.
int32_t PlanStates(SMenuGenLayout& layout, const std::string& look, const SMenuGenItem& item)
{
    // Only the first index is handed back; pressed is that plus one and disabled plus two, so
    // nothing may be planned between these three calls.
    const int32_t first = PlanMenuPicture(layout, look, item.x, item.y, item.width, item.height,
                                          EMenuGenState::Up, item.round);
    PlanMenuPicture(layout, look, item.x, item.y, item.width, item.height, EMenuGenState::Pressed,
                    item.round);
    PlanMenuPicture(layout, look, item.x, item.y, item.width, item.height, EMenuGenState::Disabled,
                    item.round);
    return first;
}

SMenuGenPlacedItem PlaceButton(SMenuGenLayout& layout, const SMenuGenItem& item)
{
    SMenuGenPlacedItem placed;
    // Any paint but "up" and "down" falls back to the plate; "panel" and "flag" count only for
    // types 60 and 61, which test item.paint themselves.
    const std::string look = item.paint == "up" || item.paint == "down" ? item.paint : "plate";
    if (item.type == 60 || item.type == 61)
    {
        // A framed text that is no control (a tag, a marker) shows its own look and no icon.
        if (item.paint == "panel" || item.paint == "flag")
        {
            placed.graphic2 = PlanStates(layout, item.paint, item);
            return placed;
        }
        // The icon is a ring as large as the frame, so the text over the frame stays clear.
        placed.graphic2 = PlanStates(layout, look, item);
        placed.graphic = PlanMenuPicture(layout, "ring", item.x, item.y, item.width, item.height);
        return placed;
    }
    // Here the plates go to graphic, not to graphic2 as for types 60 and 61. That leaves graphic2
    // free for something other than a picture index, which the flag below records.
    placed.graphic = PlanStates(layout, look, item);
    placed.graphic2IsPicture = false;
    // A drop-down's opener names its list menu.
    if (item.type == 200 && item.menu > 0)
        placed.graphic2 = item.menu;
    return placed;
}

SMenuGenPlacedItem PlaceCheckBox(SMenuGenLayout& layout, const SMenuGenItem& item)
{
    SMenuGenPlacedItem placed;
    const int32_t side = item.height;
    // A round check box is one of a radio group: a round socket that takes a dot.
    const bool round = item.widget == EMenuGenWidget::Option || item.round;
    const std::string socket = round ? "socket" : "box";
    // With the socket at index N, an option gets dot-off at N+1 and dot-on at N+2. Type 92 gets
    // the disabled socket at N+1 and the check at N+2, and the remaining types have those two the
    // other way round.
    placed.graphic2 = PlanMenuPicture(layout, socket, item.x, item.y, item.width, item.height);
    if (item.widget == EMenuGenWidget::Option)
    {
        placed.graphic = PlanMenuPicture(layout, "dot-off", item.x, item.y, side, side);
        PlanMenuPicture(layout, "dot-on", item.x, item.y, side, side);
        placed.state = item.set ? 1 : 0;
        return placed;
    }
    if (item.type == 92)
    {
        PlanMenuPicture(layout, socket, item.x, item.y, item.width, item.height,
                        EMenuGenState::Disabled);
        PlanMenuPicture(layout, "check", item.x, item.y, side, side);
    }
    else
    {
        PlanMenuPicture(layout, round ? "dot-on" : "check", item.x, item.y, side, side);
        PlanMenuPicture(layout, socket, item.x, item.y, item.width, item.height,
                        EMenuGenState::Disabled);
    }
    // The +1 reaches the check or dot planned right after the socket, which holds only for types
    // other than 92. For type 92 that index is the disabled socket, so graphic stays -1 even when
    // the item is set.
    placed.graphic = item.set && item.type != 92 ? placed.graphic2 + 1 : -1;
    placed.state = item.state;
    return placed;
}

SMenuGenPlacedItem PlaceFramed(SMenuGenLayout& layout, const SMenuGenItem& item)
{
    SMenuGenPlacedItem placed;
    const bool indicator = item.widget == EMenuGenWidget::Indicator;
    const std::string frame = indicator ? "lamp-frame" : "frame";
    // Half the shorter edge, so the inner picture fits either way round: a 64 by 48 item gives 24,
    // and centring puts it 20 right and 12 down from the item's corner.
    const int32_t side = std::min(item.width, item.height) / 2;
    if (item.type == 510)
    {
        // A window's focus mark: the window shows Graphic2 - 1 on its frame while focused.
        PlanMenuPicture(layout, "gem", item.x + (item.width - side) / 2,
                        item.y + (item.height - side) / 2, side, side);
        // The frame must be planned straight after the gem, since Graphic2 - 1 has to land on the
        // gem. Graphic itself is not set for this type.
        placed.graphic2 = PlanMenuPicture(layout, frame, item.x, item.y, item.width, item.height);
        return placed;
    }
    // The disabled frame follows at graphic2 + 1 and, for an indicator, the cover at graphic2 + 2.
    // Neither index is stored, so these calls have to stay together and in this order.
    placed.graphic2 = PlanMenuPicture(layout, frame, item.x, item.y, item.width, item.height);
    PlanMenuPicture(layout, frame, item.x, item.y, item.width, item.height,
                    EMenuGenState::Disabled);
    if (indicator)
        PlanMenuPicture(layout, "cover", item.x, item.y, item.width, item.height);
    // These two types hold the inner picture 4 pixels in from the top left corner instead of in
    // the middle; its size is the same.
    const bool ownPlace = item.type == 32 || item.type == 34;
    placed.graphic =
        PlanMenuPicture(layout, indicator ? "lamp-icon" : "gem",
                        ownPlace ? item.x + 4 : item.x + (item.width - side) / 2,
                        ownPlace ? item.y + 4 : item.y + (item.height - side) / 2, side, side);
    if (indicator)
    {
        // Only the first ring is recorded; the pressed one is the next index. Rings, glow and
        // cover get no backdrop, so the frame shows through them.
        placed.overlay[0] =
            PlanMenuPicture(layout, "ring", item.x, item.y, item.width, item.height);
        PlanMenuPicture(layout, "ring", item.x, item.y, item.width, item.height,
                        EMenuGenState::Pressed);
        placed.rolloverOverlay =
            PlanMenuPicture(layout, "glow", item.x, item.y, item.width, item.height);
    }
    return placed;
}

SMenuGenPlacedItem PlaceSlider(SMenuGenLayout& layout, const SMenuGenItem& item)
{
    SMenuGenPlacedItem placed;
    placed.graphic2 = PlanMenuPicture(layout, "groove", item.x, item.y, item.width, item.height);
    if (item.widget == EMenuGenWidget::FillBar)
        placed.graphic = PlanMenuPicture(layout, "fill", item.x, item.y, item.width, item.height);
    else
    {
        PlanMenuPicture(layout, "groove", item.x, item.y, item.width, item.height,
                        EMenuGenState::Disabled);
        // A square item counts as horizontal. The knob spans the groove's short side and is two
        // thirds of that along it: a 90 by 30 slider gets a knob 20 wide and 30 high, a 30 by 90
        // one a knob 30 wide and 20 high.
        const bool vertical = item.width < item.height;
        const int32_t length = (vertical ? item.width : item.height) * 2 / 3;
        placed.graphic =
            PlanMenuPicture(layout, "knob", item.x, item.y, vertical ? item.width : length,
                            vertical ? length : item.height);
    }
    // Values outside the range are pulled to its ends, so 130 becomes 100 and -5 becomes 0.
    placed.state = std::clamp(item.value, 0, 100);
    return placed;
}

// Lines whose cells were planned first (cells-first) come with those cells in placed.
SMenuGenPlacedItem PlaceListLine(SMenuGenLayout& layout, const SMenuGenItem& item,
                                 SMenuGenPlacedItem placed)
{
    placed.graphic2 = PlanMenuPicture(layout, item.paint, item.x, item.y, item.width, item.height);
    if (item.type == 205)
        placed.graphic = PlanMenuPicture(layout, "mark", item.x, item.y, item.width, item.height);
    if (item.type == 40 && !item.cellsFirst)
        PlanListCells(layout, item, &placed);
    // Cells planned ahead of their line were given the layout's backdrop, as the line had no index
    // yet. They are pointed at the line now, so that they are painted over it and not over the
    // bare panel. Their overlay entries must be valid indexes, which is why PlanListCells has to
    // have filled them.
    for (int32_t column = 0; item.cellsFirst && column < item.columns; ++column)
        layout.pictures[size_t(placed.overlay[column])].backdrop = placed.graphic2;
    return placed;
}

} // namespace

int32_t PlanMenuPicture(SMenuGenLayout& layout, const std::string& look, int32_t x, int32_t y,
                        int32_t w, int32_t h, EMenuGenState state, bool round, uint32_t marker)
{
    // A backdrop of -1 keeps the picture's own transparency when it is painted. Other looks take
    // whatever layout.backdrop holds at this moment, so it must be set before an item is placed.
    const int32_t backdrop = LiesOnTop(look) ? -1 : layout.backdrop;
    layout.pictures.push_back(
        {look, x, y, w, h, state, round, marker, backdrop, -1, "", layout.group});
    return int32_t(layout.pictures.size() - 1);
}

void PlanListCells(SMenuGenLayout& layout, const SMenuGenItem& item, SMenuGenPlacedItem* placed)
{
    // Cells planned first are visible panels and leave 8 pixels free on each side. The others are
    // clear and fill their column, so they need no gap.
    const int32_t inset = item.cellsFirst ? 8 : 0;
    for (int32_t column = 0; column < item.columns; ++column)
    {
        // Whole pixels only: 301 over 3 columns gives 100 each and leaves the last pixel
        // uncovered. With cells first, a column of 100 holds a cell 84 wide, starting at 8, 108
        // and 208. With no columns the loop never runs, so there is no division by zero.
        const int32_t width = item.width / item.columns;
        placed->overlay[column] = PlanMenuPicture(layout, item.cellsFirst ? "panel" : "clear",
                                                  item.x + column * width + inset, item.y,
                                                  width - 2 * inset, item.height);
    }
}

SMenuGenPlacedItem PlaceMenuItem(SMenuGenLayout& layout, const SMenuGenItem& item,
                                 const SMenuGenPlacedItem& cells)
{
    SMenuGenPlacedItem placed;
    switch (item.widget)
    {
    case EMenuGenWidget::Button:
        return PlaceButton(layout, item);
    case EMenuGenWidget::Picture:
        if (item.frame >= 0)
        {
            // A frame of zero or more is the index of a picture that is already planned, so
            // nothing is added and both fields share it.
            placed.graphic = placed.graphic2 = item.frame;
            return placed;
        }
        placed.graphic =
            PlanMenuPicture(layout, "clear", item.x - 1, item.y - 1, item.width, item.height);
        placed.graphic2 =
            PlanMenuPicture(layout, item.paint, item.x, item.y, item.width, item.height);
        return placed;
    case EMenuGenWidget::Label:
    {
        if (item.frame >= 0)
        {
            placed.graphic2 = item.frame;
            return placed;
        }
        // A text on the panel: its plates are all but invisible.
        placed.graphic2 = PlanMenuPicture(layout, "panel", item.x, item.y, item.width, item.height);
        // Two more of the same plate fill the places after graphic2, giving a label three pictures
        // in a row like the set from PlanStates, though all three look alike.
        PlanMenuPicture(layout, "panel", item.x, item.y, item.width, item.height);
        PlanMenuPicture(layout, "panel", item.x, item.y, item.width, item.height);
        return placed;
    }
    case EMenuGenWidget::Hotspot:
        // A painted hotspot is one picture of its look: screens that name pictures by number
        // lay them out in order with these.
        placed.graphic2 =
            PlanMenuPicture(layout, item.paint, item.x, item.y, item.width, item.height);
        return placed;
    case EMenuGenWidget::ListLine:
        return PlaceListLine(layout, item, cells);
    case EMenuGenWidget::ScrollBar:
        placed.graphic2 =
            PlanMenuPicture(layout, item.paint, item.x, item.y, item.width, item.height);
        // The knob is half as long again as the bar is wide, but no longer than the bar: a width
        // of 20 gives 30, cut to 24 on a bar 24 high.
        placed.graphic = PlanMenuPicture(layout, "knob", item.x, item.y, item.width,
                                         std::min(item.height, item.width * 3 / 2));
        return placed;
    case EMenuGenWidget::CheckBox:
    case EMenuGenWidget::Option:
        return PlaceCheckBox(layout, item);
    case EMenuGenWidget::Icon:
    case EMenuGenWidget::Indicator:
        return PlaceFramed(layout, item);
    case EMenuGenWidget::Slider:
    case EMenuGenWidget::FillBar:
        return PlaceSlider(layout, item);
    case EMenuGenWidget::Toggle:
        // The lit lamp directly follows the dark one, so graphic plus the state of 0 or 1 is the
        // index of the lamp to match.
        placed.graphic =
            PlanMenuPicture(layout, "lamp-off", item.x, item.y, item.width, item.height);
        PlanMenuPicture(layout, "lamp-on", item.x, item.y, item.width, item.height);
        placed.graphic2 = PlanMenuPicture(layout, "lamp-off", item.x, item.y, item.width,
                                          item.height, EMenuGenState::Disabled);
        placed.state = item.set ? 1 : 0;
        return placed;
    case EMenuGenWidget::Popup:
        placed.graphic = PlanMenuPicture(layout, "clear", item.x, item.y, item.width, item.height);
        placed.graphic2 = PlanMenuPicture(layout, "plate", item.x, item.y, item.width, item.height);
        placed.state = item.menu;
        return placed;
    case EMenuGenWidget::Cell:
        placed.graphic = PlanMenuPicture(layout, "tile", item.x, item.y, item.width, item.height);
        // State and roundness are spelled out only to reach the marker argument behind them.
        placed.graphic2 = PlanMenuPicture(layout, "marker", item.x, item.y, item.width, item.height,
                                          EMenuGenState::Up, false, item.marker);
        return placed;
    case EMenuGenWidget::Owner:
        // An owner plans no picture at all; it only carries its menu number, in state.
        placed.graphic2 = -1;
        placed.graphic2IsPicture = false;
        placed.state = item.menu;
        return placed;
    case EMenuGenWidget::TextBox:
    case EMenuGenWidget::TextField:
        placed.graphic2 = PlanMenuPicture(layout, "paper", item.x, item.y, item.width, item.height);
        return placed;
    case EMenuGenWidget::Animation:
        placed.graphic2 = -1;
        placed.graphic2IsPicture = false;
        for (int32_t frame = 0; frame < item.frames; ++frame)
        {
            const int32_t index = PlanMenuPicture(
                layout, "spinner:" + std::to_string(frame) + "/" + std::to_string(item.frames),
                item.x, item.y, item.width, item.height);
            // Only the first frame's index is kept, and the rest follow it without a gap. With no
            // frames, graphic keeps the value it was created with.
            placed.graphic = frame == 0 ? index : placed.graphic;
        }
        return placed;
    case EMenuGenWidget::Sprite:
        // Moving sprites are placed by their second picture, where each trip starts.
        placed.graphic2 = PlanMenuPicture(layout, "clear", item.x, item.y, item.width, item.height);
        // Both looks lie on top, so neither gets a backdrop and no piece of the panel travels with
        // the sprite.
        placed.graphic = PlanMenuPicture(layout, "gem", item.x, item.y, item.width, item.height);
        placed.state = item.state;
        return placed;
    }
    return placed;
}
