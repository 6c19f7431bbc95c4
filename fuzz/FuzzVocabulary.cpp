// A player's vocabulary file, read as the player's statistics and written back when the
// vocabulary is let go.

#include "fuzz/FuzzSupport.h"
#include "wordgame/Vocabulary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzScratchFolder();
    const std::string path = CVocabulary::FilePath(1);
    FuzzWriteInput(path.substr(FuzzScratchFolder().size() + 1), data, size);
    {
        CVocabulary vocabulary;
        vocabulary.Load("player", 1);
        const int32_t record = vocabulary.FindOrAddWord("quixotic", true);
        vocabulary.CountEncounter(record, true);
        vocabulary.MarkLoadedWordAndPlural("cat", 1);
    }
    FuzzClearScratch();
    return 0;
}
