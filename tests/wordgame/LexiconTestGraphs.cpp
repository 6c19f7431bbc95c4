/*
 * Turns word lists or raw nodes into graph files on disk and loads them back through the lexicon's
 * own loader, so tests read graphs by the same route as real files. LoadWordGraph goes through
 * WriteWordGraph and WriteGraphFile, and the returned pointer releases the graph with
 * FreeLexiconFile.
 */
#include "tests/wordgame/LexiconTestGraphs.h"

#include "tools/mkdaw/WordGraphBuilder.h"
#include "wordgame/Lexicon.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

void CGraphDeleter::operator()(uint32_t* graph) const
{
    FreeLexiconFile(graph);
}

void WriteGraphFile(const std::string& path, const std::vector<uint32_t>& nodes)
{
    // Names may contain folders, as "OrvexNA/common.daw" does, and opening a stream doesn't create
    // them.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const std::vector<uint8_t> bytes = WordGraphFileBytes(nodes);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

std::string WriteWordGraph(const CTemporaryFolder& folder, const std::string& name,
                           std::vector<std::string> words)
{
    std::sort(words.begin(), words.end());
    // unique drops only adjacent repeats, hence the sort before it.
    words.erase(std::unique(words.begin(), words.end()), words.end());
    const std::string path = folder.File(name);
    WriteGraphFile(path, BuildWordGraph(words));
    return path;
}

GraphPointer LoadWordGraph(const CTemporaryFolder& folder, std::vector<std::string> words,
                           bool qAsQu)
{
    const std::string path = WriteWordGraph(folder, "words.daw", std::move(words));
    return GraphPointer(LoadLexiconFile(path.c_str(), qAsQu));
}
