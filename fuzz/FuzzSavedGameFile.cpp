// A saved-game file read whole as the game reads one before loading it: the setup text, then
// the game with the setup's seat count and rules, then the seats' figures, whose players the
// database (here ids 0 to 3) must hold.

#include "fuzz/FuzzSupport.h"
#include "game/SavedGameText.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    IsSoundSavedGame(text, [](int32_t id) { return id < 4; });
    return 0;
}
