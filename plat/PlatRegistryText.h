#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

constexpr uint32_t PLAT_REG_SZ = 1;
constexpr uint32_t PLAT_REG_BINARY = 3;
constexpr uint32_t PLAT_REG_DWORD = 4;

// The text form of the settings file: "[key\path]" lines, each followed by its values as
// "name"=sz:"text", "name"=dword:0000002a or "name"=hex(type):01,02. Key paths and value names
// are kept as written and found by their lower-case form.
struct CPlatRegistryValue
{
    uint32_t type = 0;
    std::vector<uint8_t> data;
};

struct CPlatRegistryKey
{
    std::string name;
    std::map<std::string, std::pair<std::string, CPlatRegistryValue>> values; // lower name ->
};

using CPlatRegistryKeys = std::map<std::string, CPlatRegistryKey>; // lower path -> key

std::string PlatRegistryLower(std::string_view text);
// A key path without the separators at its ends.
std::string PlatRegistryTrimKeyPath(std::string_view key);

// Reads the file's text into keys. Damaged lines are skipped; their line numbers are returned,
// so that the caller can say so.
std::vector<int32_t> PlatParseRegistryText(std::string_view text, CPlatRegistryKeys& keys);
std::string PlatFormatRegistryText(const CPlatRegistryKeys& keys);
