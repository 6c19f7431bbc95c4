/*
 * Reads a manifest line by line and turns each entry into a CGraPicture, in file order. The words
 * of a line are taken from one stream, so the reads must stay in the order of the syntax: kind,
 * format, x, y, source, then what that source needs. The first bad line ends the reading with an
 * exception, so a caller never gets a partial list. Each picture keeps its line number for later
 * error messages.
 */
#include "tools/gra/GraManifest.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace
{
// Six digits mean an opaque colour; with eight, the alpha moves from the lowest byte to the
// highest: #11223380 is read as 0x11223380 and becomes 0x80112233.
uint32_t ParseColour(const std::string& text, int32_t line)
{
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        throw std::runtime_error("line " + std::to_string(line) + ": bad colour " + text);
    const uint32_t value = uint32_t(std::stoul(text.substr(1), nullptr, 16));
    return text.size() == 7 ? 0xFF000000u | value : (value >> 8) | (value & 0xFF) << 24;
}

// A missing word, text that is no number and a value too large for long make stol throw; the empty
// handler lets these fall through to the same message as a value out of range.
int32_t ParseNumber(std::istringstream& words, const char* what, int32_t line, int32_t low,
                    int32_t high)
{
    std::string word;
    words >> word;
    try
    {
        size_t used = 0;
        const long value = std::stol(word, &used);
        // stol stops at the first character it cannot use, so "12px" would pass as 12 without the
        // length test.
        if (used == word.size() && value >= low && value <= high)
            return int32_t(value);
    }
    catch (const std::exception&)
    {
    }
    throw std::runtime_error("line " + std::to_string(line) + ": bad " + what + " '" + word + "'");
}
} // namespace

std::vector<CGraPicture> ReadGraManifest(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    // Empty for a bare manifest name, which leaves picture paths relative to the current
    // directory.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::vector<CGraPicture> pictures;
    std::string text;
    for (int32_t line = 1; std::getline(in, text); ++line)
    {
        std::istringstream words(text);
        std::string kind;
        if (!(words >> kind) || kind[0] == '#')
            continue;
        if (kind != "graphic" && kind != "graphic1")
            throw std::runtime_error("line " + std::to_string(line) + ": unknown entry " + kind);
        CGraPicture picture;
        picture.line = line;
        picture.gra1 = kind == "graphic1";
        words >> picture.format;
        static const char* const formats[] = {"argb32", "24a", "24",   "565",  "555",
                                              "555a",   "8",   "auto", "layer"};
        // A line that ends after its kind leaves the format empty, which matches no name and is
        // refused here too.
        if (std::find(std::begin(formats), std::end(formats), picture.format) == std::end(formats))
            throw std::runtime_error("line " + std::to_string(line) + ": unknown format " +
                                     picture.format);
        // Positions are real ones: 32767 stands for "unset" and makes a graphic invalid.
        picture.x = int16_t(ParseNumber(words, "x", line, -32768, 32766));
        picture.y = int16_t(ParseNumber(words, "y", line, -32768, 32766));
        std::string source;
        words >> source;
        if (source == "png")
        {
            // The name ends at the first blank. An absolute one replaces the folder when the two
            // are joined. Width and height stay 0 for this source.
            std::string file;
            words >> file;
            picture.pngFile = (folder / file).string();
        }
        else if (source == "draw")
        {
            words >> picture.drawKind;
            picture.width = ParseNumber(words, "width", line, 1, 32766);
            picture.height = ParseNumber(words, "height", line, 1, 32766);
            for (std::string colour; words >> colour;)
                picture.colours.push_back(ParseColour(colour, line));
        }
        else
            throw std::runtime_error("line " + std::to_string(line) + ": unknown source " + source);
        pictures.push_back(picture);
    }
    return pictures;
}
