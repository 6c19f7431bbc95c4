/*
 * Loads the art descriptions once and then answers lookups from memory. The constructor gathers
 * the sections of all files, builds the materials from them, and decodes the board layout and
 * letter values into plain arrays, stopping at the first fault. The accessors only read what it
 * stored, so the references they return are good for as long as the book lives.
 */
#include "tools/boardart/ArtBook.h"

#include <stdexcept>

namespace
{
// ArtMaterialKeys() is called while globals are being initialised, so it must not depend on
// another source file's globals. The row names here must match those the constructor puts
// together.
const CDescriptionSchema s_schema = {
    {"material", ArtMaterialKeys()},
    {"board",
     {"surface", "frame", "grid", "double-letter", "triple-letter", "double-word", "triple-word",
      "centre", "label-ink", "label-font", "label-size", "star"}},
    {"highlight", {"fill", "ring"}},
    {"wordcursor", {"fill", "outline", "size"}},
    {"tiles",
     {"face", "edge", "ink", "blank-ink", "font", "flat-letter", "flat-value", "rack-letter",
      "rack-value", "upright-letter", "upright-value", "selected-rim"}},
    {"light", {"brightest", "darkest"}},
    {"pointer", {"fill", "outline", "shadow"}},
    {"background", {"surface", "vignette"}},
    {"effect", {"kind", "frames", "size", "colours", "direction", "bursts", "glitter"}},
    {"layout",
     {"row-0", "row-1", "row-2", "row-3", "row-4", "row-5", "row-6", "row-7", "row-8", "row-9",
      "row-10", "row-11", "row-12", "row-13", "row-14"}},
    {"letters", {"values"}},
};

const char* const s_files[] = {"materials.txt", "boards.txt",      "tiles.txt",
                               "pointers.txt",  "backgrounds.txt", "effects.txt"};
} // namespace

CArtBook::CArtBook(const std::string& folder)
{
    for (const char* file : s_files)
        for (CDescriptionSection& section : ReadDescription(folder + "/" + file, s_schema))
            m_sections.push_back(std::move(section));
    // Runs after all files are read, so it does not matter which file a material is in. If two
    // share a name, emplace keeps the first.
    for (const CDescriptionSection& section : m_sections)
        if (section.Kind() == "material")
            m_materials.emplace(section.Name(), ReadArtMaterial(section));
    const CDescriptionSection& layout = Section("layout", "standard");
    for (int32_t row = 0; row < 15; ++row)
    {
        const std::string key = "row-" + std::to_string(row);
        const std::string cells = layout.Text(key);
        // The length is checked first because the loop below indexes all 15 characters.
        if (cells.size() != 15)
            layout.Fail("'" + key + "' needs 15 squares");
        for (int32_t col = 0; col < 15; ++col)
        {
            // The position in this string is the stored type, so the order of the characters
            // matters. A row starting "T..d" gives 5, 0, 0, 1, and upper and lower case mean
            // different squares.
            const size_t type = std::string(".dt*DT").find(cells[size_t(col)]);
            if (type == std::string::npos)
                layout.Fail("'" + key + "': unknown square '" + cells[size_t(col)] + "'");
            m_premiums[row][col] = int32_t(type);
        }
    }
    const CDescriptionSection& letters = Section("letters", "standard");
    // The count is checked before the loop reads values by position, A first. Each must lie from 0
    // to 99.
    if (letters.Count("values") != 26)
        letters.Fail("'values' needs 26 values, A to Z");
    for (size_t code = 0; code < 26; ++code)
        m_values[code] = int32_t(letters.Number("values", 0, 99, code));
}

const CDescriptionSection& CArtBook::Section(const std::string& kind, const std::string& name) const
{
    return FindDescriptionSection(m_sections, kind, name);
}

// There is no range check: row and col must be 0 to 14.
int32_t CArtBook::PremiumType(int32_t row, int32_t col) const
{
    return m_premiums[row][col];
}

int32_t CArtBook::LetterValue(int32_t code) const
{
    return m_values[code];
}

const CArtMaterial& CArtBook::Material(const CDescriptionSection& section,
                                       const std::string& key) const
{
    const std::string name = section.Text(key);
    const auto found = m_materials.find(name);
    // The failure is raised on the section that names the material, so the message points at the
    // faulty reference.
    if (found == m_materials.end())
        section.Fail("no material '" + name + "'");
    return found->second;
}
