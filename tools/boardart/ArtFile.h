#pragma once

// One picture file being written: graphics appended in entry order through the engine's resource
// writer, which writes the table when the file is closed; a picture added twice is stored once.

#include "core/CoreGraphic.h"
#include "core/CoreResourceFile.h"
#include "tools/gra/GraSharedEntries.h"

#include <cstdint>
#include <string>

class CArtFile
{
public:
    // Throws when the file cannot be created; capacity is the number of entries it will hold.
    CArtFile(const std::string& path, int32_t capacity);
    void Add(CCoreGraphic& graphic);
    // Throws unless exactly capacity entries were added.
    void Close();

private:
    std::string m_path;
    int32_t m_capacity;
    int32_t m_added = 0;
    CCoreResourceFile m_file;
    CGraSharedEntries m_shared{m_file};
};
