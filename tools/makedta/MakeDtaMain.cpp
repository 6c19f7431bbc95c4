// Builds a language file (".dta") from its source: the same lines in UTF-8, checked so that
// every line the source means as an entry is one the game stores, written in the OEM code
// page the game reads. Usage: makedta SOURCE OUTPUT
#include "core/CoreCodePages.h"
#include "core/LocalizationLine.h"

#include "plat/PlatFile.h"

#include <cstdio>
#include <exception>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
struct SEntry
{
    uint32_t id;
    std::string text; // UTF-8
    int line;
};

std::string Where(const std::string& source, int line)
{
    return source + ":" + std::to_string(line) + ": ";
}

bool IsCommentOrEmpty(const std::string& line)
{
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos)
        return true;
    size_t end = line.find_first_of(" \t", at);
    return line.substr(at, end == std::string::npos ? std::string::npos : end - at).find('/') !=
           std::string::npos;
}

// The game keeps a backslash before any other character and drops that character: in a
// source that is a slip, so only the escapes \" \n \r \t and \\ are accepted.
void CheckEscapes(const std::string& source, int lineNumber, const std::string& line)
{
    const size_t open = line.find('"');
    for (size_t at = open == std::string::npos ? line.size() : open + 1; at < line.size(); ++at)
    {
        if (line[at] == '"')
            return;
        if (line[at] != '\\')
            continue;
        if (at + 1 >= line.size() || std::string("\"nrt\\").find(line[at + 1]) == std::string::npos)
            throw std::runtime_error(Where(source, lineNumber) +
                                     "unknown escape (use \\\" \\n \\r \\t or \\\\)");
        ++at;
    }
}

std::string FileName(const std::string& path)
{
    const std::string native = PlatNativePath(path);
    const size_t slash = native.rfind('/');
    return slash == std::string::npos ? native : native.substr(slash + 1);
}

std::vector<SEntry> ReadSource(const std::string& source)
{
    std::vector<uint8_t> bytes;
    if (!PlatReadWholeFile(source, bytes))
        throw std::runtime_error(source + ": cannot read");
    const std::string contents(bytes.begin(), bytes.end());
    std::vector<SEntry> entries;
    int lineNumber = 0;
    for (size_t at = 0; at < contents.size();)
    {
        size_t feed = contents.find('\n', at);
        const bool last = feed == std::string::npos;
        std::string line = contents.substr(at, last ? std::string::npos : feed - at);
        at = last ? contents.size() : feed + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (IsCommentOrEmpty(line))
            continue;
        CheckEscapes(source, lineNumber, line);
        std::vector<char> text(line.size() + 1, 0);
        uint32_t id = 0;
        const ELocalizationLine kind = ParseLocalizationLine(
            line.data(), static_cast<uint32_t>(line.size()), false, text.data(), &id);
        if (kind != LOCALIZATION_LINE_ENTRY)
            throw std::runtime_error(Where(source, lineNumber) +
                                     "not an entry the game would store (id 0 to 65535, a blank, "
                                     "then a text that is not empty between double quotes)");
        entries.push_back({id, text.data(), lineNumber});
    }
    return entries;
}

// The texts of one id must stand together: a later one would never be found.
void CheckLists(const std::string& source, const std::vector<SEntry>& entries)
{
    std::set<uint32_t> closed;
    for (size_t index = 0; index < entries.size(); ++index)
    {
        const uint32_t id = entries[index].id;
        if (closed.count(id))
            throw std::runtime_error(Where(source, entries[index].line) + "id " +
                                     std::to_string(id) + " already used by an earlier list");
        if (index + 1 == entries.size() || entries[index + 1].id != id)
            closed.insert(id);
    }
}

char32_t NextCodePoint(const std::string& text, size_t& at)
{
    const auto lead = static_cast<unsigned char>(text[at++]);
    int extra = lead < 0x80         ? 0
                : (lead >> 5) == 6  ? 1
                : (lead >> 4) == 14 ? 2
                : (lead >> 3) == 30 ? 3
                                    : -1;
    if (extra < 0)
        throw std::runtime_error("not UTF-8");
    char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i)
    {
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) >> 6) != 2)
            throw std::runtime_error("not UTF-8");
        code = code << 6 | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    return code;
}

// The text in the OEM code page, escaped so that the game reads it back unchanged.
std::string Encode(const std::string& source, const SEntry& entry)
{
    std::string out;
    const std::string& text = entry.text;
    for (size_t at = 0; at < text.size();)
    {
        const char32_t code = NextCodePoint(text, at);
        unsigned char oem = 0;
        if (code > 0xFFFF || !UnicodeToOem(static_cast<char16_t>(code), &oem))
            throw std::runtime_error(Where(source, entry.line) +
                                     "a character the OEM code page lacks");
        switch (oem)
        {
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\\':
            // Written as a backslash and a dropped partner; the quote that closes the text
            // would then be taken literally, so a text cannot end with one.
            if (at >= text.size())
                throw std::runtime_error(Where(source, entry.line) +
                                         "a text may not end with a backslash");
            out += "\\\\";
            break;
        default:
            out += static_cast<char>(oem);
            break;
        }
    }
    return out;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: makedta SOURCE OUTPUT\n");
        return 2;
    }
    try
    {
        const std::string source = argv[1];
        const std::vector<SEntry> entries = ReadSource(source);
        CheckLists(source, entries);
        std::string file =
            "/ Made by makedta from " + FileName(source) + "; edit the source, not this file.\r\n";
        for (const SEntry& entry : entries)
            file += std::to_string(entry.id) + " \"" + Encode(source, entry) + "\"\r\n";
        if (!PlatWriteFileAtomically(argv[2], file.data(), file.size()))
            throw std::runtime_error(std::string(argv[2]) + ": cannot write");
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "makedta: %s\n", error.what());
        return 1;
    }
    return 0;
}
