// The game setup record that travels between machines: a record that decodes is encoded and
// decoded again.

#include "fuzz/FuzzSupport.h"
#include "wordgame/GameSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CGameSetup setup;
    if (!DecodeGameSetup(data, size, setup))
        return 0;
    uint8_t record[kGameSetupWireSize];
    EncodeGameSetup(setup, record);
    CGameSetup again;
    DecodeGameSetup(record, sizeof record, again);
    return 0;
}
