/*
 * Supplies tests of stored game data with fixture paths, folder listings and player database
 * images built byte by byte. Header sets up the first 12 bytes, each Record appends 312 more and
 * Word patches the record appended last, so the calls must come in that order.
 */
#include "tests/game/GameTestSupport.h"

#include <filesystem>

std::string FixturePath(const std::string& name)
{
    return std::string(LEXAVANT_FIXTURES) + "/" + name;
}

std::vector<std::string> FoldersStartingWith(const std::string& folder, const std::string& prefix)
{
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && name.starts_with(prefix))
            found.push_back(entry.path().string());
    }
    return found;
}

CDatabaseBytes& CDatabaseBytes::Header(uint32_t version, int32_t slots, int32_t active)
{
    m_bytes.resize(12);
    Put32(0, version);
    Put32(4, static_cast<uint32_t>(slots));
    Put32(8, static_cast<uint32_t>(active));
    return *this;
}

CDatabaseBytes& CDatabaseBytes::Record(int32_t id, const char* name, bool inUse, uint8_t flagA,
                                       uint8_t flagB)
{
    const size_t start = m_bytes.size();
    m_bytes.resize(start + 312, 0);
    Put32(start, 105);
    Put32(start + 4, static_cast<uint32_t>(id));
    // A longer name is cut to 11 characters, which fill bytes 8 to 18, so it cannot run into flagA
    // at byte 19.
    for (size_t index = 0; name[index] && index < 11; ++index)
        m_bytes[start + 8 + index] = static_cast<uint8_t>(name[index]);
    m_bytes[start + 19] = flagA;
    m_bytes[start + 20] = flagB;
    m_bytes[start + 21] = inUse ? 1 : 0;
    return *this;
}

CDatabaseBytes& CDatabaseBytes::Word(bool tournament, int32_t word, uint32_t value)
{
    // Needs a Record before it. Tournament word 2, for example, lands at 152 + 4 * 2 = 160 within
    // the last record.
    const size_t record = m_bytes.size() - 312;
    Put32(record + (tournament ? 152 : 232) + 4 * static_cast<size_t>(word), value);
    return *this;
}

void CDatabaseBytes::Put32(size_t offset, uint32_t value)
{
    // Low byte first whatever the host's byte order: 312 is stored as 38 01 00 00 in hex.
    for (int index = 0; index < 4; ++index)
        m_bytes[offset + index] = static_cast<uint8_t>(value >> (8 * index));
}

CDataFolder::CDataFolder()
{
    std::filesystem::create_directories(m_data);
}
