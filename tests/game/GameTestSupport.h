#pragma once

#include "tests/support/FileBytes.h"
#include "tests/support/TemporaryFolder.h"

#include <cstdint>
#include <string>
#include <vector>

// What the game library's tests share: a data folder of their own, and a writer that lays
// out player database bytes by hand, field by field at the file's offsets, so that the
// database's own encoder is checked against it rather than against itself.

std::string FixturePath(const std::string& name);
// The folders below folder whose names begin with prefix.
std::vector<std::string> FoldersStartingWith(const std::string& folder, const std::string& prefix);

class CDatabaseBytes
{
public:
    CDatabaseBytes& Header(uint32_t version, int32_t slots, int32_t active);
    // A record of zero statistics; Word then sets single statistics words of the last record.
    CDatabaseBytes& Record(int32_t id, const char* name, bool inUse, uint8_t flagA = 0,
                           uint8_t flagB = 1);
    CDatabaseBytes& Word(bool tournament, int32_t word, uint32_t value);
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    void Put32(size_t offset, uint32_t value);

    std::vector<uint8_t> m_bytes;
};

// A data folder in a temporary folder, with the database and record paths in it.
struct CDataFolder
{
    CTemporaryFolder m_folder;
    std::string m_data = m_folder.File("Data");
    std::string m_database = m_data + "/PlayerDataBase.dat";
    std::string m_records = m_data + "/GameDatabase.dat";
    std::string m_index = m_data + "/GameDatabase.idx";

    CDataFolder();
    std::string File(const std::string& name) const { return m_data + "/" + name; }
};
