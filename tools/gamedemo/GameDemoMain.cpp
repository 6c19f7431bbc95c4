// The game application without its screens: plays a whole game through the normal-game
// handler, headless, on the real application object with its own user home.
//
//   gamedemo [--install DIR] [--home DIR] [--tuning FILE] play --seats SEAT,SEAT[,...] --seed N
//            [--save FILE] [--script FILE]
//   gamedemo [--install DIR] [--home DIR] [--tuning FILE] load FILE [--save FILE]
//   gamedemo [...] render board --type T [--position FILE] OUT.png
//   gamedemo [...] render rack LETTERS OUT.png | render tiles OUT.png | render background N OUT.png
//   gamedemo [...] render character --set S --emotion TAG [--clip K] --frames N DIR
//   gamedemo [...] script FILE [--seats SEAT,...] [--seed N] [--frames N]
//   gamedemo [...] train MODE LESSON [--rounds N] [--answers best|auto|script F] [--player NAME]
//            [--seed S] [--png DIR] [--game K] [--step +1,-1,...]
//   gamedemo [...] net host NAME --machines N --seats SEAT,... --player NAME --seed S
//            [--discovery-port P] [--leave-after-start]
//   gamedemo [...] net join ADDRESS --player NAME [--discovery-port P] [--hostile-after K]
//   gamedemo [...] net idle playerless|silent|flood [--discovery-port P]
//   gamedemo [...] netgame --machines N --seed S [--kill-client-after K | --kill-host-after K]
//            [--hostile-after K] [--host-leaves-at-start] [--idle-member playerless|silent|flood]
//            [--discovery-port P]
//
// --answers script F types the trainee's answers of the file F (tools/gamedemo/GameDemoAnswers.h)
// and leaves the rest to the automatic player.
//
// A seat is "ai:RATING" or "human-auto[:NAME]" (a local human whose moves the automatic player
// makes). It prints the status lines as the game goes, the history rows, every move and last
// "final: S1 S2 ...", and every sound event ("sound: NAME") and character clip ("clip: FILE")
// as it is queued. --save writes the game when it has ended (after load: once loaded);
// --tuning reads the tuning values from FILE over the program folder's (by default the test
// variant, without computer delay); --script plays recorded input (plat/PlatInputScript.h)
// from the first frame of the game on; --png DIR writes every composed frame of the game
// there. render writes one picture of the table, or the character's corner frame by frame
// with the emotion's clip K (one at random without --clip) queued; script plays a game whose
// "human" seats (default "human:Player,ai:1500") take the script's mouse and keys for --frames
// frames (600), then prints the status lines and the board's play record. train runs a training
// exercise (modes 1 to 4) through its handler, answering with the best play each time or by the
// automatic player, and prints the panel and status lines; --png writes the last screen. Modes 5
// and 6 print the tutor's pages: of the trainee's recorded game K (from 0) after its first move
// and after each step, or of the professor's analysis. net hosts the session NAME for N
// machines with the computer seats of --seats, or joins the session at ADDRESS, plays the game
// with its player's moves made automatically and prints "final:", the checksum of the final
// game text and whether an autosave was left. netgame runs a host and N - 1 clients on
// 127.0.0.1, each with its own home below --home, kills the last client or the host after the
// host showed K moves when asked, and prints each machine's lines; its machines search and
// answer on a port of their own that the kernel gives, unless --discovery-port names one.
// --hostile-after K makes the joining machine (netgame: the last client) send, once it showed
// K moves, what a hostile member of the session would; it plays its seat on as before.
// --leave-after-start (netgame: --host-leaves-at-start) ends the host's process right after it
// sent the start. net idle joins the session at the discovery port as a member that takes no
// part: "playerless" makes no player, "silent" gives a port nobody can reach, "flood" once told
// "go" on its input sends every machine junk move records and destroys and makes its player
// over and over; netgame's --idle-member starts one right after the host, tells "flood" to go
// after the host's third move and ends it with the game.

#include "plat/PlatNetLobby.h"
#include "tools/gamedemo/GameDemo.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace
{
int Usage()
{
    std::fprintf(stderr,
                 "usage: gamedemo [--install DIR] [--home DIR] [--tuning FILE] play --seats "
                 "SEAT,SEAT[,...] --seed N [--save FILE] [--script FILE]\n"
                 "       gamedemo [--install DIR] [--home DIR] [--tuning FILE] load FILE "
                 "[--save FILE]\n"
                 "       gamedemo [...] render board --type T [--position FILE] OUT.png\n"
                 "       gamedemo [...] render rack LETTERS OUT.png | tiles OUT.png | "
                 "background N OUT.png\n"
                 "       gamedemo [...] render character --set S --emotion TAG [--clip K] "
                 "--frames N DIR\n"
                 "       gamedemo [...] script FILE [--seats ...] [--seed N] [--frames N]\n"
                 "       gamedemo [...] train MODE LESSON [--rounds N] [--answers A] "
                 "[--player NAME] [--seed S] [--png DIR] [--game K] [--step +1,-1,...]\n"
                 "       gamedemo [...] net host NAME --machines N --seats SEAT,... --player "
                 "NAME --seed S [--discovery-port P] [--leave-after-start]\n"
                 "       gamedemo [...] net join ADDRESS --player NAME [--discovery-port P] "
                 "[--hostile-after K]\n"
                 "       gamedemo [...] net idle playerless|silent|flood [--discovery-port P]\n"
                 "       gamedemo [...] netgame --machines N --seed S [--kill-client-after K | "
                 "--kill-host-after K] [--hostile-after K] [--host-leaves-at-start] "
                 "[--idle-member playerless|silent|flood]\n"
                 "a SEAT is ai:RATING, human-auto[:NAME] or human[:NAME]\n");
    return 2;
}

bool ParseNumber(std::string_view text, int32_t* value)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, *value);
    return error == std::errc() && stop == end;
}

bool ParseSeat(std::string_view text, CDemoSeat* seat)
{
    const size_t colon = text.find(':');
    const std::string_view kind = text.substr(0, colon);
    const std::string_view rest = colon == std::string_view::npos ? "" : text.substr(colon + 1);
    if (kind == "ai")
    {
        seat->m_computer = true;
        seat->m_name = "Orvex";
        return ParseNumber(rest, &seat->m_rating);
    }
    if ((kind != "human-auto" && kind != "human") || rest.size() > 10)
        return false;
    seat->m_computer = false;
    seat->m_automatic = kind == "human-auto";
    seat->m_name = rest.empty() ? "Player" : std::string(rest);
    return true;
}

bool ParseSeats(std::string_view text, std::vector<CDemoSeat>* seats)
{
    while (!text.empty())
    {
        const size_t comma = text.find(',');
        CDemoSeat seat;
        if (!ParseSeat(text.substr(0, comma), &seat))
            return false;
        seats->push_back(seat);
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    return !seats->empty() && seats->size() <= 4;
}
// "+1,-1,...": the review's steps forward and back.
bool ParseSteps(std::string_view text, std::vector<int32_t>* steps)
{
    while (!text.empty())
    {
        const size_t comma = text.find(',');
        const std::string_view step = text.substr(0, comma);
        if (step != "+1" && step != "-1")
            return false;
        steps->push_back(step == "+1" ? 1 : -1);
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    return !steps->empty();
}

// render KIND [ARGUMENT] OUT.png, word by word.
bool AddRenderWord(std::string_view word, CDemoOptions* options)
{
    if (options->m_render.empty())
    {
        options->m_render = word;
        return word == "board" || word == "rack" || word == "tiles" || word == "background" ||
               word == "character";
    }
    const bool needsArgument = options->m_render == "rack" || options->m_render == "background";
    if (needsArgument && options->m_renderText.empty())
    {
        options->m_renderText = word;
        return options->m_render == "rack" ? word.size() <= 8
                                           : ParseNumber(word, &options->m_renderNumber);
    }
    if (!options->m_output.empty())
        return false;
    options->m_output = word;
    return true;
}

bool RenderIsComplete(const CDemoOptions& options)
{
    return !options.m_output.empty() &&
           (options.m_render == "board" || options.m_render == "tiles" ||
            (options.m_render == "character" && !options.m_emotion.empty()) ||
            !options.m_renderText.empty());
}
} // namespace

int main(int argc, char** argv)
{
    // A lobby's options (--lobby-host NAME, --lobby-join ADDRESS, --lobby-player NAME) start a
    // network machine straight in the lobby's session.
    SPlatNetLobbyArguments lobby;
    std::string lobbyError;
    if (!PlatNetParseLobbyArguments(argc, argv, &lobby, &lobbyError))
    {
        std::fprintf(stderr, "gamedemo: %s\n", lobbyError.c_str());
        return 2;
    }
    PlatNetSetLobbyArguments(lobby);
    CDemoOptions options;
    options.m_install = LEXAVANT_PROGRAM_DIR;
    options.m_tuning = GAMEDEMO_TUNING;
    std::string command;
    bool usable = true;
    for (int index = 1; index < argc && usable; ++index)
    {
        const std::string_view word = argv[index];
        const bool hasValue = index + 1 < argc;
        if (word == "--install" && hasValue)
            options.m_install = argv[++index];
        else if (word == "--home" && hasValue)
            options.m_home = argv[++index];
        else if (word == "--tuning" && hasValue)
            options.m_tuning = argv[++index];
        else if (word == "--seats" && hasValue)
            usable = ParseSeats(argv[++index], &options.m_seats);
        else if (word == "--seed" && hasValue)
            usable = ParseNumber(argv[++index], &options.m_seed) && options.m_seed >= 0;
        else if (word == "--save" && hasValue)
            options.m_save = argv[++index];
        else if (word == "--script" && hasValue)
            options.m_script = argv[++index];
        else if (word == "--png" && hasValue)
            options.m_pngFolder = argv[++index];
        else if (word == "--type" && hasValue)
            usable = ParseNumber(argv[++index], &options.m_renderNumber);
        else if (word == "--set" && hasValue)
            usable = ParseNumber(argv[++index], &options.m_set);
        else if (word == "--emotion" && hasValue)
            options.m_emotion = argv[++index];
        else if (word == "--clip" && hasValue)
            usable = ParseNumber(argv[++index], &options.m_clip);
        else if (word == "--position" && hasValue)
            options.m_position = argv[++index];
        else if (word == "--frames" && hasValue)
            usable = ParseNumber(argv[++index], &options.m_frames) && options.m_frames > 0;
        else if (word == "--rounds" && hasValue)
            usable = ParseNumber(argv[++index], &options.m_rounds) && options.m_rounds > 0;
        else if (word == "--answers" && hasValue)
        {
            options.m_answers = argv[++index];
            if (options.m_answers == "script" && index + 1 < argc)
                options.m_answersFile = argv[++index];
            usable = options.m_answers == "best" || options.m_answers == "auto" ||
                     !options.m_answersFile.empty();
        }
        else if (word == "--player" && hasValue)
        {
            options.m_player = argv[++index];
            usable = !options.m_player.empty() && options.m_player.size() <= 10;
        }
        else if (word == "--game" && hasValue)
            usable = ParseNumber(argv[++index], &options.m_gameIndex) && options.m_gameIndex >= 0;
        else if (word == "--step" && hasValue)
            usable = ParseSteps(argv[++index], &options.m_steps);
        else if (word.substr(0, 8) == "--lobby-" && hasValue)
            ++index;
        else if (word == "--machines" && hasValue)
            usable = ParseNumber(argv[++index], &options.m_machines) && options.m_machines >= 2 &&
                     options.m_machines <= 4;
        else if (word == "--kill-client-after" && hasValue)
            usable = ParseNumber(argv[++index], &options.m_killClientAfter) &&
                     options.m_killClientAfter >= 0;
        else if (word == "--discovery-port" && hasValue)
            usable = ParseNumber(argv[++index], &options.m_discoveryPort) &&
                     options.m_discoveryPort > 0 && options.m_discoveryPort <= 65535;
        else if (word == "--kill-host-after" && hasValue)
            usable = ParseNumber(argv[++index], &options.m_killHostAfter) &&
                     options.m_killHostAfter >= 0;
        else if (word == "--hostile-after" && hasValue)
            usable =
                ParseNumber(argv[++index], &options.m_hostileAfter) && options.m_hostileAfter >= 0;
        else if (command.empty() &&
                 (word == "play" || word == "load" || word == "render" || word == "script" ||
                  word == "train" || word == "net" || word == "netgame"))
            command = word;
        else if (command == "net" && options.m_net.empty())
        {
            options.m_net = word;
            usable = word == "host" || word == "join" || word == "idle";
        }
        else if (word == "--leave-after-start" || word == "--host-leaves-at-start")
            options.m_leaveAfterStart = true;
        else if (word == "--idle-member" && hasValue)
        {
            options.m_idleMember = argv[++index];
            usable = options.m_idleMember == "playerless" || options.m_idleMember == "silent" ||
                     options.m_idleMember == "flood";
        }
        else if (command == "net" && options.m_netName.empty())
            options.m_netName = word;
        else if (command == "train" && options.m_trainMode == 0)
            usable = ParseNumber(word, &options.m_trainMode) && options.m_trainMode > 0;
        else if (command == "train" && options.m_lesson < 0)
            usable = ParseNumber(word, &options.m_lesson) && options.m_lesson >= 0;
        else if (command == "load" && options.m_load.empty())
            options.m_load = word;
        else if (command == "script" && options.m_script.empty())
            options.m_script = word;
        else if (command == "render")
            usable = AddRenderWord(word, &options);
        else
            usable = false;
    }
    if (command == "script")
    {
        options.m_scriptRun = true;
        if (options.m_seats.empty())
            ParseSeats("human:Player,ai:1500", &options.m_seats);
        if (options.m_seed < 0)
            options.m_seed = 1;
    }
    if (command == "render")
    {
        // A picture of the table needs a game object set but no game.
        usable = usable && RenderIsComplete(options);
        options.m_seats.clear();
    }
    if (!usable || (command == "play" && (options.m_seats.empty() || options.m_seed < 0)) ||
        (command == "load" && options.m_load.empty()) ||
        (command == "script" && options.m_script.empty()) ||
        (command == "train" && options.m_lesson < 0) ||
        (command == "net" && options.m_netName.empty() && !lobby.host && !lobby.join) ||
        (command == "netgame" && (options.m_seed < 0 || (options.m_killClientAfter >= 0 &&
                                                         options.m_killHostAfter >= 0))) ||
        command.empty())
        return Usage();
    if (command == "net" && (lobby.host || lobby.join))
    {
        options.m_net = "lobby";
        if (options.m_seed < 0)
            options.m_seed = 1;
    }
    if (command == "net")
    {
        usable = options.m_seed >= 0 || options.m_net != "host";
        for (const CDemoSeat& seat : options.m_seats)
            usable = usable && seat.m_computer;
        if (!usable)
            return Usage();
    }
    if (command == "net" && options.m_net == "idle")
        return RunIdleMember(options);
    if (command == "netgame")
    {
        options.m_self = argv[0];
        return RunNetGame(options);
    }
    return RunDemoGame(options);
}
