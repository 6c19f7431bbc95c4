#pragma once

#include "core/CoreAlloc.h"
#include "core/CoreString.h"

#include <cstdint>

// Data folders by index.
enum ECoreFolder : uint32_t
{
    CORE_FOLDER_OBJ = 0,
    CORE_FOLDER_DATA = 1,
    CORE_FOLDER_WAV = 2,
    CORE_FOLDER_MENU = 3,
    CORE_FOLDER_CURSOR = 4,
    CORE_FOLDER_FONTS = 5,
    CORE_FOLDER_SOUNDS = 6,
    CORE_FOLDER_MUSIC = 7,
    CORE_FOLDER_SMK = 8,
    CORE_FOLDER_PROGRAM = 9,
    CORE_FOLDER_SAVE = 10,
    CORE_FOLDER_GRAPHICS = 11,
    CORE_FOLDER_MOVIES = 12,
};

constexpr uint32_t CORE_MAX_PATH = 260;

// The program folder and its data folders. The program folder is read only: folders the
// program writes ("Save", "Data") lie below the user home instead, and a file is looked for
// below the user home before the program folder, so that what the program wrote replaces what
// it was installed with. Names are found exactly, else ignoring case. Paths come back with "/".
class CCoreFilePaths : public CCoreAllocated
{
public:
    CCoreFilePaths();
    ~CCoreFilePaths();
    CCoreFilePaths(const CCoreFilePaths&) = delete;
    CCoreFilePaths& operator=(const CCoreFilePaths&) = delete;

    bool Init(uint8_t discFallback, const CCoreString* discName);
    bool FindDiscRoot(CCoreString* out);
    bool GetFolder(CCoreString* out, uint32_t index, bool onDisc);
    bool FindFile(CCoreString* name, uint32_t index);
    // The folder below the user home where the program writes the files of "Save" or "Data";
    // false for the folders it only reads.
    bool GetWrittenFolder(CCoreString* out, uint32_t index);

    const CCoreString& GetProgramFolder() const { return m_programFolder; }

private:
    CCoreString m_discName;
    CCoreString m_programFolder;
    uint32_t m_cdRomDriveCount = 0;
    uint8_t m_initialised = 0;
    uint8_t m_discFallback = 0;
    uint8_t m_cdRomDrives[26] = {};
    CCoreString m_userFolder;
};

extern CCoreFilePaths* g_pFilePaths;

// Forms on the process's file paths over 260-byte buffers. A result that does not fit is
// reported as not found: GetFolderPath then writes an empty text, FindDataFile leaves the
// name as it was.
bool GetFolderPath(char* out, uint32_t index, bool onDisc);
bool FindDataFile(char* name, uint32_t index);

// Stands in for the folder of the running program (tests and tools); null restores it.
void SetProgramFolderOverride(const char* folder);
