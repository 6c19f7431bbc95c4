// "BoardEffects.dat": the board's effect lines.

#include "fuzz/FuzzSupport.h"
#include "game/LexavantBoard.h"

#include <string>

// The limits leave room for a terminator: at most 127 characters of name and 259 of file. Input
// that yields no effects passes, as nothing is left to check.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzWriteInput("BoardEffects.dat", data, size);
    for (const BoardEffect& effect : ReadBoardEffects(path.c_str()))
        FuzzCheck(!effect.name.empty() && effect.name.size() < 128 && effect.file.size() < 260,
                  "an effect's name is empty or a field longer than its buffer");
    FuzzClearScratch();
    return 0;
}
