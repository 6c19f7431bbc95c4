// Lexavant: the game's program. It starts at the opening movies. With --script FILE it plays a
// scripted run of the screens instead of waiting for a person (tests, screenshots): the clock
// then advances a fixed step a frame and every random source takes the seed (--seed N, 1 when
// not given); --screenshot OUT.png writes the screen at the end, and the script's own pictures
// go beside it. A bad script, a failed expect or a text the screens cut short exits non-zero.
// A lobby's options (--lobby-host NAME or --lobby-join ADDRESS, with --lobby-player NAME)
// start the program in the lobby of that network session.

#include "core/CoreStateMachine.h"
#include "game/Lexavant2Application.h"
#include "game/OrvexGameEventHandler.h"
#include "guisys/GuiSysCutTexts.h"
#include "plat/PlatClock.h"
#include "plat/PlatNetLobby.h"
#include "plat/PlatStopSignals.h"
#include "screens/InterfaceStateMachine.h"
#include "screens/ScreenPicture.h"
#include "screens/ScreenScript.h"
#include "wordgame/GameController.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace
{
constexpr uint32_t kScriptFrameMs = 16;

struct SScriptOptions
{
    std::string script;
    std::string screenshot;
    uint32_t seed = 1;
};

// False with a message for a command line this program does not take; other words belong to
// a lobby launch.
bool ReadOptions(int argc, char** argv, SScriptOptions* options)
{
    for (int index = 1; index < argc; ++index)
    {
        const char* word = argv[index];
        const bool takesValue = !std::strcmp(word, "--script") || !std::strcmp(word, "--seed") ||
                                !std::strcmp(word, "--screenshot");
        if (!takesValue)
            continue;
        if (index + 1 >= argc)
        {
            std::fprintf(stderr, "lexavant: %s needs a value\n", word);
            return false;
        }
        const std::string value = argv[++index];
        if (!std::strcmp(word, "--script"))
            options->script = value;
        else if (!std::strcmp(word, "--screenshot"))
            options->screenshot = value;
        else
        {
            const char* end = value.data() + value.size();
            const auto [stop, error] = std::from_chars(value.data(), end, options->seed);
            if (error != std::errc() || stop != end)
            {
                std::fprintf(stderr, "lexavant: --seed takes a number, not %s\n", value.c_str());
                return false;
            }
        }
    }
    return true;
}

int32_t RunScript(CLexavant2_Application& application, const SScriptOptions& options)
{
    CScreenScript script;
    std::string error;
    if (!CScreenScript::Read(options.script, &script, &error))
    {
        std::fprintf(stderr, "lexavant: %s\n", error.c_str());
        return 2;
    }
    CPlatFakeClock clock(1000);
    PlatSetClock(&clock);
    std::srand(options.seed);
    const CCoreAppInitRecord record = LexavantInitRecord();
    CoreWindowHandle window = nullptr;
    if (!application.Initialize(&record, nullptr, 0, &window))
    {
        PlatSetClock(nullptr);
        return 1;
    }
    // The tiles are dealt from the referee's own generator, seeded from the time unless a
    // script gives its seed, so that two runs of one script deal alike.
    if (COrvexGameEventHandler* game = application.GetGameHandler())
        if (CGameController* controller = game->GetGameController())
            controller->SeedGenerator(options.seed);
    const std::string folder =
        options.screenshot.empty()
            ? std::string(".")
            : std::filesystem::path(options.screenshot).parent_path().string();
    const auto frame = [&application, &clock]
    {
        application.Tick();
        application.PostFrame();
        clock.Advance(kScriptFrameMs);
    };
    int32_t result = 0;
    if (!script.Play(application, frame, folder, &error))
    {
        std::fprintf(stderr, "lexavant: %s: %s\n", options.script.c_str(), error.c_str());
        result = 1;
    }
    // A scripted run is a check of the screens too: a text cut short is a text a player
    // cannot read.
    for (const std::string& text : GuiSysCutTexts())
        std::fprintf(stderr, "lexavant: a text is cut short: \"%s\"\n", text.c_str());
    if (GuiSysCutTextCount() > 0)
        result = 1;
    if (!options.screenshot.empty() && !WriteScreenPicture(application, options.screenshot))
    {
        std::fprintf(stderr, "lexavant: cannot write %s\n", options.screenshot.c_str());
        result = 1;
    }
    application.Shutdown();
    PlatSetClock(nullptr);
    return result;
}
} // namespace

int main(int argc, char** argv)
{
    SScriptOptions options;
    if (!ReadOptions(argc, argv, &options))
        return 2;
    SPlatNetLobbyArguments lobby;
    std::string lobbyError;
    if (!PlatNetParseLobbyArguments(argc, argv, &lobby, &lobbyError))
    {
        std::fprintf(stderr, "lexavant: %s\n", lobbyError.c_str());
        return 2;
    }
    PlatNetSetLobbyArguments(lobby);
    PlatInstallStopSignals();
    RegisterGameScreens(InterfaceGameScreens());
    // The one application lives in main, so that it is taken down before the engine's
    // process-wide state is.
    CLexavant2_Application application;
    if (!options.script.empty())
        return RunScript(application, options);
    return RunLexavant(application, LexavantInitRecord());
}
