// The definitions: the index "Index.ifl" and the texts "String.fil" it points into. The input
// is a u32 (little-endian) byte count of the index, the index, and the texts.

#include "fuzz/FuzzSupport.h"
#include "wordgame/RegistryValue.h"
#include "wordgame/WordInfoIndex.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool installed = []
    {
        SetInstallPathOverride(FuzzScratchFolder() + "/install");
        return true;
    }();
    (void)installed;
    if (size < 4)
        return 0;
    const size_t indexBytes = std::min<size_t>(size - 4, data[0] | data[1] << 8 | data[2] << 16 |
                                                             static_cast<size_t>(data[3]) << 24);
    const std::string index = FuzzWriteInput("install/OrvexNA/Index.ifl", data + 4, indexBytes);
    FuzzWriteInput("install/OrvexNA/String.fil", data + 4 + indexBytes, size - 4 - indexBytes);
    if (OpenWordInfoIndex(index.c_str()))
    {
        char text[512];
        for (const char* word : {"cat", "aardvark", "zymurgy", "qi", "abcdefghijklmnopqrstuvwxyz"})
            LookupWordInfo(word, text, sizeof text);
    }
    CloseWordInfoIndex();
    return 0;
}
