/*
 * Plays games through CReferee, with seats that are scripted test players, interface players
 * answered by a fake machine, or remote players on a fake network. A test resets the referee,
 * seats its players, provides a game, starts the loop, waits until it stops or a sign of progress
 * is seen, and then judges a copy of the game state. The ground covered is challenges and their
 * timing, removed and empty seats, refused plays, halts, time penalties, equal play with and
 * without threads, and what a client accepts from its host.
 */
#include "wordgame/Referee.h"
#include "tests/wordgame/FakeGameMachine.h"
#include "tests/wordgame/TestLexicon.h"
#include "tests/wordgame/TestPlayers.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameSetup.h"
#include "wordgame/InterfacePlayer.h"
#include "wordgame/MoveRelay.h"
#include "wordgame/RemotePlayer.h"
#include "wordgame/RequestMessages.h"
#include "wordgame/ScriptedPlayer.h"
#include "wordgame/SubtractiveRng.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t kNode = 1;

// The tile count is the word's length and no blank is set, so this suits only words laid wholly
// from the rack.
CMove Placement(const char* word, int32_t line, int32_t start, bool across = true)
{
    CMove move;
    move.Set(word, line, start, across, -1, -1, false,
             static_cast<uint8_t>(std::char_traits<char>::length(word)));
    return move;
}

std::vector<std::string> MoveLines(const CGameState& game)
{
    std::vector<std::string> lines;
    for (int32_t index = 0; index < game.GetMoveCount(); ++index)
    {
        std::ostringstream line;
        game.GetMove(index)->Write(line);
        lines.push_back(line.str());
    }
    return lines;
}

// Runs the call on a thread of its own and reports whether it ended within the bound.
template <typename Call> bool EndsWithin(uint32_t milliseconds, Call call)
{
    auto ended = std::async(std::launch::async, call);
    // The future waits for its thread when it is destroyed, so what the call captures by reference
    // outlives the call.
    return ended.wait_for(std::chrono::milliseconds(milliseconds)) == std::future_status::ready;
}

class RefereeTest : public ::testing::Test
{
protected:
    // The machine's interface runs before there is a referee, and TearDown stops it only after the
    // referee is gone, because interface players are asked through its messages.
    void SetUp() override
    {
        m_rules.reset(CreateStandardRulesB());
        m_machine.StartUi();
        m_referee = std::make_unique<CReferee>(&m_machine);
    }

    void TearDown() override
    {
        m_referee.reset();
        m_machine.StopUi();
    }

    // Hands the player to the referee and returns a plain pointer for reading its counters. The
    // pointer is good as long as the referee keeps the player; Halt(false) drops it. Reset comes
    // before seating in these tests.
    template <typename Player> Player* Seat(int32_t seat, std::unique_ptr<Player> player)
    {
        Player* held = player.get();
        m_referee->SetPlayer(std::move(player), seat);
        return held;
    }

    // Deals the racks and runs the game on the referee's thread.
    void Resume(const std::vector<const char*>& racks)
    {
        Load(racks);
        ASSERT_TRUE(m_referee->ResumeGame());
    }

    // Fixes the racks without drawing from the bag: a fresh game is given them, saved as text and
    // loaded by the referee. The number of racks sets the number of seats and agrees with the one
    // given to Reset.
    void Load(const std::vector<const char*>& racks)
    {
        CGameState game;
        game.Init(m_rules.get(), static_cast<int32_t>(racks.size()));
        for (size_t seat = 0; seat < racks.size(); ++seat)
            game.SetInitialRack(static_cast<int32_t>(seat), racks[seat]);
        std::stringstream text;
        game.Save(text);
        ASSERT_TRUE(m_referee->LoadGame(text));
    }

    bool WaitForTheEnd()
    {
        return WaitUntil([this] { return !m_referee->IsRunning(); }, kTestWaitMs);
    }

    CTestLexicon m_lexicon;
    std::unique_ptr<CGameRules> m_rules;
    CFakeMachine m_machine{kNode, nullptr};
    std::unique_ptr<CReferee> m_referee;
};

// The first play of the seat, then passes.
CTestPlayer::MoveScript PlayThenPass(CMove first)
{
    return [first](const CGameState& game, int32_t, CMove* answer, CEvent*, CEvent*)
    {
        // The record of a withdrawn play stays, so after a challenge that wins the seat passes and
        // does not lay the word again.
        if (game.GetMoveCount() == 0)
            *answer = first;
        else
            answer->InitTiles("");
    };
}
} // namespace

TEST_F(RefereeTest, AChallengeBeforeThePlayWinsAndTheSeatOnTurnIsAskedAgain)
{
    m_referee->Reset(m_rules.get(), 3, true);
    Seat(0, std::make_unique<CTestPlayer>(PlayThenPass(Placement("tac", 7, 6))));
    Seat(1, CreateInterfacePlayer(&m_machine, kNode, kNode));
    std::atomic<bool> challenged{false};
    CTestPlayer* challenger =
        Seat(2, std::make_unique<CTestPlayer>(PassAlways(), [&](const CGameState&, int32_t)
                                              { return !challenged.exchange(true); }));
    Resume({"acdefgt", "eeiinno", "aorrstu"});
    // The first request goes out when tac has been played, the second when the challenge has ended
    // the first. Waiting for two keeps the halt from coming before the challenge.
    ASSERT_TRUE(WaitUntil([&] { return m_machine.CountPosted(KUJM_GET_MOVE) >= 2; }, kTestWaitMs));
    EXPECT_TRUE(m_referee->Halt(true));

    EXPECT_EQ(m_machine.CountPosted(KUJM_END_MOVE_NOW), 1);
    EXPECT_EQ(challenger->m_challenges.load(), 1);
    const CGameState game = m_referee->CopyGameState();
    // The challenge writes no record of its own: it marks the play as withdrawn, and the turn
    // stays with seat 1.
    ASSERT_EQ(game.GetMoveCount(), 1);
    EXPECT_EQ(game.GetMove(0)->m_withdrawn, 1);
    EXPECT_STREQ(game.GetRack(0), "acdefgt");
    EXPECT_EQ(game.GetSeatOnTurn(), 1);
}

TEST_F(RefereeTest, AFailedChallengeCostsTheNextTurnWithoutAskingTheSeat)
{
    m_referee->Reset(m_rules.get(), 3, true);
    std::atomic<bool> challenged{false};
    CTestPlayer* first =
        Seat(0, std::make_unique<CTestPlayer>(PlayThenPass(Placement("cat", 7, 6))));
    // The seat on turn waits until the challenge has been played, so that it always comes first.
    Seat(1, std::make_unique<CTestPlayer>(
                [](const CGameState& game, int32_t, CMove* answer, CEvent* endOfMove,
                   CEvent* endOfGame)
                {
                    // Until record 0 bears the challenge, the script waits for the end of the
                    // request and gives no answer. The challenge ends it, and the seat is asked
                    // again with a game in which m_challengedBy is 2.
                    if (game.GetMove(0)->m_challengedBy < 0)
                    {
                        CEvent* events[] = {endOfMove, endOfGame};
                        WaitForEvents(events, 2, kTestWaitMs);
                        return;
                    }
                    answer->InitTiles("");
                }));
    CTestPlayer* loser =
        Seat(2, std::make_unique<CTestPlayer>(PassAlways(), [&](const CGameState&, int32_t)
                                              { return !challenged.exchange(true); }));
    Resume({"catdefg", "eeiinno", "aorrstu"});
    ASSERT_TRUE(WaitForTheEnd());

    const CGameState game = m_referee->CopyGameState();
    EXPECT_TRUE(game.IsGameOver());
    EXPECT_EQ(game.GetMove(0)->m_challengedBy, 2);
    ASSERT_GE(game.GetMoveCount(), 3);
    EXPECT_TRUE(game.GetMove(2)->IsLostTurn());
    EXPECT_EQ(game.GetMove(2)->m_lostTurnOf, 0);
    // Seat 2 has records 2, 5, 8 and so on; 2 is the lost turn, so requests are counted from 5. A
    // game of nine records gives two.
    int32_t asked = 0;
    for (int32_t index = 5; index < game.GetMoveCount(); index += 3)
        ++asked;
    EXPECT_EQ(loser->m_moves.load(), asked);
    EXPECT_EQ(first->m_endOfGame.load(), 1);
}

namespace
{
// Challenges the first play it may, once; when late, only after the turn's answer was taken
// (the referee ends the request then).
class CChallengingPlayer : public CTestPlayer
{
public:
    explicit CChallengingPlayer(bool late) : CTestPlayer(PassAlways()), m_late(late) {}

    // The flag is set before the wait, so a further request is declined at once. A late challenge
    // waits for either event, because the turn or the whole game may end meanwhile, and says yes
    // only afterwards.
    bool GetChallenge(CEvent* endOfMove, CEvent* endOfGame) override
    {
        ++m_challenges;
        if (m_challenged.exchange(true))
            return false;
        if (m_late)
        {
            CEvent* events[] = {endOfMove, endOfGame};
            WaitForEvents(events, 2, kTestWaitMs);
        }
        return true;
    }

private:
    bool m_late;
    std::atomic<bool> m_challenged{false};
};

// The seat on turn passes; when late, only after the turn's answer was taken.
CTestPlayer::MoveScript PassLateOnce(bool late)
{
    // The flag is shared so that copies of the script agree on it; an atomic itself cannot be
    // copied. Only the first request is answered late, since in later turns no challenge would end
    // the wait.
    auto first = std::make_shared<std::atomic<bool>>(true);
    return [late, first](const CGameState&, int32_t, CMove* answer, CEvent* endOfMove,
                         CEvent* endOfGame)
    {
        if (late && first->exchange(false))
        {
            CEvent* events[] = {endOfMove, endOfGame};
            WaitForEvents(events, 2, kTestWaitMs);
        }
        answer->InitTiles("");
    };
}

// Seat 0 plays a word the lexicon refuses, seat 1 is on turn next and seat 2 challenges.
void SeatAChallenge(CReferee& referee, CGameRules* rules, bool passLate, bool challengeLate)
{
    referee.Reset(rules, 3, true);
    referee.SetPlayer(std::make_unique<CTestPlayer>(PlayThenPass(Placement("tac", 7, 6))), 0);
    referee.SetPlayer(std::make_unique<CTestPlayer>(PassLateOnce(passLate)), 1);
    referee.SetPlayer(std::make_unique<CChallengingPlayer>(challengeLate), 2);
}

// The pass at index 1 shows that the challenge came before the next play and left no record; the
// rack shows that seat 0 has the tiles of tac back.
void ExpectTheChallengeWon(const CGameState& game)
{
    EXPECT_TRUE(game.IsGameOver());
    ASSERT_GE(game.GetMoveCount(), 2);
    EXPECT_EQ(game.GetMove(0)->m_withdrawn, 1);
    EXPECT_TRUE(game.GetMove(1)->IsPass());
    EXPECT_STREQ(game.GetRack(0), "acdefgt");
}
} // namespace

// The single-threaded referee asks the seats in turn from the one after the seat on turn, which
// it asks last: a challenge of the last play comes before the next play.
TEST_F(RefereeTest, TheSingleThreadedRefereeAsksTheChallengersBeforeTheSeatOnTurn)
{
    // The second argument turns the threads off. Neither answer is late here: with the seats asked
    // one by one, no other seat's answer could end the request that a seat waits on.
    m_referee = std::make_unique<CReferee>(&m_machine, false);
    SeatAChallenge(*m_referee, m_rules.get(), false, false);
    Resume({"acdefgt", "eeiinno", "aorrstu"});
    ASSERT_TRUE(WaitForTheEnd());
    ExpectTheChallengeWon(m_referee->CopyGameState());
}

// The threaded referee takes the first answer of the turn; one that comes after it, play or
// challenge, is dropped.
TEST_F(RefereeTest, TheThreadedRefereeDropsAnAnswerThatComesAfterTheTurnsAnswer)
{
    // In the first round the pass waits for the challenge to end the turn; its late answer is
    // dropped and the seat is asked again. In the second the pass ends the turn, so the late
    // challenge is dropped and tac stands though the lexicon refuses it.
    for (bool challengeLate : {false, true})
    {
        SCOPED_TRACE(challengeLate ? "the challenge comes late" : "the play comes late");
        m_referee = std::make_unique<CReferee>(&m_machine);
        SeatAChallenge(*m_referee, m_rules.get(), !challengeLate, challengeLate);
        Resume({"acdefgt", "eeiinno", "aorrstu"});
        ASSERT_TRUE(WaitForTheEnd());
        const CGameState game = m_referee->CopyGameState();
        if (!challengeLate)
        {
            ExpectTheChallengeWon(game);
            continue;
        }
        EXPECT_TRUE(game.IsGameOver());
        ASSERT_GE(game.GetMoveCount(), 2);
        EXPECT_EQ(game.GetMove(0)->m_withdrawn, 0);
        EXPECT_TRUE(game.GetMove(1)->IsPass());
        EXPECT_NE(std::string(game.GetRack(0)), "acdefgt");
    }
}

TEST_F(RefereeTest, ARemovedSeatGivesDroppedTurnsWithoutBeingAsked)
{
    m_referee->Reset(m_rules.get(), 3, true);
    CTestPlayer* first = Seat(0, std::make_unique<CTestPlayer>(PassAlways()));
    CTestPlayer* gone = Seat(1, std::make_unique<CTestPlayer>(PassAlways()));
    CTestPlayer* third = Seat(2, std::make_unique<CTestPlayer>(PassAlways()));
    Load({"catdefg", "eeiinno", "aorrstu"});
    // Comes after Load, which brings in a game where no seat is removed.
    m_referee->RemovePlayer(1);
    EXPECT_TRUE(m_referee->IsSlotRemoved(1));
    ASSERT_TRUE(m_referee->ResumeGame());
    ASSERT_TRUE(WaitForTheEnd());

    const CGameState game = m_referee->CopyGameState();
    // Three rounds without a score end the game, and dropped turns count towards them: records 1,
    // 4 and 7 are seat 1's.
    EXPECT_EQ(game.GetMoveCount(), 9);
    for (int32_t index = 0; index < game.GetMoveCount(); ++index)
        EXPECT_EQ(game.GetMove(index)->IsDroppedTurn(), index % 3 == 1) << index;
    EXPECT_EQ(gone->m_moves.load(), 0);
    EXPECT_EQ(first->m_notified.load(), 9);
    EXPECT_EQ(third->m_notified.load(), 9);
    EXPECT_TRUE(game.GetPlayerRecord(1).m_removed);
}

TEST_F(RefereeTest, ASeatWithoutAPlayerPassesAndTheEmptySlotsAnswerNothing)
{
    // Seat 1 is left empty; the referee answers for it with passes, not with the dropped turns of
    // a removed seat, and they count towards the end all the same.
    m_referee->Reset(m_rules.get(), 3, true);
    CTestPlayer* first = Seat(0, std::make_unique<CTestPlayer>(PassAlways()));
    Seat(2, std::make_unique<CTestPlayer>(PassAlways()));
    Resume({"catdefg", "eeiinno", "aorrstu"});
    ASSERT_TRUE(WaitForTheEnd());

    const CGameState game = m_referee->CopyGameState();
    EXPECT_EQ(game.GetMoveCount(), 9);
    for (int32_t index = 0; index < game.GetMoveCount(); ++index)
        EXPECT_TRUE(game.GetMove(index)->IsPass()) << index;
    EXPECT_EQ(first->m_notified.load(), 9);
}

TEST_F(RefereeTest, AutomaticChallengesWithdrawARefusedWordRightAfterItIsShown)
{
    m_rules->m_autoChallenge = 1;
    m_referee->Reset(m_rules.get(), 2, true);
    Seat(0, std::make_unique<CTestPlayer>(PlayThenPass(Placement("tac", 7, 6))));
    CTestPlayer* second = Seat(1, std::make_unique<CTestPlayer>(PassAlways()));
    Resume({"acdefgt", "eeiinno"});
    ASSERT_TRUE(WaitForTheEnd());

    const CGameState game = m_referee->CopyGameState();
    EXPECT_EQ(game.GetMove(0)->m_withdrawn, 1);
    EXPECT_EQ(game.GetMove(0)->m_score, 0);
    // The referee challenges as the seat numbered the player count.
    EXPECT_EQ(second->m_lastChallenger.load(), 2);
    // One notice for each record and one more for the referee's challenge, which adds no record.
    EXPECT_EQ(second->m_notified.load(), game.GetMoveCount() + 1);
    EXPECT_STREQ(game.GetRack(0), "acdefgt");
}

TEST_F(RefereeTest, ARefusedPlacementChangesNothingAndTheSeatIsAskedAgain)
{
    m_referee->Reset(m_rules.get(), 2, true);
    std::atomic<int> asked{0};
    Seat(0, std::make_unique<CTestPlayer>(
                [&](const CGameState& game, int32_t, CMove* answer, CEvent*, CEvent*)
                {
                    // Counted on each request, later turns included, so the total is at least
                    // three: two refused plays and the one that stands.
                    const int attempt = asked++;
                    if (game.GetMoveCount() > 0)
                        answer->InitTiles("");
                    else if (attempt == 0)
                        *answer = Placement("cat", 0, 6); // misses the centre
                    else if (attempt == 1)
                        *answer = Placement("cat", 7, 13); // runs off the board after two tiles
                    else
                        *answer = Placement("cat", 7, 6);
                }));
    Seat(1, std::make_unique<CTestPlayer>(PassAlways()));
    Resume({"catdefg", "eeiinno"});
    ASSERT_TRUE(WaitForTheEnd());

    const CGameState game = m_referee->CopyGameState();
    EXPECT_GE(asked.load(), 3);
    EXPECT_EQ(game.GetMove(0)->m_line, 7);
    EXPECT_EQ(game.GetMove(0)->m_start, 6);
    // The second refused play would have put c on 13 and a on 14 before it ran off; both squares
    // must be empty.
    EXPECT_EQ(game.GetLetter(7, 13), 0);
    EXPECT_EQ(game.GetLetter(7, 14), 0);
    // The rack lost c, a and t once and drew three tiles once.
    EXPECT_EQ(std::string(game.GetRack(0)).size(), 7u);
    EXPECT_EQ(game.GetMove(0)->GetDrawnCount(), 3);
    CGameState replay = game;
    // Plays the records afresh; an equal checksum shows that they are enough to rebuild the game,
    // without a trace of the refused plays.
    replay.ReplayTo(replay.GetMoveCount());
    EXPECT_EQ(replay.ComputeChecksum(replay.GetMoveCount(), false),
              game.ComputeChecksum(game.GetMoveCount(), false));
}

TEST_F(RefereeTest, AHaltDuringAMoveReturnsPromptlyAndALateAnswerIsDropped)
{
    m_referee->Reset(m_rules.get(), 2, true);
    Seat(0, CreateInterfacePlayer(&m_machine, kNode, kNode));
    Seat(1, std::make_unique<CTestPlayer>(PassAlways()));
    std::mutex requestLock;
    CPlayerRequestPtr pending;
    // Keeps the request and leaves it unanswered, so the seat's turn is still open when the halt
    // comes. The lock is there because the handler stores the request while the test polls for it.
    m_machine.m_onGetMove = [&](const CPlayerRequestPtr& request)
    {
        std::lock_guard lock(requestLock);
        pending = request;
    };
    Resume({"catdefg", "eeiinno"});
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            std::lock_guard lock(requestLock);
            return pending != nullptr;
        },
        kTestWaitMs));
    bool wasRunning = false;
    EXPECT_TRUE(EndsWithin(kTestWaitMs, [&] { wasRunning = m_referee->Halt(true); }));
    EXPECT_TRUE(wasRunning);
    EXPECT_FALSE(m_referee->IsRunning());
    // A second halt has nothing to wait for.
    EXPECT_FALSE(m_referee->Halt(true));
    EXPECT_EQ(m_referee->CopyGameState().GetMoveCount(), 0);
    std::lock_guard lock(requestLock);
    ASSERT_NE(pending, nullptr);
    // The halt has ended this request, so the answer is refused and cannot reach a later turn.
    EXPECT_FALSE(pending->AnswerMove(Placement("cat", 7, 6)));
}

TEST_F(RefereeTest, AHaltDuringAComputerSeatsDelayReturnsPromptly)
{
    m_referee->Reset(m_rules.get(), 2, true);
    // With a delay of 600000 both seats are far from answering when the halt comes, so a prompt
    // return shows that it breaks into the wait.
    Seat(0, CreateScriptedPlayer(1500, 600000));
    Seat(1, CreateScriptedPlayer(1500, 600000));
    Resume({"catdefg", "eeiinno"});
    ASSERT_TRUE(WaitUntil([&] { return m_referee->IsRunning(); }, kTestWaitMs));
    EXPECT_TRUE(EndsWithin(kTestWaitMs, [&] { m_referee->Halt(false); }));
    // Halt(false) drops the players and the game; Halt(true) keeps the game, as the other tests
    // rely on.
    EXPECT_EQ(m_referee->GetPlayer(0), nullptr);
    EXPECT_EQ(m_referee->CopyGameState().GetPlayerCount(), 0);
}

TEST_F(RefereeTest, TimePenaltiesEndTheGameWithAnAdjustmentForEverySeat)
{
    m_rules->m_timePenalties = 1;
    m_referee->Reset(m_rules.get(), 2, true);
    Seat(0, CreateInterfacePlayer(&m_machine, kNode, kNode));
    Seat(1, std::make_unique<CTestPlayer>(PassAlways()));
    m_machine.m_onGetMove = [](const CPlayerRequestPtr& request)
    {
        CMove pass;
        pass.InitTiles("");
        request->AnswerMove(pass);
    };
    // A moment past 26 whole minutes; record 6 charges seat 0 with 20 points for it.
    m_machine.m_timeUsedMs = 26 * 60000 + 1;
    Resume({"catdefg", "eeiinno"});
    ASSERT_TRUE(WaitForTheEnd());

    const CGameState game = m_referee->CopyGameState();
    // Six passes, three for each seat, end the play; then each seat adds one adjustment, seat 0 at
    // index 6 and seat 1 at index 7.
    ASSERT_EQ(game.GetMoveCount(), 8);
    EXPECT_TRUE(game.GetMove(6)->IsAdjustment());
    EXPECT_EQ(game.GetMove(6)->m_score, -20);
    // A seat that keeps no clock still takes its turn, with nothing to pay.
    EXPECT_TRUE(game.GetMove(7)->IsAdjustment());
    EXPECT_EQ(game.GetMove(7)->m_score, 0);
    EXPECT_EQ(game.GetPenaltyScore(0), -20);
    EXPECT_EQ(m_machine.CountPosted(KUJM_END_OF_GAME), 1);
}

TEST_F(RefereeTest, AHaltDuringTheTimePenaltiesEndsThePendingRequest)
{
    m_rules->m_timePenalties = 1;
    m_referee->Reset(m_rules.get(), 2, true);
    Seat(0, CreateInterfacePlayer(&m_machine, kNode, kNode));
    Seat(1, std::make_unique<CTestPlayer>(PassAlways()));
    m_machine.m_onGetMove = [](const CPlayerRequestPtr& request)
    {
        CMove pass;
        pass.InitTiles("");
        request->AnswerMove(pass);
    };
    // Leaves the request for the time used open, so the referee is waiting for it when the halt
    // comes.
    m_machine.m_answerTimeUsed = false;
    Resume({"catdefg", "eeiinno"});
    ASSERT_TRUE(
        WaitUntil([&] { return m_machine.CountPosted(KUJM_GET_TIME_USED) == 1; }, kTestWaitMs));
    EXPECT_TRUE(EndsWithin(kTestWaitMs, [&] { m_referee->Halt(true); }));
    const CGameState game = m_referee->CopyGameState();
    // The six passes are there without an adjustment, and the end of the game was not announced,
    // since the halt came before it.
    EXPECT_EQ(game.GetMoveCount(), 6);
    EXPECT_EQ(m_machine.CountPosted(KUJM_END_OF_GAME), 0);
}

TEST_F(RefereeTest, ManyHaltsAtRandomMomentsNeitherHangNorRace)
{
    std::mt19937 random(2024);
    const bool ended =
        EndsWithin(120000,
                   [&]
                   {
                       for (int round = 0; round < 60; ++round)
                       {
                           const int32_t players = 2 + static_cast<int32_t>(random() % 3);
                           m_referee->Reset(m_rules.get(), players, true);
                           for (int32_t seat = 0; seat < players; ++seat)
                               m_referee->SetPlayer(CreateScriptedPlayer(1500, random() % 3), seat);
                           m_referee->SeedGenerator(static_cast<uint32_t>(round));
                           CGameSetup setup;
                           setup.m_playerCount = static_cast<uint32_t>(players);
                           m_referee->SetupMiniGame(setup);
                           m_referee->PlayNewGame();
                           // From 0 to 7 ms, so halts fall at different points of a game. The copy
                           // is taken while the game may still be running, which puts a reader and
                           // the loop side by side.
                           std::this_thread::sleep_for(std::chrono::milliseconds(random() % 8));
                           (void)m_referee->CopyGameState();
                           m_referee->Halt(round % 2 == 0);
                       }
                   });
    EXPECT_TRUE(ended);
}

// The referee's threads change who answers when, never what is played.
TEST_F(RefereeTest, AThreadedGameEqualsTheSingleThreadedDriverRecordForRecord)
{
    for (int32_t players = 2; players <= 4; ++players)
    {
        for (uint32_t seed : {1u, 77u})
        {
            CGameSetup setup;
            setup.m_playerCount = static_cast<uint32_t>(players);
            CGameState games[2];
            for (int threaded = 0; threaded < 2; ++threaded)
            {
                CReferee referee(&m_machine, threaded == 1);
                referee.Reset(m_rules.get(), players, true);
                for (int32_t seat = 0; seat < players; ++seat)
                    referee.SetPlayer(CreateScriptedPlayer(1500, 0), seat);
                // Seeded before the set-up and the deal, so both runs draw the same tiles.
                referee.SeedGenerator(seed);
                referee.SetupMiniGame(setup);
                ASSERT_TRUE(referee.PlayNewGame());
                ASSERT_TRUE(WaitUntil([&] { return !referee.IsRunning(); }, kTestWaitMs));
                games[threaded] = referee.CopyGameState();
            }
            SCOPED_TRACE(testing::Message() << players << " players, seed " << seed);
            EXPECT_TRUE(games[1].IsGameOver());
            // Two games that ended at once would be equal too, so a fair number of records is
            // required first.
            EXPECT_GT(games[1].GetMoveCount(), 10);
            EXPECT_EQ(MoveLines(games[0]), MoveLines(games[1]));
            EXPECT_EQ(games[0].ComputeChecksum(games[0].GetMoveCount(), false),
                      games[1].ComputeChecksum(games[1].GetMoveCount(), false));
        }
    }
}

namespace
{
void CountStep(void* argument)
{
    // Called by the referee while the test polls the count, hence the atomic. A rise tells the
    // client tests that the loop has got past taking its game.
    ++*static_cast<std::atomic<int>*>(argument);
}

void SendGame(CFakeMachine& from, uint32_t to, const CGameState& game)
{
    std::ostringstream text;
    game.Save(text);
    const std::string saved = text.str();
    from.RemoteMessageSend(from.Node(), to, kNetKindState, saved.data(),
                           static_cast<uint32_t>(saved.size()), CHANNEL_STATE);
}
} // namespace

// The host sends its game as its loop starts, and may relay a record before this client has
// stopped its own loop: the client keeps what it took from that host beyond the game it gets.
TEST_F(RefereeTest, AClientKeepsTheRecordsItTookFromItsHostBeyondTheHostsGame)
{
    constexpr uint32_t kHostNode = 10, kClientNode = 20, kNewHostNode = 30;
    CFakeNetwork network;
    CFakeMachine host(kHostNode, &network), client(kClientNode, &network),
        newHost(kNewHostNode, &network);
    CReferee referee(&client);
    std::atomic<int> steps{0};
    referee.SetCallback(CountStep, &steps);
    // The false marks a referee that follows a host and does not lead; both seats are then remote,
    // so the records it plays come from the host's node.
    referee.Reset(m_rules.get(), 2, false);
    referee.SetHostNode(kHostNode);
    for (int32_t seat = 0; seat < 2; ++seat)
        referee.SetPlayer(CreateRemotePlayer(&client, kHostNode, kClientNode, false), seat);
    CGameState start;
    start.Init(m_rules.get(), 2);
    start.SetInitialRack(0, "acdeftt");
    start.SetInitialRack(1, "eeiinno");

    // Sent before ResumeGame, so that the game is waiting when the client's loop looks for it.
    SendGame(host, kClientNode, start);
    ASSERT_TRUE(referee.ResumeGame());
    CGameState hosted = start;
    CMove play = Placement("cat", 7, 6);
    ASSERT_EQ(hosted.PlayMove(&play), 0);
    CSubtractiveRng generator(5);
    hosted.RefillRack(generator);
    // Copied after RefillRack, so that the record carries the tiles drawn; without them the client
    // could not reach the host's rack and checksum.
    CMove relayed = *hosted.GetMove(0);
    SendMoveToPeers(host, kHostNode, kClientNode, relayed, hosted, CHANNEL_MOVE, 0);
    ASSERT_TRUE(
        WaitUntil([&] { return referee.CopyGameState().GetMoveCount() == 1; }, kTestWaitMs));
    // true keeps the game, and with it the record that the next start must not lose.
    referee.Halt(true);

    // The count goes on across resumes, so the wait is for a rise over its present value.
    const int before = steps.load();
    SendGame(host, kClientNode, start);
    ASSERT_TRUE(referee.ResumeGame());
    ASSERT_TRUE(WaitUntil([&] { return steps.load() > before; }, kTestWaitMs));
    // The host's second text holds no record, so the one found here is what the client kept.
    EXPECT_EQ(referee.CopyGameState().GetMoveCount(), 1);
    EXPECT_EQ(referee.CopyGameState().ComputeChecksum(1, false), hosted.ComputeChecksum(1, false));
    referee.Halt(true);

    // A new host's game is the game, whatever this machine took from the old one.
    const int again = steps.load();
    referee.SetHostNode(kNewHostNode);
    SendGame(newHost, kClientNode, start);
    ASSERT_TRUE(referee.ResumeGame());
    ASSERT_TRUE(WaitUntil([&] { return steps.load() > again; }, kTestWaitMs));
    EXPECT_EQ(referee.CopyGameState().GetMoveCount(), 0);
    referee.Halt(false);
}

// A peer's game, rubbish or well formed, is dropped: the client plays the host's.
TEST_F(RefereeTest, AClientTakesItsGameOnlyFromItsHost)
{
    constexpr uint32_t kHostNode = 10, kClientNode = 20, kPeerNode = 30;
    CFakeNetwork network;
    CFakeMachine host(kHostNode, &network), client(kClientNode, &network),
        peer(kPeerNode, &network);
    CReferee referee(&client);
    std::atomic<int> steps{0};
    referee.SetCallback(CountStep, &steps);
    referee.Reset(m_rules.get(), 2, false);
    referee.SetHostNode(kHostNode);
    for (int32_t seat = 0; seat < 2; ++seat)
        referee.SetPlayer(CreateRemotePlayer(&client, kHostNode, kClientNode, false), seat);
    CGameState hosted;
    hosted.Init(m_rules.get(), 2);
    hosted.SetInitialRack(0, "acdeftt");
    hosted.SetInitialRack(1, "eeiinno");
    CGameState forged;
    // The forged game has three seats and another rack, so either check below tells it from the
    // host's.
    forged.Init(m_rules.get(), 3);
    forged.SetInitialRack(0, "zzzzzzz");

    // The peer's messages go first, so the client has to pass over them to reach the host's;
    // taking whatever came first would fail the test. 7 is the length of the text.
    peer.RemoteMessageSend(kPeerNode, kClientNode, kNetKindState, "rubbish", 7, CHANNEL_STATE);
    SendGame(peer, kClientNode, forged);
    SendGame(host, kClientNode, hosted);
    ASSERT_TRUE(referee.ResumeGame());
    ASSERT_TRUE(WaitUntil([&] { return steps.load() > 0; }, kTestWaitMs));
    const CGameState taken = referee.CopyGameState();
    EXPECT_EQ(taken.GetPlayerCount(), 2);
    EXPECT_STREQ(taken.GetPlayerRecord(0).m_initialRack, "acdeftt");
    referee.Halt(false);
}
