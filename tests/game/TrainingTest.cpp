/*
 * Runs the training exercises and the game review against a recording interface and checks the
 * lines, scores and clips they produce. TrainingTest puts a school handler on the normal game's
 * controller and pumps messages: a move is requested, the test or the automatic player answers,
 * and reports come back until a closing status line. Other tests do without the controller and
 * hand a handler made-up referee reports through Notify. CharacterTrainingTest adds a character
 * whose queued clips are recorded. ReviewTest stores two games for one player and pages through
 * them.
 */
#include "game/GameDatabase.h"
#include "game/GameTexts.h"
#include "game/GenericData.h"
#include "game/OrvexAnagramEventHandler.h"
#include "game/OrvexBestPlayEventHandler.h"
#include "game/OrvexBingoEventHandler.h"
#include "game/OrvexGameRecapEventHandler.h"
#include "game/OrvexProfessorEventHandler.h"
#include "game/OrvexSchoolHandlers.h"
#include "game/OrvexWordPlacementEventHandler.h"
#include "game/PlaySurface.h"
#include "game/PlayerDatabase.h"
#include "tests/game/CharacterFixture.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/GameTexts.h"
#include "tests/game/HandlerHarness.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/wordgame/TestLexicon.h"
#include "wordgame/GameController.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/RequestMessages.h"
#include "wordgame/TrainingRounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
// Text 80 closes a perfect exercise and text 79 an imperfect one; the recording interface logs
// both with this prefix.
std::string StatusLine(uint32_t text)
{
    return "status: " + GetGameText(text);
}

// A training handler on the normal game's controller, with the tuning values of a test file:
// exercises of three rounds, no computer delay and an automatic player that answers at each
// frame.
class TrainingTest : public ::testing::Test
{
protected:
    TrainingTest() : m_game("Training")
    {
        const std::string path = m_folder.Path() + "/GenericData.dat";
        std::ofstream file(path);
        // ReadGenericData takes the values by position, one to a line, so their order and number
        // must stay as they are.
        const int32_t values[kGenericDataValues] = {3,   300,  400,  120000, 3000, 0,    3000,
                                                    600, 1000, 1400, 1800,   2100, 5000, 50,
                                                    500, 3,    3,    3,      0};
        for (int32_t value : values)
            file << value << "\n";
        file.close();
        // The tuning values and the game cap are process-wide. The destructor puts both back, or
        // later tests would run with these.
        m_savedData = g_GenericData;
        EXPECT_TRUE(ReadGenericData(path.c_str(), &g_GenericData));
        SetBestPlayGameCap(3);
    }
    ~TrainingTest() override
    {
        // The referee's halt is sent to the normal handler, which outlives the school handler.
        m_game.m_services.m_handler = m_game.m_handler.get();
        m_game.m_handler->ReleaseSetupObjects();
        m_school.reset();
        g_GenericData = m_savedData;
        SetBestPlayGameCap(kBestPlayGameCap);
        ReleaseTrainingRoundPlayer();
    }

    // Builds the school handler on the normal handler's controller, then points the services at it
    // so that requests arrive there. The fixed seed makes the racks repeatable. The result is null
    // if the mode does not make a Handler; m_school keeps ownership, so the pointer lasts until
    // the next Create.
    template <typename Handler> Handler* Create(int32_t mode, uint32_t lesson)
    {
        m_school.reset(
            NewOrvexSchoolHandler(mode, &m_game.m_context, m_game.m_handler->GetGameController()));
        m_school->GetNextGameSetup().m_lesson = lesson;
        m_game.m_services.m_handler = m_school.get();
        m_game.m_handler->GetGameController()->SeedGenerator(7);
        return dynamic_cast<Handler*>(m_school.get());
    }

    // Judges by the two closing lines in the log, whatever state the handler itself is in.
    bool Ended() const
    {
        return m_game.m_interface.CountLines(StatusLine(79)) +
                   m_game.m_interface.CountLines(StatusLine(80)) >
               0;
    }

    // Pumps (with the automatic player's frames) until a move request or the exercise's end.
    bool WaitForRequestOrEnd()
    {
        return m_game.PumpUntil(
            [this]
            {
                // The automatic player answers from OnTick; without this call a round with auto
                // commit on would not move on.
                m_school->OnTick();
                return m_school->GetRequest(REQUEST_GET_MOVE) || Ended();
            });
    }

    // The trainee's answer: candidate 0 of the position, laid as this turn's play.
    void AnswerWithCandidateZero()
    {
        // The order matters: the candidates must exist before one can be shown, and the commit
        // sends the play that was shown.
        m_school->ComputeCandidateMoves(1);
        m_school->ShowCandidateOnBoard(0);
        m_school->CommitHumanMove();
    }

    // Plays a round exercise to its end: candidate 0 each round, the automatic player in the
    // rounds listed.
    void PlayRounds(COrvexBestPlayEventHandler* handler, const std::set<int32_t>& automatic)
    {
        handler->StartMiniGame(-1);
        // A limit well above the three rounds, so that a stuck exercise fails instead of looping
        // for ever.
        for (int32_t requests = 0; requests < 20; ++requests)
        {
            ASSERT_TRUE(WaitForRequestOrEnd());
            if (Ended())
                return;
            const bool byAutomaticPlayer = automatic.count(handler->GetRound()) > 0;
            // Set both ways at each request, so the automatic player is off again after its round.
            handler->SetAutoCommit(byAutomaticPlayer ? 1 : 0);
            if (!byAutomaticPlayer)
                AnswerWithCandidateZero();
        }
        FAIL() << "the exercise did not end";
    }

    // The word list, texts and folder are declared before m_game, so they exist before it and
    // outlive it.
    CTestLexicon m_lexicon;
    CGameTexts m_texts;
    CTemporaryFolder m_folder;
    CGenericData m_savedData;
    CHandlerHarness m_game;
    std::unique_ptr<CAbstractOrvexEventHandler> m_school;
};

TEST_F(TrainingTest, TheFactoryMakesTheFourRoundModesAndNothingElse)
{
    // Mode 1 is played alone; the others seat an opponent. A null controller is enough, as no
    // exercise is started.
    const struct
    {
        int32_t mode;
        int32_t playerCount;
    } cases[] = {{1, 1}, {2, 2}, {3, 2}, {4, 2}};
    for (const auto& c : cases)
    {
        std::unique_ptr<CAbstractOrvexEventHandler> handler(
            NewOrvexSchoolHandler(c.mode, &m_game.m_context, nullptr));
        ASSERT_TRUE(handler) << c.mode;
        EXPECT_EQ(handler->GetMiniGameMode(), c.mode);
        EXPECT_EQ(handler->GetNextGameSetup().m_mode, 15u);
        EXPECT_EQ(handler->GetNextGameSetup().m_lesson, 3u);
        EXPECT_EQ(handler->GetNextGameSetup().m_playerCount, static_cast<uint32_t>(c.playerCount));
    }
    // These two modes are made as well; they are checked just for their number and for having no
    // game under way.
    for (int32_t mode : {5, 6})
    {
        std::unique_ptr<CAbstractOrvexEventHandler> handler(
            NewOrvexSchoolHandler(mode, &m_game.m_context, nullptr));
        ASSERT_TRUE(handler) << mode;
        EXPECT_EQ(handler->GetMiniGameMode(), mode);
        EXPECT_FALSE(handler->IsGameInProgress());
    }
    for (int32_t mode : {0, 7})
        EXPECT_EQ(NewOrvexSchoolHandler(mode, &m_game.m_context, nullptr), nullptr) << mode;
}

TEST_F(TrainingTest, BestPlayEveryRoundEndsPerfectAndTheRoundsFollowAtOnce)
{
    auto* handler = Create<COrvexBestPlayEventHandler>(3, 15);
    // No round goes to the automatic player. Candidate 0 has to be the best play of its position
    // for the points to equal the reference.
    PlayRounds(handler, {});
    EXPECT_EQ(m_game.m_interface.CountLines(StatusLine(80)), 1);
    EXPECT_EQ(handler->GetRound(), 3);
    EXPECT_EQ(handler->GetPlayerPoints(), handler->GetReferencePoints());
    EXPECT_GT(handler->GetReferencePoints(), 0);
    // The start and the first two ends of game started a round; the third ended the exercise.
    EXPECT_EQ(m_game.m_interface.CountLines("training bar: 3"), 3);
    EXPECT_EQ(m_game.m_interface.CountLines("panel 1: round 3 of 3"), 1);
    EXPECT_FALSE(handler->IsGameInProgress());
}

TEST_F(TrainingTest, OneRoundOfTheAutomaticPlayerEndsImperfect)
{
    for (int32_t mode : {2, 3})
    {
        SCOPED_TRACE(mode);
        // Ended reads the log, so the first mode's closing line would end the second run before it
        // began.
        m_game.m_interface.ClearLog();
        const uint32_t lesson = mode == 2 ? 17 : 15;
        // The cast holds for mode 2 as well, so both modes can go through PlayRounds.
        auto* handler = Create<COrvexBestPlayEventHandler>(mode, lesson);
        PlayRounds(handler, {1});
        EXPECT_EQ(m_game.m_interface.CountLines(StatusLine(79)), 1);
        EXPECT_EQ(handler->GetRound(), 3);
        // The round left to the automatic player costs the trainee points, while the reference
        // still counts it.
        EXPECT_LT(handler->GetPlayerPoints(), handler->GetReferencePoints());
    }
}

// The word list has no seven-letter word: no candidate, and nothing the play button may send.
TEST_F(TrainingTest, BingoCommitsNothingButAnAcceptablePlacement)
{
    auto* handler = Create<COrvexBingoEventHandler>(4, 16);
    handler->StartMiniGame(-1);
    ASSERT_TRUE(WaitForRequestOrEnd());
    EXPECT_EQ(handler->GetReferenceScore(), 0);
    m_game.m_interface.ClearLog();
    handler->CommitHumanMove();
    // The refused commit leaves the request open, so the trainee can try again.
    EXPECT_TRUE(handler->GetRequest(REQUEST_GET_MOVE));
    EXPECT_EQ(m_game.m_interface.GetLog(), std::vector<std::string>{"phase: 8"});
    // The lesson's hint stays in the first round.
    EXPECT_EQ(m_game.m_interface.CountLines("status: "), 0);
}

TEST_F(TrainingTest, AnagramAnswersAllTypedEndPerfectAndAreListedInOrder)
{
    auto* handler = Create<COrvexAnagramEventHandler>(1, 4);
    handler->StartMiniGame(-1);
    for (int32_t requests = 0; requests < 30 && !Ended(); ++requests)
    {
        ASSERT_TRUE(WaitForRequestOrEnd());
        if (Ended())
            break;
        handler->ComputeCandidateMoves(1);
        handler->ShowCandidateOnBoard(0);
        // Laid across the bottom row, in its middle.
        const UIPlayRecord& play = handler->GetTurnPlay();
        EXPECT_EQ(play.m_row, 14);
        // A three-letter word starts at (15 - 3) / 2 = 6 and a four-letter word at 5, as the half
        // is dropped.
        EXPECT_EQ(play.m_column, (15 - static_cast<int32_t>(std::strlen(play.m_letters))) / 2);
        handler->CommitHumanMove();
    }
    EXPECT_EQ(m_game.m_interface.CountLines(StatusLine(80)), 1);
    const int32_t found = handler->GetFoundCount();
    EXPECT_GT(found, 0);
    EXPECT_EQ(found, handler->GetMoveCount());
    std::set<std::string> words;
    std::string word;
    // GetMoveWord gives false past the last answer. The set drops repeats, so equal sizes mean
    // that no word was taken twice.
    for (int32_t index = 0; handler->GetMoveWord(index, &word); ++index)
        words.insert(word);
    EXPECT_EQ(static_cast<int32_t>(words.size()), found);
    EXPECT_FALSE(handler->IsGameInProgress());
}

TEST_F(TrainingTest, AnagramRefusesARepeatHereAndANonWordThroughTheReferee)
{
    auto* handler = Create<COrvexAnagramEventHandler>(1, 4);
    handler->StartMiniGame(-1);
    ASSERT_TRUE(WaitForRequestOrEnd());
    AnswerWithCandidateZero();
    // The answer counts only after its report has been pumped through, and the next request
    // follows that.
    ASSERT_TRUE(m_game.PumpUntil([&] { return handler->GetMoveCount() == 1; }));
    ASSERT_TRUE(WaitForRequestOrEnd());
    std::string first;
    ASSERT_TRUE(handler->GetMoveWord(0, &first));

    // Writes the play straight into the turn, past the candidates, to commit words that no
    // candidate would offer. Clearing the record first drops what the last answer left in it.
    auto lay = [handler](const std::string& letters)
    {
        UIPlayRecord& play = handler->GetTurnPlay();
        play = UIPlayRecord();
        std::snprintf(play.m_letters, sizeof play.m_letters, "%s", letters.c_str());
        play.m_row = 14;
        play.m_column = 0;
        play.m_newTiles = static_cast<int32_t>(letters.size());
        handler->CommitHumanMove();
    };
    // There is no pumping between the commit and the checks: the handler itself refuses the
    // repeat, keeps the request open and counts nothing.
    lay(first);
    EXPECT_EQ(m_game.m_interface.CountLines(StatusLine(47)), 1);
    EXPECT_TRUE(handler->GetRequest(REQUEST_GET_MOVE));
    EXPECT_EQ(handler->GetMoveCount(), 1);

    // Two of the rack's letters that make no word: the referee refuses them.
    const std::string rack = handler->GetRequest(REQUEST_GET_MOVE).m_player->m_game->GetRack(0);
    // Pairs two different rack positions, so a letter is used twice only if the rack holds it
    // twice. Both loops stop at the first pair that is not in the word list.
    std::string nonWord;
    for (size_t a = 0; a < rack.size() && nonWord.empty(); ++a)
        for (size_t b = 0; b < rack.size() && nonWord.empty(); ++b)
            if (a != b && !handler->IsWordInLexicon((std::string() + rack[a] + rack[b]).c_str()))
                nonWord = std::string() + rack[a] + rack[b];
    ASSERT_FALSE(nonWord.empty()) << rack;
    lay(nonWord);
    // This refusal comes from the referee, so it has to be pumped for, unlike the one above.
    ASSERT_TRUE(m_game.PumpUntil([&] { return m_game.m_interface.CountLines(StatusLine(45)); }));
    EXPECT_EQ(handler->GetLastAnswer().m_letters[0], 0);

    // The automatic player plays the rest: only the first answer was found by the trainee.
    ASSERT_TRUE(WaitForRequestOrEnd());
    handler->SetAutoCommit(1);
    ASSERT_TRUE(m_game.PumpUntil(
        [&]
        {
            handler->OnTick();
            return Ended();
        }));
    EXPECT_EQ(m_game.m_interface.CountLines(StatusLine(79)), 1);
    EXPECT_EQ(handler->GetFoundCount(), 1);
}

TEST_F(TrainingTest, ARequestTheModeDoesNotUseStaysPending)
{
    COrvexBestPlayEventHandler handler(&m_game.m_context, nullptr);
    CHandlerRequest request;
    request.m_player = MakeRequest(KUJM_GET_CHALLENGE, 1, nullptr);
    // Returns 1 and keeps the request, yet leaves it unanswered, so it is still open.
    EXPECT_EQ(handler.HandleMessage(KUJM_GET_CHALLENGE, request), 1);
    EXPECT_TRUE(handler.GetRequest(REQUEST_GET_CHALLENGE));
    EXPECT_TRUE(request.m_player->IsOpen());
}

// The referee's reports one after another, without a game behind them.
void Notify(CAbstractOrvexEventHandler& handler, const CMove& record)
{
    // The request points at this local game, which lives until the handler has returned. Unlike
    // the challenge request above, a report has to be closed by then.
    const CGameState game;
    CHandlerRequest request;
    request.m_player = MakeRequest(KUJM_NOTIFY_MOVE, 0, &game);
    request.m_player->m_record = record;
    handler.HandleMessage(KUJM_NOTIFY_MOVE, request);
    EXPECT_FALSE(request.m_player->IsOpen()) << "the report was not acknowledged";
}

CMove Play(int16_t score)
{
    // The score is the caller's choice and need not fit the word, since no referee checks it.
    CMove play("cat");
    play.m_line = 7;
    play.m_start = 7;
    play.m_score = score;
    return play;
}

CMove ChallengeBy(int8_t seat)
{
    // An empty word with a challenger set is what makes the report a challenge.
    CMove challenge("");
    challenge.m_challenger = seat;
    return challenge;
}

TEST_F(TrainingTest, WordPlacementChallengeGivesThePointsOfTheLastPlayBack)
{
    COrvexWordPlacementEventHandler handler(&m_game.m_context, nullptr);
    handler.StartMiniGame(-1);
    Notify(handler, Play(20));
    Notify(handler, Play(15));
    EXPECT_EQ(handler.GetPlayerPoints(), 35);
    // The last play's 15 points come off: 35 - 15 = 20. The round number stays at 2, as a
    // challenge is no new round.
    Notify(handler, ChallengeBy(1));
    EXPECT_EQ(handler.GetPlayerPoints(), 20);
    EXPECT_EQ(handler.GetRound(), 2);
    EXPECT_EQ(m_game.m_interface.CountLines("status: Orvex challenged your play successfully."), 1);
    // A new exercise starts from nothing, whatever the last one had saved.
    handler.StartMiniGame(-1);
    Notify(handler, ChallengeBy(1));
    EXPECT_EQ(handler.GetPlayerPoints(), 0);
}

TEST_F(TrainingTest, BestPlayCountsNothingOfAChallengedPlay)
{
    COrvexBestPlayEventHandler handler(&m_game.m_context, nullptr);
    handler.StartMiniGame(-1);
    Notify(handler, Play(12));
    Notify(handler, ChallengeBy(1));
    // Unlike in word placement, the 12 points stay after the challenge.
    EXPECT_EQ(handler.GetPlayerPoints(), 12);
    EXPECT_EQ(handler.GetRound(), 1);
    EXPECT_EQ(m_game.m_interface.CountLines("status: Orvex challenged your play successfully"), 1);
}

// The clips the character queued, in order (its observer takes no context).
std::vector<std::string>* g_queuedClips = nullptr;

// The training screen's character: shown and settled, every clip it queues recorded.
class CharacterTrainingTest : public TrainingTest
{
protected:
    CharacterTrainingTest()
    {
        m_surface.m_character = &m_character.m_character;
        m_game.m_context.m_playSurface = &m_surface;
        // Shown before the observer is set, so the clips of its arrival are not recorded.
        m_character.ShowAndSettle();
        // Has to be set before the observer, whose callback writes through this pointer.
        g_queuedClips = &m_queued;
        m_character.m_character.SetQueueObserver([](const char* clip)
                                                 { g_queuedClips->push_back(clip); });
        m_queued.clear();
    }
    ~CharacterTrainingTest() override
    {
        // The observer goes first, then the pointer it writes through. The context must drop the
        // surface because m_game, in the base class, outlives it.
        m_character.m_character.SetQueueObserver(nullptr);
        g_queuedClips = nullptr;
        m_game.m_context.m_playSurface = nullptr;
    }

    // The surface points to the character, so it is declared after it and destroyed first.
    CCharacterFixture m_character;
    CPlaySurface m_surface;
    std::vector<std::string> m_queued;
};

// A round exercise whose reference score the test sets, as a round request would.
template <typename Handler> class CRefereedRounds : public Handler
{
public:
    CRefereedRounds(COrvexHandlerContext* context) : Handler(context, nullptr) {}
    // The this-> is needed because the member belongs to a base class that depends on the template
    // argument.
    void Round(int32_t reference) { this->m_referenceScore = reference; }
};

CMove SevenTilePlay(int16_t score)
{
    CMove play = Play(score);
    std::strcpy(play.m_word, "pasting");
    play.m_tileCount = 7;
    return play;
}

// The clip names of each score bucket's offsets among the encouraging clips.
const std::vector<std::string> kBuckets[5] = {{"enc4.bik"},
                                              {"enc1.bik"},
                                              {"enc6.bik", "enc5.bik", "enc2.bik"},
                                              {"enc8.bik", "enc3.bik", "enc7.bik"},
                                              {"enc9.bik"}};

// Several clips can stand for one bucket, so the tests ask for membership rather than for one
// name.
bool InBucket(const std::string& clip, int32_t bucket)
{
    const std::vector<std::string>& clips = kBuckets[bucket];
    return std::find(clips.begin(), clips.end(), clip) != clips.end();
}

// Best play and bingo weigh each play against the round's best; a seven-tile play's clip is
// replaced by the score reaction of the same report; the exercise's end is the defeat clip.
TEST_F(CharacterTrainingTest, RoundsReactToEachPlayAgainstTheRoundsBest)
{
    CRefereedRounds<COrvexBestPlayEventHandler> best(&m_game.m_context);
    best.StartMiniGame(-1);
    // The buckets follow the percentage: 30 of 30 is 100 and falls in bucket 4, 21 of 30 is 70 and
    // falls in 3, 20 of 40 is 50 and falls in 2, 9 of 50 is 18 and falls in 0. A reference of 0
    // gives no percentage and no clip.
    const struct
    {
        const char* name;
        CMove play;
        int32_t reference;
        std::vector<int32_t> buckets; // -1: the seven-tile clip
    } rounds[] = {
        {"30 of 30", Play(30), 30, {4}},
        {"21 of 30", Play(21), 30, {3}},
        {"9 of 50", Play(9), 50, {0}},
        {"a seven-tile 20 of 40", SevenTilePlay(20), 40, {-1, 2}},
        {"no reference", Play(12), 0, {}},
    };
    for (const auto& round : rounds)
    {
        SCOPED_TRACE(round.name);
        m_queued.clear();
        best.Round(round.reference);
        Notify(best, round.play);
        ASSERT_EQ(m_queued.size(), round.buckets.size());
        for (size_t i = 0; i < m_queued.size(); ++i)
        {
            if (round.buckets[i] < 0)
                EXPECT_EQ(m_queued[i], "score4.bik");
            else
                EXPECT_TRUE(InBucket(m_queued[i], round.buckets[i])) << m_queued[i];
        }
        if (!m_queued.empty())
        {
            EXPECT_EQ(m_character.Queued(), m_queued.back()) << "the last one is pending";
        }
    }
    m_queued.clear();
    Notify(best, ChallengeBy(1));
    EXPECT_TRUE(m_queued.empty()) << "a challenged play is not weighed";

    CRefereedRounds<COrvexBingoEventHandler> bingo(&m_game.m_context);
    bingo.StartMiniGame(-1);
    bingo.Round(60);
    Notify(bingo, SevenTilePlay(60));
    EXPECT_EQ(m_queued, (std::vector<std::string>{"score4.bik", "enc9.bik"}));

    m_queued.clear();
    CHandlerRequest end;
    end.m_player = MakeRequest(KUJM_END_OF_GAME, 0, nullptr);
    best.HandleMessage(KUJM_END_OF_GAME, end);
    EXPECT_EQ(m_queued, std::vector<std::string>{"defeat0.bik"});
}

// Word placement weighs the running totals: 20 of 30, then 15 of 15, make 35 of 45 (77 %).
TEST_F(CharacterTrainingTest, WordPlacementReactsToTheRunningTotals)
{
    CRefereedRounds<COrvexWordPlacementEventHandler> handler(&m_game.m_context);
    handler.StartMiniGame(-1);
    // 20 of 30 is about 67 %, which falls in bucket 2.
    handler.Round(30);
    Notify(handler, Play(20));
    ASSERT_EQ(m_queued.size(), 1u);
    EXPECT_TRUE(InBucket(m_queued.back(), 2)) << m_queued.back();
    // Taken alone, 15 of 15 would be 100 % and bucket 4; bucket 3 shows that the totals are used.
    handler.Round(15);
    Notify(handler, Play(15));
    EXPECT_EQ(handler.GetPlayerPoints(), 35);
    EXPECT_EQ(handler.GetReferencePoints(), 45);
    ASSERT_EQ(m_queued.size(), 2u);
    EXPECT_TRUE(InBucket(m_queued.back(), 3)) << m_queued.back();
}

// Each accepted answer gets the first encouraging clip; finding every word, the defeat clip.
TEST_F(CharacterTrainingTest, AnagramAnswersAreEncouragedAndAllFoundEndsWithTheDefeatClip)
{
    auto* handler = Create<COrvexAnagramEventHandler>(1, 4);
    handler->StartMiniGame(-1);
    // Starting may queue clips of its own, and the checks below are about the answers and the end.
    m_queued.clear();
    int32_t answers = 0;
    for (int32_t requests = 0; requests < 30 && !Ended(); ++requests)
    {
        ASSERT_TRUE(WaitForRequestOrEnd());
        if (Ended())
            break;
        AnswerWithCandidateZero();
        ++answers;
    }
    ASSERT_EQ(m_game.m_interface.CountLines(StatusLine(80)), 1);
    ASSERT_FALSE(m_queued.empty());
    EXPECT_EQ(m_queued.back(), "defeat0.bik");
    // enc0.bik is in none of the score buckets, so its count is the number of accepted answers.
    EXPECT_EQ(std::count(m_queued.begin(), m_queued.end(), "enc0.bik"), answers);
}

// Counts the refreshes a set-state message makes.
template <typename Handler> class CCountingHandler : public Handler
{
public:
    using Handler::Handler;
    void UpdateBoard(const CGameState& game) override
    {
        // Counts, then calls the handler's own version, so the refresh still happens as it would
        // without the counter.
        ++m_boards;
        Handler::UpdateBoard(game);
    }
    void UpdateRack(const CGameState& game, bool afterMove) override
    {
        ++m_racks;
        Handler::UpdateRack(game, afterMove);
    }
    void UpdatePlayerPanel(const CGameState& game) override
    {
        ++m_panels;
        Handler::UpdatePlayerPanel(game);
    }
    int32_t m_boards = 0, m_racks = 0, m_panels = 0;
};

TEST_F(TrainingTest, SetStateRefreshesOnlyTheRackOfAnAnagramRoundAndAllThreeElsewhere)
{
    CCountingHandler<COrvexAnagramEventHandler> anagram(&m_game.m_context, nullptr);
    CCountingHandler<COrvexWordPlacementEventHandler> placement(&m_game.m_context, nullptr);
    CCountingHandler<COrvexBestPlayEventHandler> bestPlay(&m_game.m_context, nullptr);
    CCountingHandler<COrvexBingoEventHandler> bingo(&m_game.m_context, nullptr);
    CCountingHandler<COrvexProfessorEventHandler> professor(&m_game.m_context);
    const CGameState game;
    auto send = [&game](CAbstractOrvexEventHandler& handler)
    {
        CHandlerRequest request;
        request.m_player = MakeRequest(KUJM_SET_STATE, 0, &game);
        handler.HandleMessage(KUJM_SET_STATE, request);
    };
    send(anagram);
    EXPECT_EQ(anagram.m_boards + anagram.m_panels, 0);
    EXPECT_EQ(anagram.m_racks, 1);
    // Board, rack and panel once each, as "board rack panel".
    auto counts = [](const auto& handler)
    {
        return std::to_string(handler.m_boards) + " " + std::to_string(handler.m_racks) + " " +
               std::to_string(handler.m_panels);
    };
    send(placement);
    send(bestPlay);
    send(bingo);
    send(professor);
    EXPECT_EQ(counts(professor), "1 1 1");
    EXPECT_EQ(counts(placement), "1 1 1");
    EXPECT_EQ(counts(bestPlay), "1 1 1");
    EXPECT_EQ(counts(bingo), "1 1 1");
}
// Ann's recorded games: 0 a whole game, 1 its first move alone.
class ReviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_records.Open(m_data.m_records.c_str()));
        ASSERT_TRUE(m_players.Open(m_data.m_database.c_str()));
        m_players.SetGameDatabase(&m_records);
        m_ann = m_players.AddPlayer("Ann");
        ASSERT_GE(m_ann, 0);
        CGameState game;
        game.Init(m_rules.get(), 1);
        std::ifstream in(FixturePath("wordgame/game-endgame.txt"), std::ios::binary);
        ASSERT_TRUE(game.Load(in));
        // The tests step from the first move to the second, so the stored game must go further
        // than its opening.
        ASSERT_GT(game.GetMoveCount(), 2);
        // AppendGame gives the index of the stored game, and that index goes with seat 0 into
        // Ann's list.
        ASSERT_TRUE(m_players.AppendGameRef(m_ann, m_records.AppendGame(game), 0));
        // Cuts the same game back to its first move, so it must come after the whole game has been
        // stored.
        game.ReplayTo(1);
        ASSERT_TRUE(m_players.AppendGameRef(m_ann, m_records.AppendGame(game), 0));
        m_context.m_playerDatabase = &m_players;
        m_context.m_interface = &m_interface;
        m_context.m_services = &m_services;
    }

    // The index is set first because StartMiniGame already loads the game and asks for its first
    // text.
    std::unique_ptr<COrvexGameRecapEventHandler> Review(int32_t gameIndex)
    {
        auto handler = std::make_unique<COrvexGameRecapEventHandler>(&m_context);
        handler->SetGameIndex(gameIndex);
        handler->StartMiniGame(m_ann);
        return handler;
    }

    // Returns a copy, since m_buffer is overwritten by the next page.
    std::string Page(COrvexGameRecapEventHandler& handler)
    {
        handler.BuildPage(m_buffer, sizeof m_buffer);
        return m_buffer;
    }

    CTestLexicon m_lexicon;
    CGameTexts m_texts;
    CGameRulesPtr m_rules{CreateStandardRulesB()};
    CDataFolder m_data;
    CGameDatabase m_records;
    CPlayerDatabase m_players;
    int32_t m_ann = -1;
    CHarnessServices m_services;
    CRecordingGameInterface m_interface;
    COrvexHandlerContext m_context;
    char m_buffer[30000] = {};
};

TEST_F(ReviewTest, AOneMoveGameStepsNowhere)
{
    auto review = Review(1);
    ASSERT_TRUE(review->HasGame());
    // Position 1 is both the first and the last, so neither step changes it or asks for a new
    // text; the one line in the log comes from the start.
    review->StepForward();
    EXPECT_EQ(review->GetReplayPosition(), 1);
    review->StepBack();
    EXPECT_EQ(review->GetReplayPosition(), 1);
    EXPECT_EQ(m_interface.CountLines("review text"), 1);
}

TEST_F(ReviewTest, ForwardThenBackShowsPageZeroOfTheFirstMoveAgain)
{
    auto review = Review(0);
    const std::string first = Page(*review);
    EXPECT_FALSE(first.empty());
    // Leaves page 0 first, so that IsFirstPage below shows the step going back to it.
    review->NextPage(m_buffer, sizeof m_buffer);
    review->StepForward();
    EXPECT_EQ(review->GetReplayPosition(), 2);
    EXPECT_TRUE(review->IsFirstPage());
    EXPECT_EQ(review->GetRecordedGame().GetMoveCount(), 2);
    review->StepBack();
    EXPECT_EQ(review->GetReplayPosition(), 1);
    EXPECT_TRUE(review->IsFirstPage());
    EXPECT_EQ(Page(*review), first);
}

TEST_F(ReviewTest, PagesEndAtTheLastAndStayInTheCache)
{
    auto review = Review(0);
    Page(*review);
    // The cache size bounds the loop in case the last page is not reached. The Page call above has
    // to come first, to build page 0.
    for (int32_t step = 0; step < kReviewPageCache && !review->IsLastPage(); ++step)
    {
        EXPECT_GT(review->GetPage(), -1);
        review->NextPage(m_buffer, sizeof m_buffer);
    }
    ASSERT_TRUE(review->IsLastPage());
    const int32_t last = review->GetPage();
    const std::string text = m_buffer;
    review->NextPage(m_buffer, sizeof m_buffer);
    EXPECT_EQ(review->GetPage(), last);
    EXPECT_EQ(std::string(m_buffer), text);
    review->PreviousPage(m_buffer, sizeof m_buffer);
    EXPECT_EQ(review->GetPage(), last > 0 ? last - 1 : 0);
}

TEST_F(ReviewTest, APageTooLargeForTheBufferNeverRunsPastTheCache)
{
    auto review = Review(0);
    Page(*review);
    ASSERT_FALSE(review->IsLastPage());
    // The next page never fits, so the generator's continuation stays where it was.
    char small[40];
    // The message needs 32 bytes and fits into the 40, while a page does not. The page number can
    // still go up, until it stops at the last cache slot.
    for (int32_t step = 0; step < 2 * kReviewPageCache; ++step)
        review->NextPage(small, sizeof small);
    EXPECT_STREQ(small, "Buffer To Small for Game Review");
    EXPECT_EQ(review->GetPage(), kReviewPageCache - 1);
    EXPECT_FALSE(review->IsLastPage());
}

TEST_F(ReviewTest, AMissingGameShowsWhyAndAsksTheTutorNothing)
{
    // Ann's list holds games 0 and 1, so there is no 7. The handler still answers the calls below,
    // with its message in place of a page.
    auto review = Review(7);
    EXPECT_FALSE(review->HasGame());
    EXPECT_EQ(m_interface.CountLines("status: There is no recorded game"), 1);
    EXPECT_EQ(m_interface.CountLines("review text"), 0);
    review->StepForward();
    review->NextPage(m_buffer, sizeof m_buffer);
    EXPECT_EQ(review->GetPage(), 0);
    EXPECT_EQ(review->GetReplayPosition(), 1);
    EXPECT_EQ(std::string(m_buffer).rfind("There is no recorded game", 0), 0u);
}

// The harness's services hold no games for anyone.
TEST_F(ReviewTest, TheProfessorWithoutGamesHasOneLastPage)
{
    COrvexProfessorEventHandler professor(&m_context);
    professor.StartMiniGame(m_ann);
    EXPECT_EQ(m_interface.CountLines(StatusLine(77)), 1);
    professor.BuildPage(m_buffer, sizeof m_buffer);
    const std::string first = m_buffer;
    EXPECT_FALSE(first.empty());
    EXPECT_TRUE(professor.IsLastPage());
    // With a single page both directions stay on page 0, and going back writes the same text
    // again.
    professor.PreviousPage(m_buffer, sizeof m_buffer);
    EXPECT_EQ(professor.GetPage(), 0);
    EXPECT_EQ(std::string(m_buffer), first);
    professor.NextPage(m_buffer, sizeof m_buffer);
    EXPECT_EQ(professor.GetPage(), 0);
    // Room for three letters and the terminator, so even the message about the small buffer is
    // cut.
    char small[4];
    professor.BuildPage(small, sizeof small);
    EXPECT_STREQ(small, "Buf");
    EXPECT_TRUE(professor.IsLastPage());
}
} // namespace
