/*
 * Runs one training exercise, or prints a tutor's pages, on an application that has already
 * reached its table. RunTraining creates the handler for the mode; modes from 5 up go to
 * ShowTutorPages, while lower ones run frame by frame until the handler's game has ended. In that
 * loop a pending move request is met with the best play, with the next typed answer or by the
 * automatic player. The main game handler is inactive while the exercise runs.
 */
#include "game/GameInterface.h"
#include "game/GenericData.h"
#include "game/Lexavant2Application.h"
#include "game/LexavantBoard.h"
#include "game/OrvexGameEventHandler.h"
#include "game/OrvexGameRecapEventHandler.h"
#include "game/OrvexProfessorEventHandler.h"
#include "game/PlayerDatabase.h"
#include "game/RecordingGameInterface.h"
#include "plat/PlatClock.h"
#include "tools/gamedemo/GameDemo.h"
#include "tools/gamedemo/GameDemoAnswers.h"
#include "tools/gamedemo/GameDemoPicture.h"
#include "wordgame/GameController.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// Ten minutes of real time for the whole exercise, not for each answer.
constexpr uint32_t kExerciseTimeLimitMs = 600000;
constexpr uint32_t kSettleMs = 2000;

// The recording interface's lines a trainee reads: the status line and the training panel.
void PrintNewLines(const CRecordingGameInterface* ui, size_t* printed)
{
    if (!ui)
        return;
    const auto& log = ui->GetLog();
    // The caller keeps the position, so each call goes on where the last one stopped. Lines that
    // don't match are passed over for good.
    for (; *printed < log.size(); ++*printed)
    {
        const std::string& line = log[*printed];
        if (line.rfind("status: ", 0) == 0 || line.rfind("panel ", 0) == 0)
            std::printf("%s\n", line.c_str());
    }
}

// Finds the player or adds one under that name. Returns -1 when there is no player database.
int32_t TraineeId(CLexavant2_Application& application, const std::string& name)
{
    CPlayerDatabase* players = application.GetPlayerDatabase();
    if (!players)
        return -1;
    const int32_t id = players->FindByName(name.c_str());
    return id >= 0 ? id : players->AddPlayer(name.c_str());
}

// Every page of the position shown, from page 0 to the last.
template <typename Pages> void PrintPages(Pages& pages)
{
    // Static, so the 30000 bytes stay off the stack. Each page overwrites the one before, so it
    // must be printed before the next is built.
    static char text[30000];
    pages.BuildPage(text, sizeof text);
    // The bound ends the walk after kReviewPageCache pages even if no page reports itself as the
    // last.
    for (int32_t page = 0; page < kReviewPageCache; ++page)
    {
        std::printf("page %d:\n%s\n", pages.GetPage(), text);
        // Tested after printing, so the last page is shown and NextPage is not called beyond it.
        if (pages.IsLastPage())
            return;
        pages.NextPage(text, sizeof text);
    }
}

// Modes 5 and 6: the pages of the tutor, and for a review those after each step.
int32_t ShowTutorPages(CAbstractOrvexEventHandler& handler, const CDemoOptions& options,
                       int32_t trainee, const CRecordingGameInterface* ui)
{
    size_t printed = 0;
    if (auto* professor = dynamic_cast<COrvexProfessorEventHandler*>(&handler))
    {
        professor->StartMiniGame(trainee);
        PrintNewLines(ui, &printed);
        PrintPages(*professor);
        return 0;
    }
    // A reference cast: a handler that is neither of the two types throws std::bad_cast here.
    auto& review = dynamic_cast<COrvexGameRecapEventHandler&>(handler);
    // The game is chosen before the start, and HasGame is asked only after it.
    review.SetGameIndex(options.m_gameIndex);
    review.StartMiniGame(trainee);
    PrintNewLines(ui, &printed);
    if (!review.HasGame())
        return 1;
    std::printf("move %d\n", review.GetReplayPosition());
    PrintPages(review);
    for (int32_t step : options.m_steps)
    {
        // Only the sign counts: a step of 3 moves forward once, not three times.
        if (step > 0)
            review.StepForward();
        else
            review.StepBack();
        std::printf("step %+d: move %d\n", step, review.GetReplayPosition());
        PrintPages(review);
    }
    return 0;
}

// The trainee's answer to a pending request: candidate 0, as the tutor's best play shows it.
void AnswerWithBestPlay(CAbstractOrvexEventHandler& handler)
{
    // The order is fixed: the candidates must exist before number 0 can be shown, and the play
    // must lie on the board before it is committed.
    handler.ComputeCandidateMoves(1);
    handler.ShowCandidateOnBoard(0);
    handler.CommitHumanMove();
}

// The trainee's typed answer, laid from the rack on the board and committed as the play
// button does.
void AnswerAsTyped(CLexavant2_Application& application, CAbstractOrvexEventHandler& handler,
                   const CTypedAnswer& answer)
{
    std::printf("answer: %s\n", answer.m_word.c_str());
    // A reference, so the fields are filled in the handler's own record and not in a copy.
    UIPlayRecord& play = handler.GetTurnPlay();
    CLexavantBoard::ResetPlayRecord(&play);
    for (size_t i = 0; i < answer.m_word.size(); ++i)
    {
        // The cast matters because std::tolower and std::isupper are undefined for negative char
        // values.
        const unsigned char letter = static_cast<unsigned char>(answer.m_word[i]);
        play.m_letters[i] = static_cast<char>(std::tolower(letter));
        // A capital stands for a blank, and its index goes into the first free blank field. "quIZ"
        // is stored as "quiz" with m_blank1 = 2 and m_blank2 = 3; "quiz" leaves both as the reset
        // set them.
        if (std::isupper(letter))
            (play.m_blank1 < 0 ? play.m_blank1 : play.m_blank2) = int32_t(i);
    }
    play.m_newTiles = int32_t(answer.m_word.size());
    // In mode 1 the handler places the word itself, and the row, column and direction typed with
    // the answer are not used.
    if (handler.GetMiniGameMode() == 1)
        handler.PlaceOnLessonRow(&play);
    else
    {
        play.m_row = answer.m_row;
        play.m_column = answer.m_column;
        play.m_direction = answer.m_across ? 1 : 0;
    }
    if (CLexavantBoard* board = application.GetPlaySurface().m_board)
    {
        // Tiles still lying on the board go back first, so the rack has them available for this
        // play.
        board->ReturnNewTilesToRack();
        board->PlacePlayFromRack(&play);
    }
    handler.CommitHumanMove();
}
} // namespace

// Returns 0 when the exercise ended, 1 when it failed or ran out of time, and 2 for an unknown
// mode or unreadable answers.
int32_t RunTraining(CLexavant2_Application& application, const CDemoOptions& options)
{
    // A positive count replaces the number of rounds for all three kinds of exercise; zero keeps
    // the tuning values the caller has read.
    if (options.m_rounds > 0)
    {
        g_GenericData.m_bingoExercises = options.m_rounds;
        g_GenericData.m_wordPlacementExercises = options.m_rounds;
        g_GenericData.m_bestPlayExercises = options.m_rounds;
    }
    COrvexGameEventHandler& game = *application.GetGameHandler();
    // A negative seed becomes 0 before the cast, which would otherwise turn -1 into 4294967295.
    game.GetGameController()->SeedGenerator(static_cast<uint32_t>(std::max(options.m_seed, 0)));
    application.CreateOrvexSchoolHandler(options.m_trainMode);
    CAbstractOrvexEventHandler* handler = application.GetSchoolHandler();
    if (!handler)
    {
        std::fprintf(stderr, "gamedemo: no training of mode %d\n", options.m_trainMode);
        return 2;
    }
    const auto* ui = dynamic_cast<CRecordingGameInterface*>(application.GetGameInterface());
    const int32_t trainee = TraineeId(application, options.m_player);
    // Leaves before the answers file is read, since the tutor modes take no answers.
    if (options.m_trainMode >= 5)
        return ShowTutorPages(*handler, options, trainee, ui);
    std::vector<CTypedAnswer> typed;
    std::string error;
    if (!options.m_answersFile.empty() && !ReadTypedAnswers(options.m_answersFile, &typed, &error))
    {
        std::fprintf(stderr, "gamedemo: %s\n", error.c_str());
        return 2;
    }
    // The training screen's handler takes the referee's requests.
    game.SetActive(false);
    // The lesson belongs to the next game's setup, so it must be set before StartMiniGame.
    handler->GetNextGameSetup().m_lesson = static_cast<uint32_t>(options.m_lesson);
    handler->StartMiniGame(trainee);
    bool automatic = options.m_answers == "auto";
    handler->SetAutoCommit(automatic ? 1 : 0);
    size_t printed = 0;
    size_t nextTyped = 0;
    const uint32_t start = PlatTickCount();
    while (handler->IsGameInProgress())
    {
        // Answers are given before the Tick, one at most per turn of the loop. With automatic set,
        // the handler commits by itself and this block is skipped.
        if (!automatic && handler->GetRequest(REQUEST_GET_MOVE))
        {
            if (options.m_answersFile.empty())
                AnswerWithBestPlay(*handler);
            else if (nextTyped < typed.size())
                AnswerAsTyped(application, *handler, typed[nextTyped++]);
            else
            {
                // The typed answers are used up: the automatic player answers the rest.
                automatic = true;
                // From here on automatic stays true, so this branch is reached only once.
                handler->SetAutoCommit(1);
            }
        }
        application.Tick();
        application.PostFrame();
        PrintNewLines(ui, &printed);
        if (application.IsQuitting() || PlatTickCount() - start > kExerciseTimeLimitMs)
        {
            std::fprintf(stderr, "gamedemo: the exercise did not end (in time)\n");
            return 1;
        }
        PlatSleep(1);
    }
    // One more frame after the end, so that lines it adds are still printed.
    application.Tick();
    PrintNewLines(ui, &printed);
    if (!options.m_pngFolder.empty())
    {
        std::error_code error;
        std::filesystem::create_directories(options.m_pngFolder, error);
        // The last play's effects run their course first.
        for (const uint32_t end = PlatTickCount() + kSettleMs; PlatTickCount() < end;)
        {
            application.Tick();
            application.PostFrame();
            PlatSleep(10);
        }
        // A fixed name, so a second run into the same folder replaces the picture.
        const std::string path = options.m_pngFolder + "/training.png";
        if (!WriteScreenPng(application, path))
        {
            std::fprintf(stderr, "gamedemo: could not write %s\n", path.c_str());
            return 1;
        }
        std::printf("picture: %s\n", path.c_str());
    }
    game.SetActive(true);
    return 0;
}
