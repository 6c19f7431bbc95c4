/*
 * Keeps a tile count and a set of shown icons as tiles leave the bag and come back. Which icons
 * are shown is held behind the item interface alone, while the count is a plain number kept within
 * 0 to 100, and the methods change the two separately. The random paths scan the icons anew for
 * each pick.
 */
#include "screens/BagIcons.h"

#include "guisys/GuiSysAttributes.h"

#include <algorithm>

namespace
{
constexpr int16_t kShown = 0;
constexpr int32_t kRackTiles = 7;
} // namespace

bool CBagMenuItems::IsShown(int16_t icon) const
{
    int16_t value = 0;
    GetMenuAttribute(kBagMenu, icon, kShown, &value);
    return value != 0;
}

void CBagMenuItems::Show(int16_t icon, bool shown)
{
    SetMenuAttribute(kBagMenu, icon, kShown, shown ? 1 : 0);
}

void CBagIcons::Prepare(int32_t players, bool onScreen)
{
    // Four players leave 100 - 7 * 4 = 72, so 28 of the icons are hidden below.
    m_count = std::clamp<int32_t>(kBagIcons - kRackTiles * players, 0, kBagIcons);
    if (!onScreen)
        return;
    for (int16_t icon = 1; icon <= kBagIcons; ++icon)
        m_items->Show(icon, true);
    for (int32_t hide = kBagIcons - m_count; hide > 0; --hide)
        if (int16_t icon = RandomIcon(true))
            m_items->Show(icon, false);
}

void CBagIcons::SetCount(int32_t count, bool onScreen)
{
    if (count != -1)
        m_count = std::clamp<int32_t>(count, 0, kBagIcons);
    if (!onScreen)
        return;
    for (int16_t icon = 1; icon <= kBagIcons; ++icon)
        m_items->Show(icon, false);
    for (int32_t show = m_count; show > 0; --show)
        if (int16_t icon = RandomIcon(false))
            m_items->Show(icon, true);
}

void CBagIcons::Remove(int32_t tiles, bool autoDraw)
{
    m_count = std::max<int32_t>(m_count - tiles, 0);
    if (autoDraw)
        return;
    for (; tiles > 0; --tiles)
        if (int16_t icon = RandomIcon(true))
            m_items->Show(icon, false);
}

void CBagIcons::ShowBack(int32_t tiles)
{
    for (int16_t icon = 1; icon <= kBagIcons && tiles > 0; ++icon)
        if (!m_items->IsShown(icon))
        {
            m_items->Show(icon, true);
            // The count grows per icon turned on, so with all 100 shown nothing changes.
            m_count = std::min<int32_t>(m_count + 1, kBagIcons);
            --tiles;
        }
}

void CBagIcons::TakeIcon(int16_t icon)
{
    m_items->Show(icon, false);
    TakeOne();
}

void CBagIcons::TakeLowest()
{
    for (int16_t icon = 1; icon <= kBagIcons; ++icon)
        if (m_items->IsShown(icon))
        {
            m_items->Show(icon, false);
            break;
        }
    // The count falls even when no icon was left to hide.
    TakeOne();
}

void CBagIcons::TakeRandom()
{
    if (int16_t icon = RandomIcon(true))
        m_items->Show(icon, false);
    TakeOne();
}

int16_t CBagIcons::RandomIcon(bool shown)
{
    int16_t candidates[kBagIcons];
    int32_t found = 0;
    for (int16_t icon = 1; icon <= kBagIcons; ++icon)
        if (m_items->IsShown(icon) == shown)
            candidates[found++] = icon;
    // 0 is free to mean none because icons count from 1. The distribution also needs this exit:
    // with nothing found its upper bound would be -1, below its lower one.
    if (found == 0)
        return 0;
    return candidates[std::uniform_int_distribution<int32_t>(0, found - 1)(m_random)];
}

void CBagIcons::TakeOne()
{
    m_count = std::max<int32_t>(m_count - 1, 0);
}
