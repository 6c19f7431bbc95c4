#include "wordgame/Player.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

namespace
{
// Keeps what each refresh of its game said about the rule set.
class CRulesWatcher : public CPlayer
{
public:
    int32_t GetMove(CMove*, CEvent*, CEvent*) override { return 0; }
    bool GetChallenge(CEvent*, CEvent*) override { return false; }
    void SetState(bool rulesChanged) override { m_rulesChanged.push_back(rulesChanged); }

    std::vector<bool> m_rulesChanged;
};

CGameRules* BuildRules(void* storage)
{
    return new (storage) CGameRules(15, 0, 50, true, 7, 7, 6, 6, true, 0, GAME_STANDARD,
                                    "aabcdeeefghiijklmnoopqrrsttuvwxyz", false, "");
}
} // namespace

// A long-lived player (the analysis player of the best plays) built its cursors for a rule set
// that was freed; the next rule set may take the same address and must not reuse them.
TEST(Player, ANewRuleSetAtTheAddressOfAFreedOneIsAChangeOfRules)
{
    alignas(CGameRules) unsigned char storage[sizeof(CGameRules)];
    CRulesWatcher player;
    CGameRules* first = BuildRules(storage);
    CGameState game;
    game.Init(first, 2);
    player.SetGameState(game, first, 0);
    player.SetGameState(game, first, 0);
    first->~CGameRules();

    CGameRules* second = BuildRules(storage);
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    game.Init(second, 2);
    player.SetGameState(game, second, 0);
    EXPECT_EQ(player.m_rulesChanged, (std::vector<bool>{true, false, true}));
    second->~CGameRules();
}
