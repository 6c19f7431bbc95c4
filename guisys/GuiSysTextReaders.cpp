#include "guisys/GuiSysTextReaders.h"

#include "core/CoreDebug.h"
#include "core/CoreFormat.h"

#include <string>

namespace
{

bool IsBlank(int character)
{
    return character == ' ' || character == '\t';
}

bool IsTokenSeparator(int character)
{
    return character == ' ' || character == '\t' || character == '\r' || character == '\n' ||
           character == ',';
}

// Reads up to the line end; false at the end of the file. A '\r' belongs to the line end only
// when a '\n' follows it.
bool ReadLine(std::string& line, size_t limit, std::FILE* file)
{
    line.clear();
    bool cut = false;
    int character = std::fgetc(file);
    if (character == EOF)
        return false;
    for (; character != EOF && character != '\n'; character = std::fgetc(file))
    {
        if (character == '\r')
        {
            const int next = std::fgetc(file);
            if (next == '\n')
                break;
            std::ungetc(next, file);
        }
        if (line.size() < limit)
            line.push_back(static_cast<char>(character));
        else
            cut = true;
    }
    if (cut)
    {
        char message[128];
        CoreFormat(message, sizeof message, "WARNING: A line longer than %d characters was cut.",
                   static_cast<int32_t>(limit));
        CoreDebugPrint(message);
    }
    return true;
}

// Keeps the meaningful part of a raw line: leading blanks skipped, a comment cut, every run of
// blanks kept as its first blank and one trailing blank removed.
void CondenseLine(const std::string& line, std::string& result)
{
    result.clear();
    size_t at = 0;
    while (at < line.size() && IsBlank(line[at]))
        ++at;
    for (; at < line.size() && line[at] != '#' && line[at] != ';'; ++at)
    {
        if (IsBlank(line[at]) && !result.empty() && IsBlank(result.back()))
            continue;
        result.push_back(line[at]);
    }
    if (!result.empty() && IsBlank(result.back()))
        result.pop_back();
}

// A byte 0xFF is the end of the input (a signed character read compares equal to EOF), for
// this call and every later one.
int ReadTokenCharacter(std::FILE* file)
{
    const int character = std::fgetc(file);
    if (character != 0xFF)
        return character;
    std::fseek(file, 0, SEEK_END);
    return EOF;
}

} // namespace

char* ReadRawLine(char* buf, int32_t size, std::FILE* file)
{
    if (!buf || size < 1 || !file)
        return nullptr;
    std::string line;
    if (!ReadLine(line, static_cast<size_t>(size) - 1, file))
        return nullptr;
    line.copy(buf, line.size());
    buf[line.size()] = 0;
    return buf;
}

char* ReadConfigLine(char* buf, int32_t size, std::FILE* file)
{
    if (!buf || size < 2 || !file)
        return nullptr;
    std::string line;
    std::string result;
    do
    {
        if (!ReadLine(line, static_cast<size_t>(size) - 1, file))
            return nullptr;
        CondenseLine(line, result);
    } while (result.empty());
    result.copy(buf, result.size());
    buf[result.size()] = 0;
    return buf;
}

int32_t ReadToken(char* buf, int32_t size, std::FILE* file)
{
    if (!buf || size < 2 || !file)
        return 0;
    int character = ReadTokenCharacter(file);
    for (;;)
    {
        while (character != EOF && IsTokenSeparator(character))
            character = ReadTokenCharacter(file);
        if (character != '#')
            break;
        while (character != EOF && character != '\n')
            character = ReadTokenCharacter(file);
    }
    if (character == EOF)
        return 0;
    int32_t stored = 0;
    for (;;)
    {
        buf[stored++] = static_cast<char>(character);
        if (stored == size - 1)
            break;
        character = ReadTokenCharacter(file);
        if (character == EOF || character == '#' || IsTokenSeparator(character))
            break;
    }
    buf[stored] = 0;
    return 1;
}
