#include "bench/BenchSupport.h"

#include "tools/selfplay/SelfPlayGame.h"
#include "wordgame/GameRules.h"
#include "wordgame/OrvexPlayer.h"
#include "wordgame/RegistryValue.h"

CGameRules* BenchRules()
{
    static const CGameRulesPtr rules = []
    {
        SetInstallPathOverride(LEXAVANT_PROGRAM_DIR);
        return CGameRulesPtr(CreateStandardRulesB());
    }();
    return rules.get();
}

std::vector<CBenchPosition>
TopRatedPositions(uint32_t games,
                  const std::function<bool(const CGameState& game, int32_t seat)>& keep)
{
    std::vector<CBenchPosition> positions;
    COrvexPlayer::SetDefaultSearchLimits({4, 50});
    for (uint32_t seed = 1; seed <= games; ++seed)
    {
        const int32_t ratings[2] = {2140, 2140};
        CSelfPlayGame game;
        PlaySelfPlayGame(
            ratings, seed, &game,
            [&](const CGameState& position, int32_t seat)
            {
                if (keep(position, seat))
                    positions.push_back({position, seat});
            },
            BenchRules());
    }
    COrvexPlayer::SetDefaultSearchLimits({});
    return positions;
}
