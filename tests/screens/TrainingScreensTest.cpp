#include "core/CoreStateMachine.h"
#include "game/AbstractOrvexEventHandler.h"
#include "game/GameDatabase.h"
#include "game/OrvexGameEventHandler.h"
#include "game/OrvexGameRecapEventHandler.h"
#include "game/PlayerDatabase.h"
#include "screens/GameInterface.h"
#include "screens/InterfaceStateIds.h"
#include "screens/ScreenServices.h"
#include "tests/screens/ScreenHarness.h"
#include "tests/screens/ScreenLooks.h"
#include "tests/screens/ScreenQueries.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace
{
constexpr int16_t kChoiceMenu = 2;
constexpr int16_t kProfessorItem = 1;
constexpr int16_t kReviewItem = 6;
constexpr int16_t kBackItem = 11;
constexpr int16_t kLoginOptionsItem = 7;
constexpr int16_t kStepMenu = 50;
constexpr int16_t kPageMenu = 59;
constexpr int16_t kTrainingPanel = 51;

// A player of the database, with one finished game against a second player when recorded is
// set.
int32_t AddTrainee(CScreenHarness& harness, const char* name, bool recorded)
{
    CPlayerDatabase* players = harness.Application().GetPlayerDatabase();
    const int32_t id = players->AddPlayer(name);
    if (recorded)
    {
        GameResultsRecord results;
        results.m_ids[0] = id;
        results.m_ids[1] = players->AddPlayer("Rival");
        for (int32_t seat = 0; seat < 2; ++seat)
        {
            results.m_turns[seat] = 10;
            results.m_scores[seat] = 300 - 40 * seat;
            results.m_ratings[seat] = 1200;
        }
        players->UpdateAfterGame(results);
    }
    return id;
}

// The exercises shown stand in columns, one under the other at one spacing, with no place
// left empty where a button would be.
void ExpectColumnsWithoutGaps()
{
    std::map<int32_t, std::vector<int32_t>> tops;
    for (int16_t item = 1; item <= 12; ++item)
    {
        int32_t x = 0, y = 0, width = 0, height = 0;
        if (item != kBackItem && Shown(kChoiceMenu, item) &&
            ScreenItemRect(kChoiceMenu, item, &x, &y, &width, &height))
            tops[x].push_back(y);
    }
    ASSERT_EQ(tops.size(), 2u) << "two columns";
    for (auto& [x, column] : tops)
        std::sort(column.begin(), column.end());
    const int32_t spacing = tops.begin()->second[1] - tops.begin()->second[0];
    for (const auto& [x, column] : tops)
    {
        EXPECT_EQ(column.front(), tops.begin()->second.front()) << "column " << x;
        for (size_t i = 1; i < column.size(); ++i)
            EXPECT_EQ(column[i] - column[i - 1], spacing) << "column " << x << " row " << i;
    }
}

void OpenChoice(CScreenHarness& harness, int32_t playerId)
{
    harness.RequestWithParameter(INTERFACE_CHOOSE_SCHOOL, CORE_TRANSITION_PUSH, playerId);
    harness.Frames(3);
}

// The exercise of the item chosen, on the training screen.
bool StartExercise(CScreenHarness& harness, int16_t item, int32_t playerId)
{
    OpenChoice(harness, playerId);
    harness.Click(kChoiceMenu, item);
    harness.Frames(4);
    return harness.State() == INTERFACE_SCHOOL;
}
} // namespace

TEST(TrainingChoiceTest, TheReviewExercisesNeedRecordedGames)
{
    for (const bool recorded : {false, true})
    {
        CScreenHarness harness;
        ASSERT_TRUE(harness.StartAtMainMenu());
        OpenChoice(harness, AddTrainee(harness, "Ann", recorded));
        ASSERT_EQ(harness.State(), INTERFACE_CHOOSE_SCHOOL);
        EXPECT_EQ(Shown(kChoiceMenu, kProfessorItem), recorded);
        EXPECT_EQ(Shown(kChoiceMenu, kReviewItem), recorded);
        for (int16_t item : {2, 3, 4, 5, 7, 8, 9, 10, 11, 12})
            EXPECT_TRUE(Shown(kChoiceMenu, item)) << "item " << item;
        ExpectColumnsWithoutGaps();
    }
}

// Back hands the login its training mode, not the player id (which it would take for a mode).
TEST(TrainingChoiceTest, BackReturnsToTheLoginInTrainingMode)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    AddTrainee(harness, "Ann", false);
    const int32_t trainee = AddTrainee(harness, "Bea", false);
    ASSERT_NE(trainee, 0);
    harness.RequestWithParameter(INTERFACE_LOGIN, CORE_TRANSITION_PUSH, 4);
    harness.Frames(3);
    ASSERT_FALSE(Shown(2, kLoginOptionsItem)) << "no options in training mode";
    OpenChoice(harness, trainee);
    harness.Click(kChoiceMenu, kBackItem);
    harness.Frames(3);
    ASSERT_EQ(harness.State(), INTERFACE_LOGIN);
    EXPECT_FALSE(Shown(2, kLoginOptionsItem));
    EXPECT_EQ(harness.TakeSounds().back(), "GameBarButton");
}

TEST(TrainingChoiceTest, EachItemMakesTheHandlerOfItsModeAndLesson)
{
    const struct
    {
        int16_t item;
        int32_t mode;
        uint32_t lesson;
    } cases[] = {{2, 1, 4},  {3, 1, 14}, {4, 1, 11},  {5, 3, 15}, {7, 1, 5},
                 {8, 1, 13}, {9, 2, 17}, {10, 4, 16}, {12, 1, 12}};
    // One run: each exercise is chosen from the training screen of the one before.
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    const int32_t trainee = AddTrainee(harness, "Ann", false);
    for (const auto& exercise : cases)
    {
        ASSERT_TRUE(StartExercise(harness, exercise.item, trainee)) << "item " << exercise.item;
        CAbstractOrvexEventHandler* handler = harness.Application().GetSchoolHandler();
        ASSERT_NE(handler, nullptr);
        EXPECT_EQ(handler->GetMiniGameMode(), exercise.mode) << "item " << exercise.item;
        EXPECT_EQ(handler->GetNextGameSetup().m_lesson, exercise.lesson)
            << "item " << exercise.item;
        EXPECT_TRUE(handler->IsActive());
        EXPECT_FALSE(harness.Application().GetGameHandler()->IsActive())
            << "the exercise takes the referee's messages";
        EXPECT_EQ(ItemText(kTrainingPanel, 1), "Ann");
    }
}

TEST(TrainingScreenTest, EnteringDeletesTheAutomaticSave)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    const std::string autoSave = COrvexGameEventHandler::AutoSavePath();
    std::FILE* file = std::fopen(autoSave.c_str(), "wb");
    ASSERT_NE(file, nullptr) << autoSave;
    std::fputs("unfinished", file);
    std::fclose(file);
    ASSERT_TRUE(StartExercise(harness, 2, AddTrainee(harness, "Ann", false)));
    EXPECT_EQ(std::fopen(autoSave.c_str(), "rb"), nullptr);
}

// The options cover the round without ending it: back on the board its counts stand.
TEST(TrainingScreenTest, AnAnagramRoundSurvivesTheOptions)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    ASSERT_TRUE(StartExercise(harness, 2, AddTrainee(harness, "Ann", false)));
    CAbstractOrvexEventHandler* handler = harness.Application().GetSchoolHandler();
    ASSERT_TRUE(handler->IsGameInProgress());
    const std::string counts = ItemText(kTrainingPanel, 2);
    ASSERT_FALSE(counts.empty());
    harness.Request(INTERFACE_OPTIONS_MAIN, CORE_TRANSITION_PUSH);
    harness.Frames(3);
    ASSERT_EQ(harness.State(), INTERFACE_OPTIONS_MAIN);
    harness.Request(-1, CORE_TRANSITION_POP);
    harness.Frames(3);
    ASSERT_EQ(harness.State(), INTERFACE_SCHOOL);
    EXPECT_EQ(harness.Application().GetSchoolHandler(), handler);
    EXPECT_TRUE(handler->IsGameInProgress());
    EXPECT_EQ(ItemText(kTrainingPanel, 2), counts);
}

// An anagram round starts with its step panel shown and neither step button: the panel then
// shows nothing of itself, only the training screen behind it, and a step button shown and
// hidden again leaves no trace.
TEST(TrainingScreenTest, AnEmptyStepPanelShowsNothing)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    ASSERT_TRUE(StartExercise(harness, 2, AddTrainee(harness, "Ann", false)));
    ASSERT_TRUE(Shown(kStepMenu));
    ASSERT_FALSE(Shown(kStepMenu, 1));
    ASSERT_FALSE(Shown(kStepMenu, 2));
    // The step panel's place, and whether two pictures of it differ by more than a blend's
    // rounding.
    const auto panel = [&harness] { return ScreenPart(harness, 6, 226, 146, 48).pixels; };
    const auto alike = [](const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
    {
        for (size_t at = 0; at < a.size() && a.size() == b.size(); ++at)
            for (int32_t shift : {0, 8, 16})
                if (std::abs(int32_t((a[at] >> shift) & 0xFF) - int32_t((b[at] >> shift) & 0xFF)) >
                    2)
                    return false;
        return a.size() == b.size();
    };
    harness.Frames(2);
    const std::vector<uint32_t> empty = panel();
    CGameInterface& ui = Interface(harness);
    ui.SetRecapStepButtons(false, false, false);
    harness.Frames(2);
    EXPECT_TRUE(alike(panel(), empty)) << "the empty panel looks as no panel";
    ui.SetRecapStepButtons(false, true, true);
    harness.Frames(2);
    EXPECT_FALSE(alike(panel(), empty)) << "a step button shows";
    ui.SetRecapStepButtons(false, false, true);
    harness.Frames(2);
    EXPECT_TRUE(alike(panel(), empty)) << "and goes again without a trace";
}

// The step buttons and the review pages by mode: the anagram rounds show the step panel, the
// professor its pages with the first page's previous hidden, the other modes neither.
TEST(TrainingScreenTest, TheModesShowTheirStepButtonsAndPages)
{
    const struct
    {
        int16_t item;
        bool steps;
        bool professorTitle;
    } cases[] = {{2, true, false}, {5, false, false}, {1, false, true}};
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    const int32_t trainee = AddTrainee(harness, "Ann", true);
    for (const auto& exercise : cases)
    {
        ASSERT_TRUE(StartExercise(harness, exercise.item, trainee)) << "item " << exercise.item;
        EXPECT_EQ(Shown(kStepMenu), exercise.steps) << "item " << exercise.item;
        EXPECT_EQ(Shown(kPageMenu, 9), exercise.professorTitle) << "item " << exercise.item;
        if (exercise.professorTitle)
        {
            EXPECT_TRUE(Shown(kPageMenu));
            EXPECT_FALSE(Shown(kPageMenu, 1)) << "previous on the first page";
            EXPECT_FALSE(ItemText(60, 1).empty());
        }
    }
}

namespace
{
// The review of a recorded game of several moves on the training screen, at its first move.
COrvexGameRecapEventHandler* StartReview(CScreenHarness& harness)
{
    if (!harness.StartAtMainMenu())
        return nullptr;
    CLexavant2_Application& application = harness.Application();
    CGameRulesPtr rules{CreateStandardRulesB()};
    CGameState game;
    game.Init(rules.get(), 1);
    std::ifstream in(std::string(LEXAVANT_FIXTURES) + "/wordgame/game-endgame.txt",
                     std::ios::binary);
    if (!game.Load(in) || game.GetMoveCount() <= 2)
        return nullptr;
    const int32_t trainee = AddTrainee(harness, "Ann", false);
    if (!application.GetPlayerDatabase()->AppendGameRef(
            trainee, application.GetGameDatabase()->AppendGame(game), 0))
        return nullptr;
    application.CreateOrvexSchoolHandler(5);
    auto* review = dynamic_cast<COrvexGameRecapEventHandler*>(application.GetSchoolHandler());
    if (!review)
        return nullptr;
    review->SetActive(true);
    review->SetGameIndex(0);
    harness.RequestWithParameter(INTERFACE_SCHOOL, CORE_TRANSITION_PUSH, trainee);
    harness.Frames(4);
    return harness.State() == INTERFACE_SCHOOL && review->HasGame() ? review : nullptr;
}
} // namespace

// The review of a recorded game: a step forward shows back, a step back to the first move
// hides it again.
TEST(TrainingScreenTest, AStepBackAtMoveTwoHidesBack)
{
    CScreenHarness harness;
    COrvexGameRecapEventHandler* review = StartReview(harness);
    ASSERT_NE(review, nullptr);
    CGameInterface& ui = Interface(harness);
    ui.OnStepButtonsEvent(2);
    EXPECT_EQ(review->GetReplayPosition(), 2);
    EXPECT_TRUE(Shown(kStepMenu, 1));
    ui.OnStepButtonsEvent(1);
    EXPECT_EQ(review->GetReplayPosition(), 1);
    EXPECT_FALSE(Shown(kStepMenu, 1)) << "back at the first move";
    EXPECT_TRUE(Shown(kStepMenu, 2));
}

// A step redraws the buttons' panel: the buttons still shown are drawn again over it, and the
// professor's title stays away from the game review.
TEST(TrainingScreenTest, TheStepButtonsStayDrawnAfterAStep)
{
    CScreenHarness harness;
    ASSERT_NE(StartReview(harness), nullptr);
    // A part of the screen, 0xRRGGBB row by row.
    const auto part = [&harness](uint32_t left, uint32_t top, uint32_t right, uint32_t bottom)
    {
        uint32_t width = 0;
        uint32_t height = 0;
        const std::vector<uint32_t> picture = harness.Picture(&width, &height);
        std::vector<uint32_t> pixels;
        for (uint32_t y = top; y < bottom && y < height; ++y)
            for (uint32_t x = left; x < right && x < width; ++x)
                pixels.push_back(picture[y * width + x]);
        return pixels;
    };
    const auto next = [&part] { return part(82, 232, 146, 268); };
    const auto title = [&part] { return part(652, 24, 792, 42); };
    harness.Frames(3);
    ASSERT_TRUE(Shown(kStepMenu, 2));
    const std::vector<uint32_t> nextDrawn = next();
    const std::vector<uint32_t> noTitle = title();
    Interface(harness).OnStepButtonsEvent(2);
    harness.Frames(3);
    ASSERT_TRUE(Shown(kStepMenu, 2));
    EXPECT_EQ(next(), nextDrawn);
    EXPECT_EQ(title(), noTitle);
}

// While the computer plays a round for the trainee, the game menu and the information stay at
// hand, Escape closes what is open and then opens the menu, and the menu leads out of the round.
TEST(TrainingScreenTest, TheWayOutOfARoundStaysOpenWhileTheComputerPlays)
{
    constexpr int16_t kBar = 2;
    constexpr int16_t kInformation = 6;
    constexpr int16_t kTrainingMenu = 61;
    constexpr int16_t kOtherTraining = 23;
    CScreenHarness harness;
    ASSERT_TRUE(StartBestPlayRound(harness));
    CAbstractOrvexEventHandler* school = harness.Application().GetSchoolHandler();
    harness.Click(kBar, 22);
    ASSERT_TRUE(harness.FramesUntil([&] { return school->IsAutoCommit(); }, 100));
    EXPECT_TRUE(Shown(kBar, 1)) << "the game menu";
    EXPECT_TRUE(Shown(kBar, 2)) << "the information";
    EXPECT_FALSE(Shown(kBar, 10)) << "the hints are the computer's now";

    harness.Click(kBar, 2);
    ASSERT_TRUE(harness.FramesUntil([] { return Shown(kInformation); }, 100));
    harness.Key("Escape");
    ASSERT_TRUE(harness.FramesUntil([] { return !Shown(kInformation); }, 100));
    EXPECT_FALSE(Shown(kTrainingMenu)) << "the first Escape only closes the popup";
    harness.Key("Escape");
    ASSERT_TRUE(harness.FramesUntil([] { return Shown(kTrainingMenu); }, 100));
    harness.Key("Escape");
    ASSERT_TRUE(harness.FramesUntil([] { return !Shown(kTrainingMenu); }, 100));

    harness.Click(kBar, 1);
    ASSERT_TRUE(harness.FramesUntil([] { return Shown(kTrainingMenu); }, 100));
    harness.Click(kTrainingMenu, kOtherTraining);
    EXPECT_TRUE(
        harness.FramesUntil([&] { return harness.State() == INTERFACE_CHOOSE_SCHOOL; }, 100));
}
