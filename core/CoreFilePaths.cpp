/*
 * Turns a folder index and a file name into a real path. Init settles two roots, one for the
 * program and one below the user home, and notes which drive letters are CD-ROM drives; until it
 * has run, the lookups return false. FindFile tries the user folder, then the program folder, then
 * the disc if Init was told to allow that. The free functions at the end reach the same lookups
 * through g_pFilePaths, which the constructor sets.
 */
#include "core/CoreFilePaths.h"

#include "plat/PlatDrives.h"
#include "plat/PlatFile.h"
#include "plat/PlatFileHandle.h"
#include "plat/PlatUserHome.h"

#include <cstring>
#include <string>

CCoreFilePaths* g_pFilePaths = nullptr;

namespace
{
// Indexed by ECoreFolder, so the order must follow that enumeration.
constexpr const char* kFolderNames[] = {"Obj",   "Data",     "Wav",   "Menu", "Cursor",
                                        "Fonts", "Sounds",   "Music", "Smk",  "",
                                        "Save",  "Graphics", "Movies"};
constexpr uint32_t kFolderCount = sizeof kFolderNames / sizeof kFolderNames[0];

bool g_programFolderOverridden = false;
std::string g_programFolderOverride;

// The folders that lie only below the user home: the program folder holds none of them.
bool IsUserFolder(uint32_t index)
{
    return index == CORE_FOLDER_SAVE;
}

// The folders the program writes to, below the user home. "Data" is also installed in the
// program folder, from which what the program never wrote is read.
bool IsWrittenFolder(uint32_t index)
{
    return index == CORE_FOLDER_SAVE || index == CORE_FOLDER_DATA;
}

// Gives a folder the closing slash that FolderBelow relies on when it appends a name: "/opt/game"
// becomes "/opt/game/".
std::string WithSeparator(std::string folder)
{
    folder = PlatNativePath(folder);
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

std::string Narrow(CCoreString& text)
{
    const char* narrow = text.GetAnsi();
    return narrow ? narrow : "";
}

// Finds the file (exactly, else ignoring case) and makes sure it opens for reading.
bool FindReadableFile(const std::string& folder, const std::string& name, std::string* found)
{
    std::string path = PlatJoinPath(folder, name);
    if (!PlatFindPath(path))
        return false;
    CPlatFileHandle file;
    if (!file.Open(path, PLAT_FILE_READ, PLAT_OPEN_EXISTING))
        return false;
    *found = path;
    return true;
}

std::string FolderBelow(const std::string& root, uint32_t index)
{
    return index == CORE_FOLDER_PROGRAM ? root : root + kFolderNames[index];
}
} // namespace

void SetProgramFolderOverride(const char* folder)
{
    // The flag is kept apart from the text, so null and an empty folder stay different. Init
    // copies the value, so a later call does not change an object that is already initialised.
    g_programFolderOverridden = folder != nullptr;
    g_programFolderOverride = folder ? WithSeparator(folder) : std::string();
}

CCoreFilePaths::CCoreFilePaths()
{
    g_pFilePaths = this;
}

CCoreFilePaths::~CCoreFilePaths()
{
    // A newer object may have taken the pointer over, so it is cleared only while it still points
    // here.
    if (g_pFilePaths == this)
        g_pFilePaths = nullptr;
}

bool CCoreFilePaths::Init(uint8_t discFallback, const CCoreString* discName)
{
    if (g_programFolderOverridden)
        m_programFolder = g_programFolderOverride.c_str();
    else
    {
        CCoreString programFile(PlatProgramFile().c_str());
        CCoreString drive, directory;
        programFile.SplitPath(&drive, &directory, nullptr, nullptr);
        m_programFolder = drive;
        m_programFolder += directory;
    }
    if (discName)
        m_discName = *discName;
    m_cdRomDriveCount = 0;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
    {
        const bool cdRom = PlatIsCdRomDrive(letter);
        // Stored by letter, 'A' at 0 to 'Z' at 25, so that FindDiscRoot asks only the CD-ROM
        // drives for a label.
        m_cdRomDrives[letter - 'A'] = cdRom ? 1 : 0;
        m_cdRomDriveCount += cdRom ? 1 : 0;
    }
    const std::string userFolder = WithSeparator(PlatUserHome());
    m_userFolder = userFolder.c_str();
    for (uint32_t index = 0; index < kFolderCount; ++index)
    {
        // The written folders are made up front, so that later writes find them in place.
        if (IsWrittenFolder(index))
            PlatCreateFolders(FolderBelow(userFolder, index));
    }
    m_initialised = 1;
    m_discFallback = discFallback;
    return true;
}

bool CCoreFilePaths::FindDiscRoot(CCoreString* out)
{
    if (!m_initialised || !out)
        return false;
    const std::string discName = Narrow(m_discName);
    for (char letter = 'A'; letter <= 'Z'; ++letter)
    {
        if (!m_cdRomDrives[letter - 'A'])
            continue;
        std::string label;
        if (!PlatGetVolumeLabel(letter, &label))
            label.clear();
        if (label == discName)
        {
            *out = WithSeparator(PlatGetDriveRootFolder(letter)).c_str();
            return true;
        }
    }
    return false;
}

// For "Data" this gives the installed folder, not the one written to; GetWrittenFolder gives that.
// With a bad index the result is false, but out already holds the root.
bool CCoreFilePaths::GetFolder(CCoreString* out, uint32_t index, bool onDisc)
{
    if (!m_initialised || !out)
        return false;
    if (onDisc)
    {
        if (!FindDiscRoot(out))
            return false;
    }
    else
        *out = IsUserFolder(index) ? m_userFolder : m_programFolder;
    if (index >= kFolderCount)
        return false;
    if (index != CORE_FOLDER_PROGRAM)
        *out += kFolderNames[index];
    return true;
}

bool CCoreFilePaths::GetWrittenFolder(CCoreString* out, uint32_t index)
{
    if (!m_initialised || !out || !IsWrittenFolder(index))
        return false;
    *out = m_userFolder;
    *out += kFolderNames[index];
    return true;
}

bool CCoreFilePaths::FindFile(CCoreString* name, uint32_t index)
{
    if (!m_initialised || !name || index >= kFolderCount)
        return false;
    const std::string wanted = Narrow(*name);
    if (wanted.empty())
        return false;
    std::string found;
    bool present = FindReadableFile(FolderBelow(Narrow(m_userFolder), index), wanted, &found);
    // A user folder is not looked for below the program folder, yet the disc is still tried for
    // it.
    if (!present && !IsUserFolder(index))
        present = FindReadableFile(FolderBelow(Narrow(m_programFolder), index), wanted, &found);
    if (!present && m_discFallback)
    {
        CCoreString root;
        present = FindDiscRoot(&root) &&
                  FindReadableFile(FolderBelow(Narrow(root), index), wanted, &found);
    }
    // The name is replaced only on success, so a caller can go on using the text it passed.
    if (present)
        *name = found.c_str();
    return present;
}

bool GetFolderPath(char* out, uint32_t index, bool onDisc)
{
    if (!g_pFilePaths || !out)
        return false;
    CCoreString folder(CORE_MAX_PATH);
    const bool found = g_pFilePaths->GetFolder(&folder, index, onDisc);
    const char* narrow = folder.GetAnsi();
    // 259 characters and the terminator fill the buffer; one more is refused.
    if (!narrow || std::strlen(narrow) >= CORE_MAX_PATH)
    {
        out[0] = 0;
        return false;
    }
    std::strcpy(out, narrow);
    return found;
}

bool FindDataFile(char* name, uint32_t index)
{
    // The result is written back into the same buffer, so that must be 260 bytes long. The
    // terminator is looked for within that length before the text is read as a string.
    if (!g_pFilePaths || !name || !std::memchr(name, 0, CORE_MAX_PATH))
        return false;
    CCoreString path(name);
    if (!g_pFilePaths->FindFile(&path, index))
        return false;
    const char* narrow = path.GetAnsi();
    if (!narrow || std::strlen(narrow) >= CORE_MAX_PATH)
        return false;
    std::strcpy(name, narrow);
    return true;
}
