/*
 * Reads the font list line by line into entries, throwing at the first fault with path and line
 * number. Entries keep the order of the list, and at least one is required.
 */
#include "tools/vkfmake/VkfFontList.h"

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

std::vector<SVkfFontEntry> ReadVkfFontList(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    std::vector<SVkfFontEntry> entries;
    std::set<std::string> names;
    std::string text;
    for (uint32_t line = 1; std::getline(in, text); ++line)
    {
        const auto fail = [&](const std::string& why)
        { throw std::runtime_error(path + ":" + std::to_string(line) + ": " + why); };
        // Without a '#', find returns npos and substr keeps the whole line.
        text = text.substr(0, text.find('#'));
        std::istringstream fields(text);
        SVkfFontEntry entry{{}, {}, 0, line};
        // Blank and comment-only lines are skipped but still counted.
        if (!(fields >> entry.archive))
            continue;
        std::string rest;
        // Reading a fourth field must fail, or the line has too much on it.
        if (!(fields >> entry.face >> entry.pixels) || (fields >> rest))
            fail("expected NAME FACE PIXELS");
        // The size test comes first so the subtraction cannot wrap; it also refuses a bare ".vkf".
        if (entry.archive.size() < 5 || entry.archive.substr(entry.archive.size() - 4) != ".vkf")
            fail("the archive name must end in .vkf");
        if (entry.pixels < 6 || entry.pixels > 64)
            fail("the pixel size must lie in 6..64");
        if (!names.insert(entry.archive).second)
            fail(entry.archive + " is listed twice");
        entries.push_back(entry);
    }
    if (entries.empty())
        throw std::runtime_error(path + ": no fonts listed");
    return entries;
}
