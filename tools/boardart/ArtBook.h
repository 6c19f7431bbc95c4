#pragma once

// Everything the board art is drawn from: the sections of the description files in data/art/
// and the materials they name, read and checked before anything is drawn.

#include "tools/boardart/ArtMaterials.h"
#include "tools/description/Description.h"

#include <map>
#include <string>
#include <vector>

class CArtBook
{
public:
    // Reads every description file of the folder; throws "FILE:LINE: ..." on a fault.
    explicit CArtBook(const std::string& folder);

    const CDescriptionSection& Section(const std::string& kind, const std::string& name) const;
    // The premium square of a cell as the board view numbers them: 0 plain, 1 double letter,
    // 2 triple letter, 3 centre, 4 double word, 5 triple word.
    int32_t PremiumType(int32_t row, int32_t col) const;
    // The value printed on letter code 0-25.
    int32_t LetterValue(int32_t code) const;
    // The material that the section's key names.
    const CArtMaterial& Material(const CDescriptionSection& section, const std::string& key) const;

private:
    std::vector<CDescriptionSection> m_sections;
    std::map<std::string, CArtMaterial> m_materials;
    int32_t m_premiums[15][15] = {};
    int32_t m_values[26] = {};
};
