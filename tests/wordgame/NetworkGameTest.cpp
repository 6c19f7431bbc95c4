#include "tests/wordgame/FakeGameMachine.h"
#include "tests/wordgame/TestLexicon.h"
#include "tests/wordgame/TestPlayers.h"
#include "wordgame/GameController.h"
#include "wordgame/Lexicon.h"
#include "wordgame/LexiconCursor.h"
#include "wordgame/Referee.h"
#include "wordgame/ScriptedPlayer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace
{
constexpr uint32_t kHost = 10;
constexpr uint32_t kClientA = 20;
constexpr uint32_t kClientB = 30;
constexpr uint32_t kGameWaitMs = 120000;

// Seat 0 a human at the host, seats 1 and 2 humans at the clients, seat 3 the host's computer.
CGameSetup NetworkSetup(uint32_t localNode)
{
    CGameSetup setup;
    const uint32_t kinds[] = {PT_HUMAN, PT_REMOTE, PT_REMOTE, PT_AI};
    const uint32_t nodes[] = {kHost, kClientA, kClientB, kHost};
    for (int32_t seat = 0; seat < 4; ++seat)
    {
        CGameSetupSeat& entry = setup.m_seats[seat];
        entry.m_kind = kinds[seat];
        std::snprintf(entry.m_name, sizeof entry.m_name, "Seat%d", seat);
        entry.m_node = nodes[seat];
        entry.m_strength = 1500;
        entry.m_tileCount = 7;
    }
    setup.m_playerCount = 4;
    setup.m_localNode = localNode;
    setup.m_hostNode = kHost;
    setup.m_loseTurnOnFailedChallenge = 1;
    return setup;
}

// One machine of the game: its controller lives on its user-interface thread, where the
// person at it answers every move request with the scripted choice.
class CNetworkMachine
{
public:
    CNetworkMachine(uint32_t node, CFakeNetwork* network) : m_machine(node, network)
    {
        m_machine.m_nextSetup = NetworkSetup(node);
        m_controller = std::make_unique<CGameController>(&m_machine);
        m_controller->SetComputerDelay(0);
        m_lexicon.reset(OpenFullLexicon(kLexiconPlain));
        m_machine.m_onGetMove = [this](const CPlayerRequestPtr& request)
        {
            request->AnswerMove(ChooseScriptedMove(
                *request->m_game, static_cast<int32_t>(request->Seat()), *m_lexicon));
        };
        m_machine.m_onChangeHost = [this](uint32_t node) { m_controller->ChangeHost(node); };
        m_machine.StartUi();
    }

    ~CNetworkMachine()
    {
        m_machine.StopUi();
        m_controller.reset();
    }

    bool Do(std::function<void(CGameController&)> command)
    {
        return m_machine.RunOnUiAndWait([this, command] { command(*m_controller); }, kTestWaitMs);
    }

    bool IsRunning() const { return m_controller->GetReferee().IsRunning(); }
    CGameState Game() const { return m_controller->GetReferee().CopyGameState(); }
    int32_t MoveCount() const { return Game().GetMoveCount(); }

private:
    CFakeMachine m_machine;
    std::unique_ptr<CGameController> m_controller;
    std::unique_ptr<CLexiconCursor> m_lexicon;
};

uint32_t Checksum(const CGameState& game)
{
    return game.ComputeChecksum(game.GetMoveCount(), false);
}

void ExpectSameGame(const CGameState& one, const CGameState& other)
{
    EXPECT_TRUE(one.IsGameOver());
    EXPECT_TRUE(other.IsGameOver());
    ASSERT_EQ(one.GetMoveCount(), other.GetMoveCount());
    EXPECT_EQ(Checksum(one), Checksum(other));
    for (int32_t seat = 0; seat < one.GetPlayerCount(); ++seat)
        EXPECT_EQ(one.GetPlayerScore(seat), other.GetPlayerScore(seat)) << seat;
}

class NetworkGameTest : public ::testing::Test
{
protected:
    void StartAll()
    {
        ASSERT_TRUE(m_clientA.Do([](CGameController& c) { EXPECT_TRUE(c.StartNewGame()); }));
        ASSERT_TRUE(m_clientB.Do([](CGameController& c) { EXPECT_TRUE(c.StartNewGame()); }));
        ASSERT_TRUE(m_host.Do([](CGameController& c) { EXPECT_TRUE(c.StartNewGame()); }));
    }

    bool WaitForTheEnd(std::initializer_list<const CNetworkMachine*> machines)
    {
        return WaitUntil(
            [&]
            {
                for (const CNetworkMachine* machine : machines)
                {
                    if (machine->IsRunning())
                        return false;
                }
                return true;
            },
            kGameWaitMs);
    }

    CTestLexicon m_lexicon;
    CFakeNetwork m_network;
    CNetworkMachine m_host{kHost, &m_network};
    CNetworkMachine m_clientA{kClientA, &m_network};
    CNetworkMachine m_clientB{kClientB, &m_network};
};
} // namespace

TEST_F(NetworkGameTest, AHostAndTwoClientsEndWithTheSameGame)
{
    StartAll();
    ASSERT_TRUE(WaitForTheEnd({&m_host, &m_clientA, &m_clientB}));
    const CGameState host = m_host.Game();
    EXPECT_GT(host.GetMoveCount(), 10);
    ExpectSameGame(host, m_clientA.Game());
    ExpectSameGame(host, m_clientB.Game());
    EXPECT_EQ(m_network.SentOnChannel(CHANNEL_REMOTE_MIGRATEHOST), 0);
    EXPECT_EQ(m_network.SentLocalTurns(), 0);
    // Every game starts with the host sending it to each client.
    EXPECT_EQ(m_network.SentOnChannel(CHANNEL_STATE), 2);
}

TEST_F(NetworkGameTest, AClientLeavingDuringTheGameLeavesTheOthersInStep)
{
    StartAll();
    ASSERT_TRUE(WaitUntil([&] { return m_host.MoveCount() >= 8; }, kGameWaitMs));
    ASSERT_TRUE(m_clientB.Do([](CGameController& c) { c.Stop(false); }));
    m_network.Leave(kClientB);
    ASSERT_TRUE(m_host.Do([](CGameController& c) { c.RemovePlayer(kClientB); }));
    ASSERT_TRUE(m_clientA.Do([](CGameController& c) { c.RemovePlayer(kClientB); }));
    ASSERT_TRUE(WaitForTheEnd({&m_host, &m_clientA}));

    const CGameState host = m_host.Game();
    ExpectSameGame(host, m_clientA.Game());
    EXPECT_TRUE(host.GetPlayerRecord(2).m_removed);
    int32_t dropped = 0;
    for (int32_t index = 0; index < host.GetMoveCount(); ++index)
        dropped += host.GetMove(index)->IsDroppedTurn() ? 1 : 0;
    EXPECT_GT(dropped, 0);
    EXPECT_EQ(m_network.SentLocalTurns(), 0);
}

TEST_F(NetworkGameTest, WhenTheHostLeavesAClientTakesOverAndTheGameGoesOnAlike)
{
    StartAll();
    ASSERT_TRUE(WaitUntil([&] { return m_host.MoveCount() >= 8; }, kGameWaitMs));
    ASSERT_TRUE(m_host.Do([](CGameController& c) { c.Stop(false); }));
    m_network.Leave(kHost);
    // The network layer tells every machine that the host has gone, and A that it hosts now;
    // A's word of the new host reaches B as a message.
    ASSERT_TRUE(m_clientB.Do([](CGameController& c) { c.RemovePlayer(kHost); }));
    ASSERT_TRUE(m_clientA.Do(
        [](CGameController& c)
        {
            c.RemovePlayer(kHost);
            c.MigrateHost();
        }));
    ASSERT_TRUE(WaitUntil([&] { return m_clientA.IsRunning(); }, kTestWaitMs));
    ASSERT_TRUE(WaitForTheEnd({&m_clientA, &m_clientB}));

    const CGameState a = m_clientA.Game();
    ExpectSameGame(a, m_clientB.Game());
    EXPECT_TRUE(a.GetPlayerRecord(0).m_removed);
    EXPECT_FALSE(a.GetPlayerRecord(3).m_removed);
    EXPECT_EQ(m_network.SentOnChannel(CHANNEL_REMOTE_MIGRATEHOST), 1);
    EXPECT_EQ(m_network.SentLocalTurns(), 0);
}
