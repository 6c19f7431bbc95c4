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
    // Each menu id's forms, in the order first seen, with the number of files holding each.
    std::map<int32_t, std::vector<std::pair<SMenuGenMenu, int32_t>>> forms;
    std::vector<int32_t> order;
    for (const SMenuGenDescription& description : descriptions)
        for (const SMenuGenMenu& menu : description.menus)
        {
            if (!CanBeShared(menu))
                continue;
            const SMenuGenMenu form = WithoutLines(menu);
            auto [at, added] = forms.try_emplace(menu.id);
            if (added)
                order.push_back(menu.id);
            auto known = std::find_if(at->second.begin(), at->second.end(),
                                      [&](const auto& f) { return f.first == form; });
            if (known == at->second.end())
                at->second.emplace_back(form, 1);
            else
                ++known->second;
        }
    // The form held by most of the files that hold the menu is shared; files with another form
    // keep theirs. A form held by fewer would make the others load pictures they never show.
    SMenuGenSharedMenus shared;
    shared.description.file = file;
    for (const int32_t id : order)
    {
        const auto& held = forms.at(id);
        int32_t holders = 0;
        for (const auto& form : held)
            holders += form.second;
        const auto most =
            std::max_element(held.begin(), held.end(),
                             [](const auto& a, const auto& b) { return a.second < b.second; });
        if (most->second > 1 && 2 * most->second > holders)
            shared.description.menus.push_back(most->first);
    }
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
