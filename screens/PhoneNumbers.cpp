/*
 * Keeps a short list of phone numbers in fixed zero-ended entries and moves it to and from a file.
 * Load reads the bytes and has Decode check and clean them; RememberPhoneNumber changes the list
 * in memory only, and Save writes what Encode lays out. The first empty entry ends the list for
 * both searching and showing.
 */
#include "screens/PhoneNumbers.h"

#include "core/CoreFilePaths.h"
#include "plat/PlatFile.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace
{
constexpr const char* kFileName = "PhoneNumbers.dat";

// The user home's "Data" folder, where the program writes the file; empty without one.
std::string WrittenFolder()
{
    CCoreString folder;
    if (!g_pFilePaths || !g_pFilePaths->GetWrittenFolder(&folder, CORE_FOLDER_DATA))
        return {};
    const char* narrow = folder.GetAnsi();
    return narrow ? narrow : "";
}

// At most limit bytes of the file; false when it cannot be opened or read.
bool ReadStart(const std::string& path, size_t limit, std::vector<uint8_t>* bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes->assign(limit, 0);
    file.read(reinterpret_cast<char*>(bytes->data()), std::streamsize(limit));
    // Reaching the end early sets the fail and end flags but not the bad one, so a short file
    // passes and is trimmed to the bytes really read.
    if (file.bad())
        return false;
    bytes->resize(size_t(file.gcount()));
    return true;
}
} // namespace

uint32_t IsPhoneNumberChar(uint8_t character)
{
    return (character >= '0' && character <= '9') || character == ',' || character == '*';
}

CPhoneNumbers::EReadResult CPhoneNumbers::Decode(const std::vector<uint8_t>& bytes)
{
    bool damaged = bytes.size() != kFileSize;
    for (size_t k = 0; k < kEntryCount; ++k)
    {
        std::array<uint8_t, kEntrySize>& entry = m_entries[k];
        entry.fill(0);
        const size_t start = k * kEntrySize;
        // A file of 100 bytes fills entry 0, gives entry 1 its 36 remaining bytes and leaves the
        // others zero.
        if (start < bytes.size())
            std::copy_n(bytes.begin() + ptrdiff_t(start),
                        std::min(kEntrySize, bytes.size() - start), entry.begin());
        // Finds an entry of 64 bytes without an ending zero. It must run before the next step,
        // which writes that zero and would hide the damage.
        if (entry[kLongestNumber] != 0 && std::find(entry.begin(), entry.end(), 0) == entry.end())
            damaged = true;
        entry[kLongestNumber] = 0;
        for (size_t at = 0; at < kLongestNumber && entry[at] != 0; ++at)
            if (!IsPhoneNumberChar(entry[at]))
            {
                damaged = true;
                // Clears from the bad character to the end: "12a4" becomes "12".
                std::fill(entry.begin() + ptrdiff_t(at), entry.end(), 0);
                break;
            }
    }
    return damaged ? READ_DAMAGED : READ_GOOD;
}

std::vector<uint8_t> CPhoneNumbers::Encode() const
{
    std::vector<uint8_t> bytes;
    bytes.reserve(kFileSize);
    for (const auto& entry : m_entries)
        bytes.insert(bytes.end(), entry.begin(), entry.end());
    return bytes;
}

void CPhoneNumbers::RememberPhoneNumber(const char* number)
{
    // Cut to 63 characters, so the zero fill in put leaves an ending zero.
    const size_t length = std::min(std::strlen(number), kLongestNumber);
    const auto put = [&](std::array<uint8_t, kEntrySize>& entry)
    {
        entry.fill(0);
        std::memcpy(entry.data(), number, length);
    };
    for (auto& entry : m_entries)
    {
        // Entries are filled from the front, so reaching an empty one means the number was not
        // found before it.
        if (entry[0] == 0)
        {
            put(entry);
            return;
        }
        if (std::strncmp(reinterpret_cast<const char*>(entry.data()), number, kEntrySize) == 0)
            return;
    }
    // Moving from the back shifts each entry one place without overwriting one not yet moved. The
    // last is lost, and entry 0 is free to be replaced.
    std::move_backward(m_entries.begin(), m_entries.end() - 1, m_entries.end());
    put(m_entries[0]);
}

std::vector<std::string> CPhoneNumbers::Shown() const
{
    std::vector<std::string> numbers;
    for (size_t k = 0; k < kEntryCount && m_entries[k][0] != 0; ++k)
        numbers.emplace_back(Entry(k));
    return numbers;
}

CPhoneNumbers::EReadResult CPhoneNumbers::Load()
{
    // Cleared first, so a missing or unreadable file leaves an empty list.
    for (auto& entry : m_entries)
        entry.fill(0);
    std::vector<uint8_t> bytes;
    // A file of ours that cannot be read is not written over either.
    const std::string folder = WrittenFolder();
    const std::string written = folder.empty() ? folder : PlatJoinPath(folder, kFileName);
    // An existing file in the user's folder decides the result even when damaged; the program's
    // copy is used only when there is none. The extra byte lets Decode see a longer file as 641
    // bytes and not take it for a good one.
    if (!written.empty() && PlatFileExists(written))
        return ReadStart(written, kFileSize + 1, &bytes) ? Decode(bytes) : READ_UNREADABLE;
    char path[CORE_MAX_PATH] = {};
    std::strncpy(path, kFileName, sizeof path - 1);
    if (!FindDataFile(path, CORE_FOLDER_DATA))
        return READ_MISSING;
    return ReadStart(path, kFileSize + 1, &bytes) ? Decode(bytes) : READ_UNREADABLE;
}

// The result of Load is not remembered here, so leaving a damaged file alone is up to the caller.
bool CPhoneNumbers::Save() const
{
    const std::string folder = WrittenFolder();
    if (folder.empty() || !PlatCreateFolders(folder))
        return false;
    const std::vector<uint8_t> bytes = Encode();
    return PlatWriteFileAtomically(PlatJoinPath(folder, kFileName), bytes.data(), bytes.size());
}
