#include "tools/lexa/LexaCommands.h"
#include "tools/lexa/LexaPrintable.h"

#include "wordgame/WordInfoIndex.h"

#include <cstdio>
#include <string>

int RunDefine(LexaArguments arguments)
{
    if (arguments.size() != 1 || arguments[0].empty())
    {
        std::fprintf(stderr, "usage: lexa define WORD\n");
        return 2;
    }
    const std::string word(arguments[0]);
    // The game reads entries into buffers of this size.
    char text[256];
    if (!LookupWordInfo(word.c_str(), text, sizeof text))
    {
        std::printf("no entry\n");
        return 0;
    }
    // The head line and the definition after it, each ended by a line break.
    const std::string entry = text;
    const size_t headEnd = entry.find_first_of("\r\n\\");
    const size_t start = headEnd == std::string::npos ? entry.size() : headEnd + 2;
    const size_t end = start < entry.size() ? entry.find_first_of("\r\n\\", start) : entry.size();
    std::printf("%s\n", LexaPrintable(entry.substr(0, headEnd)).c_str());
    if (start < entry.size())
        std::printf("%s\n", LexaPrintable(entry.substr(start, end - start)).c_str());
    return 0;
}
