// mkdaw WORDLIST OUTPUT: builds the minimal word graph of a sorted word list as a ".daw" file.
#include "tools/mkdaw/WordGraphBuilder.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace
{
// Writes beside the target and renames, so an interrupted build never leaves half a graph.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out.flush())
            throw std::runtime_error("cannot write " + temporary);
    }
    std::filesystem::rename(temporary, path);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: mkdaw WORDLIST OUTPUT.daw\n");
        return 2;
    }
    try
    {
        const std::vector<std::string> words = ReadWordList(argv[1]);
        const std::vector<uint32_t> nodes = BuildWordGraph(words);
        const std::vector<uint8_t> bytes = WordGraphFileBytes(nodes);
        WriteFile(argv[2], bytes);
        std::printf("mkdaw: %zu words, %zu nodes, %zu bytes -> %s\n", words.size(), nodes.size(),
                    bytes.size(), argv[2]);
        return 0;
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "mkdaw: %s: %s\n", argv[1], error.what());
        return 1;
    }
}
