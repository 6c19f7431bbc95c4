// Resource files (".gra"): every entry of a file that opens is loaded, graphics onto surfaces.

#include "core/CoreDirectDraw.h"
#include "core/CoreResource.h"
#include "core/CoreResourceFile.h"
#include "fuzz/FuzzSupport.h"

#include "plat/PlatDisplay.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CPlatDisplay display;
    g_pDirectDraw = &display;
    const std::string path = FuzzWriteInput("pictures.gra", data, size);
    CCoreResourceFile file;
    if (!file.Open(path.c_str()))
        return 0;
    for (int32_t index = 0; index < std::min(file.GetEntryCount(), 64); ++index)
        delete file.LoadResource(index, nullptr);
    return 0;
}
