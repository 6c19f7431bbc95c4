/*
 * Reads the language file into a list on first use and answers lookups from it. Load finds the
 * language in the registry, reads the whole file into memory and cuts it into lines; ReadLine
 * parses each and appends the entries in file order, which GetString needs to step through texts
 * sharing an id. The free functions at the end all work on the one global table. Returned texts
 * belong to the list nodes and must not be freed by callers.
 */
#include "core/LocalizationTable.h"

#include "core/CoreApplicationServices.h"
#include "core/CoreCodePages.h"
#include "core/CoreFile.h"
#include "core/CoreFilePaths.h"
#include "core/CoreFormat.h"
#include "core/CoreRegistry.h"
#include "core/LocalizationLine.h"

#include "plat/PlatDebugOutput.h"
#include "plat/PlatFile.h"
#include "plat/PlatMessageBox.h"

#include <cstring>
#include <string>
#include <vector>

CLocalizationTable g_LocalizationTable;

namespace
{
const char kEmptyText[] = "";
const char kDefaultLanguage[] = "USEng";

void ReportReadError(uint32_t lineNumber, const char* message)
{
    char text[512];
    CoreFormat(text, sizeof text, "\nError reading Localization Table on line %d:\n%s", lineNumber,
               message);
    PlatDebugOutput(text);
}

// The language named in the application's key; false when the key cannot be used.
bool ReadLanguage(char* language, uint32_t size)
{
    if (!g_pApplication)
        return false;
    CCoreString keyPath = g_pApplication->GetRegistryKeyPath();
    const char* key = keyPath.GetAnsi();
    CCoreRegistry registry;
    if (!key || registry.Open(key, true) != CORE_REGISTRY_OK)
        return false;
    // Falling back to the default still counts as success; only a missing application object or an
    // unusable key makes this function fail.
    if (registry.GetString("Language", language, size) != CORE_REGISTRY_OK)
    {
        // Only a missing value is written back; one that cannot be read is left as it is.
        if (registry.GetValueSize("Language") < 0)
            registry.SetString("Language", kDefaultLanguage);
        std::strcpy(language, kDefaultLanguage);
    }
    registry.Close();
    return true;
}

bool ReadLanguageFile(const char* language, std::vector<char>* contents)
{
    char folder[CORE_MAX_PATH];
    if (!GetFolderPath(folder, CORE_FOLDER_DATA, false))
        return false;
    const std::string path = PlatJoinPath(folder, std::string(language) + ".dta");
    CCoreFile file;
    if (!file.Open(path.c_str(), CORE_FILE_READ))
        return false;
    // The size is the position after seeking to the end, so the file must be rewound before
    // reading. A short read counts as failure.
    const uint32_t size = file.Seek(0, 2);
    if (size == CORE_FILE_INVALID_POSITION || file.Seek(0, 0) != 0)
        return false;
    contents->resize(size);
    return file.Read(contents->data(), 1, size) == size;
}
} // namespace

CLocalizationTable::CLocalizationTable() : CCoreList(false) {}

CLocalizationTable::~CLocalizationTable()
{
    // Done here and not left to the base class: once this destructor has finished, virtual calls
    // no longer reach the FreeNode below, which releases the texts.
    RemoveAll();
}

void CLocalizationTable::FreeNode(CCoreListNode* node)
{
    // The text goes first, because its pointer is stored in the node that the base class then
    // frees.
    CoreFree(reinterpret_cast<void*>(node->m_data));
    CCoreList::FreeNode(node);
}

bool CLocalizationTable::Load()
{
    if (m_loaded)
        return true;
    m_lineNumber = 0;
    char language[256];
    if (!ReadLanguage(language, sizeof language))
        return false;

    std::vector<char> contents;
    if (!ReadLanguageFile(language, &contents))
    {
        PlatMessageBox("Could not open the language file.", "Lexavant 2.0", PLAT_MB_OK);
        ReportReadError(m_lineNumber, "Could not open the language file.");
        return false;
    }

    // Read as a text-mode file: CR LF ends a line like LF, and Ctrl-Z ends the file.
    size_t end = contents.size();
    // An empty vector may have a null data pointer, so memchr is called only when there are bytes
    // to search.
    if (const void* stop = end ? std::memchr(contents.data(), 0x1A, end) : nullptr)
        end = static_cast<size_t>(static_cast<const char*>(stop) - contents.data());
    bool intact = true;
    for (size_t at = 0; at < end;)
    {
        const void* feed = std::memchr(contents.data() + at, '\n', end - at);
        const bool endsFile = feed == nullptr;
        const size_t lineEnd =
            endsFile ? end : static_cast<size_t>(static_cast<const char*>(feed) - contents.data());
        size_t length = lineEnd - at;
        // Only a CR directly before the LF is removed. For the seven bytes of 1 "A" CR LF, lineEnd
        // is 6, the length drops to 5 and the next line starts at 7.
        if (!endsFile && length && contents[lineEnd - 1] == '\r')
            --length;
        ++m_lineNumber;
        if (length > UINT32_MAX - 1 ||
            !ReadLine(contents.data() + at, static_cast<uint32_t>(length), endsFile))
        {
            ReportReadError(m_lineNumber, "Localization Line is corrupt.");
            intact = false;
            break;
        }
        at = endsFile ? end : lineEnd + 1;
    }
    // Set after a corrupt line too, so the file is not read again and the earlier texts stay in
    // use. The failures above return before this, so the next lookup tries again.
    m_loaded = 1;
    return intact;
}

bool CLocalizationTable::ReadLine(const char* line, uint32_t length, bool endsFile)
{
    if (length == 0)
        return true;
    std::vector<char> text(size_t{length} + 1, 0);
    uint32_t id = 0;
    const ELocalizationLine kind = ParseLocalizationLine(line, length, endsFile, text.data(), &id);
    if (kind == LOCALIZATION_LINE_CORRUPT)
        return false;
    if (kind != LOCALIZATION_LINE_ENTRY)
        return true;
    // Measured to the first zero byte, so a text containing one is cut there.
    const size_t size = std::strlen(text.data()) + 1;
    auto* copy = static_cast<char*>(CoreAlloc(static_cast<uint32_t>(size)));
    if (!copy)
        return false;
    std::memcpy(copy, text.data(), size);
    OemToAnsiInPlace(copy);
    // The list takes over the copy only on success; on failure it must be freed here.
    if (!AddTail(reinterpret_cast<uintptr_t>(copy), id))
    {
        CoreFree(copy);
        return false;
    }
    return true;
}

const char* CLocalizationTable::GetString(uint32_t id, int32_t n)
{
    if (!m_loaded && !Load())
        return kEmptyText;
    CCoreListNode* node = FindField(0, id, nullptr, nullptr);
    // Counts from 0 and stops where the run of equal ids ends. With ids 7, 7, 9, 7 in the list, n
    // = 1 gives the second text, while n = 2 meets the 9 and gives the empty text.
    for (int32_t step = 0; node && step < n; ++step)
    {
        node = node->m_next;
        if (node && node->m_tag != id)
            node = nullptr;
    }
    return node ? reinterpret_cast<const char*>(node->m_data) : kEmptyText;
}

bool LoadLocalization()
{
    return g_LocalizationTable.Load();
}

const char* GetLocalizedString(uint32_t id, int32_t n)
{
    return g_LocalizationTable.GetString(id, n);
}

int32_t CopyLocalizedString(uint32_t id, char* dest, int32_t max, int32_t n)
{
    const char* text = GetLocalizedString(id, n);
    if (!dest || max <= 0)
        return 1;
    // One byte is reserved for the terminator: with max 5, "Hello" becomes "Hell" and a zero, and
    // "Hi" is followed by three zeros.
    const size_t room = static_cast<size_t>(max) - 1;
    const size_t length = std::strlen(text);
    const size_t kept = length < room ? length : room;
    std::memcpy(dest, text, kept);
    std::memset(dest + kept, 0, static_cast<size_t>(max) - kept);
    return 1;
}

intptr_t GetLocalizedText(uint32_t id, int32_t n)
{
    return reinterpret_cast<intptr_t>(GetLocalizedString(id, n));
}
