#pragma once

#include "tools/menugen/MenuGenDescription.h"
#include "tools/menugen/MenuGenPlan.h"

#include <string>
#include <vector>

// Menus that several menu files hold alike, their pictures stored once: the board screen's looks
// differ in their bars and panels but show the same popups, so the popups' pictures go into one
// picture file of their own, which every look's menu file lists as a further graphics area and
// its popups name.

struct SMenuGenSharedMenus
{
    // NAME of the shared NAME.gra, and its menus as a description without a base menu.
    SMenuGenDescription description;
    // Where the shared menus find their pictures in NAME.gra.
    SMenuGenLayout layout;
};

// The menus that two or more of the descriptions hold alike (menus are matched by id; of a menu
// held in several forms, the form held by most of the files that hold it), each with a panel of
// its own so that nothing of a look lies under its pictures. file names their picture file.
SMenuGenSharedMenus FindSharedMenus(const std::vector<SMenuGenDescription>& descriptions,
                                    const std::string& file);

// The index of menu among the shared menus, -1 when it is not one of them.
int32_t SharedMenuIndex(const SMenuGenSharedMenus& shared, const SMenuGenMenu& menu);

// The description with the shared menus left out: the menus whose pictures its own file holds.
SMenuGenDescription WithoutSharedMenus(const SMenuGenDescription& description,
                                       const SMenuGenSharedMenus& shared);
