// The saved-game text: a game read from it is saved and read again, as the game does when it
// keeps a game it loaded.

#include "fuzz/FuzzSupport.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"

#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const CGameRulesPtr rules(CreateStandardRulesB());
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    CGameState game;
    game.Init(rules.get(), 2);
    if (!game.Load(in))
        return 0;
    std::ostringstream saved;
    game.Save(saved);
    std::istringstream again(saved.str());
    CGameState reloaded;
    reloaded.Init(rules.get(), 2);
    reloaded.Load(again);
    return 0;
}
