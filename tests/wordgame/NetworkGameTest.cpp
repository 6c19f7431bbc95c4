/*
 * Plays whole games in one process between a host and two clients joined by a fake network, and
 * checks that the machines still in play finish with identical games. Each machine answers move
 * requests on its own user-interface thread, while the test thread sends it commands and waits for
 * them. Both clients must start before the host, and a machine's thread must stop before its
 * controller goes. Beside an undisturbed game, the tests cover a client or the host leaving, a
 * challenge and time penalties.
 */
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
#include <string>

namespace
{
constexpr uint32_t kHost = 10;
constexpr uint32_t kClientA = 20;
constexpr uint32_t kClientB = 30;
constexpr uint32_t kGameWaitMs = 120000;

// Seat 0 a human at the host, seats 1 and 2 humans at the clients, seat 3 the host's computer.
CGameSetup NetworkSetup(uint32_t localNode, bool timePenalties)
{
    // Each machine of a game gets the same seats and differs only in m_localNode. Seats 1 and 2
    // therefore read PT_REMOTE even on the client they belong to, and the node number tells whose
    // seat it is.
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
    setup.m_timePenalties = timePenalties ? 1 : 0;
    return setup;
}

// One machine of the game: its controller lives on its user-interface thread, where the
// person at it answers every move request with the scripted choice, unless the test's own
// choice gives an answer first.
class CNetworkMachine
{
public:
    using Choice =
        std::function<bool(const CPlayerRequest& request, CLexiconCursor& lexicon, CMove* answer)>;

    CNetworkMachine(uint32_t node, CFakeNetwork* network, bool timePenalties = false,
                    Choice choice = nullptr)
        : m_machine(node, network), m_choice(std::move(choice))
    {
        m_machine.m_nextSetup = NetworkSetup(node, timePenalties);
        m_controller = std::make_unique<CGameController>(&m_machine);
        m_controller->SetComputerDelay(0);
        m_lexicon.reset(OpenFullLexicon(kLexiconPlain));
        // The seat comes from the request, so one callback serves whichever seat the machine is
        // asked to play.
        m_machine.m_onGetMove = [this](const CPlayerRequestPtr& request)
        {
            CMove answer;
            if (!m_choice || !m_choice(*request, *m_lexicon, &answer))
                answer = ChooseScriptedMove(*request->m_game, static_cast<int32_t>(request->Seat()),
                                            *m_lexicon);
            request->AnswerMove(answer);
        };
        m_machine.m_onChangeHost = [this](uint32_t node) { m_controller->ChangeHost(node); };
    }

    // Stops the thread first, because its callbacks use the controller and the lexicon. The
    // controller is then dropped by hand: members die in reverse order, so the lexicon would
    // otherwise go before it.
    ~CNetworkMachine()
    {
        m_machine.StopUi();
        m_controller.reset();
    }

    // Writes the field from the test thread without going through Do, so the tests call it before
    // StartUi.
    void SetTimeUsed(uint32_t milliseconds) { m_machine.m_timeUsedMs = milliseconds; }
    void StartUi() { m_machine.StartUi(); }

    // Runs the command on the user-interface thread and waits for it, so consecutive calls from a
    // test keep their order across machines. The closure captures the command by value and so owns
    // its copy.
    bool Do(std::function<void(CGameController&)> command)
    {
        return m_machine.RunOnUiAndWait([this, command] { command(*m_controller); }, kTestWaitMs);
    }

    bool IsRunning() const { return m_controller->GetReferee().IsRunning(); }
    bool IsHost() const { return m_controller->GetReferee().IsHost(); }
    CGameState Game() const { return m_controller->GetReferee().CopyGameState(); }
    int32_t MoveCount() const { return Game().GetMoveCount(); }

private:
    CFakeMachine m_machine;
    Choice m_choice;
    std::unique_ptr<CGameController> m_controller;
    std::unique_ptr<CLexiconCursor> m_lexicon;
};

uint32_t Checksum(const CGameState& game)
{
    return game.ComputeChecksum(game.GetMoveCount(), false);
}

void ExpectSameGame(const CGameState& one, const CGameState& other)
{
    // The ASSERT on the move count leaves only this helper, not the calling test.
    EXPECT_TRUE(one.IsGameOver());
    EXPECT_TRUE(other.IsGameOver());
    ASSERT_EQ(one.GetMoveCount(), other.GetMoveCount());
    EXPECT_EQ(Checksum(one), Checksum(other));
    for (int32_t seat = 0; seat < one.GetPlayerCount(); ++seat)
        EXPECT_EQ(one.GetPlayerScore(seat), other.GetPlayerScore(seat)) << seat;
}

void StartAll(CNetworkMachine& host, CNetworkMachine& clientA, CNetworkMachine& clientB)
{
    // All three threads run before the first command, since Do needs a thread to run on. The host
    // starts last, so both clients have begun when it sends out the game.
    for (CNetworkMachine* machine : {&host, &clientA, &clientB})
        machine->StartUi();
    auto start = [](CGameController& controller) { EXPECT_TRUE(controller.StartNewGame()); };
    ASSERT_TRUE(clientA.Do(start));
    ASSERT_TRUE(clientB.Do(start));
    ASSERT_TRUE(host.Do(start));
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

// The opening play: two tiles of the rack that make no word.
bool PlayANonWord(const CPlayerRequest& request, CLexiconCursor& lexicon, CMove* answer)
{
    const CGameState& game = *request.m_game;
    if (game.GetMoveCount() != 0)
        return false;
    const std::string rack = game.GetRack(static_cast<int32_t>(request.Seat()));
    for (size_t first = 0; first < rack.size(); ++first)
    {
        for (size_t second = 0; second < rack.size(); ++second)
        {
            const char word[] = {rack[first], rack[second], 0};
            // Blanks are passed over because the move is recorded with no blank positions, and
            // first == second would use one tile twice. Two equal letters at different places on
            // the rack still make a pair.
            if (first == second || word[0] == '?' || word[1] == '?' || lexicon.IsWord(word))
                continue;
            // Row 7 from column 6 puts the second letter on the centre square (7, 7), which an
            // opening play must cover.
            answer->Set(word, 7, 6, true, -1, -1, false, 2);
            return true;
        }
    }
    return false;
}

// The seat on turn challenges a refused word instead of playing.
bool ChallengeARefusedWord(const CPlayerRequest& request, CLexiconCursor&, CMove* answer)
{
    if (!request.m_mayChallenge || !request.m_game->LastMoveFormedInvalidWord())
        return false;
    *answer = CMove();
    answer->m_challenger = static_cast<int8_t>(request.Seat());
    return true;
}

// Members are built in this order and destroyed in reverse, so the network exists before the
// machines that take its address and outlives them. The leading :: in StartAll reaches the free
// function that the member of the same name hides.
class NetworkGameTest : public ::testing::Test
{
protected:
    void StartAll() { ::StartAll(m_host, m_clientA, m_clientB); }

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
    // The leaving machine stops first, then drops off the network, and only then do the others
    // remove its node.
    ASSERT_TRUE(m_clientB.Do([](CGameController& c) { c.Stop(false); }));
    m_network.Leave(kClientB);
    ASSERT_TRUE(m_host.Do([](CGameController& c) { c.RemovePlayer(kClientB); }));
    ASSERT_TRUE(m_clientA.Do([](CGameController& c) { c.RemovePlayer(kClientB); }));
    ASSERT_TRUE(WaitForTheEnd({&m_host, &m_clientA}));

    const CGameState host = m_host.Game();
    ExpectSameGame(host, m_clientA.Game());
    // Seat 2 is client B's. At least one dropped turn must be on record, and the checksums have
    // already shown that client A holds the same list.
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
    EXPECT_TRUE(m_clientA.IsHost());
    ASSERT_TRUE(WaitForTheEnd({&m_clientA, &m_clientB}));

    const CGameState a = m_clientA.Game();
    ExpectSameGame(a, m_clientB.Game());
    EXPECT_TRUE(a.GetPlayerRecord(0).m_removed);
    // The old host's computer seat plays on at the new host.
    EXPECT_FALSE(a.GetPlayerRecord(3).m_removed);
    // One message is enough, as client B is the only other machine left.
    EXPECT_EQ(m_network.SentOnChannel(CHANNEL_REMOTE_MIGRATEHOST), 1);
    EXPECT_EQ(m_network.SentLocalTurns(), 0);
}

TEST(NetworkGame, AChallengeMadeAtAClientTravelsToTheHostAndBackToEveryMachine)
{
    CTestLexicon lexicon;
    CFakeNetwork network;
    // The host's human opens from seat 0, so client A at seat 1 is next and can challenge. Client
    // B has no choice of its own and plays scripted moves.
    CNetworkMachine host(kHost, &network, false, PlayANonWord);
    CNetworkMachine clientA(kClientA, &network, false, ChallengeARefusedWord);
    CNetworkMachine clientB(kClientB, &network);
    StartAll(host, clientA, clientB);
    ASSERT_TRUE(WaitForTheEnd({&host, &clientA, &clientB}));

    const CGameState game = host.Game();
    ASSERT_GT(game.GetMoveCount(), 1);
    // A successful challenge leaves the play on record, marked as withdrawn and scoring nothing,
    // instead of deleting it.
    EXPECT_EQ(game.GetMove(0)->m_withdrawn, 1);
    EXPECT_EQ(game.GetMove(0)->m_score, 0);
    ExpectSameGame(game, clientA.Game());
    ExpectSameGame(game, clientB.Game());
}

TEST(NetworkGame, EveryMachinesTimePenaltyReachesEveryMachine)
{
    CTestLexicon lexicon;
    CFakeNetwork network;
    CNetworkMachine host(kHost, &network, true);
    CNetworkMachine clientA(kClientA, &network, true);
    CNetworkMachine clientB(kClientB, &network, true);
    // The expected penalties fit ten points for each begun minute past 25: 26 minutes and 1
    // millisecond begins a second extra minute and costs 20, while exactly 30 minutes makes five
    // and costs 50.
    clientA.SetTimeUsed(26 * 60000 + 1);
    clientB.SetTimeUsed(30 * 60000);
    StartAll(host, clientA, clientB);
    ASSERT_TRUE(WaitForTheEnd({&host, &clientA, &clientB}));

    const CGameState game = host.Game();
    const int32_t count = game.GetMoveCount();
    ASSERT_GT(count, 4);
    int32_t penalties[4] = {1, 1, 1, 1};
    // The last four records are the adjustments, one per seat. Four neighbouring indexes give each
    // remainder of 4 once, so all four slots are filled whatever the length of the game.
    for (int32_t index = count - 4; index < count; ++index)
    {
        ASSERT_TRUE(game.GetMove(index)->IsAdjustment()) << index;
        penalties[index % 4] = game.GetMove(index)->m_score;
    }
    EXPECT_EQ(penalties[0], 0);
    EXPECT_EQ(penalties[1], -20);
    EXPECT_EQ(penalties[2], -50);
    EXPECT_EQ(penalties[3], 0);
    ExpectSameGame(game, clientA.Game());
    ExpectSameGame(game, clientB.Game());
}
