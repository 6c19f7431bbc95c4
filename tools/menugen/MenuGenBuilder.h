#pragma once

#include "tools/menugen/MenuGenDescription.h"
#include "tools/menugen/MenuGenSharedMenus.h"

#include <string>
#include <vector>

// Turns a checked description into its menu file and pictures: NAME.mnu (see MenuGenMenuText.h)
// and NAME.gra with every picture at its screen position in the order the menu file counts them
// (a button's up, pressed and disabled pictures in a row). Optionally a contact sheet of the
// pictures and a preview of the screen as it first shows, with the texts where the menu system
// will draw them.

// Writes NAME.mnu (and its namesakes) and their picture file into folder and, when sheetFolder is
// not empty, NAME-sheet.png and NAME-preview.png into it. The menus that shared holds keep their
// pictures in its file and leave them out of NAME.gra. Throws std::runtime_error on failure.
void BuildMenuFiles(const SMenuGenDescription& description, const std::vector<std::string>& fonts,
                    const std::string& folder, const std::string& sheetFolder,
                    const SMenuGenSharedMenus* shared = nullptr);

// Builds the descriptions' menu files as BuildMenuFiles does, the menus they hold alike (see
// FindSharedMenus) with their pictures in one file, sharedFile.gra, with its sheet and preview.
void BuildSharedMenuFiles(const std::vector<SMenuGenDescription>& descriptions,
                          const std::string& sharedFile, const std::vector<std::string>& fonts,
                          const std::string& folder, const std::string& sheetFolder);
