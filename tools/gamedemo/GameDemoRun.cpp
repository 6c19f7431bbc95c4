/*
 * Runs the word game headless and prints what a person following it would read. RunDemoGame sets
 * the platform and path overrides, initializes the application and hands over to PlayOrLoad, which
 * waits for the table and then branches into a picture, a training, a network run, a scripted run
 * or a game played to its end. The loops here advance the program with Tick followed by PostFrame.
 * Overrides and screens must be set before Initialize, and seats and seed before StartGame. Game
 * output goes to stdout, failure messages to stderr.
 */
#include "core/CoreFilePaths.h"
#include "core/CoreScreen.h"
#include "core/DrawingPipeline.h"
#include "game/DeveloperScreens.h"
#include "game/GenericData.h"
#include "game/Lexavant2Application.h"
#include "game/LexavantBoard.h"
#include "game/NetworkEngine.h"
#include "game/OrvexGameEventHandler.h"
#include "game/PlayerDatabase.h"
#include "game/RecordingGameInterface.h"
#include "plat/PlatClock.h"
#include "plat/PlatInputScript.h"
#include "plat/PlatUserHome.h"
#include "plat/PlatVideo.h"
#include "tools/gamedemo/GameDemo.h"
#include "tools/gamedemo/GameDemoPicture.h"
#include "wordgame/GameController.h"
#include "wordgame/GameState.h"
#include "wordgame/Move.h"
#include "wordgame/Referee.h"
#include "wordgame/RegistryValue.h"

#include <cstdio>
#include <filesystem>

namespace
{
// Counted in frames, not milliseconds: ReachTable gives up after this many Tick and PostFrame
// pairs.
constexpr uint32_t kStartFrames = 1000;
// Ten minutes of real time. It bounds RunScript's wait for the first move request and the whole of
// PlayToEnd, also when the board runs on the stepped picture clock.
constexpr uint32_t kGameTimeLimitMs = 600000;
// With frames written, the board's clock steps this much a frame and the computer thinks this
// long, so that every play's effects run their course between the pictures.
constexpr uint32_t kFrameStepMs = 50;
constexpr uint32_t kPictureComputerDelayMs = 120;
// At 50 ms a frame, 120 frames give the board 6000 ms of its own clock after the game has ended.
constexpr uint32_t kClosingFrames = 120;

// Prints the lines of the recording interface that a person watching the game would read.
class CLogPrinter
{
public:
    explicit CLogPrinter(const CRecordingGameInterface* ui) : m_ui(ui) {}
    // Continues at m_printed, so a call after every frame prints each line once. Lines that are
    // filtered out count as handled too. This relies on the log only growing between calls.
    void PrintNew()
    {
        if (!m_ui)
            return;
        const auto& log = m_ui->GetLog();
        for (; m_printed < log.size(); ++m_printed)
        {
            const std::string& line = log[m_printed];
            // With position 0, rfind can match only at the beginning of the line, so these are
            // prefix tests that don't search the rest of it.
            if (line.rfind("status: ", 0) == 0 || line.rfind("popup: ", 0) == 0 ||
                line.rfind("final scores", 0) == 0)
                std::printf("%s\n", line.c_str());
        }
    }

private:
    // Not owned, and null when the application's interface is not the recording one; PrintNew then
    // does nothing.
    const CRecordingGameInterface* m_ui;
    size_t m_printed = 0;
};

// The table, or the lobby screen where a lobby's launch starts.
bool ReachTable(CLexavant2_Application& application)
{
    const CNetworkEngine* network = application.GetNetworkEngine();
    // Decided once, before the first frame. Without a network engine the table is the goal.
    const int32_t first =
        network && network->IsLobbyLaunch() ? kNetworkLobbyState : kGameScreenState;
    for (uint32_t frame = 0; frame < kStartFrames; ++frame)
    {
        CCoreStateMachine* machine = application.GetStateMachine();
        // Tested before the frame runs, so an application that already stands at its first screen
        // gets no extra Tick.
        if (application.HasGameObjects() && machine && machine->GetCurrentStateId() == first)
            return true;
        application.Tick();
        application.PostFrame();
    }
    return false;
}

// Goes by the controller's setup and not by the command's seats, so it also answers for a loaded
// game.
bool HasLocalHuman(const CGameController& controller)
{
    const CGameSetup& setup = controller.GetSetup();
    // The second bound stops the walk at kGameSetupSeats even if the player count is larger.
    for (uint32_t seat = 0; seat < setup.m_playerCount && seat < kGameSetupSeats; ++seat)
        if (setup.m_seats[seat].m_kind == PT_HUMAN)
            return true;
    return false;
}

// Replaces the handler's player list with the given seats, in their order. A computer takes its
// rating from the seat, while a human's figures come from the player database.
void SeatPlayers(CLexavant2_Application& application, const std::vector<CDemoSeat>& seats)
{
    COrvexGameEventHandler& handler = *application.GetGameHandler();
    CPlayerDatabase* players = application.GetPlayerDatabase();
    handler.ResetPlayerList();
    for (const CDemoSeat& seat : seats)
    {
        if (seat.m_computer)
        {
            handler.AddPlayerToList(seat.m_name.c_str(), PT_AI, seat.m_rating, -3, UINT32_MAX, 0, 0,
                                    0, 0);
            continue;
        }
        // Looks the name up before adding it, so a known player keeps the existing record. Without
        // a database id stays -1, and the id >= 0 tests below then keep the null pointer from
        // being used and give zeros instead.
        int32_t id = players ? players->FindByName(seat.m_name.c_str()) : -1;
        if (id < 0 && players)
            id = players->AddPlayer(seat.m_name.c_str());
        const int32_t rating = id >= 0 ? players->GetRating(id) : 0;
        const int32_t bestGame = id >= 0 ? players->GetBestGameScoreAll(id) : 0;
        const int32_t firstPlaces = id >= 0 ? players->GetFirstPlaces(id) : 0;
        const int32_t bestMove = id >= 0 ? players->GetBestMoveScore(id) : 0;
        handler.AddPlayerToList(seat.m_name.c_str(), PT_HUMAN, 0, id, UINT32_MAX, bestGame,
                                firstPlaces, bestMove, rating);
    }
}

// A loaded game that had ended already ends again without an end-of-game message.
// Writes the composed screen of every frame that changed it into the folder.
class CFrameWriter
{
public:
    CFrameWriter(CLexavant2_Application& application, const std::string& folder)
        : m_application(application), m_folder(folder)
    {
    }
    // Serves as the board's clock while pictures are written. Time moves only in Write, so a slow
    // PNG does not make an effect skip ahead.
    uint32_t Now() const { return m_clock; }
    void Write()
    {
        // The clock moves before the early return, so an unchanged frame still takes its 50 ms.
        // After three calls of which two changed the screen, Now gives 150 and the files are
        // numbered 00000 and 00001.
        m_clock += kFrameStepMs;
        CCoreScreen* screen = m_application.GetScreen();
        CDrawingPipeline* pipeline = screen ? screen->GetPipeline() : nullptr;
        // The frame's Tick composed the screen; a frame that changed nothing is not written.
        if (m_folder.empty() || !pipeline ||
            (pipeline->GetLastRenderCount() == 0 && !pipeline->HasPendingChanges()))
            return;
        // The number is padded to five digits but not cut. The largest 32-bit value has ten, which
        // makes 7 + 10 + 4 characters and the terminator, 22 bytes.
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%05u.png", m_written++);
        WriteScreenPng(m_application, m_folder + name);
    }

private:
    CLexavant2_Application& m_application;
    std::string m_folder;
    // Counts pictures, not frames, so the file numbers have no gaps.
    uint32_t m_written = 0;
    uint32_t m_clock = 0;
};

// Looks at the command's seats, so it is meaningful only for a new game; PlayOrLoad uses
// HasLocalHuman for a loaded one.
bool HasAutomaticHuman(const std::vector<CDemoSeat>& seats)
{
    for (const CDemoSeat& seat : seats)
        if (!seat.m_computer && seat.m_automatic)
            return true;
    return false;
}

// A request slot always comes back, so a set player pointer is what marks the request as pending.
// Without a handler nothing is asked.
bool IsHumanMoveAsked(CLexavant2_Application& application)
{
    COrvexGameEventHandler* handler = application.GetGameHandler();
    return handler && handler->GetRequest(REQUEST_GET_MOVE).m_player != nullptr;
}

// The board takes the mouse while a local human's move is asked (the game screen's rule).
void EnableBoardForHumans(CLexavant2_Application& application)
{
    CPlaySurface& surface = application.GetPlaySurface();
    // Called every frame, this also switches the input off again once the move is no longer asked.
    if (surface.m_board)
        surface.m_board->SetInputEnabled(IsHumanMoveAsked(application));
}

void PrintPlayRecord(CLexavant2_Application& application)
{
    CLexavantBoard* board = application.GetPlaySurface().m_board;
    if (!board)
        return;
    UIPlayRecord play;
    // Reset first, so that anything GetPlay leaves alone prints as a reset value and not as stack
    // contents.
    CLexavantBoard::ResetPlayRecord(&play);
    board->GetPlay(&play);
    // An empty play prints "-" for its letters, which keeps the number of words in the line the
    // same.
    std::printf("play: %s row %d column %d %s blanks %d %d new %d\n",
                play.m_letters[0] ? play.m_letters : "-", play.m_row, play.m_column,
                play.m_direction == 1 ? "across" : "down", play.m_blank1, play.m_blank2,
                play.m_newTiles);
}

// The script's frames count from the first frame a human's move is asked: the deal runs on the
// referee's thread, which a loaded machine can hold back past the script's first clicks.
bool RunScript(CLexavant2_Application& application, CLogPrinter& printer,
               const CPlatInputScript& script, int32_t frames)
{
    const uint32_t start = PlatTickCount();
    bool asked = false;
    // The loop head has no step: frame advances only where the script plays. With 300 frames asked
    // for, the loop may turn far more often, because the turns before the first request are not
    // counted.
    for (int32_t frame = 0; frame < frames && !application.IsQuitting();)
    {
        // Once true it stays true, so frames in which other players think count towards the script
        // as well.
        asked = asked || IsHumanMoveAsked(application);
        if (!asked && PlatTickCount() - start > kGameTimeLimitMs)
            break;
        // Set before the script plays its frame, so a click in that frame meets a board that
        // already accepts the mouse.
        EnableBoardForHumans(application);
        if (asked)
            script.Play(uint32_t(frame++));
        application.Tick();
        application.PostFrame();
        printer.PrintNew();
        PlatSleep(1);
    }
    PrintPlayRecord(application);
    return true;
}

// Returns true when the game has come to its end, and false when the application quits or the time
// limit passes first.
bool PlayToEnd(CLexavant2_Application& application, CLogPrinter& printer, bool endedAlready,
               const CPlatInputScript& script, CFrameWriter& pictures)
{
    COrvexGameEventHandler& handler = *application.GetGameHandler();
    CGameController& controller = *handler.GetGameController();
    const bool human = HasLocalHuman(controller);
    const uint32_t start = PlatTickCount();
    for (uint32_t frame = 0;; ++frame)
    {
        // Here the script counts from the loop's first frame, not from the first move request as
        // in RunScript.
        script.Play(frame);
        application.Tick();
        pictures.Write();
        application.PostFrame();
        printer.PrintNew();
        // A stopped referee is enough when no local human plays. With one, the handler must also
        // have left the game, except for a game that was over when loaded, where waiting for that
        // would last until the time limit.
        if (!controller.GetReferee().IsRunning() &&
            (!human || !handler.IsGameInProgress() || endedAlready))
            return true;
        if (application.IsQuitting() || PlatTickCount() - start > kGameTimeLimitMs)
            return false;
        PlatSleep(1);
    }
}

// Prints the history as the handler shows it, then the moves and the scores from the referee's
// state. Rows that cannot be formatted are left out.
void PrintGame(COrvexGameEventHandler& handler)
{
    for (int32_t row = 0; row < handler.GetShownMoveCount(); ++row)
    {
        CHistoryRow text;
        if (handler.FormatHistoryRow(row, &text))
            std::printf("history: %s | %s | %s\n", text.m_player.c_str(), text.m_move.c_str(),
                        text.m_total.c_str());
    }
    // Works on a copy, so the moves and the scores printed below belong to the same state.
    const CGameState game = handler.GetGameController()->GetReferee().CopyGameState();
    char move[kMoveTextSize];
    for (int32_t index = 0; index < game.GetMoveCount(); ++index)
        std::printf("%s\n", FormatMove(move, *game.GetMove(index), false));
    std::printf("final:");
    for (int32_t seat = 0; seat < game.GetPlayerCount(); ++seat)
        std::printf(" %d", game.GetPlayerScore(seat));
    std::printf("\n");
}

// Returns 0 on success and nonzero on failure. The order of the branches matters: a picture needs
// only the table, while training and network runs come after the tuning values have been read.
int32_t PlayOrLoad(CLexavant2_Application& application, const CDemoOptions& options,
                   const CPlatInputScript& script)
{
    if (!ReachTable(application))
    {
        std::fprintf(stderr, "gamedemo: the application did not reach its table\n");
        return 1;
    }
    if (!options.m_render.empty())
        return RenderPicture(application, options);
    COrvexGameEventHandler& handler = *application.GetGameHandler();
    CGameController& controller = *handler.GetGameController();
    if (!ReadGenericData(options.m_tuning.c_str(), &g_GenericData))
        std::fprintf(stderr, "gamedemo: no tuning values in %s; the program folder's stay\n",
                     options.m_tuning.c_str());
    // Taken after the tuning file was read, so its delay counts. A run with pictures replaces it
    // below with the shorter kPictureComputerDelayMs.
    controller.SetComputerDelay(static_cast<uint32_t>(g_GenericData.m_computerDelayMs));
    if (options.m_trainMode > 0)
        return RunTraining(application, options);
    if (!options.m_net.empty())
        return RunNetworkMachine(application, options);
    // Built in every run that gets this far; with an empty folder its Write only advances the
    // clock.
    CFrameWriter pictures(application, options.m_pngFolder);
    if (!options.m_pngFolder.empty())
    {
        std::error_code error;
        std::filesystem::create_directories(options.m_pngFolder, error);
        controller.SetComputerDelay(kPictureComputerDelayMs);
        application.GetPlaySurface().m_now = [&pictures] { return pictures.Now(); };
    }
    CLogPrinter printer(dynamic_cast<CRecordingGameInterface*>(application.GetGameInterface()));
    bool endedAlready = false;
    if (!options.m_load.empty())
    {
        if (!handler.LoadGameBlock(options.m_load.c_str()))
        {
            std::fprintf(stderr, "gamedemo: %s is not a saved game that can be loaded\n",
                         options.m_load.c_str());
            return 1;
        }
        // Asked straight after the load, before any frame can change the state. PlayToEnd needs to
        // know how the game stood when it came in.
        endedAlready = controller.GetReferee().CopyGameState().IsGameOver();
        // A loaded game is saved at once, before play goes on, so the new file holds the position
        // as loaded. A failure here is reported but does not stop the run.
        if (!options.m_save.empty() && !handler.SaveGameBlock(options.m_save.c_str()))
            std::fprintf(stderr, "gamedemo: could not write %s\n", options.m_save.c_str());
    }
    else
    {
        if (!options.m_scriptRun)
            ShowCharacterAndPrintEvents(application);
        SeatPlayers(application, options.m_seats);
        // Must come before StartGame, as a later seed could not affect what the start has already
        // drawn.
        controller.SeedGenerator(static_cast<uint32_t>(options.m_seed));
        handler.StartGame();
    }
    // The command's seats describe only a new game. In a loaded game any local human is played
    // automatically.
    const bool automatic =
        options.m_load.empty() ? HasAutomaticHuman(options.m_seats) : HasLocalHuman(controller);
    handler.SetAutoCommit(automatic ? 1 : 0);
    if (options.m_scriptRun)
        return RunScript(application, printer, script, options.m_frames) ? 0 : 1;
    const bool ended = PlayToEnd(application, printer, endedAlready, script, pictures);
    // The last plays and their effects reach the pictures after the game has ended.
    for (uint32_t frame = 0; !options.m_pngFolder.empty() && frame < kClosingFrames; ++frame)
    {
        application.Tick();
        pictures.Write();
        application.PostFrame();
    }
    application.GetPlaySurface().m_now = nullptr;
    if (!ended)
    {
        std::fprintf(stderr, "gamedemo: the game did not end (in time)\n");
        return 1;
    }
    PrintGame(handler);
    // Only a new game is saved at the end; a loaded one was written right after loading. Here a
    // failed write makes the run fail.
    if (options.m_load.empty() && !options.m_save.empty() &&
        !handler.SaveGameBlock(options.m_save.c_str()))
    {
        std::fprintf(stderr, "gamedemo: could not write %s\n", options.m_save.c_str());
        return 1;
    }
    return 0;
}
} // namespace

// Returns 2 for an unreadable script, 1 when the application does not start, and otherwise
// PlayOrLoad's result.
int32_t RunDemoGame(const CDemoOptions& options)
{
    PlatUseHeadless();
    CPlatInputScript script;
    std::string error;
    // The script is read before the application exists, so a mistake in it ends the run early.
    if (!options.m_script.empty() && !CPlatInputScript::Read(options.m_script, &script, &error))
    {
        std::fprintf(stderr, "gamedemo: %s: %s\n", options.m_script.c_str(), error.c_str());
        return 2;
    }
    if (!options.m_home.empty())
        PlatSetUserHome(options.m_home);
    SetProgramFolderOverride(options.m_install.c_str());
    SetInstallPathOverride(options.m_install);
    RegisterGameScreens(DeveloperGameScreens());
    const CCoreAppInitRecord record = LexavantInitRecord();
    CLexavant2_Application application;
    CoreWindowHandle window = nullptr;
    if (!application.Initialize(&record, nullptr, 0, &window))
        return 1;
    // The result is kept so that Shutdown also follows a run that failed.
    const int32_t result = PlayOrLoad(application, options, script);
    application.Shutdown();
    return result;
}
