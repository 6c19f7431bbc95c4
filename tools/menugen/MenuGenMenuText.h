#pragma once

#include "tools/menugen/MenuGenDescription.h"

#include <cstdint>
#include <string>
#include <vector>

// The menu file's text: its head (picture file, colours, fonts), then every menu and item, whose
// value lines name their fields and whose items each carry a comment.

// The text colour of an item that names none: #2B1A0C in the menu files' order.
constexpr int64_t kMenuGenDarkText = 0x000C1A2B;
// The pixels a text box's or text field's text keeps from its frame's sides (the item's Attr18).
constexpr int32_t kMenuGenTextMargin = 6;

// The archive names of a font list (the first word of each line that is not a comment).
std::vector<std::string> ReadFontList(const std::string& path);

// The menu file's text.
std::string MenuFileText(const SMenuGenDescription& description,
                         const std::vector<std::string>& fonts);
