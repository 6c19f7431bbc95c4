/*
 * Turns typed names into export paths, writes word lists and cuts information entries down to one
 * display line. WordListPath cleans the name through SanitizeFileName; an empty string stands for
 * no usable path. WordDefinition looks the word up in lower case and hands the entry it gets to
 * DefinitionFromEntry.
 */
#include "screens/WordListFiles.h"

#include "wordgame/WordInfoIndex.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace
{
// The name, the folder and ".txt" share one path buffer of the file layer.
constexpr size_t kMostPath = 259;
constexpr const char* kReplaced = "\\/:?\"<>|";
constexpr size_t kDefinitionBuffer = 256;
constexpr const char* kLineBreaks = "\r\n\\";
constexpr const char* kDefinitionEnd = ".                 ";
} // namespace

bool SanitizeFileName(char* name)
{
    bool clean = true;
    for (char* c = name; *c; ++c)
        if (std::strchr(kReplaced, *c))
        {
            *c = '_';
            clean = false;
        }
    return clean;
}

bool IsValidFileNameChar(char c)
{
    return c != 0 && !std::strchr("\"/:<>?\\^|", c);
}

bool IsWordPatternChar(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '?' || c == '*';
}

std::string WordListPath(const std::string& folder, const char* typedName)
{
    std::string name = typedName ? typedName : "";
    // A name such as ".." holds no replaced character and would lead out of the folder; an empty
    // name is caught here too.
    if (name.find_first_not_of('.') == std::string::npos)
        return "";
    SanitizeFileName(name.data());
    if (name.find('.') == std::string::npos)
        name += ".txt";
    std::string path = folder + "/" + name;
    return path.size() > kMostPath ? "" : path;
}

bool WriteWordList(const std::string& path, const std::vector<std::string>& words)
{
    // With an error code the call reports instead of throwing; a folder that is still missing
    // makes fopen fail below.
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool written = true;
    for (const std::string& word : words)
    {
        std::string line = word;
        for (char& c : line)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        line += "\r\n";
        written = written && std::fwrite(line.data(), 1, line.size(), file) == line.size();
    }
    // fclose comes first, so the file is closed even after a failed write, and a failed final
    // flush counts.
    return std::fclose(file) == 0 && written;
}

std::string WordDefinition(const char* word)
{
    char text[kDefinitionBuffer] = {};
    std::string lower = word ? word : "";
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (lower.empty() || !LookupWordInfo(lower.c_str(), text, sizeof text))
        return kNoDefinitionText;
    text[sizeof text - 1] = 0;
    return DefinitionFromEntry(text);
}

std::string DefinitionFromEntry(const std::string& entry)
{
    const size_t head = entry.find_first_of(kLineBreaks);
    // For "cat\r\nA pet\r\n" head is 3, start 5 and end 10, which gives "A pet"; min keeps start
    // inside an entry that stops at its break.
    const size_t start = head == std::string::npos ? 0 : std::min(head + 2, entry.size());
    const size_t end = entry.find_first_of(kLineBreaks, start);
    std::string shown =
        entry.substr(start, end == std::string::npos ? std::string::npos : end - start);
    shown += kDefinitionEnd;
    if (shown.size() > kDefinitionBuffer - 1)
        shown.resize(kDefinitionBuffer - 1);
    return shown;
}
