/*
 * Turns the text of a menu description into menus, items and frames, and refuses what the menu
 * file cannot hold. Each line is split into words, and its first word decides what is added to the
 * current menu; a list, a drop-down or a text box with arrows expands into several items there.
 * When the text has ended, the result as a whole is checked for ids, counts and references between
 * lines. That check reads other descriptions for includes and shared panels, so reading and
 * checking call each other. The first fault throws with the file's name and a line, which items
 * and menus keep so that late checks can still report it.
 */
#include "tools/menugen/MenuGenDescription.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

namespace
{

// Check's message repeats this number as text, so the two have to change together; the same goes
// for the item limit below.
constexpr int32_t kMostMenus = 70;
constexpr int32_t kMostItems = 150;
// Graphics areas 1 to 9 are left for shared picture files.
constexpr size_t kMostSharedPictureFiles = 9;
constexpr size_t kMostText = 200;
constexpr int32_t kMostFrame = 1000;

// The place that errors report. The parser counts line upwards; the checks afterwards set it back
// to the line stored in the menu, frame or item they look at, and to 0 for faults of the file as a
// whole.
struct SReader
{
    std::string name;
    int32_t line = 0;

    // Being noreturn lets functions such as Number end in a call of it without returning a value.
    [[noreturn]] void Fail(const std::string& what) const
    {
        throw std::runtime_error(name + ":" + std::to_string(line) + ": " + what);
    }
};

// A line's words; a quoted text is one word, kept with its quotes.
std::vector<std::string> Words(const std::string& line, const SReader& reader)
{
    // For example, label 1 at 5,6 70x20 "A b" color=#FF0000 # note gives seven words: the text
    // stays whole with its quotes, and the note is dropped.
    std::vector<std::string> words;
    size_t at = 0;
    while (at < line.size())
    {
        if (line[at] == ' ' || line[at] == '\t')
        {
            ++at;
            continue;
        }
        // Tested at the start of a word only, so the '#' of color=#FF0000 or of a quoted text does
        // not begin a comment.
        if (line[at] == '#')
            break;
        size_t end = at;
        if (line[at] == '"')
        {
            // There is no escape for a quote inside a text: the next quote ends it. A quote in the
            // middle of a word has no such effect, so title="A b" would be two words.
            end = line.find('"', at + 1);
            if (end == std::string::npos)
                reader.Fail("a text without its closing quote");
            ++end;
        }
        else
            while (end < line.size() && line[end] != ' ' && line[end] != '\t')
                ++end;
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

// Takes whole decimal numbers that fit 16 bits with sign. stol stops at the first character it
// cannot use, so comparing used with the length refuses 12x (2 of 3 characters). An empty word or
// a huge number makes stol throw, which ends in the same error.
int32_t Number(const std::string& word, const SReader& reader)
{
    size_t used = 0;
    try
    {
        const long value = std::stol(word, &used);
        if (used == word.size() && value >= -32768 && value <= 32767)
            return int32_t(value);
    }
    catch (const std::exception&)
    {
    }
    reader.Fail("not a number: " + word);
}

// Splits at the first separator, so 10,-5 gives 10 and -5, and 800x600 with separator x gives 800
// and 600. A missing half is an empty word, which Number refuses.
void Pair(const std::string& word, char separator, int32_t* a, int32_t* b, const SReader& reader)
{
    const size_t at = word.find(separator);
    if (at == std::string::npos)
        reader.Fail("expected A" + std::string(1, separator) + "B: " + word);
    *a = Number(word.substr(0, at), reader);
    *b = Number(word.substr(at + 1), reader);
}

// #RRGGBB as the menu files' text colour, 0x00BBGGRR.
int64_t TextColour(const std::string& value, const SReader& reader)
{
    if (value.size() != 7 || value[0] != '#')
        reader.Fail("a colour is #RRGGBB: " + value);
    // Red and blue change places and green stays: #112233 is read as 0x112233 and returned as
    // 0x00332211. The result is never negative, so it cannot be mistaken for the -1 that means the
    // default colour.
    const uint32_t rgb = uint32_t(std::stoul(value.substr(1), nullptr, 16));
    return int64_t(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

// Used for item texts and menu titles alike. Words lets a '#' through inside quotes, so it has to
// be refused here. An empty text passes.
void CheckText(const std::string& text, const SReader& reader)
{
    if (text.find_first_of("#;") != std::string::npos)
        reader.Fail("a text cannot hold '#' or ';' (they start comments): " + text);
    if (text.find("  ") != std::string::npos || text.find('\t') != std::string::npos)
        reader.Fail("a text cannot hold double blanks or tabs (they collapse): " + text);
    if (!text.empty() && (text.front() == ' ' || text.back() == ' '))
        reader.Fail("a text cannot begin or end with a blank: " + text);
    if (text.size() > kMostText)
        reader.Fail("a text longer than " + std::to_string(kMostText) + " characters");
}

// The options after the fixed words: key=value pairs, flags and one quoted text.
void ReadItemOptions(const std::vector<std::string>& words, size_t from, SMenuGenItem* item,
                     const SReader& reader)
{
    // Without an '=' the key is the whole word and the value is empty, so a numeric key written
    // bare fails in Number. Quoted texts are tested first, which keeps an '=' inside a text from
    // being taken for a key. When a key is repeated, the last one counts.
    for (size_t i = from; i < words.size(); ++i)
    {
        const std::string& word = words[i];
        const size_t equals = word.find('=');
        const std::string key = word.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : word.substr(equals + 1);
        if (word.front() == '"')
        {
            // Words hands over a quoted text with both its quotes, so there are at least two
            // characters to strip.
            item->text = word.substr(1, word.size() - 2);
            CheckText(item->text, reader);
        }
        else if (key == "type")
            item->type = Number(value, reader);
        else if (key == "font")
            item->font = Number(value, reader);
        else if (key == "key")
            item->shortcut = Number(value, reader);
        else if (key == "color")
            item->colour = TextColour(value, reader);
        else if (key == "rollover")
            item->rollover = TextColour(value, reader);
        else if (key == "paint")
            item->paint = value;
        else if (key == "lines")
            item->lines = Number(value, reader);
        else if (key == "state")
            item->state = Number(value, reader);
        else if (key == "value")
            item->value = Number(value, reader);
        else if (key == "columns")
            item->columns = Number(value, reader);
        else if (key == "menu" || key == "list")
            item->menu = Number(value, reader);
        else if (key == "marker" || key == "well")
        {
            // The full alpha byte tells a given colour from none: #000000 becomes 0xFF000000,
            // while 0 still means no marker or well.
            const int64_t bgr = TextColour(value, reader);
            item->marker = 0xFF000000u | uint32_t(bgr);
        }
        else if (key == "codes")
            item->codes = Number(value, reader);
        else if (key == "selection")
        {
            // The fill order: 0xAARRGGBB, from the text order's 0x00BBGGRR.
            const int64_t bgr = TextColour(value, reader);
            // With #112233, TextColour gives 0x00332211, and this swaps it back to 0xFF112233.
            // Held in 64 bits it stays positive, apart from the -1 that stands for the text's own
            // colour.
            item->selection =
                int64_t(0xFF000000u | (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF));
        }
        else if (key == "frames")
            item->frames = Number(value, reader);
        else if (key == "target" || key == "point")
        {
            // Both forms share the two target fields, a point being stored negated: point=300,200
            // becomes -300 and -200, while target=2,5 stays 2 and 5.
            Pair(value, ',', &item->targetMenu, &item->targetItem, reader);
            if (key == "point")
                item->targetMenu = -item->targetMenu, item->targetItem = -item->targetItem;
        }
        else if (key == "speed")
            item->speed = Number(value, reader);
        else if (key == "pace")
            item->pace = Number(value, reader);
        else if (key == "frame")
            item->frame = Number(value, reader);
        else if (word == "hover")
            item->hover = true;
        else if (word == "set" || word == "lit")
            item->set = true;
        else if (word == "round")
            item->round = true;
        else if (word == "disabled")
            item->disabled = true;
        else if (word == "enabled")
            item->enabled = true;
        else if (word == "centred")
            item->centred = true;
        else if (word == "cells-first")
            item->cellsFirst = true;
        else if (word == "arrows" || word == "scrollbar" || word == "page")
            item->paint += " " + word;
        else
            reader.Fail("unknown option " + word);
    }
}

// Reads the part that the placed lines share: the head, an id if withId, then at X,Y WxH, then
// options. The options therefore start at word 5 with an id and at word 4 without. The type is set
// before the options are read, so a type= on the line overrides the default.
SMenuGenItem ReadPlaced(const std::vector<std::string>& words, bool withId, const SReader& reader,
                        int32_t type = 3)
{
    SMenuGenItem item;
    item.type = type;
    size_t at = 1;
    if (withId)
        item.id = Number(words.size() > 1 ? words[1] : "", reader), at = 2;
    // The count is tested before words[at] is read, so a line that ends early gives this error and
    // is not read past its end.
    if (words.size() < at + 3 || words[at] != "at")
        reader.Fail(words[0] + " needs: at X,Y WxH");
    Pair(words[at + 1], ',', &item.x, &item.y, reader);
    Pair(words[at + 2], 'x', &item.width, &item.height, reader);
    if (item.width <= 0 || item.height <= 0)
        reader.Fail("a picture needs a size");
    ReadItemOptions(words, at + 3, &item, reader);
    item.line = reader.line;
    return item;
}

// frame N at X,Y WxH [paint=LOOK] ["TEXT"]
SMenuGenFrame ReadFrame(const std::vector<std::string>& words, const SReader& reader)
{
    if (words.size() < 2)
        reader.Fail("frame needs: N at X,Y WxH");
    const SMenuGenItem placed = ReadPlaced(words, true, reader);
    // ReadPlaced accepts the options of every item, but a frame has fields for a look and a text
    // only; anything else after the five fixed words is refused here so that it is not silently
    // lost.
    for (size_t i = 5; i < words.size(); ++i)
        if (words[i].front() != '"' && words[i].rfind("paint=", 0) != 0)
            reader.Fail("a frame takes only paint=LOOK and a text: " + words[i]);
    SMenuGenFrame frame;
    frame.index = placed.id;
    if (frame.index < 0 || frame.index > kMostFrame)
        reader.Fail("a frame's index is 0 to " + std::to_string(kMostFrame));
    frame.x = placed.x;
    frame.y = placed.y;
    frame.width = placed.width;
    frame.height = placed.height;
    frame.paint = placed.paint;
    frame.text = placed.text;
    frame.line = reader.line;
    return frame;
}

void CheckType(const SMenuGenItem& item, std::initializer_list<int32_t> types,
               const std::string& what, const SReader& reader)
{
    for (int32_t type : types)
        if (item.type == type)
            return;
    reader.Fail("a " + what + "'s type is one of its kind's types");
}

// One line of the description that makes one item: its first word, the widget, the type it gets
// when none is written, and the types allowed. The types list does not own its numbers; they live
// as long as the static table, so a row should not be built from a temporary list elsewhere.
struct SWidgetKind
{
    const char* head;
    EMenuGenWidget widget;
    int32_t defaultType;
    std::initializer_list<int32_t> types;
};

// Each default type has to be among the row's types too, since CheckType runs on every item read
// through this table. Lists and drop-downs have no row because each makes several items.
const SWidgetKind kWidgetKinds[] = {
    {"button", EMenuGenWidget::Button, 3, {3, 50, 55, 60, 61, 200, 400, 405}},
    {"label", EMenuGenWidget::Label, 60, {60, 61}},
    {"picture", EMenuGenWidget::Picture, 20, {20}},
    {"hotspot", EMenuGenWidget::Hotspot, 70, {70}},
    {"checkbox", EMenuGenWidget::CheckBox, 90, {90, 91, 92}},
    {"option", EMenuGenWidget::Option, 110, {110}},
    {"icon", EMenuGenWidget::Icon, 30, {30, 31, 32, 33, 34, 35, 510}},
    {"indicator", EMenuGenWidget::Indicator, 220, {220, 221, 222, 223, 225, 226, 227, 228}},
    {"slider", EMenuGenWidget::Slider, 230, {230, 231, 232}},
    {"fillbar", EMenuGenWidget::FillBar, 233, {233, 234}},
    {"toggle", EMenuGenWidget::Toggle, 120, {120}},
    {"popup", EMenuGenWidget::Popup, 80, {80}},
    {"cell", EMenuGenWidget::Cell, 300, {300, 305}},
    {"textbox", EMenuGenWidget::TextBox, 500, {500}},
    {"textfield", EMenuGenWidget::TextField, 100, {100}},
    {"animation", EMenuGenWidget::Animation, 250, {250, 251, 252}},
    {"sprite", EMenuGenWidget::Sprite, 240, {240, 241, 242, 243, 260, 261}},
};

// A drop-down's two items in the owner menu, and its list menu, added after the owner.
SMenuGenMenu AddDropDown(SMenuGenMenu& owner, const SMenuGenItem& dropDown, const SReader& reader)
{
    // For example, dropdown at 100,50 220x20 list=7 lines=3 gives item 1 at 100,50 of 200x20, item
    // 2 at 300,50 of 20x20, and menu 7 at 100,70 of 200x60 with lines at y 70, 90 and 110 and a
    // holder with id 4. As ids 1 and 2 are fixed, another item with either id in the owner menu is
    // refused by Check.
    if (dropDown.lines < 1 || dropDown.menu < 1)
        reader.Fail("a drop-down needs list=L and lines=V of 1 or more");
    SMenuGenItem shown = dropDown;
    shown.widget = EMenuGenWidget::ListLine;
    shown.id = 1;
    shown.type = 41;
    shown.paint = "line";
    shown.width = dropDown.width - dropDown.height;
    owner.items.push_back(shown);
    // The opener is copied from the drop-down, so its menu field holds the id of the list that it
    // opens.
    SMenuGenItem opener = dropDown;
    opener.widget = EMenuGenWidget::Button;
    opener.id = 2;
    opener.type = 200;
    opener.paint = "down";
    opener.x = dropDown.x + dropDown.width - dropDown.height;
    opener.width = dropDown.height;
    owner.items.push_back(opener);
    // The list is returned and not added here: owner is an element of the description's menus, and
    // growing that vector could move it while the parser still points to it.
    SMenuGenMenu list;
    list.id = dropDown.menu;
    list.kind = 1;
    list.level = owner.level + 1;
    list.title = "List";
    list.hasPanel = true;
    list.x = dropDown.x;
    list.y = dropDown.y + dropDown.height;
    list.width = dropDown.width - dropDown.height;
    list.height = dropDown.lines * dropDown.height;
    list.paint = "line";
    list.line = dropDown.line;
    for (int32_t line = 1; line <= dropDown.lines; ++line)
    {
        SMenuGenItem item = shown;
        item.id = line;
        item.type = 205;
        item.y = list.y + (line - 1) * dropDown.height;
        list.items.push_back(item);
    }
    // The holder comes after the last line, takes no space on the screen and carries the owner's
    // id, the way back from the list to its menu.
    SMenuGenItem holder;
    holder.widget = EMenuGenWidget::Owner;
    holder.id = dropDown.lines + 1;
    holder.type = 70;
    holder.menu = owner.id;
    holder.disabled = true;
    holder.line = dropDown.line;
    list.items.push_back(holder);
    return list;
}

// Declared ahead because AddList, which calls it, stands before its definition.
void AddArrowsAndBar(SMenuGenMenu& menu, const SMenuGenItem& list, int32_t side, int32_t height,
                     const SReader& reader);

// A list's lines 1..V, then its arrows and bar on the next free ids of the menu.
void AddList(SMenuGenMenu& menu, const SMenuGenItem& list, const SReader& reader)
{
    // For example, list at 10,20 200x18 lines=3 gives items 1 to 3 at y 20, 38 and 56. The ids
    // always start at 1, so a second list in the same menu, or another item with one of these ids,
    // fails in Check as a duplicate.
    if (list.lines < 1)
        reader.Fail("a list needs lines=V of 1 or more");
    CheckType(list, {40, 41, 205}, "list", reader);
    if (list.type == 40 && (list.columns < 1 || list.columns > 4))
        reader.Fail("a list of type 40 has columns=N of 1 to 4");
    if (list.cellsFirst && list.type != 40)
        reader.Fail("cells-first is for lists of type 40");
    for (int32_t line = 1; line <= list.lines; ++line)
    {
        SMenuGenItem item = list;
        item.widget = EMenuGenWidget::ListLine;
        item.id = line;
        item.type = list.type;
        item.y = list.y + (line - 1) * list.height;
        // The words arrows and scrollbar that the options appended to paint are dropped from the
        // lines; AddArrowsAndBar reads them from the untouched list instead.
        item.paint = list.paint.find("page") != std::string::npos ? "page" : "line";
        item.text.clear();
        menu.items.push_back(item);
    }
    AddArrowsAndBar(menu, list, list.height, list.lines * list.height, reader);
}

// The arrows (side x side) and the scroll bar to the right of a list or text box that is
// height high, on the next free ids of the menu.
void AddArrowsAndBar(SMenuGenMenu& menu, const SMenuGenItem& list, int32_t side, int32_t height,
                     const SReader& reader)
{
    const bool arrows = list.paint.find("arrows") != std::string::npos;
    const bool bar = list.paint.find("scrollbar") != std::string::npos;
    // The next id is above the highest used so far in the menu: three lines beside an item 10 put
    // the arrows on 11 and 12 and the bar on 13. Items on later lines are not known yet; one that
    // takes such an id is refused by Check.
    int32_t next = list.lines + 1;
    for (const SMenuGenItem& item : menu.items)
        next = std::max(next, item.id + 1);
    // With the list at 10,20 of 200x18 and three lines, right is 214 and bottom is 74. The arrows
    // then stand at y 20 and 56, and a bar between them is at y 38 and 18 high.
    const int32_t right = list.x + list.width + 4;
    const int32_t bottom = list.y + height;
    SMenuGenItem up;
    up.widget = EMenuGenWidget::Button;
    up.x = right;
    up.width = up.height = side;
    up.lines = list.lines;
    up.line = list.line;
    // Copied before up gets its id, so that both arrows share place, size, served lines and line
    // number; what differs is set below.
    SMenuGenItem down = up;
    if (arrows)
    {
        up.id = next++;
        up.type = 400;
        up.y = list.y;
        up.paint = "up";
        down.id = next++;
        down.type = 405;
        down.y = bottom - side;
        down.paint = "down";
        menu.items.push_back(up);
        menu.items.push_back(down);
    }
    if (bar)
    {
        SMenuGenItem track = up;
        track.widget = EMenuGenWidget::ScrollBar;
        track.id = next++;
        track.type = 45;
        track.y = list.y + (arrows ? side : 0);
        track.height = height - (arrows ? 2 * side : 0);
        track.paint = "track";
        // -999 marks a bar without arrows.
        track.upArrow = arrows ? up.id : -999;
        track.downArrow = arrows ? down.id : -999;
        // Two arrows take twice side from the height, so a list with arrows and a bar needs at
        // least three lines, and a text box with 24-pixel arrows must be higher than 48.
        if (track.height <= 0)
            reader.Fail("the list is too short for its arrows and scroll bar");
        menu.items.push_back(track);
    }
}

// A null result is no error in itself: the parser goes on to try list and dropdown before it
// refuses the word.
const SWidgetKind* FindWidgetKind(const std::string& head)
{
    for (const SWidgetKind& kind : kWidgetKinds)
        if (head == kind.head)
            return &kind;
    return nullptr;
}

// Drop-down lists follow the menu that owns them.
void FlushLists(SMenuGenDescription& description, std::vector<SMenuGenMenu>& lists)
{
    // Adding to the menus may move them all, so pointers into description.menus are void after
    // this. The parser sets its current menu anew after each call within its loop.
    for (SMenuGenMenu& list : lists)
        description.menus.push_back(std::move(list));
    lists.clear();
}

// An include without a description beside this one counts as no menus. One that is there is read
// and checked in full, so its own faults stop the build under its own name and line.
int32_t CountIncludedMenus(const std::string& folder, const std::string& name)
{
    const std::filesystem::path path = std::filesystem::path(folder) / (name + ".menu");
    if (!std::filesystem::exists(path))
        return 0;
    return int32_t(ReadMenuDescription(path.string()).menus.size());
}

// Every frame index once; every picture showing a frame names one that is there.
void CheckFrames(const SMenuGenDescription& description, SReader& reader)
{
    // Two passes, because an item may show a frame that is pinned further down or in another menu.
    // The indices are compared across all menus, as the frames share one picture file. emplace
    // keeps the first entry, so the message can name the line where the index was pinned first.
    std::map<int32_t, int32_t> lines;
    for (const SMenuGenMenu& menu : description.menus)
        for (const SMenuGenFrame& frame : menu.frames)
        {
            reader.line = frame.line;
            const auto [at, added] = lines.emplace(frame.index, frame.line);
            if (!added)
                reader.Fail("frame " + std::to_string(frame.index) + " is pinned on line " +
                            std::to_string(at->second) + " already");
        }
    for (const SMenuGenMenu& menu : description.menus)
        for (const SMenuGenItem& item : menu.items)
        {
            reader.line = item.line;
            if (item.frame != -1 && !lines.count(item.frame))
                reader.Fail("frame=" + std::to_string(item.frame) + " names no pinned frame");
        }
}

// A menu with pictures=NAME shows NAME.menu's one panel: the same panel, and nothing else.
void CheckSharedPanel(const SMenuGenMenu& menu, const std::string& folder, SReader& reader)
{
    if (!menu.hasPanel || !menu.items.empty() || !menu.frames.empty())
        reader.Fail("a menu with pictures=" + menu.pictures + " has a panel and nothing else");
    const std::filesystem::path path = std::filesystem::path(folder) / (menu.pictures + ".menu");
    if (!std::filesystem::exists(path))
        reader.Fail("pictures=" + menu.pictures + " but no " + path.string());
    const SMenuGenDescription shared = ReadMenuDescription(path.string());
    // The count is tested first, which makes the reads of menus[0] valid. The file has passed
    // Check, so its one menu is a base menu, whose default look is wood. An ordinary menu that
    // shows it therefore has to say paint=wood, as its own default is plate.
    const bool same = shared.menus.size() == 1 && shared.menus[0].hasPanel &&
                      shared.menus[0].items.empty() && shared.menus[0].frames.empty() &&
                      shared.menus[0].x == menu.x && shared.menus[0].y == menu.y &&
                      shared.menus[0].width == menu.width &&
                      shared.menus[0].height == menu.height && shared.menus[0].paint == menu.paint;
    if (!same)
        reader.Fail("the panel is not the one panel of " + path.string());
}

void Check(const SMenuGenDescription& description, const std::string& folder, SReader& reader)
{
    CheckFrames(description, reader);
    int32_t menus = 0;
    int32_t bases = 0;
    std::set<int32_t> menuIds;
    for (size_t m = 0; m < description.menus.size(); ++m)
    {
        const SMenuGenMenu& menu = description.menus[m];
        reader.line = menu.line;
        // An include entry has no id, kind or items of its own, so it adds to the count of menus
        // and skips the other checks. It does take a place in the order, so an include before the
        // base menu makes the base menu fail.
        if (!menu.include.empty())
        {
            menus += CountIncludedMenus(folder, menu.include);
            continue;
        }
        ++menus;
        if (!menu.pictures.empty())
            CheckSharedPanel(menu, folder, reader);
        if (menu.id < 1)
            reader.Fail("menu ids start at 1");
        if (!menuIds.insert(menu.id).second)
            reader.Fail("menu " + std::to_string(menu.id) + " twice");
        if (menu.kind == 0)
        {
            ++bases;
            if (m != 0)
                reader.Fail("the base menu comes first");
            for (const SMenuGenItem& item : menu.items)
                if (item.widget != EMenuGenWidget::Picture)
                    reader.Fail("nothing clickable on the base menu");
        }
        // Generated items count too: a list of 147 lines with two arrows and a bar reaches the
        // limit of 150 exactly.
        if (int32_t(menu.items.size()) > kMostItems)
            reader.Fail("more than 150 items in menu " + std::to_string(menu.id));
        std::set<int32_t> itemIds;
        for (const SMenuGenItem& item : menu.items)
        {
            reader.line = item.line;
            if (item.id < 1)
                reader.Fail("item ids start at 1");
            if (!itemIds.insert(item.id).second)
                reader.Fail("item " + std::to_string(item.id) + " twice in menu " +
                            std::to_string(menu.id));
        }
    }
    reader.line = 0;
    if (bases != 1)
        reader.Fail("exactly one base menu, and first");
    if (menus > kMostMenus)
        reader.Fail("more than 70 menus, includes counted");
    if (description.hoverFont < 1 || description.hoverFont > 10)
        reader.Fail("hover-font is a font of 1 to 10");
    if (SharedPictureFiles(description).size() > kMostSharedPictureFiles)
        reader.Fail("more than 9 shared picture files");
}

} // namespace

std::vector<std::string> SharedPictureFiles(const SMenuGenDescription& description)
{
    // The order of first use must be kept, since a file's place here gives its graphics area; a
    // sorted set would renumber them.
    std::vector<std::string> files;
    for (const SMenuGenMenu& menu : description.menus)
        if (!menu.pictures.empty() &&
            std::find(files.begin(), files.end(), menu.pictures) == files.end())
            files.push_back(menu.pictures);
    return files;
}

SMenuGenDescription ParseMenuDescription(const std::string& text, const std::string& name,
                                         const std::string& folder)
{
    SMenuGenDescription description;
    SReader reader{name, 0};
    std::istringstream lines(text);
    std::string line;
    // Points into description.menus and holds until that vector next grows. This is why drop-down
    // lists wait in pendingLists until the next menu or include, or the end of the text.
    SMenuGenMenu* menu = nullptr;
    std::vector<SMenuGenMenu> pendingLists;
    while (std::getline(lines, line))
    {
        ++reader.line;
        // The file is read in binary, so lines ending in CR LF still carry their CR here.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::vector<std::string> words = Words(line, reader);
        if (words.empty())
            continue;
        const std::string& head = words[0];
        if (head == "file" && words.size() >= 2)
        {
            description.file = words[1];
            description.sameMenuFiles.assign(words.begin() + 2, words.end());
        }
        else if (head == "pictures" && words.size() == 2)
            description.pictureFile = words[1];
        else if (head == "hover-font" && words.size() == 2)
            description.hoverFont = Number(words[1], reader);
        else if (head == "include" && words.size() == 2)
        {
            // An include ends the current menu: item lines after it need a new menu line first.
            SMenuGenMenu include;
            include.include = words[1];
            include.line = reader.line;
            FlushLists(description, pendingLists);
            description.menus.push_back(include);
            menu = nullptr;
        }
        else if (head == "menu" && words.size() >= 3)
        {
            SMenuGenMenu added;
            added.id = Number(words[1], reader);
            const std::string& kind = words[2];
            added.kind = kind == "base"           ? 0
                         : kind == "ordinary"     ? 1
                         : kind == "window"       ? 3
                         : kind == "focus-window" ? 8
                         : kind == "passive"      ? 45
                                                  : -1;
            if (added.kind < 0)
                reader.Fail("unknown menu kind " + kind);
            // A base menu shows from the start; the others need the word visible.
            added.visible = added.kind == 0;
            for (size_t i = 3; i < words.size(); ++i)
            {
                if (words[i] == "visible")
                    added.visible = true;
                else if (words[i].rfind("level=", 0) == 0)
                    added.level = Number(words[i].substr(6), reader);
                else if (words[i].rfind("title=", 0) == 0)
                    added.title = words[i].substr(6);
                else if (words[i].rfind("pictures=", 0) == 0)
                    added.pictures = words[i].substr(9);
                else
                    reader.Fail("unknown menu option " + words[i]);
            }
            CheckText(added.title, reader);
            added.line = reader.line;
            // The order matters: the waiting lists go in first so that they follow their owner,
            // then the new menu, and the pointer is taken last, when nothing more is added.
            FlushLists(description, pendingLists);
            description.menus.push_back(added);
            menu = &description.menus.back();
        }
        else if (!menu)
            reader.Fail("'" + head + "' outside a menu, or not understood");
        else if (head == "panel" && words.size() >= 3)
        {
            // A panel line has no id and no word at, so its place and size are put into the form
            // that ReadPlaced takes, and its options are read separately from word 3.
            SMenuGenItem panel = ReadPlaced({"panel", "at", words[1], words[2]}, false, reader);
            ReadItemOptions(words, 3, &panel, reader);
            menu->hasPanel = true;
            menu->x = panel.x;
            menu->y = panel.y;
            menu->width = panel.width;
            menu->height = panel.height;
            // Plate is the default look of every item, so a base panel with no look written
            // becomes wood; so does one that says paint=plate.
            menu->paint = panel.paint == "plate" && menu->kind == 0 ? "wood" : panel.paint;
        }
        else if (head == "frame")
            menu->frames.push_back(ReadFrame(words, reader));
        else if (const SWidgetKind* kind = FindWidgetKind(head))
        {
            SMenuGenItem item = ReadPlaced(words, true, reader, kind->defaultType);
            item.widget = kind->widget;
            CheckType(item, kind->types, head, reader);
            if (item.widget == EMenuGenWidget::Picture && item.paint == "plate")
                item.paint = "marble";
            if (item.frame != -1 && item.widget != EMenuGenWidget::Picture &&
                item.widget != EMenuGenWidget::Label)
                reader.Fail("only a picture or a label shows a frame");
            if (item.enabled && item.widget != EMenuGenWidget::Label)
                reader.Fail("only a label is made enabled; the others are unless disabled");
            if (item.centred && item.widget != EMenuGenWidget::Label)
                reader.Fail("only a label is centred; buttons are already");
            // The words are searched because item.paint cannot tell a written paint=plate from the
            // default, and only a hotspot without a written look is to be clear.
            if (item.widget == EMenuGenWidget::Hotspot &&
                std::none_of(words.begin(), words.end(),
                             [](const std::string& word) { return word.rfind("paint=", 0) == 0; }))
                item.paint = "clear";
            if (item.widget == EMenuGenWidget::Animation && item.frames < 1)
                reader.Fail("an animation has frames=N of 1 or more");
            if (item.widget == EMenuGenWidget::Sprite && item.targetItem == -999)
                reader.Fail("a sprite needs target=M,I or point=X,Y");
            menu->items.push_back(item);
            // The flags arrows and scrollbar are appended to paint, so a text box that has them no
            // longer has the plain default look.
            if (item.widget == EMenuGenWidget::TextBox && item.paint != "plate")
            {
                // The arrows of a text box scroll the menu's item 1.
                if (item.id != 1)
                    reader.Fail("a text box with arrows or a scroll bar is item 1");
                // With lines set to 1 the arrows and bar get ids from 2 up. For example, a box at
                // 10,10 of 300x100 with both gets arrows at x 314, y 10 and 86, and a bar at y 34
                // that is 52 high.
                SMenuGenItem scrolled = item;
                scrolled.lines = 1;
                AddArrowsAndBar(*menu, scrolled, 24, item.height, reader);
            }
        }
        else if (head == "list")
            AddList(*menu, ReadPlaced(words, false, reader, 41), reader);
        else if (head == "dropdown")
            pendingLists.push_back(AddDropDown(*menu, ReadPlaced(words, false, reader, 0), reader));
        else
            reader.Fail("not understood: " + head);
    }
    // Lists of the last menu have no later menu line to add them, and Check has to see them.
    FlushLists(description, pendingLists);
    if (description.file.empty())
        reader.Fail("no 'file NAME' line");
    Check(description, folder, reader);
    return description;
}

SMenuGenDescription ReadMenuDescription(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    std::stringstream text;
    // An empty file gives an empty text, which the parser refuses for want of a file line. The
    // path itself serves as the name in error messages, and its folder is where includes and
    // shared panels are looked up.
    text << file.rdbuf();
    return ParseMenuDescription(text.str(), path,
                                std::filesystem::path(path).parent_path().string());
}
