#pragma once

#include "core/CoreGraphic.h"
#include "core/CoreResourceFile.h"

#include <cstdint>
#include <string>
#include <unordered_map>

// Writes graphics into one resource file, each stored picture once: a graphic whose header and
// pixels equal an earlier entry's becomes a second table entry for the same data, so a plate that
// several menus show, or a frame that an animation repeats, costs its bytes only once.
class CGraSharedEntries
{
public:
    explicit CGraSharedEntries(CCoreResourceFile& file) : m_file(file) {}

    // Appends graphic as the file's next entry; false when the file refuses it.
    bool Save(CCoreGraphic& graphic);

private:
    CCoreResourceFile& m_file;
    // The stored bytes of every picture written so far, with the entry that holds them.
    std::unordered_map<std::string, int32_t> m_entries;
};
