/*
 * Reads the file in one bounded call, then builds the cleaned text in a local string, so out
 * changes only on success.
 */
#include "screens/ScreenTextFile.h"

#include <cstdio>
#include <cstring>
#include <vector>

bool ReadScreenTextFile(const char* path, std::string* out)
{
    std::FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file)
        return false;
    std::vector<char> bytes(kMostTextFileBytes);
    const size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    const size_t length = strnlen(bytes.data(), read);
    std::string text;
    text.reserve(length);
    // A lone CR stays: "a\r\nb\rc" loses only its first CR.
    for (size_t index = 0; index < length; ++index)
        if (bytes[index] != '\r' || index + 1 >= length || bytes[index + 1] != '\n')
            text += bytes[index];
    *out = std::move(text);
    return true;
}
