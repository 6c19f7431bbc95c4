#pragma once

#include "plat/PlatClock.h"
#include "tools/selfplay/SelfPlayGame.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/Lexicon.h"
#include "wordgame/OrvexPlayer.h"
#include "wordgame/RegistryValue.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// The real word lists of the program folder and the standard two-player rules, for as long as
// the object lives.
class CSearchInstallation
{
public:
    CSearchInstallation()
    {
        ReleaseLexiconTable();
        SetInstallPathOverride(LEXAVANT_PROGRAM_DIR);
        m_rules.reset(CreateStandardRulesB());
    }
    ~CSearchInstallation()
    {
        m_rules.reset();
        ReleaseLexiconTable();
        ClearInstallPathOverride();
    }
    CSearchInstallation(const CSearchInstallation&) = delete;
    CSearchInstallation& operator=(const CSearchInstallation&) = delete;

    CGameRules* Rules() const { return m_rules.get(); }

private:
    CGameRulesPtr m_rules;
};

// Installs a clock for as long as the object lives.
class CClockOverride
{
public:
    explicit CClockOverride(IPlatClock* clock) { PlatSetClock(clock); }
    ~CClockOverride() { PlatSetClock(nullptr); }
    CClockOverride(const CClockOverride&) = delete;
    CClockOverride& operator=(const CClockOverride&) = delete;
};

inline int32_t UnseenBy(const CGameState& game, int32_t seat)
{
    uint16_t counts[kTileCodes];
    return game.GetUnseenTiles(seat, counts);
}

// The positions of a seeded game between static rows of the ladder (no deeper search decides
// how the game goes) that the filter keeps.
inline std::vector<CGameState>
StaticGamePositions(CGameRules* rules, uint32_t seed,
                    const std::function<bool(const CGameState&)>& keep)
{
    std::vector<CGameState> positions;
    const int32_t ratings[2] = {2063, 2063};
    CSelfPlayGame game;
    PlaySelfPlayGame(
        ratings, seed, &game,
        [&](const CGameState& position, int32_t)
        {
            if (keep(position))
                positions.push_back(position);
        },
        rules);
    return positions;
}

// A player at full strength with the given deeper searches, seated on turn in the position.
inline std::unique_ptr<COrvexPlayer> SearchingPlayer(const CGameState& game, CGameRules* rules,
                                                     bool quickEndgame, bool treeEndgame,
                                                     bool simulate)
{
    std::unique_ptr<COrvexPlayer> player(CreateOrvexPlayer(2140, 0));
    player->SetStrength(false, 1024, -1, quickEndgame, treeEndgame, simulate);
    player->SetGameState(game, rules, game.GetSeatOnTurn());
    return player;
}

// The saved text of a game with both racks: equal texts, equal positions.
inline std::string PositionText(const CGameState& game)
{
    std::ostringstream text;
    game.Save(text);
    for (int32_t seat = 0; seat < game.GetPlayerCount(); ++seat)
        text << "rack " << game.GetRack(seat) << "\n";
    return text.str();
}
