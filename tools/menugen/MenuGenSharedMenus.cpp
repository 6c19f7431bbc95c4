#include "tools/menugen/MenuGenSharedMenus.h"

#include "tools/menugen/MenuGenLayout.h"

#include <algorithm>
#include <map>

namespace
{

// A menu as its pictures and values see it: where it was written down does not count.
SMenuGenMenu WithoutLines(SMenuGenMenu menu)
{
    menu.line = 0;
    for (SMenuGenItem& item : menu.items)
        item.line = 0;
    for (SMenuGenFrame& frame : menu.frames)
        frame.line = 0;
    return menu;
}

bool CanBeShared(const SMenuGenMenu& menu)
{
    return menu.kind != 0 && menu.hasPanel && menu.include.empty() && menu.pictures.empty();
}

} // namespace

SMenuGenSharedMenus FindSharedMenus(const std::vector<SMenuGenDescription>& descriptions,
                                    const std::string& file)
{
    struct SSeen
    {
        SMenuGenMenu menu;
        int32_t holders = 0;
        bool alike = true;
    };
    std::map<int32_t, SSeen> seen;
    std::vector<int32_t> order;
    for (const SMenuGenDescription& description : descriptions)
        for (const SMenuGenMenu& menu : description.menus)
        {
            if (!CanBeShared(menu))
                continue;
            const auto [at, added] = seen.try_emplace(menu.id, SSeen{WithoutLines(menu)});
            if (added)
                order.push_back(menu.id);
            else if (!(at->second.menu == WithoutLines(menu)))
                at->second.alike = false;
            ++at->second.holders;
        }
    SMenuGenSharedMenus shared;
    shared.description.file = file;
    for (const int32_t id : order)
        if (const SSeen& s = seen.at(id); s.holders > 1 && s.alike)
            shared.description.menus.push_back(s.menu);
    shared.layout = LayOutMenuPictures(shared.description);
    return shared;
}

int32_t SharedMenuIndex(const SMenuGenSharedMenus& shared, const SMenuGenMenu& menu)
{
    if (!CanBeShared(menu))
        return -1;
    const std::vector<SMenuGenMenu>& menus = shared.description.menus;
    const auto at = std::find_if(menus.begin(), menus.end(),
                                 [&](const SMenuGenMenu& m) { return m.id == menu.id; });
    return at == menus.end() || !(*at == WithoutLines(menu)) ? -1 : int32_t(at - menus.begin());
}

SMenuGenDescription WithoutSharedMenus(const SMenuGenDescription& description,
                                       const SMenuGenSharedMenus& shared)
{
    SMenuGenDescription own = description;
    std::erase_if(own.menus,
                  [&](const SMenuGenMenu& menu) { return SharedMenuIndex(shared, menu) >= 0; });
    return own;
}
