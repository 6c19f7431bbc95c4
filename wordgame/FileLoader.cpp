/*
 * Reads a file into one malloc block laid out as size, contents and four zero bytes, and reads the
 * size back from such a block.
 */
#include "wordgame/FileLoader.h"

#include "plat/PlatFile.h"

#include <cstdlib>
#include <cstring>
#include <vector>

uint8_t* LoadFileToMemory(const char* path)
{
    std::string found = path ? path : "";
    std::vector<uint8_t> contents;
    // The size limit keeps size + 8 from wrapping around in 32 bits.
    if (found.empty() || !PlatFindPath(found) || !PlatReadWholeFile(found, contents) ||
        contents.size() > UINT32_MAX - 8)
        return nullptr;
    const uint32_t size = static_cast<uint32_t>(contents.size());
    // A 10-byte file takes 18 bytes.
    auto* buffer = static_cast<uint8_t*>(std::malloc(size + 8u));
    if (!buffer)
        return nullptr;
    std::memcpy(buffer, &size, sizeof size);
    if (size)
        std::memcpy(buffer + 4, contents.data(), size);
    std::memset(buffer + 4 + size, 0, 4);
    return buffer;
}

uint32_t LoadedFileSize(const uint8_t* buffer)
{
    uint32_t size = 0;
    std::memcpy(&size, buffer, sizeof size);
    return size;
}
