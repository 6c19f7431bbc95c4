// The word and hook value tables.

#include "fuzz/FuzzSupport.h"
#include "wordgame/WordValueTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzWriteInput("WordValue.dat", data, size);
    CWordValueTable table("WordValue.dat");
    if (table.LoadFile(path))
    {
        // Lookups need a table that loaded; the empty word tries the shortest key a caller could
        // pass.
        for (const char* word : {"cat", "zyzzyva", "", "qi"})
            table.Value(word);
    }
    return 0;
}
