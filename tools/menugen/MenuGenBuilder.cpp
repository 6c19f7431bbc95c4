#include "tools/menugen/MenuGenBuilder.h"

#include "tools/gra/GraContactSheet.h"
#include "tools/gra/GraWriter.h"
#include "tools/menugen/MenuGenPainter.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>

namespace
{

constexpr size_t kMostLine = 255;
constexpr int64_t kDarkText = 0x000C1A2B; // #2B1A0C in the menu files' order

// One picture of the .gra, in index order.
struct SPlanned
{
    std::string look;
    int32_t x, y, width, height;
    EMenuGenState state;
    bool round;
    uint32_t marker;
    // The panel picture it lies on, painted under it so that it is opaque; -1 for none.
    int32_t backdrop;
    // The index it is pinned at, -1 for the next free one; the words painted on it.
    int32_t pinned = -1;
    std::string text;
    // Pictures of one item keep their order and stay together: items find their pictures
    // by offsets from the first one.
    int32_t group = 0;
};

// The pictures and values an item's lines name.
struct SPlacedItem
{
    int32_t graphic = -1;
    int32_t graphic2 = 0;
    int32_t rolloverOverlay = -1;
    int32_t overlay[4] = {-1, -1, -1, -1};
    int32_t state = 0;
    // A button's Graphic2 is a flag or a menu id, an owner's and an animation's is -1.
    bool graphic2IsPicture = true;
};

// Where each menu and item finds its pictures.
struct SLayout
{
    // The panel under the items being planned; -1 while none.
    int32_t backdrop = -1;
    // The item whose pictures are being planned.
    int32_t group = 0;
    std::vector<SPlanned> pictures;
    std::vector<int32_t> menuGraphic;
    std::vector<std::vector<SPlacedItem>> items;
};

// Looks drawn over another picture of their item keep their transparency; all others are
// drawn first and get the panel under them, so that redrawing one covers what it showed.
bool LiesOnTop(const std::string& look)
{
    for (const char* onTop : {"check", "dot-off", "dot-on", "gem", "ring", "glow", "cover", "knob",
                              "fill", "mark", "marker", "clear", "lamp-icon"})
        if (look == onTop)
            return true;
    return false;
}

int32_t Plan(SLayout& layout, const std::string& look, int32_t x, int32_t y, int32_t w, int32_t h,
             EMenuGenState state = EMenuGenState::Up, bool round = false, uint32_t marker = 0)
{
    const int32_t backdrop = LiesOnTop(look) ? -1 : layout.backdrop;
    layout.pictures.push_back(
        {look, x, y, w, h, state, round, marker, backdrop, -1, "", layout.group});
    return int32_t(layout.pictures.size() - 1);
}

// A round picture stays transparent where its look is, so the hit tests pass through its
// corners; every other pixel is opaque.
void ClearOutside(cairo_surface_t* picture, cairo_surface_t* look)
{
    cairo_surface_flush(picture);
    cairo_surface_flush(look);
    const int32_t width = cairo_image_surface_get_width(picture);
    const int32_t height = cairo_image_surface_get_height(picture);
    unsigned char* out = cairo_image_surface_get_data(picture);
    const unsigned char* in = cairo_image_surface_get_data(look);
    const int32_t outStride = cairo_image_surface_get_stride(picture);
    const int32_t inStride = cairo_image_surface_get_stride(look);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            const uint32_t pixel = *reinterpret_cast<const uint32_t*>(in + y * inStride + x * 4);
            if ((pixel >> 24) == 0)
                *reinterpret_cast<uint32_t*>(out + y * outStride + x * 4) = 0;
        }
    cairo_surface_mark_dirty(picture);
}

// Panels painted once for all the pictures that lie on them.
class CPanelCache
{
public:
    explicit CPanelCache(const SLayout& layout) : m_layout(layout) {}
    ~CPanelCache()
    {
        for (auto& [index, surface] : m_panels)
            cairo_surface_destroy(surface);
    }
    CPanelCache(const CPanelCache&) = delete;
    CPanelCache& operator=(const CPanelCache&) = delete;

    cairo_surface_t* Panel(int32_t index)
    {
        auto found = m_panels.find(index);
        if (found != m_panels.end())
            return found->second;
        // A backdrop that lies on one itself (a table line under its cells) is shown as drawn.
        const SPlanned& p = m_layout.pictures[size_t(index)];
        cairo_surface_t* surface = p.backdrop >= 0 ? Paint(index)
                                                   : PaintMenuPicture(p.look, p.width, p.height,
                                                                      p.state, p.round, p.marker);
        m_panels[index] = surface;
        return surface;
    }

    // The planned picture, over the part of its panel it covers.
    cairo_surface_t* Paint(int32_t index)
    {
        const SPlanned& p = m_layout.pictures[size_t(index)];
        cairo_surface_t* look =
            PaintMenuPicture(p.look, p.width, p.height, p.state, p.round, p.marker);
        if (p.backdrop < 0)
        {
            if (!p.text.empty())
                PaintMenuWords(look, p.text);
            return look;
        }
        const SPlanned& panel = m_layout.pictures[size_t(p.backdrop)];
        cairo_surface_t* picture =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width, p.height);
        cairo_t* cr = cairo_create(picture);
        cairo_set_source_surface(cr, Panel(p.backdrop), panel.x - p.x, panel.y - p.y);
        cairo_paint(cr);
        cairo_set_source_surface(cr, look, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        if (p.round)
            ClearOutside(picture, look);
        cairo_surface_destroy(look);
        if (!p.text.empty())
            PaintMenuWords(picture, p.text);
        cairo_surface_flush(picture);
        return picture;
    }

private:
    const SLayout& m_layout;
    std::map<int32_t, cairo_surface_t*> m_panels;
};

// Up, pressed and disabled pictures of one look in a row; the first one's index.
int32_t PlanStates(SLayout& layout, const std::string& look, const SMenuGenItem& item)
{
    const int32_t first =
        Plan(layout, look, item.x, item.y, item.width, item.height, EMenuGenState::Up, item.round);
    Plan(layout, look, item.x, item.y, item.width, item.height, EMenuGenState::Pressed, item.round);
    Plan(layout, look, item.x, item.y, item.width, item.height, EMenuGenState::Disabled,
         item.round);
    return first;
}

SPlacedItem PlaceButton(SLayout& layout, const SMenuGenItem& item)
{
    SPlacedItem placed;
    const std::string look = item.paint == "up" || item.paint == "down" ? item.paint : "plate";
    if (item.type == 60 || item.type == 61)
    {
        // The icon is a ring as large as the frame, so the text over the frame stays clear.
        placed.graphic2 = PlanStates(layout, look, item);
        placed.graphic = Plan(layout, "ring", item.x, item.y, item.width, item.height);
        return placed;
    }
    placed.graphic = PlanStates(layout, look, item);
    placed.graphic2IsPicture = false;
    // A drop-down's opener names its list menu.
    if (item.type == 200 && item.menu > 0)
        placed.graphic2 = item.menu;
    return placed;
}

SPlacedItem PlaceCheckBox(SLayout& layout, const SMenuGenItem& item)
{
    SPlacedItem placed;
    const int32_t side = item.height;
    const std::string socket = item.widget == EMenuGenWidget::Option ? "socket" : "box";
    placed.graphic2 = Plan(layout, socket, item.x, item.y, item.width, item.height);
    if (item.widget == EMenuGenWidget::Option)
    {
        placed.graphic = Plan(layout, "dot-off", item.x, item.y, side, side);
        Plan(layout, "dot-on", item.x, item.y, side, side);
        placed.state = item.set ? 1 : 0;
        return placed;
    }
    if (item.type == 92)
    {
        Plan(layout, socket, item.x, item.y, item.width, item.height, EMenuGenState::Disabled);
        Plan(layout, "check", item.x, item.y, side, side);
    }
    else
    {
        Plan(layout, "check", item.x, item.y, side, side);
        Plan(layout, socket, item.x, item.y, item.width, item.height, EMenuGenState::Disabled);
    }
    placed.graphic = item.set && item.type != 92 ? placed.graphic2 + 1 : -1;
    placed.state = item.state;
    return placed;
}

SPlacedItem PlaceFramed(SLayout& layout, const SMenuGenItem& item)
{
    SPlacedItem placed;
    const bool indicator = item.widget == EMenuGenWidget::Indicator;
    const std::string frame = indicator ? "lamp-frame" : "frame";
    const int32_t side = std::min(item.width, item.height) / 2;
    if (item.type == 510)
    {
        // A window's focus mark: the window shows Graphic2 - 1 on its frame while focused.
        Plan(layout, "gem", item.x + (item.width - side) / 2, item.y + (item.height - side) / 2,
             side, side);
        placed.graphic2 = Plan(layout, frame, item.x, item.y, item.width, item.height);
        return placed;
    }
    placed.graphic2 = Plan(layout, frame, item.x, item.y, item.width, item.height);
    Plan(layout, frame, item.x, item.y, item.width, item.height, EMenuGenState::Disabled);
    if (indicator)
        Plan(layout, "cover", item.x, item.y, item.width, item.height);
    const bool ownPlace = item.type == 32 || item.type == 34;
    placed.graphic = Plan(layout, indicator ? "lamp-icon" : "gem",
                          ownPlace ? item.x + 4 : item.x + (item.width - side) / 2,
                          ownPlace ? item.y + 4 : item.y + (item.height - side) / 2, side, side);
    if (indicator)
    {
        placed.overlay[0] = Plan(layout, "ring", item.x, item.y, item.width, item.height);
        Plan(layout, "ring", item.x, item.y, item.width, item.height, EMenuGenState::Pressed);
        placed.rolloverOverlay = Plan(layout, "glow", item.x, item.y, item.width, item.height);
    }
    return placed;
}

SPlacedItem PlaceSlider(SLayout& layout, const SMenuGenItem& item)
{
    SPlacedItem placed;
    placed.graphic2 = Plan(layout, "groove", item.x, item.y, item.width, item.height);
    if (item.widget == EMenuGenWidget::FillBar)
        placed.graphic = Plan(layout, "fill", item.x, item.y, item.width, item.height);
    else
    {
        Plan(layout, "groove", item.x, item.y, item.width, item.height, EMenuGenState::Disabled);
        const bool vertical = item.width < item.height;
        const int32_t length = (vertical ? item.width : item.height) * 2 / 3;
        placed.graphic = Plan(layout, "knob", item.x, item.y, vertical ? item.width : length,
                              vertical ? length : item.height);
    }
    placed.state = std::clamp(item.value, 0, 100);
    return placed;
}

// A table's cells (cells-first) keep their texts off the line's rim and show the part of the
// line they lie on, so that what is drawn in one alone, such as a text entry, covers itself.
void PlanCells(SLayout& layout, const SMenuGenItem& item, SPlacedItem* placed)
{
    const int32_t inset = item.cellsFirst ? 8 : 0;
    for (int32_t column = 0; column < item.columns; ++column)
    {
        const int32_t width = item.width / item.columns;
        placed->overlay[column] =
            Plan(layout, item.cellsFirst ? "panel" : "clear", item.x + column * width + inset,
                 item.y, width - 2 * inset, item.height);
    }
}

// Lines whose cells were planned first (cells-first) come with those cells in placed.
SPlacedItem PlaceListLine(SLayout& layout, const SMenuGenItem& item, SPlacedItem placed)
{
    placed.graphic2 = Plan(layout, item.paint, item.x, item.y, item.width, item.height);
    if (item.type == 205)
        placed.graphic = Plan(layout, "mark", item.x, item.y, item.width, item.height);
    if (item.type == 40 && !item.cellsFirst)
        PlanCells(layout, item, &placed);
    for (int32_t column = 0; item.cellsFirst && column < item.columns; ++column)
        layout.pictures[size_t(placed.overlay[column])].backdrop = placed.graphic2;
    return placed;
}

SPlacedItem PlaceItem(SLayout& layout, const SMenuGenItem& item, const SPlacedItem& cells)
{
    SPlacedItem placed;
    switch (item.widget)
    {
    case EMenuGenWidget::Button:
        return PlaceButton(layout, item);
    case EMenuGenWidget::Picture:
        if (item.frame >= 0)
        {
            placed.graphic = placed.graphic2 = item.frame;
            return placed;
        }
        placed.graphic = Plan(layout, "clear", item.x - 1, item.y - 1, item.width, item.height);
        placed.graphic2 = Plan(layout, item.paint, item.x, item.y, item.width, item.height);
        return placed;
    case EMenuGenWidget::Label:
    {
        if (item.frame >= 0)
        {
            placed.graphic2 = item.frame;
            return placed;
        }
        // A text on the panel: its plates are all but invisible.
        placed.graphic2 = Plan(layout, "panel", item.x, item.y, item.width, item.height);
        Plan(layout, "panel", item.x, item.y, item.width, item.height);
        Plan(layout, "panel", item.x, item.y, item.width, item.height);
        return placed;
    }
    case EMenuGenWidget::Hotspot:
        // A painted hotspot is one picture of its look: screens that name pictures by number
        // lay them out in order with these.
        placed.graphic2 = Plan(layout, item.paint, item.x, item.y, item.width, item.height);
        return placed;
    case EMenuGenWidget::ListLine:
        return PlaceListLine(layout, item, cells);
    case EMenuGenWidget::ScrollBar:
        placed.graphic2 = Plan(layout, item.paint, item.x, item.y, item.width, item.height);
        placed.graphic = Plan(layout, "knob", item.x, item.y, item.width,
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
        placed.graphic = Plan(layout, "lamp-off", item.x, item.y, item.width, item.height);
        Plan(layout, "lamp-on", item.x, item.y, item.width, item.height);
        placed.graphic2 = Plan(layout, "lamp-off", item.x, item.y, item.width, item.height,
                               EMenuGenState::Disabled);
        placed.state = item.set ? 1 : 0;
        return placed;
    case EMenuGenWidget::Popup:
        placed.graphic = Plan(layout, "clear", item.x, item.y, item.width, item.height);
        placed.graphic2 = Plan(layout, "plate", item.x, item.y, item.width, item.height);
        placed.state = item.menu;
        return placed;
    case EMenuGenWidget::Cell:
        placed.graphic = Plan(layout, "tile", item.x, item.y, item.width, item.height);
        placed.graphic2 = Plan(layout, "marker", item.x, item.y, item.width, item.height,
                               EMenuGenState::Up, false, item.marker);
        return placed;
    case EMenuGenWidget::Owner:
        placed.graphic2 = -1;
        placed.graphic2IsPicture = false;
        placed.state = item.menu;
        return placed;
    case EMenuGenWidget::TextBox:
    case EMenuGenWidget::TextField:
        placed.graphic2 = Plan(layout, "paper", item.x, item.y, item.width, item.height);
        return placed;
    case EMenuGenWidget::Animation:
        placed.graphic2 = -1;
        placed.graphic2IsPicture = false;
        for (int32_t frame = 0; frame < item.frames; ++frame)
        {
            const int32_t index =
                Plan(layout, "spinner:" + std::to_string(frame) + "/" + std::to_string(item.frames),
                     item.x, item.y, item.width, item.height);
            placed.graphic = frame == 0 ? index : placed.graphic;
        }
        return placed;
    case EMenuGenWidget::Sprite:
        // Moving sprites are placed by their second picture, where each trip starts.
        placed.graphic2 = Plan(layout, "clear", item.x, item.y, item.width, item.height);
        placed.graphic = Plan(layout, "gem", item.x, item.y, item.width, item.height);
        placed.state = item.state;
        return placed;
    }
    return placed;
}

// The pictures in planning order, each item's in a group, with the pinned frames among them.
SLayout PlanPictures(const SMenuGenDescription& description)
{
    SLayout layout;
    int32_t basePanel = -1;
    for (const SMenuGenMenu& menu : description.menus)
    {
        layout.backdrop = -1;
        ++layout.group;
        const int32_t panel =
            menu.hasPanel ? Plan(layout, menu.paint, menu.x, menu.y, menu.width, menu.height) : -1;
        layout.menuGraphic.push_back(panel);
        if (menu.kind == 0)
            basePanel = panel;
        layout.backdrop = panel >= 0 ? panel : basePanel;
        // The cells of a cells-first list, planned when its first line comes.
        std::vector<SPlacedItem> cells(menu.items.size());
        std::vector<SPlacedItem> items;
        for (size_t at = 0; at < menu.items.size(); ++at)
        {
            ++layout.group;
            if (menu.items[at].cellsFirst && (at == 0 || !menu.items[at - 1].cellsFirst))
                for (size_t line = at; line < menu.items.size() && menu.items[line].cellsFirst;
                     ++line)
                    PlanCells(layout, menu.items[line], &cells[line]);
            items.push_back(PlaceItem(layout, menu.items[at], cells[at]));
        }
        layout.items.push_back(items);
        for (const SMenuGenFrame& frame : menu.frames)
        {
            ++layout.group;
            const int32_t planned =
                Plan(layout, frame.paint, frame.x, frame.y, frame.width, frame.height);
            layout.pictures[size_t(planned)].pinned = frame.index;
            layout.pictures[size_t(planned)].text = frame.text;
        }
    }
    return layout;
}

// The file index of every planned picture: pinned ones at their index, each group of the others
// at the first free run after the group before it.
std::vector<int32_t> NumberPictures(const std::vector<SPlanned>& pictures)
{
    std::set<int32_t> taken;
    for (const SPlanned& p : pictures)
        if (p.pinned >= 0)
            taken.insert(p.pinned);
    std::vector<int32_t> numbers(pictures.size(), -1);
    int32_t next = 0;
    for (size_t first = 0; first < pictures.size();)
    {
        size_t end = first;
        while (end < pictures.size() && pictures[end].group == pictures[first].group)
            ++end;
        if (pictures[first].pinned >= 0)
        {
            numbers[first] = pictures[first].pinned;
            first = end;
            continue;
        }
        const int32_t count = int32_t(end - first);
        for (auto blocker = taken.lower_bound(next);
             blocker != taken.end() && *blocker < next + count; blocker = taken.lower_bound(next))
            next = *blocker + 1;
        for (size_t i = first; i < end; ++i)
            numbers[i] = next++;
        first = end;
    }
    return numbers;
}

int32_t Renumbered(const std::vector<int32_t>& numbers, int32_t planned)
{
    return planned < 0 ? planned : numbers[size_t(planned)];
}

// The planned pictures in file order, the gaps filled with blank ones, and every reference
// renumbered.
SLayout LayOut(const SMenuGenDescription& description)
{
    SLayout planned = PlanPictures(description);
    const std::vector<int32_t> numbers = NumberPictures(planned.pictures);
    SLayout layout = planned;
    const int32_t count =
        numbers.empty() ? 0 : *std::max_element(numbers.begin(), numbers.end()) + 1;
    const SPlanned blank{"clear", 0, 0, 1, 1, EMenuGenState::Up, false, 0, -1, -1, "", 0};
    layout.pictures.assign(size_t(count), blank);
    for (size_t i = 0; i < planned.pictures.size(); ++i)
    {
        SPlanned& p = layout.pictures[size_t(numbers[i])];
        p = planned.pictures[i];
        p.backdrop = Renumbered(numbers, p.backdrop);
    }
    for (int32_t& graphic : layout.menuGraphic)
        graphic = Renumbered(numbers, graphic);
    for (size_t m = 0; m < layout.items.size(); ++m)
        for (size_t i = 0; i < layout.items[m].size(); ++i)
        {
            SPlacedItem& placed = layout.items[m][i];
            if (description.menus[m].items[i].frame >= 0)
                continue;
            placed.graphic = Renumbered(numbers, placed.graphic);
            if (placed.graphic2IsPicture)
                placed.graphic2 = Renumbered(numbers, placed.graphic2);
            placed.rolloverOverlay = Renumbered(numbers, placed.rolloverOverlay);
            for (int32_t& overlay : placed.overlay)
                overlay = Renumbered(numbers, overlay);
        }
    return layout;
}

class CMenuText
{
public:
    void Line(const std::string& text)
    {
        if (text.size() > kMostLine)
            throw std::runtime_error("a menu file line longer than 255 characters: " +
                                     text.substr(0, 40));
        m_text << text << "\n";
    }
    template <typename... Numbers> void Values(const std::string& label, Numbers... values)
    {
        std::string line = label + ":";
        const char* separator = " ";
        ((line += separator + std::to_string(values), separator = ","), ...);
        Line(line);
    }
    std::string Text() const { return m_text.str(); }

private:
    std::ostringstream m_text;
};

const char* WidgetName(EMenuGenWidget widget)
{
    switch (widget)
    {
    case EMenuGenWidget::Button:
        return "button";
    case EMenuGenWidget::Label:
        return "label";
    case EMenuGenWidget::Picture:
        return "picture";
    case EMenuGenWidget::Hotspot:
        return "hotspot";
    case EMenuGenWidget::ListLine:
        return "list line";
    case EMenuGenWidget::ScrollBar:
        return "scroll bar";
    case EMenuGenWidget::CheckBox:
        return "check box";
    case EMenuGenWidget::Option:
        return "option";
    case EMenuGenWidget::Icon:
        return "icon";
    case EMenuGenWidget::Indicator:
        return "indicator";
    case EMenuGenWidget::Slider:
        return "slider";
    case EMenuGenWidget::FillBar:
        return "fill bar";
    case EMenuGenWidget::Toggle:
        return "two-state picture";
    case EMenuGenWidget::Popup:
        return "popup label";
    case EMenuGenWidget::Cell:
        return "list-box cell";
    case EMenuGenWidget::Owner:
        return "drop-down owner";
    case EMenuGenWidget::TextBox:
        return "text box";
    case EMenuGenWidget::TextField:
        return "text field";
    case EMenuGenWidget::Animation:
        return "animation";
    case EMenuGenWidget::Sprite:
        return "sprite";
    }
    return "item";
}

void WriteItem(CMenuText& out, const SMenuGenItem& item, const SPlacedItem& placed)
{
    out.Line("# " + std::string(WidgetName(item.widget)) + " " + std::to_string(item.id) +
             (item.text.empty() ? "" : ": " + item.text));
    const bool arrow = item.type == 400 || item.type == 405;
    const bool bar = item.widget == EMenuGenWidget::ScrollBar;
    const int32_t repeatDelay = bar ? item.upArrow : arrow ? 5 : -999;
    const int32_t repeatRamp = bar ? item.downArrow : arrow ? 5 : -999;
    const int32_t enabled = item.disabled ||
                                    (item.widget == EMenuGenWidget::Label && !item.enabled) ||
                                    item.widget == EMenuGenWidget::Owner
                                ? 0
                                : 1;
    // Animations run from the start; sprites wait to be sent.
    const int32_t active = (item.widget == EMenuGenWidget::Indicator && item.set) ||
                                   item.widget == EMenuGenWidget::Animation
                               ? 1
                               : 0;
    const int64_t colour = item.colour == -1 ? kDarkText : item.colour;
    const bool leftAligned =
        item.widget == EMenuGenWidget::Label || item.widget == EMenuGenWidget::ListLine ||
        item.widget == EMenuGenWidget::CheckBox || item.widget == EMenuGenWidget::Option ||
        item.widget == EMenuGenWidget::TextBox || item.widget == EMenuGenWidget::TextField;
    out.Values("Id,Attr55,Attr56,Attr58", item.id, item.targetMenu, item.targetItem, item.speed);
    out.Values("Type,RepeatDelay,RepeatRamp,VisibleLines", item.type, repeatDelay, repeatRamp,
               arrow || bar ? item.lines : 0);
    out.Values("Font,BlinkColour,Blink,BlinkPeriod,BlinkGraphic,ScrollDelay", item.font, 0, 0, 0,
               -2, 0);
    out.Values("Enabled,Active,Attr63,Attr64", enabled, active, item.pace, 0);
    out.Values("Graphic,Rollover,Overlay0,Overlay1,Overlay2,Overlay3,Attr66", placed.graphic,
               placed.rolloverOverlay, placed.overlay[0], placed.overlay[1], placed.overlay[2],
               placed.overlay[3], -1);
    out.Values("Shortcut,ControlCodes", item.shortcut, item.codes);
    out.Values("State,TextColour,RolloverColour,Align,Hover,SelectionColour", placed.state, colour,
               item.rollover, leftAligned ? 0 : 1, item.hover ? 1 : 0, item.selection);
    out.Values("Graphic2,Graphic2Area", placed.graphic2, 0);
    out.Values("Attr18,Colour1,Colour2,Colour3,Colour4", 0, item.marker & 0xFF,
               (item.marker >> 8) & 0xFF, (item.marker >> 16) & 0xFF, (item.marker >> 24) & 0xFF);
    out.Line("Text:" + item.text);
}

std::string PartsFolder(const std::string& folder, const std::string& name)
{
    return (std::filesystem::path(folder) / (name + ".parts")).string();
}

void PaintPreview(const SMenuGenDescription& description, const SLayout& layout,
                  const std::string& path)
{
    cairo_surface_t* screen = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 600);
    cairo_t* cr = cairo_create(screen);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    CPanelCache panels(layout);
    const auto paint = [&](int32_t index)
    {
        const SPlanned& p = layout.pictures[size_t(index)];
        cairo_surface_t* picture = panels.Paint(index);
        cairo_set_source_surface(cr, picture, p.x, p.y);
        cairo_paint(cr);
        cairo_surface_destroy(picture);
    };
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 14);
    for (size_t m = 0; m < description.menus.size(); ++m)
    {
        const SMenuGenMenu& menu = description.menus[m];
        if (!menu.visible)
            continue;
        if (layout.menuGraphic[m] >= 0)
            paint(layout.menuGraphic[m]);
        for (size_t i = 0; i < menu.items.size(); ++i)
        {
            const SMenuGenItem& item = menu.items[i];
            const SPlacedItem& placed = layout.items[m][i];
            // A button's Graphic2 is a flag (0), or for a drop-down's opener a menu id; only
            // framed text buttons have a frame there.
            const bool frame =
                item.widget != EMenuGenWidget::Button || item.type == 60 || item.type == 61;
            if (placed.graphic2 >= 0 && frame && item.widget != EMenuGenWidget::Hotspot &&
                item.widget != EMenuGenWidget::Cell)
                paint(placed.graphic2 + (item.disabled && frame && item.type == 60 ? 2 : 0));
            if (placed.graphic >= 0 && !(item.disabled && (item.type == 60 || item.type == 61)))
                paint(placed.graphic +
                      (item.disabled && item.widget == EMenuGenWidget::Button && !frame ? 2 : 0));
            if (item.text.empty() || item.widget == EMenuGenWidget::Hotspot)
                continue;
            // Where the engine will draw the text, in its colour, for a person to judge.
            const int64_t c = item.colour == -1 ? kDarkText : item.colour;
            cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                                 ((c >> 16) & 0xFF) / 255.0);
            cairo_text_extents_t extents;
            cairo_text_extents(cr, item.text.c_str(), &extents);
            const double x = item.widget == EMenuGenWidget::Label
                                 ? item.x + 6
                                 : item.x + (item.width - extents.width) / 2;
            cairo_move_to(cr, x, item.y + item.height / 2.0 + extents.height / 2);
            cairo_show_text(cr, item.text.c_str());
        }
    }
    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(screen, path.c_str());
    cairo_surface_destroy(screen);
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path);
}

// Each picture as a PNG file in the parts folder, listed for the picture file.
void WritePictures(const SLayout& layout, const std::string& parts,
                   std::vector<CGraPicture>* pictures)
{
    CPanelCache panels(layout);
    for (size_t i = 0; i < layout.pictures.size(); ++i)
    {
        const SPlanned& p = layout.pictures[i];
        cairo_surface_t* surface = panels.Paint(int32_t(i));
        CGraPicture picture;
        picture.format = "argb32";
        picture.x = int16_t(p.x);
        picture.y = int16_t(p.y);
        picture.pngFile = parts + "/" + std::to_string(i) + ".png";
        picture.line = int32_t(i);
        const cairo_status_t status = cairo_surface_write_to_png(surface, picture.pngFile.c_str());
        cairo_surface_destroy(surface);
        if (status != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error("cannot write " + picture.pngFile);
        pictures->push_back(picture);
    }
}

} // namespace

std::vector<std::string> ReadFontList(const std::string& path)
{
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error("cannot read the font list " + path);
    std::vector<std::string> fonts;
    std::string line;
    while (std::getline(file, line))
    {
        std::istringstream words(line);
        std::string first;
        if (words >> first && first[0] != '#')
            fonts.push_back(first);
    }
    if (fonts.empty() || fonts.size() > 10)
        throw std::runtime_error("a font list of 1 to 10 archives: " + path);
    return fonts;
}

std::string MenuFileText(const SMenuGenDescription& description,
                         const std::vector<std::string>& fonts)
{
    const SLayout layout = LayOut(description);
    CMenuText out;
    out.Line(description.file + ".gra");
    out.Values("BACKGROUND COLOR", 0);
    out.Values("Default text colour", -1);
    out.Values("Hover font", description.hoverFont);
    for (const std::string& font : fonts)
        out.Line(font);
    out.Line("NULL");
    for (size_t m = 0; m < description.menus.size(); ++m)
    {
        const SMenuGenMenu& menu = description.menus[m];
        if (!menu.include.empty())
        {
            out.Line("$" + menu.include + ".mnu");
            continue;
        }
        out.Line("# menu " + std::to_string(menu.id) +
                 (menu.title.empty() ? "" : ": " + menu.title));
        out.Values("MenuId,Area", menu.id, 0);
        out.Values("Kind", menu.kind);
        out.Values("Level", menu.level);
        out.Values("Visible", menu.visible ? 1 : 0);
        out.Values("Graphic", layout.menuGraphic[m]);
        out.Values("Value6", 0);
        out.Values("Attr8", 0);
        out.Values("Attr7", 0);
        out.Values("X", -1);
        out.Values("Y", -1);
        out.Line("Title:" + menu.title);
        for (size_t i = 0; i < menu.items.size(); ++i)
            WriteItem(out, menu.items[i], layout.items[m][i]);
        out.Line("*");
    }
    out.Line("~");
    return out.Text();
}

void BuildMenuFiles(const SMenuGenDescription& description, const std::vector<std::string>& fonts,
                    const std::string& folder, const std::string& sheetFolder)
{
    std::filesystem::create_directories(folder);
    const std::string mnuPath =
        (std::filesystem::path(folder) / (description.file + ".mnu")).string();
    const std::string graPath =
        (std::filesystem::path(folder) / (description.file + ".gra")).string();
    const std::string text = MenuFileText(description, fonts);
    std::ofstream(mnuPath, std::ios::binary) << text;

    const SLayout layout = LayOut(description);
    const std::string parts = PartsFolder(folder, description.file);
    std::filesystem::create_directories(parts);
    std::vector<CGraPicture> pictures;
    WritePictures(layout, parts, &pictures);
    WriteGraFile(pictures, graPath);
    std::filesystem::remove_all(parts);
    if (!sheetFolder.empty())
    {
        std::filesystem::create_directories(sheetFolder);
        const std::filesystem::path sheets(sheetFolder);
        WriteGraContactSheet(graPath, (sheets / (description.file + "-sheet.png")).string());
        PaintPreview(description, layout, (sheets / (description.file + "-preview.png")).string());
    }
    // The painted words and the preview's texts leave the font caches filled.
    cairo_debug_reset_static_data();
    FcFini();
}
