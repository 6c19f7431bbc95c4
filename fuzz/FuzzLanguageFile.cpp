// The language file, cut into lines as the localization table reads it.

#include "core/LocalizationLine.h"
#include "fuzz/FuzzSupport.h"

#include <cstring>
#include <vector>

// Cuts the text at line feeds and parses each line from a buffer of its own, until the text ends
// or a line is found corrupt.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    size_t end = size;
    // The text ends at the first 0x1A byte, if there is one.
    if (const void* stop = size ? std::memchr(text, 0x1A, size) : nullptr)
        end = size_t(static_cast<const char*>(stop) - text);
    for (size_t at = 0; at < end;)
    {
        const void* feed = std::memchr(text + at, '\n', end - at);
        const bool endsFile = feed == nullptr;
        const size_t lineEnd = endsFile ? end : size_t(static_cast<const char*>(feed) - text);
        size_t length = lineEnd - at;
        // A CR is dropped only before a line feed; a last line without one keeps it. The length
        // test stops an empty line from looking at the byte before it.
        if (!endsFile && length && text[lineEnd - 1] == '\r')
            --length;
        // Exactly the line, so reading outside it is caught.
        std::vector<char> line(text + at, text + at + length);
        std::vector<char> entry(length + 1);
        uint32_t id = 0;
        if (ParseLocalizationLine(line.data(), uint32_t(length), endsFile, entry.data(), &id) ==
            LOCALIZATION_LINE_CORRUPT)
            break;
        at = endsFile ? end : lineEnd + 1;
    }
    return 0;
}
