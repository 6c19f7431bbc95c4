/*
 * Turns a description file into sections and hands their values out checked. ReadArtDescription
 * splits the text into words and holds sections and keys to the schema. A section keeps its values
 * as words; Colour and Number parse them when a caller asks, so a malformed value is reported at
 * that read and not while the file loads. Faults in one line go through FailAt with that line's
 * number, a missing key through Fail with the section's.
 */
#include "tools/boardart/ArtDescription.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

void CArtSection::Fail(const std::string& message) const
{
    throw std::runtime_error(m_file + ":" + std::to_string(m_line) + ": " + m_kind + " " + m_name +
                             ": " + message);
}

void CArtSection::FailAt(const CArtLine& line, const std::string& message) const
{
    throw std::runtime_error(m_file + ":" + std::to_string(line.line) + ": " + message);
}

void CArtSection::Add(const std::string& key, CArtLine line)
{
    // A plain emplace would silently keep the first value of a repeated key, so the repeat is
    // refused here. With empty lines refused too, a stored line holds at least one word.
    if (Has(key))
        FailAt(line, "'" + key + "' given twice");
    if (line.values.empty())
        FailAt(line, "'" + key + "' has no value");
    m_lines.emplace(key, std::move(line));
}

const CArtLine& CArtSection::Line(const std::string& key) const
{
    const auto found = m_lines.find(key);
    if (found == m_lines.end())
        Fail("no '" + key + "'");
    return found->second;
}

const std::string& CArtSection::Value(const std::string& key, size_t index) const
{
    const CArtLine& line = Line(key);
    // The index counts from 0 and the message from 1: index 2 on a line of two values reports that
    // 3 are needed.
    if (index >= line.values.size())
        FailAt(line, "'" + key + "' needs " + std::to_string(index + 1) + " values");
    return line.values[index];
}

size_t CArtSection::Count(const std::string& key) const
{
    return Line(key).values.size();
}

uint32_t CArtSection::Colour(const std::string& key, size_t index) const
{
    const std::string& text = Value(key, index);
    // Checking the shape first leaves stoul just 6 or 8 hex digits, so it meets no sign or blank
    // and the value fits 32 bits.
    const bool shaped = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                        std::all_of(text.begin() + 1, text.end(), ::isxdigit);
    if (!shaped)
        FailAt(Line(key), "bad colour '" + text + "' for '" + key + "'");
    const uint32_t value = uint32_t(std::stoul(text.substr(1), nullptr, 16));
    // Alpha stands last in the text but first in the result: #11223380 reads as 0x11223380 and
    // becomes 0x00112233 | 0x80000000 = 0x80112233. Six digits give an opaque colour.
    return text.size() == 7 ? 0xFF000000u | value : (value >> 8) | (value & 0xFF) << 24;
}

std::vector<uint32_t> CArtSection::Colours(const std::string& key) const
{
    std::vector<uint32_t> colours;
    for (size_t i = 0; i < Count(key); ++i)
        colours.push_back(Colour(key, i));
    return colours;
}

double CArtSection::Number(const std::string& key, double low, double high, size_t index) const
{
    const std::string& text = Value(key, index);
    size_t used = 0;
    double value = 0;
    try
    {
        // stod stops at the first character it cannot use, so "12px" gives 12 with used = 2 and
        // fails the size test below. Text that is no number, or one too large, throws and ends
        // with used = 0.
        value = std::stod(text, &used);
    }
    catch (const std::exception&)
    {
        used = 0;
    }
    if (used == 0 || used != text.size() || value < low || value > high)
    {
        std::ostringstream range;
        range << low << " to " << high;
        FailAt(Line(key), "bad number '" + text + "' for '" + key + "' (" + range.str() + ")");
    }
    return value;
}

std::string CArtSection::Text(const std::string& key, size_t index) const
{
    return Value(key, index);
}

std::string CArtSection::Words(const std::string& key) const
{
    std::string words;
    for (const std::string& word : Line(key).values)
        words += (words.empty() ? "" : " ") + word;
    return words;
}

std::vector<CArtSection> ReadArtDescription(const std::string& path, const CArtSchema& schema)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    const std::string file = std::filesystem::path(path).filename().string();
    const auto fail = [&](int32_t line, const std::string& message)
    { throw std::runtime_error(file + ":" + std::to_string(line) + ": " + message); };
    std::vector<CArtSection> sections;
    std::string text;
    for (int32_t line = 1; std::getline(in, text); ++line)
    {
        std::istringstream words(text);
        std::vector<std::string> values;
        // Only a lone '#' ends the line, so "face #F3E8CF # note" keeps the colour and drops the
        // note.
        for (std::string word; words >> word && word != "#";)
            values.push_back(word);
        if (!values.empty() && values[0][0] == '#')
            continue;
        if (values.empty())
            continue;
        const std::string key = values.front();
        values.erase(values.begin());
        // Kinds are looked up before keys, so a key spelled like a kind would open a new section.
        if (schema.count(key))
        {
            if (values.size() != 1)
                fail(line, "a section is named by one word: " + key + " NAME");
            for (const CArtSection& section : sections)
                if (section.Kind() == key && section.Name() == values[0])
                    fail(line, key + " " + values[0] + " given twice");
            sections.emplace_back(file, key, values[0], line);
            continue;
        }
        if (sections.empty())
            fail(line, "'" + key + "' before the first section");
        // at() finds its entry, since a section is created only for a kind the schema holds.
        const std::vector<std::string>& keys = schema.at(sections.back().Kind());
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            fail(line, "unknown key '" + key + "' in " + sections.back().Kind() + " " +
                           sections.back().Name());
        sections.back().Add(key, {values, line});
    }
    return sections;
}

const CArtSection& FindArtSection(const std::vector<CArtSection>& sections, const std::string& kind,
                                  const std::string& name)
{
    // The result refers into the caller's vector and is valid only while that vector is neither
    // changed nor destroyed.
    for (const CArtSection& section : sections)
        if (section.Kind() == kind && section.Name() == name)
            return section;
    throw std::runtime_error("no section '" + kind + " " + name + "'");
}
