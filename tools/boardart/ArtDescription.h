#pragma once

// The text descriptions the board art is drawn from (data/art/*.txt). A description is a list of
// sections; a section starts with a line "KIND NAME" and holds the lines "KEY VALUE..." below it:
//
//   tiles light
//     face #F3E8CF          # a colour, #RRGGBB or #RRGGBBAA
//     letter-size 17.5      # a number
//     font DejaVuSans-Bold.ttf
//
// Blank lines, lines whose first word starts with '#' and everything after a lone '#' are ignored.
// Each kind of section allows its own keys; an unknown kind or key, a key given twice, a missing
// key or a bad value is an error that names the file and the line.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct CArtLine
{
    std::vector<std::string> values;
    int32_t line = 0;
};

class CArtSection
{
public:
    CArtSection(std::string file, std::string kind, std::string name, int32_t line)
        : m_file(std::move(file)), m_kind(std::move(kind)), m_name(std::move(name)), m_line(line)
    {
    }

    const std::string& Kind() const { return m_kind; }
    const std::string& Name() const { return m_name; }
    bool Has(const std::string& key) const { return m_lines.count(key) != 0; }

    // 0xAARRGGBB, not premultiplied.
    uint32_t Colour(const std::string& key, size_t index = 0) const;
    std::vector<uint32_t> Colours(const std::string& key) const;
    double Number(const std::string& key, double low, double high, size_t index = 0) const;
    std::string Text(const std::string& key, size_t index = 0) const;
    // All the key's words, joined by single blanks.
    std::string Words(const std::string& key) const;
    size_t Count(const std::string& key) const;

    // Throws the message with this section's file and line.
    [[noreturn]] void Fail(const std::string& message) const;

    void Add(const std::string& key, CArtLine line);

private:
    const CArtLine& Line(const std::string& key) const;
    const std::string& Value(const std::string& key, size_t index) const;
    [[noreturn]] void FailAt(const CArtLine& line, const std::string& message) const;

    std::string m_file;
    std::string m_kind;
    std::string m_name;
    int32_t m_line;
    std::map<std::string, CArtLine> m_lines;
};

// The kinds a description may hold, each with the keys its sections allow.
using CArtSchema = std::map<std::string, std::vector<std::string>>;

// Reads a description; throws std::runtime_error "FILE:LINE: ..." on any fault.
std::vector<CArtSection> ReadArtDescription(const std::string& path, const CArtSchema& schema);

// The one section of that kind and name; throws when there is none.
const CArtSection& FindArtSection(const std::vector<CArtSection>& sections, const std::string& kind,
                                  const std::string& name);
