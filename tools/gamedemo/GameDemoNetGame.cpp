/*
 * Plays one network game between several child processes on this computer and checks that they end
 * with the same checksum. RunNetGame starts the host first and then the clients, each only after
 * the one before has said that it hosts or has joined. ReadLines gathers each child's output into
 * its SMachine, and the start waits, the move count that triggers a kill or a flood, and the final
 * comparison all read from there. Output is taken in every polling pass, because a child can block
 * once its pipe is full.
 */
#include "plat/PlatChildProcess.h"
#include "plat/PlatClock.h"
#include "plat/PlatNetSocket.h"
#include "tools/gamedemo/GameDemo.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Each start has this wait to itself: four machines and an idle member may take up to 150 seconds
// before the game's own limit begins to count.
constexpr uint32_t kStartWaitMs = 30000;
constexpr uint32_t kGameWaitMs = 600000;
// The idle member "flood" is told to flood once the host showed this many moves.
constexpr int32_t kFloodAfterMoves = 3;
// Index 0 is the host and the rest are clients in joining order. Each machine needs a name, so the
// machine count must not exceed four.
const char* const kNames[] = {"Hana", "Ari", "Bo", "Cy"};

// One machine of the game: its process and the lines it printed.
struct SMachine
{
    std::string m_name;
    CPlatChildProcess m_process;
    std::string m_pending;
    // Every whole line is kept to the end, so a wait or the final comparison finds a line however
    // early it was printed.
    std::vector<std::string> m_lines;
    int32_t m_moves = 0;
    // Also set for a host told to leave after the start. A machine marked so no longer keeps the
    // game loop running and owes no final result.
    bool m_killed = false;
    bool m_flooding = false;
};

// Takes the machine's new output, echoing each whole line with its name.
void ReadLines(SMachine& machine)
{
    std::string output;
    if (machine.m_process.ReadAvailable(&output) == 0)
        return;
    machine.m_pending += output;
    // A read can stop in the middle of a line. Given "move: 5", a newline and "fin", the loop
    // takes "move: 5" and leaves "fin" pending until its newline comes.
    for (size_t end; (end = machine.m_pending.find('\n')) != std::string::npos;)
    {
        const std::string line = machine.m_pending.substr(0, end);
        machine.m_pending.erase(0, end + 1);
        machine.m_lines.push_back(line);
        if (line.rfind("move: ", 0) == 0)
            ++machine.m_moves;
        else
            std::printf("[%s] %s\n", machine.m_name.c_str(), line.c_str());
        std::fflush(stdout);
    }
}

// Reads all the started machines, not only the awaited one, so that the others' output keeps
// flowing meanwhile. The kept lines are searched before the check for ended output, so a machine
// that prints the line and exits at once still counts.
bool WaitForLine(std::vector<std::unique_ptr<SMachine>>& machines, SMachine& machine,
                 const std::string& prefix)
{
    const uint32_t start = PlatTickCount();
    for (;;)
    {
        for (auto& each : machines)
            ReadLines(*each);
        for (const std::string& line : machine.m_lines)
            if (line.rfind(prefix, 0) == 0)
                return true;
        if (machine.m_process.OutputEnded() || PlatTickCount() - start > kStartWaitMs)
            return false;
        PlatSleep(10);
    }
}

std::string LineStarting(const SMachine& machine, const std::string& prefix)
{
    for (const std::string& line : machine.m_lines)
        if (line.rfind(prefix, 0) == 0)
            return line;
    return "";
}

std::vector<std::string> CommonArguments(const CDemoOptions& options, const std::string& home,
                                         uint16_t discoveryPort)
{
    return {"--install", options.m_install, "--home",           home,
            "--tuning",  options.m_tuning,  "--discovery-port", std::to_string(discoveryPort)};
}
// The member that takes no part joins right after the host, before every client: the oldest
// member but the host.
bool StartIdleMember(const CDemoOptions& options, const std::string& root, uint16_t discoveryPort,
                     std::vector<std::unique_ptr<SMachine>>& machines, SMachine& idle)
{
    idle.m_name = "idle";
    std::vector<std::string> arguments = CommonArguments(options, root + "/idle", discoveryPort);
    for (const char* word : {"net", "idle"})
        arguments.push_back(word);
    arguments.push_back(options.m_idleMember);
    const uint32_t start = PlatTickCount();
    if (!idle.m_process.Start(options.m_self, arguments))
        return false;
    for (;;)
    {
        for (auto& each : machines)
            ReadLines(*each);
        // The idle member is not in the list of machines, so it is read separately here and in the
        // game loop, and the final comparison does not ask it for a checksum.
        ReadLines(idle);
        if (!LineStarting(idle, "* idle").empty())
            return true;
        if (idle.m_process.OutputEnded() || PlatTickCount() - start > kStartWaitMs)
        {
            std::fprintf(stderr, "gamedemo: the idle member did not join\n");
            return false;
        }
        PlatSleep(10);
    }
}
} // namespace

int32_t RunNetGame(const CDemoOptions& options)
{
    const int32_t count = options.m_machines;
    std::error_code error;
    const std::string root = options.m_home.empty()
                                 ? (std::filesystem::temp_directory_path() /
                                    ("gamedemo-netgame-" + std::to_string(PlatTickCount())))
                                       .string()
                                 : options.m_home;
    // A port of this game alone: with one shared with another game or test on the machine, a
    // search can reach the other's host instead, and a machine joins the wrong game or none.
    const uint16_t discoveryPort = options.m_discoveryPort != 0
                                       ? static_cast<uint16_t>(options.m_discoveryPort)
                                       : PlatNetFreeUdpPort();
    if (discoveryPort == 0)
    {
        std::fprintf(stderr, "gamedemo: no free port for the game\n");
        return 1;
    }
    std::vector<std::unique_ptr<SMachine>> machines;
    SMachine idle;
    for (int32_t index = 0; index < count; ++index)
    {
        auto machine = std::make_unique<SMachine>();
        machine->m_name = kNames[index];
        const std::string home = root + "/" + machine->m_name;
        std::filesystem::create_directories(home, error);
        std::vector<std::string> arguments = CommonArguments(options, home, discoveryPort);
        arguments.push_back("--save");
        arguments.push_back(home + "/final-game.txt");
        if (index == 0)
        {
            // With seed 7 and three machines this gives net host "Game 7" --machines 3 --player
            // Hana --seed 7, followed by the computer's seat below.
            for (const std::string& word :
                 {std::string("net"), std::string("host"), "Game " + std::to_string(options.m_seed),
                  std::string("--machines"), std::to_string(count), std::string("--player"),
                  machine->m_name, std::string("--seed"), std::to_string(options.m_seed)})
                arguments.push_back(word);
            // A computer fills the table of fewer than four machines.
            if (count < 4)
            {
                arguments.push_back("--seats");
                arguments.push_back("ai:1500");
            }
        }
        else
            for (const std::string& word :
                 {std::string("net"), std::string("join"), std::string("127.0.0.1"),
                  std::string("--player"), machine->m_name})
                arguments.push_back(word);
        if (index == 0 && options.m_leaveAfterStart)
        {
            arguments.push_back("--leave-after-start");
            machine->m_killed = true; // it ends no game
        }
        if (index > 0 && index == count - 1 && options.m_hostileAfter >= 0)
        {
            arguments.push_back("--hostile-after");
            arguments.push_back(std::to_string(options.m_hostileAfter));
        }
        if (!machine->m_process.Start(options.m_self, arguments))
        {
            std::fprintf(stderr, "gamedemo: could not start %s\n", machine->m_name.c_str());
            return 1;
        }
        // The list must hold the machine before the wait, as WaitForLine reads only what is in it.
        // Machines are held by pointer, so references to them stay good when the list grows.
        machines.push_back(std::move(machine));
        // One machine joins at a time.
        SMachine& started = *machines.back();
        if (!WaitForLine(machines, started, index == 0 ? "* hosting" : "* joined"))
        {
            std::fprintf(stderr, "gamedemo: %s did not %s\n", started.m_name.c_str(),
                         index == 0 ? "host" : "join");
            return 1;
        }
        if (index == 0 && !options.m_idleMember.empty() &&
            !StartIdleMember(options, root, discoveryPort, machines, idle))
            return 1;
    }
    // A negative value means that nobody is killed. With 0 the victim is killed in the first pass
    // of the loop, without waiting for a move.
    const int32_t killAfter =
        options.m_killClientAfter >= 0 ? options.m_killClientAfter : options.m_killHostAfter;
    SMachine& victim = options.m_killHostAfter >= 0 ? *machines.front() : *machines.back();
    const uint32_t start = PlatTickCount();
    for (;;)
    {
        bool running = false;
        for (auto& machine : machines)
        {
            ReadLines(*machine);
            running = running || (!machine->m_killed && !machine->m_process.OutputEnded());
        }
        // The host's move count is the clock for both the flood and the kill. The flag takes the
        // result of the write, so one that succeeds is not repeated.
        if (!idle.m_flooding && options.m_idleMember == "flood" &&
            machines.front()->m_moves >= kFloodAfterMoves)
        {
            idle.m_flooding = idle.m_process.Write("go\n");
            std::printf("* the idle member floods after move %d\n", kFloodAfterMoves);
            std::fflush(stdout);
        }
        if (idle.m_process.IsStarted())
            ReadLines(idle);
        if (killAfter >= 0 && !victim.m_killed && machines.front()->m_moves >= killAfter)
        {
            victim.m_process.Signal(PLAT_CHILD_KILL);
            victim.m_killed = true;
            std::printf("* %s killed after move %d\n", victim.m_name.c_str(), killAfter);
            std::fflush(stdout);
        }
        if (!running || PlatTickCount() - start > kGameWaitMs)
            break;
        PlatSleep(10);
    }
    if (!options.m_idleMember.empty())
    {
        SPlatChildExit exit;
        idle.m_process.Signal(PLAT_CHILD_KILL);
        idle.m_process.Wait(5000, &exit);
    }
    std::string checksum;
    bool alike = true;
    int32_t result = 0;
    for (auto& machine : machines)
    {
        SPlatChildExit exit;
        machine->m_process.Wait(5000, &exit);
        if (machine->m_killed)
            continue;
        const std::string final = LineStarting(*machine, "final:");
        const std::string sum = LineStarting(*machine, "checksum:");
        // Finishing takes both result lines and a normal exit with code 0; a machine that printed
        // its result and then failed counts as unfinished.
        if (final.empty() || sum.empty() || exit.killed || exit.code != 0)
        {
            std::fprintf(stderr, "gamedemo: %s did not finish its game\n", machine->m_name.c_str());
            result = 1;
            continue;
        }
        // Each sum is held against the one before it, and alike never turns true again. With sums
        // A, A, B the first has nothing to match, the second agrees and the third makes it false.
        alike = alike && (checksum.empty() || checksum == sum);
        checksum = sum;
    }
    std::printf("%s\n", alike && result == 0 ? "every machine ended alike"
                                             : "the machines did not end alike");
    if (options.m_home.empty())
        std::filesystem::remove_all(root, error);
    // Zero needs both: every machine not marked as killed finished, and their checksums agreed.
    return alike ? result : 1;
}
