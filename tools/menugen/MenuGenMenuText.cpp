/*
 * Turns a menu description into the text of a menu file, line by line, through CMenuText.
 * MenuFileText first has the pictures laid out, then writes the picture files, the colours and
 * fonts, and each menu with its items. The layout's lists run parallel to the description's menus
 * and items, so the same m and i index both. The value lines depend on their order and on the
 * number of values in each, so a label and its values have to be changed together. ReadFontList
 * supplies the font names for the head.
 */
#include "tools/menugen/MenuGenMenuText.h"

#include "tools/menugen/MenuGenLayout.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace
{

constexpr size_t kMostLine = 255;

// Collects the lines of the file in memory; Values goes through Line, so the length limit holds
// for both.
class CMenuText
{
public:
    void Line(const std::string& text)
    {
        // Checked before anything is added: 255 characters pass, 256 throw. The message quotes the
        // first 40 characters so that the line can be found.
        if (text.size() > kMostLine)
            throw std::runtime_error("a menu file line longer than 255 characters: " +
                                     text.substr(0, 40));
        m_text << text << "\n";
    }
    // Joins the values with commas after one blank: the label "MenuId,Area" with 3 and 0 becomes
    // "MenuId,Area: 3,0". The separator turns from a blank into a comma after the first value.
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

// The names appear only in the comment line above each item and do not affect its values.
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
    // Reached for a value outside the cases above, so a new widget still gets a comment.
    return "item";
}

// Writes one item as a comment line, its value lines and its text. The item gives the behaviour,
// while the placed item gives the picture indices and the state.
void WriteItem(CMenuText& out, const SMenuGenItem& item, const SMenuGenPlacedItem& placed)
{
    out.Line("# " + std::string(WidgetName(item.widget)) + " " + std::to_string(item.id) +
             (item.text.empty() ? "" : ": " + item.text));
    const bool arrow = item.type == 400 || item.type == 405;
    const bool bar = item.widget == EMenuGenWidget::ScrollBar;
    // The two repeat fields have a double use: a scroll bar puts its upArrow and downArrow values
    // there, items of type 400 or 405 put 5 in each, and the others put -999. The bar is tested
    // first, so it wins whatever its type.
    const int32_t repeatDelay = bar ? item.upArrow : arrow ? 5 : -999;
    const int32_t repeatRamp = bar ? item.downArrow : arrow ? 5 : -999;
    // Labels are off unless they ask to be enabled, other items are on unless disabled, and a
    // drop-down owner is always written as 0. The disabled flag wins over enabled.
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
    // -1 stands for no colour given, so an item cannot ask for -1 itself; it gets the dark text.
    const int64_t colour = item.colour == -1 ? kMenuGenDarkText : item.colour;
    const bool leftAligned =
        (item.widget == EMenuGenWidget::Label && !item.centred) ||
        item.widget == EMenuGenWidget::ListLine || item.widget == EMenuGenWidget::CheckBox ||
        item.widget == EMenuGenWidget::Option || item.widget == EMenuGenWidget::TextBox ||
        item.widget == EMenuGenWidget::TextField;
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
    // Text boxes and fields keep their text this many pixels inside their frames.
    const int32_t textMargin =
        item.widget == EMenuGenWidget::TextBox || item.widget == EMenuGenWidget::TextField
            ? kMenuGenTextMargin
            : 0;
    // Splits the marker into bytes, lowest first: 0x00332211 gives 17, 34, 51 and 0. PaintMarker
    // reads red, green and blue from the same bytes, so the two must stay in step.
    out.Values("Attr18,Colour1,Colour2,Colour3,Colour4", textMargin, item.marker & 0xFF,
               (item.marker >> 8) & 0xFF, (item.marker >> 16) & 0xFF, (item.marker >> 24) & 0xFF);
    out.Line("Text:" + item.text);
}

} // namespace

// Throws when the file cannot be opened or when it does not yield 1 to 10 names. Words after the
// first on a line are ignored.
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
        // A blank line fails the extraction, so first[0] is looked at only when there is a word.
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
    const SMenuGenLayout layout = LayOutMenuPictures(description);
    CMenuText out;
    const std::vector<std::string> shared = SharedPictureFiles(description);
    // The description's own picture file comes first and the shared ones follow; the Area values
    // below count in this order, from 0.
    out.Line(PictureFileOf(description) + ".gra");
    for (const std::string& file : shared)
        out.Line(file + ".gra");
    out.Values("BACKGROUND COLOR", 0);
    out.Values("Default text colour", -1);
    out.Values("Hover font", description.hoverFont);
    for (const std::string& font : fonts)
        out.Line(font);
    // Closes the font list, whose length varies from file to file.
    out.Line("NULL");
    for (size_t m = 0; m < description.menus.size(); ++m)
    {
        const SMenuGenMenu& menu = description.menus[m];
        // An included menu is just a "$" line, with no items and no closing "*". The layout still
        // has an entry for it, so m stays in step.
        if (!menu.include.empty())
        {
            out.Line("$" + menu.include + ".mnu");
            continue;
        }
        out.Line("# menu " + std::to_string(menu.id) +
                 (menu.title.empty() ? "" : ": " + menu.title));
        // A shared panel is the one picture of its area.
        const auto area = std::find(shared.begin(), shared.end(), menu.pictures);
        const bool own = area == shared.end();
        // Area 0 is the description's own file, and the shared files count from 1. With a and b
        // shared, a menu whose pictures are in b gets Area 2 and Graphic 0.
        out.Values("MenuId,Area", menu.id, own ? 0 : int32_t(area - shared.begin()) + 1);
        out.Values("Kind", menu.kind);
        out.Values("Level", menu.level);
        out.Values("Visible", menu.visible ? 1 : 0);
        out.Values("Graphic", own ? layout.menuGraphic[m] : 0);
        out.Values("Value6", 0);
        out.Values("Attr8", 0);
        out.Values("Attr7", 0);
        out.Values("X", -1);
        out.Values("Y", -1);
        out.Line("Title:" + menu.title);
        for (size_t i = 0; i < menu.items.size(); ++i)
            WriteItem(out, menu.items[i], layout.items[m][i]);
        // "*" ends the items of one menu; the "~" after the loop ends the file.
        out.Line("*");
    }
    out.Line("~");
    return out.Text();
}
