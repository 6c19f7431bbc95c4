#pragma once

#include <cstdint>
#include <string>

constexpr int32_t REGISTRY_SUCCESS = 0;
constexpr int32_t REGISTRY_NOT_FOUND = 2;
constexpr int32_t REGISTRY_MORE_DATA = 234;

// The key of the installation's settings below the local-machine root.
inline constexpr const char* kLexavantRegistryKey = "Software\\Corvix Interactive\\Lexavant v2.0";

// Reads a value below the local-machine root; the path's last component names the value.
// On entry size holds the buffer's size; on success it holds the value's size.
int32_t ReadRegistryValue(const char* path, void* buffer, uint32_t* size);

// The installation folder (registry value "Path", no trailing separator). Tests and tools may
// override it for the whole process.
int32_t GetInstallPath(std::string* path);
void SetInstallPathOverride(const std::string& path);
void ClearInstallPathOverride();

// The path of a file in the installation's lexicon folder "OrvexNA".
bool GetLexiconFilePath(const char* name, std::string* path);
