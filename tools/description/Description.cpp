/*
 * Turns a text description into sections that check values only when they are asked for. Reading
 * settles the structure: sections, allowed keys and duplicates. The typed getters then find a line
 * by its key and parse the word at an index, so a bad colour or number comes to light at the first
 * use. Errors are thrown as std::runtime_error, and those found in a line or section carry the
 * file and line kept from reading.
 */
#include "tools/description/Description.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

void CDescriptionLine::Fail(const std::string& message) const
{
    throw std::runtime_error(m_file + ":" + std::to_string(m_line) + ": " + message);
}

const std::string& CDescriptionLine::Value(size_t index) const
{
    // The index counts from 0 and the message from 1: asking for index 2 of a line with two values
    // reports that it needs 3.
    if (index >= m_values.size())
        Fail("'" + m_key + "' needs " + std::to_string(index + 1) + " values");
    return m_values[index];
}

uint32_t CDescriptionLine::Colour(size_t index) const
{
    const std::string& text = Value(index);
    // The length is tested first, so the first character exists when it is looked at. Checking the
    // digits here also means stoul cannot fail below, as eight hex digits fit in 32 bits.
    const bool shaped = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                        std::all_of(text.begin() + 1, text.end(), ::isxdigit);
    if (!shaped)
        Fail("bad colour '" + text + "' for '" + m_key + "'");
    const uint32_t value = uint32_t(std::stoul(text.substr(1), nullptr, 16));
    // Six digits get full alpha. With eight, the alpha moves from the end to the front: #11223380
    // becomes 0x112233 | 0x80000000 = 0x80112233.
    return text.size() == 7 ? 0xFF000000u | value : (value >> 8) | (value & 0xFF) << 24;
}

double CDescriptionLine::Number(size_t index, double low, double high) const
{
    const std::string& text = Value(index);
    size_t used = 0;
    double value = 0;
    try
    {
        value = std::stod(text, &used);
    }
    catch (const std::exception&)
    {
        used = 0;
    }
    // stod stops at the first character it cannot use, so "12px" yields 12 with 2 of 4 characters
    // used and is refused. A word it throws on has used set to 0 and ends up here as well. Both
    // bounds are allowed values.
    if (used == 0 || used != text.size() || value < low || value > high)
    {
        std::ostringstream range;
        range << low << " to " << high;
        Fail("bad number '" + text + "' for '" + m_key + "' (" + range.str() + ")");
    }
    return value;
}

const std::string& CDescriptionLine::Text(size_t index) const
{
    return Value(index);
}

std::string CDescriptionLine::Words(size_t first) const
{
    // A first index past the end gives an empty string rather than an error.
    std::string words;
    for (size_t i = first; i < m_values.size(); ++i)
        words += (words.empty() ? "" : " ") + m_values[i];
    return words;
}

void CDescriptionSection::Fail(const std::string& message) const
{
    // Reports the line of the section's heading, since a missing key has no line of its own.
    throw std::runtime_error(m_file + ":" + std::to_string(m_line) + ": " + m_kind + " " + m_name +
                             ": " + message);
}

void CDescriptionSection::Add(CDescriptionLine line, bool repeatable)
{
    if (line.Count() == 0)
        line.Fail("'" + line.Key() + "' has no value");
    // Repeatable lines go only to the steps, so Has and Line do not find them by key.
    if (repeatable)
    {
        m_steps.push_back(std::move(line));
        return;
    }
    if (Has(line.Key()))
        line.Fail("'" + line.Key() + "' given twice");
    // The key is copied out first because the line that holds it is moved from in the next call.
    const std::string key = line.Key();
    m_lines.emplace(key, std::move(line));
}

const CDescriptionLine& CDescriptionSection::Line(const std::string& key) const
{
    const auto found = m_lines.find(key);
    if (found == m_lines.end())
        Fail("no '" + key + "'");
    return found->second;
}

size_t CDescriptionSection::Count(const std::string& key) const
{
    return Line(key).Count();
}

uint32_t CDescriptionSection::Colour(const std::string& key, size_t index) const
{
    return Line(key).Colour(index);
}

std::vector<uint32_t> CDescriptionSection::Colours(const std::string& key) const
{
    std::vector<uint32_t> colours;
    // A missing key fails in Count, so it is an error and not an empty list. A value that is no
    // colour fails the whole call.
    for (size_t i = 0; i < Count(key); ++i)
        colours.push_back(Colour(key, i));
    return colours;
}

double CDescriptionSection::Number(const std::string& key, double low, double high,
                                   size_t index) const
{
    return Line(key).Number(index, low, high);
}

std::string CDescriptionSection::Text(const std::string& key, size_t index) const
{
    return Line(key).Text(index);
}

std::string CDescriptionSection::Words(const std::string& key) const
{
    return Line(key).Words();
}

std::vector<CDescriptionSection> ReadDescription(const std::string& path,
                                                 const CDescriptionSchema& schema)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    const std::string file = std::filesystem::path(path).filename().string();
    const auto fail = [&](int32_t line, const std::string& message)
    { throw std::runtime_error(file + ":" + std::to_string(line) + ": " + message); };
    std::vector<CDescriptionSection> sections;
    std::string text;
    // The count advances in the loop's header, so skipped lines are numbered too and errors point
    // to the right place.
    for (int32_t line = 1; std::getline(in, text); ++line)
    {
        std::istringstream words(text);
        std::vector<std::string> values;
        // Only a lone "#" ends the line, which lets a colour such as #F3E8CF through as a value.
        for (std::string word; words >> word && word != "#";)
            values.push_back(word);
        if (!values.empty() && values[0][0] == '#')
            continue;
        if (values.empty())
            continue;
        const std::string key = values.front();
        values.erase(values.begin());
        // Kinds are tested before keys, so a word that is a kind in the schema starts a section
        // wherever it opens a line.
        if (schema.count(key))
        {
            if (values.size() != 1)
                fail(line, "a section is named by one word: " + key + " NAME");
            // Kind and name are compared together: two kinds may share a name.
            // FindDescriptionSection relies on this when it returns the first match.
            for (const CDescriptionSection& section : sections)
                if (section.Kind() == key && section.Name() == values[0])
                    fail(line, key + " " + values[0] + " given twice");
            sections.emplace_back(file, key, values[0], line);
            continue;
        }
        if (sections.empty())
            fail(line, "'" + key + "' before the first section");
        // The lookup cannot fail, as a section is only created for a kind the schema holds. Lines
        // belong to the section opened last.
        const std::vector<std::string>& keys = schema.at(sections.back().Kind());
        const bool single = std::find(keys.begin(), keys.end(), key) != keys.end();
        const bool repeatable = std::find(keys.begin(), keys.end(), "*" + key) != keys.end();
        if (!single && !repeatable)
            fail(line, "unknown key '" + key + "' in " + sections.back().Kind() + " " +
                           sections.back().Name());
        sections.back().Add(CDescriptionLine(file, line, key, values), repeatable);
    }
    return sections;
}

const CDescriptionSection& FindDescriptionSection(const std::vector<CDescriptionSection>& sections,
                                                  const std::string& kind, const std::string& name)
{
    // Returns a reference into the caller's list, so the list must outlive it and not grow
    // meanwhile.
    for (const CDescriptionSection& section : sections)
        if (section.Kind() == kind && section.Name() == name)
            return section;
    throw std::runtime_error("no section '" + kind + " " + name + "'");
}
