/*
 * Tries out a saved game by loading it into local objects. Setup, game and seat figures are read
 * from one stream, each starting where the last stopped, so their order is fixed.
 */
#include "game/SavedGameText.h"

#include "game/GameSetupText.h"

#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"

#include <istream>
#include <sstream>

bool ReadSeatFigures(std::istream& stream, const CKnownPlayer& isKnown, CSeatFigures* figures)
{
    for (int32_t seat = 0; seat < kGameSetupSeats; ++seat)
    {
        int32_t& id = figures->m_databaseIndex[seat];
        // On false, the seats read so far stay filled in figures.
        if (!(stream >> id >> figures->m_score[seat] >> figures->m_lastMoveScore[seat]) ||
            id < -3 || (id >= 0 && !isKnown(id)))
            return false;
    }
    return true;
}

bool IsSoundSavedGame(const std::string& text, const CKnownPlayer& isKnown)
{
    std::istringstream stream(text);
    CSetupText setup;
    if (!ReadSetupText(stream, &setup))
        return false;
    // Declared before the game, so the rules outlive the object that is given their raw pointer.
    CGameRulesPtr rules(setup.m_setup.m_playerCount == 1 ? CreateStandardRules()
                                                         : CreateStandardRulesB());
    if (!rules)
        return false;
    CGameState game;
    game.Init(rules.get(), static_cast<int32_t>(setup.m_setup.m_playerCount));
    CSeatFigures figures;
    return game.Load(stream) && ReadSeatFigures(stream, isKnown, &figures);
}
