#pragma once

#include "core/CoreFormat.h"
#include "core/LocalizationTable.h"

#include <cstdint>
#include <string>

// The game's localized texts by id. A text with arguments is formatted by the engine's
// formatter, whose arguments carry their type, so a damaged language file shows a wrong text
// but never reads an argument as something it is not; names typed by players only ever come
// in as arguments.
inline std::string GetGameText(uint32_t id)
{
    const char* text = GetLocalizedString(id, 0);
    return text ? text : "";
}

template <typename... Arguments>
std::string FormatGameText(uint32_t id, const Arguments&... arguments)
{
    char text[512];
    CoreFormat(text, sizeof text, GetGameText(id).c_str(), arguments...);
    return text;
}
