#pragma once

// The text descriptions the tools make the game's data from (data/art, data/character,
// data/sound, data/movies). A description is a list of sections; a section starts with a line
// "KIND NAME" and holds the lines "KEY VALUE..." below it:
//
//   tiles light
//     face #F3E8CF          # a colour, #RRGGBB or #RRGGBBAA
//     letter-size 17.5      # a number
//     font DejaVuSans-Bold.ttf
//
// Blank lines, lines whose first word starts with '#' and everything after a lone '#' are ignored.
// Each kind of section allows its own keys. A key the schema marks with a leading '*' may come
// any number of times: those lines are kept in file order, as steps to follow. An unknown kind or
// key, another key given twice, a missing key or a bad value is an error that names the file and
// the line.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CDescriptionLine
{
public:
    CDescriptionLine(std::string file, int32_t line, std::string key,
                     std::vector<std::string> values)
        : m_file(std::move(file)), m_line(line), m_key(std::move(key)), m_values(std::move(values))
    {
    }

    const std::string& Key() const { return m_key; }
    size_t Count() const { return m_values.size(); }

    // 0xAARRGGBB, not premultiplied.
    uint32_t Colour(size_t index) const;
    double Number(size_t index, double low, double high) const;
    const std::string& Text(size_t index) const;
    // The words from the index on, joined by single blanks.
    std::string Words(size_t first = 0) const;

    // Throws the message with this line's file and line number.
    [[noreturn]] void Fail(const std::string& message) const;

private:
    const std::string& Value(size_t index) const;

    std::string m_file;
    int32_t m_line;
    std::string m_key;
    std::vector<std::string> m_values;
};

class CDescriptionSection
{
public:
    CDescriptionSection(std::string file, std::string kind, std::string name, int32_t line)
        : m_file(std::move(file)), m_kind(std::move(kind)), m_name(std::move(name)), m_line(line)
    {
    }

    const std::string& Kind() const { return m_kind; }
    const std::string& Name() const { return m_name; }
    bool Has(const std::string& key) const { return m_lines.count(key) != 0; }

    uint32_t Colour(const std::string& key, size_t index = 0) const;
    std::vector<uint32_t> Colours(const std::string& key) const;
    double Number(const std::string& key, double low, double high, size_t index = 0) const;
    std::string Text(const std::string& key, size_t index = 0) const;
    // All the key's words, joined by single blanks.
    std::string Words(const std::string& key) const;
    size_t Count(const std::string& key) const;
    const CDescriptionLine& Line(const std::string& key) const;
    // The lines of the repeatable keys, in file order.
    const std::vector<CDescriptionLine>& Steps() const { return m_steps; }

    // Throws the message with this section's file and line.
    [[noreturn]] void Fail(const std::string& message) const;

    void Add(CDescriptionLine line, bool repeatable);

private:
    std::string m_file;
    std::string m_kind;
    std::string m_name;
    int32_t m_line;
    std::map<std::string, CDescriptionLine> m_lines;
    std::vector<CDescriptionLine> m_steps;
};

// The kinds a description may hold, each with the keys its sections allow ("*key" repeatable).
using CDescriptionSchema = std::map<std::string, std::vector<std::string>>;

// Reads a description; throws std::runtime_error "FILE:LINE: ..." on any fault.
std::vector<CDescriptionSection> ReadDescription(const std::string& path,
                                                 const CDescriptionSchema& schema);

// The one section of that kind and name; throws when there is none.
const CDescriptionSection& FindDescriptionSection(const std::vector<CDescriptionSection>& sections,
                                                  const std::string& kind, const std::string& name);
