// mkvalues FULL_LIST COMMON_LIST OUTPUT_FOLDER
// Writes the word value table "WordValue.dat" and the hook value table "HookValue.dat".
#include "tools/mkdaw/WordGraphBuilder.h"
#include "tools/mkvalues/ValueTableBuilder.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace
{
// Writes beside the target and renames, so an interrupted build never leaves half a table.
void WriteTable(const std::string& path, const std::vector<CValueTableEntry>& entries)
{
    // Built before the temporary file is opened, so an overflow error leaves the disk untouched.
    const std::vector<uint8_t> bytes = ValueTableFileBytes(entries);
    const std::string temporary = path + ".tmp";
    {
        // The inner block closes the stream before the rename. A failed open or write leaves the
        // stream in a failed state, so the one test after the flush covers both. The folder must
        // exist, as opening a file does not create it.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out.flush())
            throw std::runtime_error("cannot write " + temporary);
    }
    std::filesystem::rename(temporary, path);
    uint64_t total = 0;
    for (const CValueTableEntry& entry : entries)
        total += entry.m_weight;
    // The temporary path made for the file name lives until the end of this statement, long enough
    // for the call to read its characters.
    std::printf("mkvalues: %s: %zu entries, total %llu, %zu bytes\n",
                std::filesystem::path(path).filename().c_str(), entries.size(),
                static_cast<unsigned long long>(total), bytes.size());
}
} // namespace

int main(int argc, char** argv)
{
    // Wrong usage exits with 2, a failed build with 1.
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: mkvalues FULL_LIST COMMON_LIST OUTPUT_FOLDER\n");
        return 2;
    }
    try
    {
        const std::vector<std::string> words = ReadWordList(argv[1]);
        const std::vector<std::string> commonWords = ReadWordList(argv[2]);
        // A set, because the builders look up each word of the full list in it.
        const std::set<std::string> common(commonWords.begin(), commonWords.end());
        const std::string output = argv[3];
        WriteTable(output + "/WordValue.dat", BuildWordValues(words, common));
        WriteTable(output + "/HookValue.dat", BuildHookValues(words, common));
        return 0;
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "mkvalues: %s\n", error.what());
        return 1;
    }
}
