/*
 * Decides which picture index each menu and item refers to, in two passes. PlanPictures walks the
 * menus and gathers pictures in planning order, so that references at first point into that list.
 * NumberPictures then gives each planned picture its index in the file, working around the pinned
 * ones. LayOutMenuPictures moves the pictures to those indices and rewrites the references, which
 * must happen exactly once, since both kinds of index are plain integers.
 */
#include "tools/menugen/MenuGenLayout.h"

#include "tools/menugen/MenuGenPlacement.h"

#include <algorithm>
#include <set>

namespace
{

// The pictures in planning order, each item's in a group, with the pinned frames among them.
SMenuGenLayout PlanPictures(const SMenuGenDescription& description)
{
    SMenuGenLayout layout;
    int32_t basePanel = -1;
    for (const SMenuGenMenu& menu : description.menus)
    {
        // The panel is planned with no backdrop; line pictures and frames planned after it get the
        // panel itself.
        layout.backdrop = -1;
        ++layout.group;
        const int32_t panel = menu.hasPanel ? PlanMenuPicture(layout, menu.paint, menu.x, menu.y,
                                                              menu.width, menu.height)
                                            : -1;
        // Gets an entry for a menu without a panel too (-1), so that indices into menuGraphic
        // match those into description.menus.
        layout.menuGraphic.push_back(panel);
        // A menu without a panel of its own takes the panel of the latest menu of kind 0 as its
        // backdrop, or none (-1) if there is no such panel.
        if (menu.kind == 0)
            basePanel = panel;
        layout.backdrop = panel >= 0 ? panel : basePanel;
        // The cells of a cells-first list, planned when its first line comes.
        std::vector<SMenuGenPlacedItem> cells(menu.items.size());
        std::vector<SMenuGenPlacedItem> items;
        for (size_t at = 0; at < menu.items.size(); ++at)
        {
            ++layout.group;
            // True on the first line of a run. If items 2 to 4 are cells-first, the cells of all
            // three are planned at item 2, in its group, and wait in cells[2] to cells[4] until
            // each line is placed.
            if (menu.items[at].cellsFirst && (at == 0 || !menu.items[at - 1].cellsFirst))
                for (size_t line = at; line < menu.items.size() && menu.items[line].cellsFirst;
                     ++line)
                    PlanListCells(layout, menu.items[line], &cells[line]);
            items.push_back(PlaceMenuItem(layout, menu.items[at], cells[at]));
        }
        layout.items.push_back(items);
        for (const SMenuGenFrame& frame : menu.frames)
        {
            ++layout.group;
            const int32_t planned =
                PlanMenuPicture(layout, frame.paint, frame.x, frame.y, frame.width, frame.height);
            // Set after planning, on the entry just added; a frame has a group of its own, so
            // pinning it moves no other picture.
            layout.pictures[size_t(planned)].pinned = frame.index;
            layout.pictures[size_t(planned)].text = frame.text;
        }
    }
    return layout;
}

// The file index of every planned picture: pinned ones at their index, each group of the others
// at the first free run after the group before it.
std::vector<int32_t> NumberPictures(const std::vector<SMenuGenPlanned>& pictures)
{
    // Holds pinned indices only. Runs need not be added, because next only grows and so never
    // comes back to a number already given.
    std::set<int32_t> taken;
    for (const SMenuGenPlanned& p : pictures)
        if (p.pinned >= 0)
            taken.insert(p.pinned);
    std::vector<int32_t> numbers(pictures.size(), -1);
    int32_t next = 0;
    for (size_t first = 0; first < pictures.size();)
    {
        size_t end = first;
        while (end < pictures.size() && pictures[end].group == pictures[first].group)
            ++end;
        // A pinned picture leaves next alone, so the runs carry on as if it had not been met.
        if (pictures[first].pinned >= 0)
        {
            numbers[first] = pictures[first].pinned;
            first = end;
            continue;
        }
        const int32_t count = int32_t(end - first);
        // Moves the run past each pinned index that falls inside it. With next 0, a group of 3 and
        // 2 and 5 pinned: 2 blocks 0-2, 5 blocks 3-5, and the group gets 6, 7 and 8.
        for (auto blocker = taken.lower_bound(next);
             blocker != taken.end() && *blocker < next + count; blocker = taken.lower_bound(next))
            next = *blocker + 1;
        for (size_t i = first; i < end; ++i)
            numbers[i] = next++;
        first = end;
    }
    return numbers;
}

// Negative values mean no picture and pass through unchanged, so they are never used as an index.
int32_t Renumbered(const std::vector<int32_t>& numbers, int32_t planned)
{
    return planned < 0 ? planned : numbers[size_t(planned)];
}

} // namespace

// The planned pictures in file order, the gaps filled with blank ones, and every reference
// renumbered.
SMenuGenLayout LayOutMenuPictures(const SMenuGenDescription& description)
{
    SMenuGenLayout planned = PlanPictures(description);
    const std::vector<int32_t> numbers = NumberPictures(planned.pictures);
    SMenuGenLayout layout = planned;
    // One more than the highest index, not the number of planned pictures: a single picture pinned
    // at 9 makes a file of 10.
    const int32_t count =
        numbers.empty() ? 0 : *std::max_element(numbers.begin(), numbers.end()) + 1;
    const SMenuGenPlanned blank{"clear", 0, 0, 1, 1, EMenuGenState::Up, false, 0, -1, -1, "", 0};
    layout.pictures.assign(size_t(count), blank);
    for (size_t i = 0; i < planned.pictures.size(); ++i)
    {
        SMenuGenPlanned& p = layout.pictures[size_t(numbers[i])];
        p = planned.pictures[i];
        // The copied backdrop is still a planning index and has to be translated as well.
        p.backdrop = Renumbered(numbers, p.backdrop);
    }
    for (int32_t& graphic : layout.menuGraphic)
        graphic = Renumbered(numbers, graphic);
    for (size_t m = 0; m < layout.items.size(); ++m)
        for (size_t i = 0; i < layout.items[m].size(); ++i)
        {
            SMenuGenPlacedItem& placed = layout.items[m][i];
            // An item that names a frame keeps its numbers as they are; they are not treated as
            // planning indices.
            if (description.menus[m].items[i].frame >= 0)
                continue;
            placed.graphic = Renumbered(numbers, placed.graphic);
            // graphic2 is a picture reference only when the flag says so; otherwise its value must
            // stay untouched.
            if (placed.graphic2IsPicture)
                placed.graphic2 = Renumbered(numbers, placed.graphic2);
            placed.rolloverOverlay = Renumbered(numbers, placed.rolloverOverlay);
            for (int32_t& overlay : placed.overlay)
                overlay = Renumbered(numbers, overlay);
        }
    return layout;
}
