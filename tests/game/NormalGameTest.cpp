/*
 * Drives the normal-game handler through turns without the application and checks what it shows,
 * answers and stores. The usual path is to seat players through the harness, wait for a move
 * request, reply as the player or deliver a message by hand, and then read the interface's log,
 * the handler's state or the databases. Options outlive a handler, since they are kept in the
 * registry under each test's key, so a test sets or clears those it depends on. Fake clocks,
 * databases and recorders are declared ahead of the harness that uses them, so that they outlive
 * it.
 */
#include "core/CoreRegistry.h"
#include "game/CursorSprite.h"
#include "game/CustomDictionary.h"
#include "game/GameDatabase.h"
#include "game/PlayerDatabase.h"
#include "plat/PlatClock.h"
#include "plat/PlatFile.h"
#include "plat/PlatRegistryStore.h"
#include "tests/game/GameTexts.h"
#include "tests/game/HandlerHarness.h"
#include "tests/game/NormalGameFixture.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/wordgame/TestLexicon.h"
#include "wordgame/BestPlays.h"
#include "wordgame/GameController.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/Referee.h"
#include "wordgame/RequestMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
TEST_F(NormalGameTest, TwoLocalHumansHandOverAtTheFirstMoveAndAfterEachMove)
{
    CHandlerHarness game("HandOver");
    game.Start({"H:Ann", "H:Bob"});
    WaitForMove(game, 0);
    EXPECT_EQ(game.m_interface.CountLines("popup: Ann, it is your turn."), 1);
    EXPECT_EQ(game.m_handler->GetGameType(), kGameTypeLocalHumans);
    game.m_handler->ReplyPass();
    WaitForMove(game, 1);
    // Both humans' players told the handler of the pass: it showed it once.
    EXPECT_EQ(game.m_interface.CountLines("status: Ann passed."), 1);
    EXPECT_EQ(game.m_interface.CountLines("popup: Bob, it is your turn."), 1);
    // The number after the last player stands for the referee and the one after that for nobody:
    // with two players, 2 gives a name and 3 gives null.
    EXPECT_STREQ(game.m_handler->GetPlayerName(2), "Referee");
    EXPECT_EQ(game.m_handler->GetPlayerName(3), nullptr);
    CHistoryRow row;
    // One pass has been made, so row 0 can be formatted and row 1 is refused.
    ASSERT_TRUE(game.m_handler->FormatHistoryRow(0, &row));
    EXPECT_EQ(row.m_player, "1. Ann");
    EXPECT_EQ(row.m_move, "Pass");
    EXPECT_FALSE(game.m_handler->FormatHistoryRow(1, &row));
}

// A game whose rules leave the hint or the guides off starts by saying so, since their buttons
// stay grey all game long.
TEST_F(NormalGameTest, AGameWithoutHintsOrGuidesSaysWhyTheirButtonsAreGrey)
{
    const struct
    {
        uint8_t hints;
        uint8_t guides;
        const char* status;
    } cases[] = {
        {0, 0, "status: Hint and Guides are off in this game's Rules."},
        {1, 0, "status: Guides are off in this game's Rules."},
        {0, 1, "status: Hint is off in this game's Rules."},
        {1, 1, nullptr},
    };
    for (const auto& c : cases)
    {
        CHandlerHarness game("HelpOff");
        // Both options are set in every case, because the case before left its own values in the
        // registry under the same key and this harness has just loaded them.
        game.m_handler->SetHints(c.hints);
        game.m_handler->SetGuides(c.guides);
        game.Start({"H:Ann", "C:Orvex"});
        WaitForMove(game, 0);
        // With both helps on there is nothing to explain, so the two counts must add up to 0. In
        // the other cases the line must come exactly once.
        if (c.status)
            EXPECT_EQ(game.m_interface.CountLines(c.status), 1) << c.status;
        else
            EXPECT_EQ(game.m_interface.CountLines("status: Hint") +
                          game.m_interface.CountLines("status: Guides"),
                      0);
    }
}

TEST_F(NormalGameTest, OneHumanAgainstAComputerGetsNoHandOver)
{
    CHandlerHarness game("AgainstComputer");
    game.Start({"H:Ann", "C:Orvex"});
    WaitForMove(game, 0);
    // The bare prefix takes in popups of whatever text, so this asks for none at all and not just
    // for no hand-over.
    EXPECT_EQ(game.m_interface.CountLines("popup: "), 0);
    EXPECT_EQ(game.m_handler->GetGameType(), kGameTypeOneHumanWithComputers);
}

// The pointer shows the busy picture while the candidates are searched, and the screen is
// served once before the search begins.
TEST_F(NormalGameTest, TheCandidateSearchHidesThePointerAndShowsItAfter)
{
    // The sprite and the screen hook write into the same list, which is what lets the test check
    // their order against each other.
    struct CRecordingSprite : ICursorSprite
    {
        void Hide() override { m_calls.push_back("hide"); }
        void Show() override { m_calls.push_back("show"); }
        std::vector<std::string> m_calls;
    } sprite;
    CHandlerHarness game("CandidateSearch");
    game.m_context.m_cursorSprite = &sprite;
    game.m_context.m_serviceScreen = [&] { sprite.m_calls.push_back("service"); };
    game.Start({"H:Ann", "C:Orvex"});
    // Start leaves the referee's request in the harness's queue, and nothing has pumped it yet.
    // The search has no position to work on, so it gives 0 and leaves the pointer alone.
    EXPECT_EQ(game.m_handler->ComputeCandidateMoves(0), 0) << "no move asked yet";
    EXPECT_TRUE(sprite.m_calls.empty());
    WaitForMove(game, 0);
    EXPECT_GT(game.m_handler->ComputeCandidateMoves(0), 0);
    EXPECT_EQ(sprite.m_calls, (std::vector<std::string>{"hide", "service", "show"}));
    // The mode is the number of plays kept: the automatic player's one, or a list of ten.
    EXPECT_EQ(game.m_handler->ComputeCandidateMoves(kCandidateCount), kCandidateCount);
    // The best play is remembered from the long list, to check that a search keeping a single play
    // arrives at the same word.
    const CMove best = game.m_handler->GetCandidate(0);
    EXPECT_EQ(game.m_handler->ComputeCandidateMoves(1), 1);
    EXPECT_STREQ(game.m_handler->GetCandidate(0).m_word, best.m_word);
    // After a search for one play, the second entry must read as empty, with a score of -1, and
    // not show what the longer list left there.
    EXPECT_EQ(game.m_handler->GetCandidate(1).m_score, -1);
}

TEST_F(NormalGameTest, RepliesBecomeTheAnswersTheRefereeGets)
{
    CHandlerHarness game("Replies");
    // Declared ahead of the position and the requests, so it is destroyed after them: their game
    // states may point into these rules.
    CGameRulesPtr rules(CreateStandardRulesB());
    CGameState position;
    position.Init(rules.get(), 2);
    CHandlerRequest request;
    // No game is started here. The test delivers the request itself and keeps hold of it, so it
    // can read the answer that the referee would get.
    request.m_player = MakeRequest(KUJM_GET_MOVE, 1, &position);
    game.m_handler->HandleMessage(KUJM_GET_MOVE, request);
    UIPlayRecord& play = game.m_handler->GetTurnPlay();
    std::strcpy(play.m_letters, "zap");
    play.m_row = 3;
    play.m_column = 7;
    play.m_direction = 0;
    play.m_newTiles = 3;
    game.m_handler->CommitHumanMove();
    // Close tells whether an answer had arrived, so the answer is read only once this has held.
    ASSERT_TRUE(request.m_player->Close()) << "answered";
    const CMove& down = request.m_player->Answer();
    EXPECT_STREQ(down.m_word, "zap");
    EXPECT_EQ(down.m_line, 7) << "a down play's line is its column";
    EXPECT_EQ(down.m_start, 3);
    EXPECT_EQ(down.m_across, 0);

    // A reply uses up the pending request, so each further reply needs a new one delivered first.
    request.m_player = MakeRequest(KUJM_GET_MOVE, 1, &position);
    game.m_handler->HandleMessage(KUJM_GET_MOVE, request);
    game.m_handler->ReplyPass();
    ASSERT_TRUE(request.m_player->Close());
    EXPECT_TRUE(request.m_player->Answer().IsPass());

    request.m_player = MakeRequest(KUJM_GET_MOVE, 1, &position);
    game.m_handler->HandleMessage(KUJM_GET_MOVE, request);
    game.m_handler->AnswerWithChallenge();
    ASSERT_TRUE(request.m_player->Close());
    EXPECT_TRUE(request.m_player->Answer().IsChallenge());
    // The challenger is the seat that was asked, 1 here, and the answer carries no word.
    EXPECT_EQ(request.m_player->Answer().m_challenger, 1);
    EXPECT_EQ(request.m_player->Answer().m_word[0], 0);

    // A reply without a pending request answers nothing.
    game.m_handler->ReplyPass();
    game.m_handler->AnswerWithChallenge();
}

// The opening plays for the challenge test: the phony has to come back when challenged, and both
// forms of the best play have to stand.
enum EFirstPlay
{
    FIRST_PLAY_PHONY,
    FIRST_PLAY_BEST,
    // The best play turned about the centre, so one of the two good plays goes down.
    FIRST_PLAY_BEST_TURNED
};

// Ann's first play on the board, committed as the play button commits it.
void PlayFirstMove(CHandlerHarness& game, const CPlayerRequestPtr& request, EFirstPlay kind)
{
    // The search gets a copy of its own, so the position held by the pending request stays as it
    // was.
    CGameState position(*request->m_game);
    CMove best[1];
    ASSERT_EQ(FindAllPlays(&position, best, 1), 1);
    CMove move = best[0];
    // The first play covers the centre square, and the board is the same turned about it.
    if (kind == FIRST_PLAY_BEST_TURNED)
        move.m_across = move.m_across ? 0 : 1;
    if (kind == FIRST_PLAY_PHONY)
    {
        // Looks for a two-letter phony among the ordered pairs of different tiles, leaving out
        // blanks. The first pair that the rules do not accept as a word, but that can still be
        // laid, is taken. With a rack beginning with a, t and c, "at" is tried first and, if it is
        // a word, "ac" comes next.
        const std::string rack = position.GetRack(0);
        bool found = false;
        for (size_t a = 0; a < rack.size() && !found; ++a)
            for (size_t b = 0; b < rack.size() && !found; ++b)
            {
                const char word[3] = {rack[a], rack[b], 0};
                // A fresh copy for each attempt, because DoMove changes the game it is given and
                // the next pair needs the empty board again.
                CGameState trial(position);
                CMove attempt(word, -1, -1, 7, 7, true, 0, 0, false, 2);
                if (a != b && rack[a] != '?' && rack[b] != '?' &&
                    !position.GetRules()->IsWordAccepted(word) &&
                    trial.DoMove(&attempt, nullptr) == 0)
                {
                    move = attempt;
                    found = true;
                }
            }
        ASSERT_TRUE(found) << "no phony in " << rack;
    }
    UIPlayRecord& play = game.m_handler->GetTurnPlay();
    // Copies as many bytes as m_letters holds, not just up to the end of the word, so m_word must
    // be at least that large.
    std::memcpy(play.m_letters, move.m_word, sizeof play.m_letters);
    play.m_row = move.m_across ? move.m_line : move.m_start;
    play.m_column = move.m_across ? move.m_start : move.m_line;
    play.m_direction = move.m_across ? 1 : 0;
    play.m_blank1 = move.m_blank1;
    play.m_blank2 = move.m_blank2;
    play.m_newTiles = move.m_tileCount;
    game.m_handler->CommitHumanMove();
}

// The good play is made across and down: the computer's search that finds it is bounded by
// time, and under load it may rank either first.
TEST_F(NormalGameTest, AChallengedPhonyIsTakenBackWithAPopupAndAGoodPlayStands)
{
    for (const EFirstPlay kind : {FIRST_PLAY_PHONY, FIRST_PLAY_BEST, FIRST_PLAY_BEST_TURNED})
    {
        SCOPED_TRACE(kind);
        const bool phony = kind == FIRST_PLAY_PHONY;
        // Each kind gets a registry key of its own, numbered by its value in the enumeration.
        CHandlerHarness game("Challenge" + std::to_string(kind));
        game.Start({"H:Ann", "H:Bob"});
        const CPlayerRequestPtr first = WaitForMove(game, 0);
        ASSERT_TRUE(first);
        game.m_interface.PressPopupButton();
        PlayFirstMove(game, first, kind);
        const CPlayerRequestPtr second = WaitForMove(game, 1);
        ASSERT_TRUE(second) << "the play was refused and Ann is asked again";
        ASSERT_TRUE(second->m_mayChallenge);
        // Clears the hand-over lines and Ann's play from the log, so that the counts below see
        // only what the challenge brings.
        game.m_interface.ClearLog();
        game.m_handler->AnswerWithChallenge();
        // Both outcomes are meant: the status for a failed challenge begins with the same words,
        // so one wait serves the phony and the good plays.
        ASSERT_TRUE(game.PumpUntil(
            [&]
            { return game.m_interface.CountLines("status: Bob challenged the last play") > 0; }));
        if (phony)
        {
            // The popup names the word that was not accepted.
            const std::vector<std::string>& log = game.m_interface.GetLog();
            const auto popup = std::find_if(log.begin(), log.end(),
                                            [](const std::string& line)
                                            { return line.starts_with("popup: Bob challenged"); });
            ASSERT_NE(popup, log.end());
            const std::string head = "popup: Bob challenged the last play: ";
            const std::string tail = " is not a word. [5]";
            // The phony was built with two letters, so head, 2 and tail must make up the whole
            // line; a second word named in it would make it longer.
            ASSERT_EQ(popup->size(), head.size() + 2 + tail.size()) << *popup;
            EXPECT_EQ(popup->substr(0, head.size()), head);
            EXPECT_TRUE(std::isupper(static_cast<unsigned char>((*popup)[head.size()])));
            EXPECT_EQ(popup->substr(head.size() + 2), tail);
            EXPECT_EQ(game.m_interface.CountLines("note 0: Challenged"), 1);
        }
        else
        {
            EXPECT_EQ(
                game.m_interface.CountLines("status: Bob challenged the last play unsuccessfully"),
                1);
            EXPECT_EQ(game.m_interface.CountLines("popup: Bob challenged"), 0);
        }
        // Holds for all three kinds: Ann's last move score reads -1 after the challenge, whether
        // her play was taken back or stood.
        EXPECT_EQ(game.m_handler->GetLastMoveScore(0), -1);
    }
}

// Every seat is credited with the turns it had: the seats before the next mover had one more.
TEST_F(NormalGameTest, TheResultsCreditEachSeatWithItsOwnTurns)
{
    CTemporaryFolder folder;
    CPlayerDatabase players;
    ASSERT_TRUE(players.Open(folder.File("PlayerDataBase.dat").c_str()));
    const int32_t ann = players.AddPlayer("Ann"), bob = players.AddPlayer("Bob");
    CHandlerHarness game("ResultTurns");
    game.m_context.m_playerDatabase = &players;
    game.Start({"H:Ann", "H:Bob"}, {ann, bob});
    ASSERT_TRUE(WaitForMove(game, 0));
    // A copy of the running game, extended by hand. The moves fall to Ann, Bob and Ann in turn, so
    // Ann has 10 + 20 = 30 points in 2 turns and Bob 8 in 1. Dividing by an equal share of the
    // turns would get at least one of them wrong.
    CGameState final = game.m_handler->GetGameController()->GetReferee().CopyGameState();
    final.AppendMove(CMove("ab", -1, -1, 7, 7, true, 10, 0, false, 2));
    final.AppendMove(CMove("cd", -1, -1, 8, 7, true, 8, 0, false, 2));
    final.AppendMove(CMove("ef", -1, -1, 9, 7, true, 20, 0, false, 2));
    CHandlerRequest end;
    // The end of the game is delivered by hand with this position, so the handler credits its
    // scores and not those of the referee's own game, in which nobody has moved.
    end.m_player = MakeRequest(KUJM_END_OF_GAME, 0, &final);
    game.m_handler->HandleMessage(KUJM_END_OF_GAME, end);
    EXPECT_DOUBLE_EQ(players.GetAveragePointsPerMove(ann), 15.0) << "30 points in 2 turns";
    EXPECT_DOUBLE_EQ(players.GetAveragePointsPerMove(bob), 8.0) << "8 points in 1 turn";
    // From here on, through the harness's teardown, the handler has no database to write to.
    game.m_context.m_playerDatabase = nullptr;
}

TEST_F(NormalGameTest, FinalScoresChooseTheirMenuAndFormats)
{
    CHandlerHarness game("FinalScores");
    game.Start({"H:Ann", "H:Bob"});
    WaitForMove(game, 0);
    CGameRulesPtr rules(CreateStandardRulesB());
    // Covers the three layouts. A tie lists the seats in their order, a winner comes first with
    // labelled figures, and with scores below zero -5 still beats -10 but under a menu number of
    // its own.
    const struct
    {
        int16_t m_ann;
        int16_t m_bob;
        const char* m_line;
    } cases[] = {
        {300, 300, "final scores 758: [Ann] [300] [+0] [Bob] [300] [+0]"},
        {280, 300, "final scores 558: [Bob] [Points: 300] [Adjusted: +0] [Ann] [280] [+0]"},
        {-5, -10, "final scores 658: [Ann] [Points: -5] [Adjusted: +0] [Bob] [-10] [+0]"},
    };
    for (const auto& test : cases)
    {
        // A new position for each case, so the first move appended counts for Ann and the second
        // for Bob. The scores are the ones given to the moves, so no real words are needed.
        CGameState position;
        position.Init(rules.get(), 2);
        CMove annMove("ab", -1, -1, 7, 7, true, test.m_ann, 0, false, 2);
        CMove bobMove("cd", -1, -1, 8, 7, true, test.m_bob, 0, false, 2);
        position.AppendMove(annMove);
        position.AppendMove(bobMove);
        game.m_interface.ClearLog();
        game.m_handler->ShowFinalScores(position);
        // Exactly one line, so a case cannot pass by showing its menu together with another one.
        ASSERT_EQ(game.m_interface.GetLog().size(), 1u);
        EXPECT_EQ(game.m_interface.GetLog()[0], test.m_line);
    }
}

TEST_F(NormalGameTest, AGameOfOnePlayerCountsInNoStatistics)
{
    CTemporaryFolder folder;
    CPlayerDatabase players;
    ASSERT_TRUE(players.Open(folder.File("PlayerDataBase.dat").c_str()));
    CGameDatabase records;
    ASSERT_TRUE(records.Open(folder.File("GameDatabase.dat").c_str()));
    const int32_t ann = players.AddPlayer("Ann");
    CHandlerHarness game("OnePlayer");
    game.m_context.m_playerDatabase = &players;
    game.m_context.m_gameDatabase = &records;
    game.Start({"H:Ann"}, {ann});
    // A lone player's passes have to end the game as well. Twenty turns are the bound if they do
    // not, and the wait inside also stops at the end of the game.
    for (int32_t turn = 0; turn < 20 && game.m_handler->IsGameInProgress(); ++turn)
    {
        if (!game.PumpUntil(
                [&] {
                    return game.HasRequest(REQUEST_GET_MOVE) || !game.m_handler->IsGameInProgress();
                }))
            break;
        game.m_handler->ReplyPass();
    }
    ASSERT_FALSE(game.m_handler->IsGameInProgress()) << "the passes end the game";
    EXPECT_EQ(game.m_interface.CountLines("status: Game Over"), 1);
    // Neither store may have taken the game: Ann's count stays 0, and reading the very first
    // record fails.
    EXPECT_EQ(players.GetGamesPlayed(ann), 0);
    CGameState first;
    EXPECT_FALSE(records.ReadGame(0, &first));
    game.m_context.m_playerDatabase = nullptr;
    game.m_context.m_gameDatabase = nullptr;
}

TEST_F(NormalGameTest, AfterACommitInANetworkGameTheLocalClockWaitsForAnotherSeat)
{
    CPlatFakeClock clock(50000);
    // Replaces the platform's clock for the whole process. The inner scope makes sure that the
    // harness is gone before the clock is taken away again. The harness's waits run on the
    // standard steady clock, so their time limits still work while this one stands still.
    PlatSetClock(&clock);
    {
        CHandlerHarness game("NetworkClock");
        game.m_handler->SetTimers(1);
        game.Start({"H:Ann", "R:Zed"});
        WaitForMove(game, 0);
        // These 5 seconds fall in Ann's turn and count. The 3 seconds after her pass must not: a
        // clock left running would show 8000 instead of 5000.
        clock.Advance(5000);
        game.m_handler->UpdateTimers();
        EXPECT_EQ(game.m_handler->GetClock(0), 5000u);
        game.m_handler->ReplyPass();
        clock.Advance(3000);
        game.m_handler->UpdateTimers();
        EXPECT_EQ(game.m_handler->GetClock(0), 5000u) << "sent with the move: it stands";
        EXPECT_EQ(game.m_interface.CountLines("clock 0: 00:05"), 3);
        // Stored under the test's key, so it is put back for the next run.
        game.m_handler->SetTimers(0);
    }
    PlatSetClock(nullptr);
}

TEST_F(NormalGameTest, OptionsAreWrittenWithTheirDefaultsAndThroughEverySetter)
{
    const std::string key = "Software\\Lexavant Tests\\Options";
    // A fresh registry as far as these options go: a run before this one wrote them.
    for (int32_t index = 0; index < GAME_OPTION_COUNT; ++index)
        CPlatRegistryStore::Machine().DeleteValue(key + "\\Options",
                                                  GameOptionName(static_cast<EGameOption>(index)));
    CPlatRegistryStore::Machine().DeleteValue(key + "\\Options", "CustomDictionaryFile");
    {
        CCoreRegistry registry;
        ASSERT_EQ(registry.Open((key + "\\Options").c_str(), true), CORE_REGISTRY_OK);
        // Stored before the handler exists, so that it finds one option already there, with a
        // value other than 0 or 1, while the rest are missing.
        registry.SetDword("Hints", 7);
        registry.Close();
    }
    // Creating the harness loads the options, and that also writes the missing ones, which is what
    // the loop below looks for.
    CHandlerHarness game("Options");
    EXPECT_EQ(game.m_handler->GetOption(OPTION_HINTS), 1) << "any nonzero value is on";
    CCoreRegistry registry;
    ASSERT_EQ(registry.Open((key + "\\Options").c_str(), false), CORE_REGISTRY_OK);
    for (int32_t index = 0; index < GAME_OPTION_COUNT; ++index)
    {
        const char* name = GameOptionName(static_cast<EGameOption>(index));
        // Neither of the values expected below, so a read that reported success without filling it
        // in would be noticed.
        uint32_t value = 99;
        ASSERT_EQ(registry.GetDword(name, &value), CORE_REGISTRY_OK) << name;
        // The stored 7 is left as it is although the handler reads it as 1; each of the other
        // options was missing and is now there as 0.
        EXPECT_EQ(value, index == OPTION_HINTS ? 7u : 0u) << name;
    }
    // Starts with a letter in it, so the empty string found after the read must have come from the
    // registry.
    char text[8] = "x";
    ASSERT_EQ(registry.GetString("CustomDictionaryFile", text, sizeof text), CORE_REGISTRY_OK);
    EXPECT_STREQ(text, "");
    // The setters are called while the test's own key is still open, and the values are read back
    // through it with the handler alive, so they must be written at once and not when the handler
    // closes.
    game.m_handler->SetTournamentMode(1);
    game.m_handler->SetCustomDictionaryFile("mine.txt");
    uint8_t tournament = 0;
    char name[16] = {};
    ASSERT_EQ(registry.GetBool("TournamentMode", &tournament), CORE_REGISTRY_OK);
    ASSERT_EQ(registry.GetString("CustomDictionaryFile", name, sizeof name), CORE_REGISTRY_OK);
    EXPECT_EQ(tournament, 1);
    EXPECT_STREQ(name, "mine.txt");
    registry.Close();
}
} // namespace

namespace
{
TEST_F(NormalGameTest, TheCustomDictionaryJoinsLocalGamesOnly)
{
    PlatCreateFolders(CustomDictionaryFolder());
    const std::string path = CustomDictionaryFolder() + "/zorp.txt";
    // The 11 bytes hold two words, parted by a comma and a space and ended by a newline, so the
    // split has more than one separator to deal with.
    ASSERT_TRUE(PlatWriteFileAtomically(path, "Zorp, blik\n", 11));
    {
        CHandlerHarness game("CustomLocal");
        game.m_handler->SetUseCustomDictionary(1);
        game.m_handler->SetCustomDictionaryFile("zorp.txt");
        game.Start({"H:Ann", "H:Bob"});
        EXPECT_EQ(game.m_handler->GetCustomWords().GetWordCount(), 2u);
        ASSERT_NE(game.m_handler->GetGameController()->GetSetup().m_customWords, nullptr);
        // The words lie 16 bytes apart, so the second one starts at offset 16. Finding "blik"
        // there shows that the file's order is kept: sorted, it would come first.
        EXPECT_STREQ(game.m_handler->GetGameController()->GetSetup().m_customWords + 16, "blik");
        // The option outlives this handler in the registry, so it is switched off again for later
        // runs.
        game.m_handler->SetUseCustomDictionary(0);
    }
    // One name leads out of the dictionary folder and the other names no file there. Either way
    // the game gets no custom words, which the null pointer in its setup shows.
    for (const char* name : {"../zorp.txt", "missing.txt"})
    {
        CHandlerHarness game("CustomRefused");
        game.m_handler->SetUseCustomDictionary(1);
        game.m_handler->SetCustomDictionaryFile(name);
        game.Start({"H:Ann", "H:Bob"});
        EXPECT_EQ(game.m_handler->GetGameController()->GetSetup().m_customWords, nullptr) << name;
        game.m_handler->SetUseCustomDictionary(0);
    }
    {
        CHandlerHarness game("CustomNetwork");
        game.m_handler->SetUseCustomDictionary(1);
        game.m_handler->SetCustomDictionaryFile("zorp.txt");
        // The same option and the same good file as in the local game, so only the remote seat can
        // account for the missing words.
        game.Start({"H:Ann", "R:Zed"});
        EXPECT_EQ(game.m_handler->GetGameController()->GetSetup().m_customWords, nullptr);
        game.m_handler->SetUseCustomDictionary(0);
    }
    std::remove(path.c_str());
}
} // namespace

namespace
{
TEST_F(NormalGameTest, TheTutorsHintsLeadToTheWholeMoveAndStopThere)
{
    CHandlerHarness game("Hints");
    game.Start({"H:Ann", "H:Bob"});
    WaitForMove(game, 0);
    bool whole = false;
    std::string text;
    int32_t steps = 0;
    // The loop may run 5 steps past the allowed number, so a tutor that needs too many hints is
    // reported by the check on steps. The count includes the last hint: if the fourth call gives
    // the whole move, steps ends at 4.
    for (; steps < kHintCount + 5 && !whole; ++steps)
    {
        whole = game.m_handler->StepMoveSearchDisplay(&text);
        EXPECT_FALSE(text.empty()) << "hint " << steps;
    }
    ASSERT_TRUE(whole);
    EXPECT_LE(steps, kHintCount);
    // The hints must end at a move that lays tiles, not at a pass.
    EXPECT_TRUE(game.m_handler->GetCandidate(0).IsPlacement());
    EXPECT_EQ(game.m_handler->GetHintDisplay().m_direction, -1);
    // Asked again, the last hint is shown again and still gives the whole move.
    EXPECT_TRUE(game.m_handler->StepMoveSearchDisplay(&text));
}
} // namespace

namespace
{
TEST_F(NormalGameTest, TheSeatListFillsFromTheFrontAndKeepsItsOrder)
{
    CHandlerHarness game("SeatList");
    COrvexGameEventHandler& handler = *game.m_handler;
    handler.ResetPlayerList();
    // Longer than a seat can hold: of the 40 letters 31 are kept, as checked below.
    const std::string longName(40, 'L');
    EXPECT_TRUE(handler.AddPlayerToList("Ann", PT_HUMAN, 0, 4, UINT32_MAX, -5, 2, 30, 1500));
    EXPECT_TRUE(handler.AddPlayerToList("Zed", PT_REMOTE, 0, -1, 20, 0, 0, 0, 0));
    EXPECT_TRUE(handler.AddPlayerToList("Orvex", PT_AI, 1600, -3, UINT32_MAX, 0, 0, 0, 0));
    EXPECT_TRUE(handler.AddPlayerToList(longName.c_str(), PT_REMOTE, 0, -1, 30, 0, 0, 0, 0));
    // Four seats are taken, so a fifth player is refused and the list stays as it is.
    EXPECT_FALSE(handler.AddPlayerToList("Fifth", PT_HUMAN, 0, -1, UINT32_MAX, 0, 0, 0, 0));
    // Refers to the handler's own setup, so the checks below see each change to the list without
    // fetching it again.
    const CGameSetup& setup = handler.GetNextGameSetup();
    EXPECT_STREQ(handler.GetPlayerListEntry(0), "Ann");
    EXPECT_EQ(setup.m_seats[0].m_statistics[0], 0) << "a negative figure is kept as 0";
    EXPECT_EQ(std::string(handler.GetPlayerListEntry(3)), std::string(31, 'L'));

    // The seat of node 30 comes first as the local human; the old first seat becomes remote.
    EXPECT_TRUE(handler.MovePlayerToFront(30));
    EXPECT_EQ(setup.m_seats[0].m_kind, PT_HUMAN);
    // The two seats change places and the others stay put. Ann, Zed, Orvex and the long name
    // become the long name, Zed, Orvex and Ann, so Ann lands in seat 3.
    EXPECT_STREQ(setup.m_seats[3].m_name, "Ann");
    EXPECT_EQ(setup.m_seats[3].m_kind, PT_REMOTE);
    EXPECT_TRUE(handler.MovePlayerToFront(30)) << "already first";
    // No seat has node 99, so nothing can be moved.
    EXPECT_FALSE(handler.MovePlayerToFront(99));

    // Node 30's seat leaves before the game: the seats move up, the first human is local.
    EXPECT_TRUE(handler.RemoveNetworkPlayer(30));
    EXPECT_EQ(setup.m_playerCount, 3u);
    // With the first seat gone, Zed, Orvex and Ann move up in that order. Zed was remote and
    // becomes the local human by coming first.
    EXPECT_STREQ(setup.m_seats[0].m_name, "Zed");
    EXPECT_EQ(setup.m_seats[0].m_kind, PT_HUMAN);
    EXPECT_STREQ(setup.m_seats[2].m_name, "Ann");
    // The seat freed at the end is emptied along with its node, so a later search by node cannot
    // find the player who left.
    EXPECT_EQ(setup.m_seats[3].m_kind, PT_EMPTY);
    EXPECT_EQ(setup.m_seats[3].m_node, UINT32_MAX);
    EXPECT_FALSE(handler.RemoveNetworkPlayer(99));
    // Seats run from 0 to 3, so 4 is just past the end and is refused.
    EXPECT_FALSE(handler.RemovePlayerFromList(4));
    // Seat 3 exists but is empty now, and gives null in place of a name.
    EXPECT_EQ(handler.GetPlayerListEntry(3), nullptr);
}
} // namespace
