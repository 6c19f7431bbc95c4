// WAVE images, as the mixer takes them.

#include "fuzz/FuzzSupport.h"
#include "plat/PlatWave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CPlatWaveInfo info;
    if (PlatReadWaveInfo(data, size, &info) && info.dataBytes)
    {
        // The data it points at must lie within the image.
        volatile uint8_t last = info.data[info.dataBytes - 1];
        (void)last;
    }
    return 0;
}
