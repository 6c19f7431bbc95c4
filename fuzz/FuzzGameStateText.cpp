// The game-state text a host sends a client on the state channel: loaded over a game of the
// client's rules and replayed to its end, as the client's referee does, then saved and loaded
// again.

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
    const int32_t moves = game.GetMoveCount();
    game.ReplayTo(moves);
    FuzzCheck(game.GetMoveCount() == moves, "replaying a loaded game changes its records");
    std::ostringstream saved;
    game.Save(saved);
    std::istringstream again(saved.str());
    CGameState reloaded;
    reloaded.Init(rules.get(), 2);
    FuzzCheck(reloaded.Load(again), "a replayed game does not load once saved");
    return 0;
}
