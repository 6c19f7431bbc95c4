// The settings file "registry.reg": whatever is read from it must be written back as a text that
// reads the same, since every save rewrites the file from what was read.

#include "fuzz/FuzzSupport.h"
#include "plat/PlatRegistryText.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CPlatRegistryKeys keys;
    PlatParseRegistryText(std::string_view(reinterpret_cast<const char*>(data), size), keys);
    const std::string saved = PlatFormatRegistryText(keys);
    CPlatRegistryKeys reread;
    if (!PlatParseRegistryText(saved, reread).empty() || PlatFormatRegistryText(reread) != saved)
        std::abort();
    return 0;
}
