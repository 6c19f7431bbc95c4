/*
 * Plays short games to check automatic and named saves: when an autosave is written, kept or
 * removed, what a save restores, and which files are refused. The tests run the harness until a
 * move request is pending, then inspect the file or load it into a second handler. The autosave
 * has one path for all of them, so the tests concerned delete any file left there before they
 * start. Several checks compare or edit the saved bytes at fixed positions, so a change of the
 * save format has to be followed here.
 */
#include "game/OrvexGameEventHandler.h"
#include "game/PlayerDatabase.h"
#include "plat/PlatFile.h"
#include "tests/game/NormalGameFixture.h"
#include "tests/support/RecordingMessageBoxes.h"
#include "tests/support/TemporaryFolder.h"
#include "wordgame/GameController.h"
#include "wordgame/Referee.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
TEST_F(NormalGameTest, AutosavesAtALocalHumansTurnAndNeverInANetworkGame)
{
    const std::string path = COrvexGameEventHandler::AutoSavePath();
    std::remove(path.c_str());
    {
        CHandlerHarness game("AutoSaveLocal");
        game.Start({"H:Ann", "H:Bob"});
        WaitForMove(game, 0);
        std::vector<uint8_t> saved;
        ASSERT_TRUE(PlatReadWholeFile(path, saved));
        // Nine bytes are the start of the format: 15, 3, 2 and 0, each with a space after it. The
        // range needs a file at least that long.
        EXPECT_EQ(std::string(saved.begin(), saved.begin() + 9), "15 3 2 0 ");
    }
    {
        CHandlerHarness game("AutoSaveNetwork");
        // One remote seat makes this a network game, although Ann is still a local human at her
        // turn.
        game.Start({"H:Ann", "R:Zed"});
        WaitForMove(game, 0);
        EXPECT_EQ(game.m_handler->GetGameType(), kGameTypeNetwork);
        EXPECT_FALSE(PlatFileExists(path)) << "a network game removes the autosave";
    }
}

// Resumed after its end, a finished game would let its last moves be played and its result
// recorded a second time: the end of the game takes the autosave away.
TEST_F(NormalGameTest, TheEndOfTheGameRemovesTheAutosave)
{
    const std::string path = COrvexGameEventHandler::AutoSavePath();
    std::remove(path.c_str());
    CHandlerHarness game("AutoSaveAtTheEnd");
    game.Start({"H:Ann", "H:Bob"});
    WaitForMove(game, 0);
    EXPECT_TRUE(PlatFileExists(path)) << "saved at Ann's first turn";
    // Twenty turns bound the loop in case the passes do not end the game; the assertion after it
    // then fails instead of the test hanging.
    for (int32_t turn = 0; turn < 20 && game.m_handler->IsGameInProgress(); ++turn)
    {
        if (!game.PumpUntil(
                [&] {
                    // The end of the game must stop the wait too, since no move request follows
                    // the last pass and the wait would run into its time limit.
                    return game.HasRequest(REQUEST_GET_MOVE) || !game.m_handler->IsGameInProgress();
                }))
            break;
        game.m_handler->ReplyPass();
    }
    ASSERT_FALSE(game.m_handler->IsGameInProgress()) << "the passes end the game";
    EXPECT_FALSE(PlatFileExists(path));
}

// A read-only automatic save is never replaced: the game goes on and the player is told once.
TEST_F(NormalGameTest, AnAutomaticSaveThatCannotBeWrittenIsSaidOnceAndLeftAsItIs)
{
    const std::string path = COrvexGameEventHandler::AutoSavePath();
    const std::string earlier = "an earlier automatic save";
    std::remove(path.c_str());
    ASSERT_TRUE(PlatWriteFileAtomically(path, earlier.data(), earlier.size()));
    // Only the owner's write permission is taken away; the file's other permissions stay as they
    // were.
    std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    // Has to exist before the game starts, because the message already comes with the first failed
    // save.
    CRecordedMessageBoxes boxes;
    CHandlerHarness game("AutoSaveReadOnly");
    game.Start({"H:Ann", "H:Bob"});
    WaitForMove(game, 0);
    // Ann's pass brings a second local turn, and with it the chance of a second message that the
    // count of 1 rules out.
    game.m_handler->ReplyPass();
    WaitForMove(game, 1);
    ASSERT_EQ(boxes.m_boxes.size(), 1u) << "told at the first failed save, not at each turn";
    EXPECT_EQ(boxes.m_boxes[0].text,
              "The automatic save \"" + path +
                  "\" cannot be written: it is read-only. This game goes on "
                  "without being saved automatically; the file is left as it is.");
    std::vector<uint8_t> kept;
    ASSERT_TRUE(PlatReadWholeFile(path, kept));
    EXPECT_EQ(std::string(kept.begin(), kept.end()), earlier);
    EXPECT_TRUE(PlatIsReadOnly(path));
    // Given back before the removal, since some platforms refuse to delete a read-only file and it
    // would then spoil the next run.
    std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    std::remove(path.c_str());
}

// The scoreboard's figures: a seat's score is the position's however often the panel is
// updated, and a saved game gives each seat back its score and its last move's score.
TEST_F(NormalGameTest, ScoresAndLastMoveScoresSurviveUpdatesAndASaveAndLoad)
{
    CTemporaryFolder folder;
    const std::string saved = folder.File("scores.sav");
    int32_t annScore = 0, annLast = 0;
    {
        CHandlerHarness game("ScoresSaved");
        game.Start({"H:Ann", "H:Bob"});
        CPlayerRequestPtr request = WaitForMove(game, 0);
        ASSERT_TRUE(request);
        const CMove first = PlayBest(request);
        ASSERT_TRUE(request = WaitForMove(game, 1));
        // Bob answers with an empty move, which scores nothing, so both his figures must read 0
        // after the load.
        request->AnswerMove(CMove(""));
        ASSERT_TRUE(request = WaitForMove(game, 0));
        const CMove second = PlayBest(request);
        ASSERT_TRUE(WaitForMove(game, 1));
        annScore = first.m_score + second.m_score;
        annLast = second.m_score;
        // Keeps the checks below meaningful: with plays of 24 and 18 the total is 42 and the last
        // move 18, but a first play of 0 would make the two figures equal.
        ASSERT_NE(annScore, annLast);
        const CGameState position =
            game.m_handler->GetGameController()->GetReferee().CopyGameState();
        // Updating twice from the same position shows that the score is set from it: a panel that
        // added the points up would now show too many.
        game.m_handler->UpdatePlayerPanel(position);
        game.m_handler->UpdatePlayerPanel(position);
        EXPECT_EQ(game.m_handler->GetPlayerScore(0), annScore);
        EXPECT_EQ(game.m_handler->GetLastMoveScore(0), annLast);
        ASSERT_TRUE(game.m_handler->SaveGameBlock(saved.c_str()));
    }
    // No game has been started on this second handler, so its scores can only come from the file.
    CHandlerHarness game("ScoresSaved");
    ASSERT_TRUE(game.m_handler->LoadGameBlock(saved.c_str()));
    EXPECT_EQ(game.m_handler->GetPlayerScore(0), annScore);
    EXPECT_EQ(game.m_handler->GetLastMoveScore(0), annLast);
    EXPECT_EQ(game.m_handler->GetPlayerScore(1), 0);
    EXPECT_EQ(game.m_handler->GetLastMoveScore(1), 0);
}

// The seats' figures name players the database holds: a game credited to an id it does not
// hold would be credited to nobody, so such a save is refused like any damaged one.
TEST_F(NormalGameTest, ASavedGameNamesOnlyPlayersTheDatabaseHolds)
{
    CTemporaryFolder folder;
    CPlayerDatabase players;
    ASSERT_TRUE(players.Open(folder.File("PlayerDataBase.dat").c_str()));
    ASSERT_EQ(players.AddPlayer("Ann"), 0);
    ASSERT_EQ(players.AddPlayer("Bob"), 1);
    // Leaves three sorts of id for the cases below: 0 is held, 1 was given and then deleted, and 2
    // has not been given yet.
    ASSERT_TRUE(players.DeletePlayer(1));
    const std::string saved = folder.File("game.sav");
    std::string bytes;
    {
        CHandlerHarness game("SeatFigures");
        game.m_context.m_playerDatabase = &players;
        game.Start({"H:Ann", "C:Orvex"}, {0, -2});
        WaitForMove(game, 0);
        ASSERT_TRUE(game.m_handler->SaveGameBlock(saved.c_str()));
        bytes = folder.Read("game.sav");
    }
    // The seats' figures are the text after the last newline. Everything before it is kept
    // unchanged, so the cases differ in nothing else.
    const std::string game = bytes.substr(0, bytes.rfind('\n') + 1);
    // Three numbers for each of four seats: Ann's id 0, the computer's -2 and -1 for the two empty
    // seats, each followed by two zeros.
    ASSERT_EQ(bytes.substr(game.size()), "0 0 0 -2 0 0 -1 0 0 -1 0 0 ");
    // The cases stand on both sides of each limit. Id 1 still loads although its player is
    // deleted, while 2, one past it, is refused; -3 loads as a computer, while -4 is refused.
    const struct
    {
        const char* m_case;
        const char* m_figures;
        bool m_loads;
    } cases[] = {
        {"as saved", "0 0 0 -2 0 0 -1 0 0 -1 0 0 ", true},
        {"a computer of its own strength", "0 0 0 -3 0 0 -1 0 0 -1 0 0 ", true},
        {"a deleted player's id", "1 0 0 -2 0 0 -1 0 0 -1 0 0 ", true},
        {"an id the database never gave", "1000000 0 0 -2 0 0 -1 0 0 -1 0 0 ", false},
        {"the next id", "2 0 0 -2 0 0 -1 0 0 -1 0 0 ", false},
        {"below the computers", "0 0 0 -4 0 0 -1 0 0 -1 0 0 ", false},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.m_case);
        folder.Write("figures.sav", game + test.m_figures);
        // A new handler for each case, so that a save loaded by one cannot affect the next. Its
        // database is set before the load, which checks the ids against it.
        CHandlerHarness loader("SeatFigures");
        loader.m_context.m_playerDatabase = &players;
        EXPECT_EQ(loader.m_handler->LoadGameBlock(folder.File("figures.sav").c_str()),
                  test.m_loads);
    }
}

TEST_F(NormalGameTest, ASavedGameRoundTripsAndADamagedOneChangesNothing)
{
    CTemporaryFolder folder;
    const std::string saved = folder.File("game.sav");
    std::string bytes;
    {
        CHandlerHarness game("SaveRoundTrip");
        game.Start({"H:Ann", "H:Bob"});
        WaitForMove(game, 0);
        game.m_handler->ReplyPass();
        WaitForMove(game, 1);
        ASSERT_TRUE(game.m_handler->SaveGameBlock(saved.c_str()));
        bytes = folder.Read("game.sav");
    }
    CHandlerHarness game("SaveRoundTrip");
    // The game was saved with timers off, so turning them on here shows that the 0 read after the
    // load came from the file.
    game.m_handler->SetTimers(1);
    ASSERT_TRUE(game.m_handler->LoadGameBlock(saved.c_str()));
    WaitForMove(game, 1);
    EXPECT_EQ(game.m_handler->GetOption(OPTION_TIMERS), 0) << "the file's options";
    const std::string again = folder.File("again.sav");
    ASSERT_TRUE(game.m_handler->SaveGameBlock(again.c_str()));
    EXPECT_EQ(folder.Read("again.sav"), bytes);

    const size_t figures = bytes.rfind('\n');
    // The second case keeps the last newline and two more characters, so it breaks off inside the
    // figures. The third swaps the first six characters, turning 2 players into 9. The last
    // replaces the 18 bytes from 9 to 26 and inserts a path; its length of 23, 18 plus 5 for the
    // path and newline, must be given because the text holds zero bytes that would otherwise end
    // it.
    const struct
    {
        const char* m_case;
        std::string m_text;
    } damaged[] = {
        {"cut in the game", bytes.substr(0, bytes.size() / 2)},
        {"cut in the figures", bytes.substr(0, figures + 3)},
        {"nine players", "15 3 9" + bytes.substr(6)},
        {"a dictionary elsewhere", bytes.substr(0, 9) +
                                       std::string("\0 \0 \0 \0 \0 \0 \0 \1 \0 ../x\n", 23) +
                                       bytes.substr(27)},
    };
    // On again as a marker: the save holds 0, so a refused load that had already applied its
    // options would show.
    game.m_handler->SetTimers(1);
    for (const auto& test : damaged)
    {
        folder.Write("damaged.sav", test.m_text);
        EXPECT_FALSE(game.m_handler->LoadGameBlock(folder.File("damaged.sav").c_str()))
            << test.m_case;
        EXPECT_EQ(game.m_handler->GetOption(OPTION_TIMERS), 1) << test.m_case;
        EXPECT_TRUE(game.HasRequest(REQUEST_GET_MOVE)) << test.m_case << ": the game goes on";
    }
    // Options are kept in the registry under this test's key, so the next run would otherwise
    // begin with timers on.
    game.m_handler->SetTimers(0);

    // A write that stops before its rename keeps the old file.
    PlatStopAtomicWritesBeforeRename(true);
    EXPECT_FALSE(game.m_handler->SaveGameBlock(saved.c_str()));
    // The switch belongs to the platform layer and not to this game, so left on it would make
    // later atomic writes fail as well.
    PlatStopAtomicWritesBeforeRename(false);
    EXPECT_EQ(folder.Read("game.sav"), bytes);
}
} // namespace
