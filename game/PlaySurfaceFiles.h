#pragma once

// The play surface's access to its picture files and options: the graphics folder's resource
// files opened and read entry by entry through the engine's checked reader, and the dwords and
// bools below the application's "\Options" key, written with their default when missing.

#include "core/CoreResourceFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCoreGraphic;

// The graphics folder's file of that name, opened; false (and logged) when it cannot be.
bool OpenGraphicsFile(CCoreResourceFile* file, const char* name);
// The file's graphic entries in order, each loaded; a picture that fails ends the list.
std::vector<std::unique_ptr<CCoreGraphic>> LoadGraphicEntries(CCoreResourceFile* file,
                                                              size_t limit = SIZE_MAX);
// A picture file kept open, whose graphic entries are loaded one at a time by position.
class CPictureFile
{
public:
    bool Open(const char* name);
    void Close();
    bool IsOpen() const { return m_open; }
    int32_t Count() const { return int32_t(m_indices.size()); }
    // Null when the position is outside the file or the entry is damaged.
    std::unique_ptr<CCoreGraphic> Load(int32_t position);
    std::vector<std::unique_ptr<CCoreGraphic>> LoadAll(size_t limit = SIZE_MAX);

private:
    CCoreResourceFile m_file;
    std::vector<uint32_t> m_indices;
    bool m_open = false;
};

// One graphic entry by its position among the file's graphic entries; null when missing.
std::unique_ptr<CCoreGraphic> LoadGraphicEntry(CCoreResourceFile* file, int32_t position);
// Only the positions of the entries (x, y of each header).
bool ReadGraphicPositions(CCoreResourceFile* file, std::vector<std::pair<int32_t, int32_t>>* out);

// The options key's dword or bool; a missing value is written as the default and taken;
// an unopenable key gives the default.
uint32_t ReadOptionDword(const std::string& applicationKey, const char* name, uint32_t fallback);
bool ReadOptionBool(const std::string& applicationKey, const char* name, bool fallback);
// -1 when the key or the value is missing.
int64_t ReadOptionDwordIfPresent(const std::string& applicationKey, const char* name);
void WriteOptionDword(const std::string& applicationKey, const char* name, uint32_t value);
void WriteOptionBool(const std::string& applicationKey, const char* name, bool value);
