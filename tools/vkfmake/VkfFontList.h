#pragma once

// The list of font archives the build makes: one line per archive, "NAME FACE PIXELS", where
// FACE names a DejaVu font file without ".ttf". '#' starts a comment.

#include <cstdint>
#include <string>
#include <vector>

struct SVkfFontEntry
{
    std::string archive; // e.g. "Alliance10.vkf"
    std::string face;    // e.g. "DejaVuSans"
    uint32_t pixels;
    uint32_t line; // where it stands in the list, for messages
};

// Throws std::runtime_error naming the file and line of a fault.
std::vector<SVkfFontEntry> ReadVkfFontList(const std::string& path);
