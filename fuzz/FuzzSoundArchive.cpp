// The sound archive: every entry of the table is read, and every sample's WAVE image with it.

#include "core/CoreSoundArchive.h"
#include "fuzz/FuzzSupport.h"

#include "plat/PlatWave.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzWriteInput("Lexavant.vks", data, size);
    CCoreSoundArchive archive;
    uint32_t count = 0;
    if (!archive.Open(path.c_str()) || !archive.ReadEntryCount(&count))
        return 0;
    for (uint32_t index = 0; index < count && index < 256; ++index)
    {
        CCoreSoundArchiveEntry entry;
        if (!archive.ReadEntry(index, &entry) || entry.kind != CORE_SOUND_KIND_SAMPLE)
            continue;
        std::vector<uint8_t> image(entry.size);
        CPlatWaveInfo info;
        if (archive.ReadData(entry, image.data()))
            PlatReadWaveInfo(image.data(), image.size(), &info);
    }
    return 0;
}
