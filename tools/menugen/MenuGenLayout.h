#pragma once

#include "tools/menugen/MenuGenDescription.h"
#include "tools/menugen/MenuGenPlan.h"

// Where a description's pictures go: every picture of the .gra with its look, place and the
// panel under it, in file order (pinned frames at their index, each item's pictures in a group
// at the first free run, the gaps filled with blank pictures), and the pictures each menu and
// item names.

// The pictures of a description in file order, every reference renumbered to the file's indices.
SMenuGenLayout LayOutMenuPictures(const SMenuGenDescription& description);
