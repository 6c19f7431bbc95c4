// mkwordinfo WORDLIST WORDNET_FOLDER OUTPUT_FOLDER
// Writes "Index.ifl" and "String.fil" for the words of the list that WordNet defines, and
// WordNet's licence as "WordNet-NOTICE.txt", into the output folder.
#include "tools/mkdaw/WordGraphBuilder.h"
#include "tools/mkwordinfo/WordInfoIndexBuilder.h"
#include "tools/mkwordinfo/WordNetGlosses.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
// Writes beside the target and renames, so an interrupted build never leaves half a file.
void WriteFile(const std::string& path, const void* data, size_t size)
{
    const std::string temporary = path + ".tmp";
    {
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        stream.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!stream.flush())
            throw std::runtime_error("cannot write " + temporary);
    }
    std::filesystem::rename(temporary, path);
}

const char* const kNoticeHeading =
    "The definitions in String.fil are taken from WordNet 3.0, shortened, under this licence:\n\n";
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: mkwordinfo WORDLIST WORDNET_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    try
    {
        const std::vector<std::string> words = ReadWordList(argv[1]);
        const CWordNetGlosses glosses(argv[2]);
        const std::string output = argv[3];

        CWordInfoIndexBuilder index;
        std::string texts;
        uint32_t shared = 0;
        for (const std::string& word : words)
        {
            std::string headLine, definition;
            if (!glosses.Describe(word, &headLine, &definition))
                continue;
            // Words that agree in the key's letters share its entry: the first keeps it.
            if (!index.Insert(word.c_str(), static_cast<uint32_t>(texts.size())))
            {
                ++shared;
                continue;
            }
            texts += headLine + "\r\n" + definition + "\r\n";
        }
        const std::vector<uint8_t> indexBytes = index.FileBytes();
        WriteFile(output + "/Index.ifl", indexBytes.data(), indexBytes.size());
        WriteFile(output + "/String.fil", texts.data(), texts.size());
        const std::string notice = kNoticeHeading + glosses.Notice();
        WriteFile(output + "/WordNet-NOTICE.txt", notice.data(), notice.size());
        std::printf("mkwordinfo: %u entries of %zu words (%u sharing a key); Index.ifl %zu bytes, "
                    "String.fil %zu bytes\n",
                    index.RecordCount() - 1, words.size(), shared, indexBytes.size(), texts.size());
        return 0;
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "mkwordinfo: %s\n", error.what());
        return 1;
    }
}
