// The word graph files: a graph that loads is walked from its root.

#include "fuzz/FuzzSupport.h"
#include "wordgame/Lexicon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzWriteInput("words.daw", data, size);
    // The q-as-qu rewrite changes the graph in place: an odd size tries it too.
    uint32_t* graph = LoadLexiconFile(path.c_str(), size % 2 == 1);
    if (graph)
    {
        LexiconNodeCount(graph);
        FindLexiconRoot(graph);
        FreeLexiconFile(graph);
    }
    return 0;
}
