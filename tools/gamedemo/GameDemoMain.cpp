// The game application without its screens: plays a whole game through the normal-game
// handler, headless, on the real application object with its own user home.
//
//   gamedemo [--install DIR] [--home DIR] [--tuning FILE] play --seats SEAT,SEAT[,...] --seed N
//            [--save FILE] [--script FILE]
//   gamedemo [--install DIR] [--home DIR] [--tuning FILE] load FILE [--save FILE]
//
// A seat is "ai:RATING" or "human-auto[:NAME]" (a local human whose moves the automatic player
// makes). It prints the status lines as the game goes, the history rows, every move and last
// "final: S1 S2 ...". --save writes the game when it has ended (after load: once loaded);
// --tuning reads the tuning values from FILE over the program folder's (by default the test
// variant, without computer delay); --script plays recorded input (plat/PlatInputScript.h)
// from the first frame of the game on.

#include "tools/gamedemo/GameDemo.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

namespace
{
int Usage()
{
    std::fprintf(stderr,
                 "usage: gamedemo [--install DIR] [--home DIR] [--tuning FILE] play --seats "
                 "SEAT,SEAT[,...] --seed N [--save FILE] [--script FILE]\n"
                 "       gamedemo [--install DIR] [--home DIR] [--tuning FILE] load FILE "
                 "[--save FILE]\n"
                 "a SEAT is ai:RATING or human-auto[:NAME]\n");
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
    if (kind != "human-auto" || rest.size() > 10)
        return false;
    seat->m_computer = false;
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
} // namespace

int main(int argc, char** argv)
{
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
        else if (command.empty() && (word == "play" || word == "load"))
            command = word;
        else if (command == "load" && options.m_load.empty())
            options.m_load = word;
        else
            usable = false;
    }
    if (!usable || (command == "play" && (options.m_seats.empty() || options.m_seed < 0)) ||
        (command == "load" && options.m_load.empty()) || command.empty())
        return Usage();
    return RunDemoGame(options);
}
