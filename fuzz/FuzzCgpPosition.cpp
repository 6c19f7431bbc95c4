// A position in the one-line notation (lexa --cgp): read into a game, written again, and the
// written line read back to the same line.

#include "fuzz/FuzzSupport.h"
#include "tools/selfplay/CgpPosition.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"

#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const CGameRulesPtr rules(CreateStandardRulesB());
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    CGameState game;
    std::string error;
    if (!ReadCgpPosition(line, rules.get(), &game, &error))
        return 0;
    const std::string written = WriteCgpPosition(game);
    CGameState again;
    FuzzCheck(ReadCgpPosition(written, rules.get(), &again, &error),
              "a written position does not read back");
    FuzzCheck(WriteCgpPosition(again) == written, "a written position reads back otherwise");
    return 0;
}
