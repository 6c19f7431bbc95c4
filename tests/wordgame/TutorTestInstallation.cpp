/*
 * Builds a temporary installation from two word lists and plays seeded computer games for tests
 * that need real positions. The constructor writes both graphs, drops the loaded lexicon and then
 * redirects the install path, so the next lookup reads the new lists. The destructor releases the
 * users of the graphs before the lexicon itself.
 */
#include "tests/wordgame/TutorTestInstallation.h"

#include "tests/wordgame/LexiconTestGraphs.h"
#include "wordgame/BestPlays.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/HintEngine.h"
#include "wordgame/Lexicon.h"
#include "wordgame/RegistryValue.h"

#include "tools/selfplay/SelfPlayGame.h"

CTutorTestInstallation::CTutorTestInstallation(const std::vector<std::string>& fullList,
                                               const std::vector<std::string>& commonList)
{
    WriteWordGraph(m_folder, "OrvexNA/NAList.daw", fullList);
    WriteWordGraph(m_folder, "OrvexNA/common.daw", commonList);
    ReleaseLexiconTable();
    SetInstallPathOverride(m_folder.Path());
}

CTutorTestInstallation::~CTutorTestInstallation()
{
    // The analysis players hold cursors on the graphs that go now.
    ReleaseHintEngine();
    ReleaseBestPlaysPlayer();
    ReleaseLexiconTable();
    ClearInstallPathOverride();
}

std::vector<CGameState> SelfPlayPositions(uint32_t seed, CGameRules* rules)
{
    std::vector<CGameState> positions;
    const int32_t ratings[2] = {2140, 2140};
    CSelfPlayGame game;
    // The callback receives a reference to the position, and push_back copies it, so later moves
    // don't alter the positions already collected.
    PlaySelfPlayGame(
        ratings, seed, &game,
        [&](const CGameState& position, int32_t) { positions.push_back(position); }, rules);
    return positions;
}
