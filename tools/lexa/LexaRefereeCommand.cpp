/*
 * Plays one game between computer seats through the threaded controller and prints its moves and
 * final scores. With --check the same setup and seed are played again on a referee driven from the
 * calling thread, and the two games must agree in move lines and checksum. Both ways of playing
 * end in a CPlayedGame, a plain copy that stays valid after the controller, referee and rules are
 * destroyed. Game output goes to stdout and the verdict to stderr. The exit code is 2 for bad
 * arguments, 1 for a failed or differing game and 0 otherwise.
 */
#include "tools/lexa/LexaCommands.h"

#include "plat/PlatClock.h"
#include "wordgame/GameController.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameSetup.h"
#include "wordgame/GameState.h"
#include "wordgame/Move.h"
#include "wordgame/NullGameServices.h"
#include "wordgame/OrvexPlayer.h"
#include "wordgame/Referee.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t kLocalNode = 0xFFFFFFFFu;
// Ten minutes, measured by the polling loop in PlayThreaded.
constexpr uint32_t kGameTimeLimitMs = 600000;

// A machine with computer seats only: nothing is posted to a window and nothing goes out.
class CLexaServices : public CNullGameServices
{
public:
    explicit CLexaServices(const CGameSetup& setup) : m_setup(setup) {}

    // Overwrites the caller's setup with the copy taken at construction, so the setup passed to
    // the constructor need not outlive this object.
    void CopySetupFromActiveHandler(CGameSetup& setup) override { setup = m_setup; }

private:
    CGameSetup m_setup;
};

bool ParseNumber(std::string_view text, int32_t* value)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, *value);
    // from_chars stops at the first character it cannot use, so "12x" converts but leaves stop
    // short of end and is refused. Empty text and numbers beyond int32_t come back as errors.
    return error == std::errc() && stop == end;
}

bool ParseLevels(std::string_view text, std::vector<int32_t>* levels)
{
    while (!text.empty())
    {
        const size_t comma = text.find(',');
        int32_t level = 0;
        // Without a comma, comma is npos and substr takes all that is left, so the last number
        // needs no case of its own. An empty item, as in "1,,2", fails here.
        if (!ParseNumber(text.substr(0, comma), &level))
            return false;
        levels->push_back(level);
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    return levels->size() >= 2 && levels->size() <= static_cast<size_t>(kGameSetupSeats);
}

CGameSetup ComputerSetup(const std::vector<int32_t>& levels)
{
    CGameSetup setup;
    setup.m_playerCount = static_cast<uint32_t>(levels.size());
    // Host, local node and each seat below carry the same node number, so no seat belongs to
    // another machine.
    setup.m_localNode = kLocalNode;
    setup.m_hostNode = kLocalNode;
    setup.m_loseTurnOnFailedChallenge = 1;
    for (size_t seat = 0; seat < levels.size(); ++seat)
    {
        CGameSetupSeat& entry = setup.m_seats[seat];
        entry.m_kind = PT_AI;
        // Seat numbers in names start at 1: levels "900,1400" give "Orvex 1" with strength 900 and
        // "Orvex 2" with 1400.
        std::snprintf(entry.m_name, sizeof entry.m_name, "Orvex %zu", seat + 1);
        entry.m_strength = levels[seat];
        entry.m_tileCount = 7;
        entry.m_node = kLocalNode;
    }
    return setup;
}

// What a game leaves once its rules are gone.
struct CPlayedGame
{
    std::vector<std::string> m_lines;
    std::vector<int32_t> m_scores;
    uint32_t m_checksum = 0;
};

CPlayedGame Summarize(const CGameState& game)
{
    CPlayedGame played;
    char text[kMoveTextSize];
    // The text buffer is reused for each move, so every line is copied into a string of its own.
    for (int32_t index = 0; index < game.GetMoveCount(); ++index)
        played.m_lines.emplace_back(FormatMove(text, *game.GetMove(index), false));
    for (int32_t seat = 0; seat < game.GetPlayerCount(); ++seat)
        played.m_scores.push_back(game.GetPlayerScore(seat));
    played.m_checksum = game.ComputeChecksum(game.GetMoveCount(), false);
    return played;
}

// The game through the controller, on the referee's threads.
bool PlayThreaded(const CGameSetup& setup, uint32_t seed, CPlayedGame* result)
{
    // Declared before the controller, which holds a pointer to it, so that it is destroyed after
    // the controller.
    CLexaServices services(setup);
    CGameController controller(&services);
    controller.SetComputerDelay(0);
    // The seed has to be set before the game starts, as PlaySingleThreaded also does, or the two
    // games could not be compared.
    controller.SeedGenerator(seed);
    if (!controller.StartNewGame())
        return false;
    const uint32_t start = PlatTickCount();
    // The game runs on other threads; this one only looks every 5 ms whether it has ended. On a
    // timeout the result is left untouched.
    while (controller.GetReferee().IsRunning())
    {
        if (PlatTickCount() - start > kGameTimeLimitMs)
        {
            controller.Stop(true);
            return false;
        }
        PlatSleep(5);
    }
    // Summarize reads the game state piece by piece, so the lock is held over the whole copy.
    // Being declared after the controller, it is released before the controller goes.
    auto lock = controller.GetReferee().LockGame();
    *result = Summarize(controller.GetReferee().GetGameState());
    return true;
}

// The same game asked seat after seat on this thread alone.
bool PlaySingleThreaded(const CGameSetup& setup, uint32_t seed, CPlayedGame* result)
{
    CLexaServices services(setup);
    // The referee gets only a raw pointer to the rules in Reset, so the rules are declared first
    // and outlive it.
    std::unique_ptr<CGameRules> rules(CreateStandardRulesB());
    // No controller is at work here, so the rule options are carried over from the setup by hand.
    // An option missed here could make the checked game differ.
    rules->m_autoChallenge = setup.m_autoChallenge;
    rules->m_loseTurnOnFailedChallenge = setup.m_loseTurnOnFailedChallenge;
    rules->m_timePenalties = setup.m_timePenalties;
    CReferee referee(&services, false);
    referee.SeedGenerator(seed);
    const int32_t players = static_cast<int32_t>(setup.m_playerCount);
    referee.Reset(rules.get(), players, true);
    for (int32_t seat = 0; seat < players; ++seat)
        referee.SetPlayer(CPlayerPtr(CreateOrvexPlayer(setup.m_seats[seat].m_strength, 0)), seat);
    referee.SetupMiniGame(setup);
    // The state is read straight after this call and without a lock, since no second thread plays
    // this game.
    if (!referee.PlayNewGame())
        return false;
    *result = Summarize(referee.GetGameState());
    return true;
}
} // namespace

int RunReferee(LexaArguments arguments)
{
    std::vector<int32_t> levels;
    // A negative seed stands for "not given", which makes --seed compulsory.
    int32_t seed = -1;
    bool check = false;
    bool usable = true;
    for (size_t index = 0; index < arguments.size(); ++index)
    {
        const std::string_view word = arguments[index];
        const bool hasValue = index + 1 < arguments.size();
        // An option that comes last without its value matches neither of the first two branches
        // and ends in the final else. Once usable is false it stays false, so the values skipped
        // by the short circuit no longer matter.
        if (word == "--levels" && hasValue)
            usable = usable && ParseLevels(arguments[++index], &levels);
        else if (word == "--seed" && hasValue)
            usable = usable && ParseNumber(arguments[++index], &seed) && seed >= 0;
        else if (word == "--check")
            check = true;
        else
            usable = false;
    }
    if (!usable || levels.empty() || seed < 0)
    {
        std::fprintf(stderr, "usage: lexa referee --levels R1,R2[,R3,R4] --seed N [--check]\n");
        return 2;
    }
    const CGameSetup setup = ComputerSetup(levels);
    CPlayedGame threaded;
    if (!PlayThreaded(setup, static_cast<uint32_t>(seed), &threaded))
    {
        std::fprintf(stderr, "lexa: the game did not run to its end\n");
        return 1;
    }
    for (const std::string& line : threaded.m_lines)
        std::printf("%s\n", line.c_str());
    std::printf("final:");
    for (int32_t score : threaded.m_scores)
        std::printf(" %d", score);
    std::printf("\n");
    if (!check)
        return 0;
    CPlayedGame alone;
    if (!PlaySingleThreaded(setup, static_cast<uint32_t>(seed), &alone))
    {
        std::fprintf(stderr, "lexa: the single-threaded game did not run\n");
        return 1;
    }
    // Scores are not compared on their own; the test rests on the move texts and the checksum over
    // all moves.
    if (alone.m_lines != threaded.m_lines || alone.m_checksum != threaded.m_checksum)
    {
        std::fprintf(stderr, "lexa: the single-threaded game differs (%zu moves against %zu)\n",
                     alone.m_lines.size(), threaded.m_lines.size());
        return 1;
    }
    std::fprintf(stderr, "check: the single-threaded game is the same\n");
    return 0;
}
