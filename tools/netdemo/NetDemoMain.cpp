// netdemo: a chat over the session service, to watch it work by hand.
//
//   netdemo [--name PLAYER] host SESSION   host a session (host migration on)
//   netdemo list                           the connection providers and the sessions found
//   netdemo [--name PLAYER] join INDEX     join the INDEX-th session that list shows
//   netdemo [--name PLAYER] join ADDRESS   join the session hosted at ADDRESS
//   netdemo [--name PLAYER] --corenet [host SESSION | join INDEX|ADDRESS]
//                                          the same through the CoreNet library
//
// Typed lines go to every other member; joins, leaves and host changes are printed. The
// settings (ports, loopback-only) come from the environment as for the game.

#include "NetDemoCoreNet.h"

#include "plat/PlatConsole.h"
#include "plat/PlatEvent.h"
#include "plat/PlatNetProviders.h"
#include "plat/PlatNetSession.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Goes into the description of a hosted session and into the search criteria, so both must use the
// same value. The --corenet chat has a different one.
const SPlatNetGuid kApplication{
    {'l', 'e', 'x', 'a', 'v', 'a', 'n', 't', '-', 'n', 'e', 't', 'd', 'e', 'm', 'o'}};
constexpr uint32_t kSearchMs = 2500;

// Makes one unit of each char without decoding, so plain ASCII comes back unchanged through
// Narrow.
std::u16string Wide(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

// Replaces each unit outside ASCII by one '?', so a character stored as a surrogate pair shows as
// two.
std::string Narrow(const std::u16string& text)
{
    std::string narrow;
    for (char16_t unit : text)
        narrow.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    return narrow;
}

// Gives the exit code for a usage error, so that main can print the text and end in one return.
int Usage()
{
    std::fprintf(stderr,
                 "usage: netdemo [--name PLAYER] host SESSION | list | join INDEX|ADDRESS\n");
    return 2;
}

// Searches for kSearchMs and returns what was found, in the order it was first seen.
std::vector<SPlatNetSessionDesc> Search(CPlatNetSession& session)
{
    SPlatNetSessionDesc criteria;
    criteria.application = kApplication;
    std::vector<SPlatNetSessionDesc> sessions;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSearchMs);
    // Runs for the full kSearchMs even when sessions turn up early, about 25 rounds at most with
    // the pause below. Asking repeatedly picks up late answers and refreshes those already known.
    while (std::chrono::steady_clock::now() < deadline)
    {
        session.EnumSessions(criteria,
                             PLATNET_ENUM_ALL | PLATNET_ENUM_ASYNC | PLATNET_ENUM_PASSWORDREQUIRED,
                             [&](const SPlatNetSessionDesc* found, bool)
                             {
                                 // A call without a session has nothing to record, and found must
                                 // not be read in that case.
                                 if (found == nullptr)
                                     return false;
                                 for (SPlatNetSessionDesc& known : sessions)
                                 {
                                     // The instance tells sessions apart, not the name. A known
                                     // one is overwritten in place, which refreshes its player
                                     // count and keeps its index: seeing A, B and then A again
                                     // leaves A at 0 and B at 1.
                                     if (known.instance == found->instance)
                                     {
                                         known = *found;
                                         return true;
                                     }
                                 }
                                 sessions.push_back(*found);
                                 return true;
                             });
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return sessions;
}

int List()
{
    std::printf("Connection providers:\n");
    // Providers are listed before the connection is made, so they are shown even when TCP/IP
    // cannot be initialized.
    for (const SPlatNetProviderInfo& provider : PlatNetProviders())
        std::printf("  %-13s %s\n", Narrow(provider.name).c_str(),
                    provider.present ? "offered" : provider.absence.c_str());
    CPlatNetSession session;
    if (session.InitializeConnection({PLATNET_PROVIDER_TCPIP, {}}) != PLATNET_OK)
        return 1;
    std::vector<SPlatNetSessionDesc> sessions = Search(session);
    std::printf("Sessions found: %zu\n", sessions.size());
    // A maximum of 0 means no limit and prints as "3 of any players". The string made by to_string
    // lives until printf returns, so its c_str() is valid for the call.
    for (size_t i = 0; i < sessions.size(); ++i)
        std::printf("  %zu  %s  (%u of %s players%s)\n", i, Narrow(sessions[i].name).c_str(),
                    sessions[i].currentPlayers,
                    sessions[i].maxPlayers == 0 ? "any"
                                                : std::to_string(sessions[i].maxPlayers).c_str(),
                    (sessions[i].flags & PLATNET_SESSION_JOINDISABLED) != 0 ? ", closed" : "");
    return 0;
}

// Keeps names in step with the create messages, so that a later leave can be shown by name. Other
// message types print nothing.
void PrintSystemMessage(const SPlatNetSystemMessage& message,
                        std::map<uint32_t, std::string>& names)
{
    switch (message.type)
    {
    case PLATNET_SYS_CREATEPLAYER:
        names[message.player] = Narrow(message.name);
        std::printf("* %s joined\n", names[message.player].c_str());
        break;
    case PLATNET_SYS_DESTROYPLAYER:
        // The lookup goes through count first because operator[] would add an empty name for an
        // unknown player; the name in the message serves then.
        std::printf("* %s left\n", names.count(message.player) ? names[message.player].c_str()
                                                               : Narrow(message.name).c_str());
        break;
    case PLATNET_SYS_HOST:
        std::printf("* this machine is the host now\n");
        break;
    }
}

// Prints what arrived; user messages are "name\ttext".
void Drain(CPlatNetSession& session, std::map<uint32_t, std::string>& names)
{
    // The buffer starts at 256 bytes, grows when a message needs more and keeps its size for the
    // messages after it.
    std::vector<uint8_t> buffer(256);
    for (;;)
    {
        // Receive takes the buffer's capacity in size and leaves the message length there, so size
        // has to be set afresh in each round.
        uint32_t from = 0, to = 0, size = static_cast<uint32_t>(buffer.size());
        EPlatNetResult result = session.Receive(&from, &to, buffer.data(), &size);
        // The message is asked for again once there is room: for one of 300 bytes the first call
        // sets size to 300, the buffer grows to that and the next round reads it.
        if (result == PLATNETERR_BUFFERTOOSMALL)
        {
            buffer.resize(size);
            continue;
        }
        if (result != PLATNET_OK)
            return;
        SPlatNetSystemMessage message;
        // A system message that cannot be decoded is dropped; the branch below tests the sender
        // again so that its bytes are not printed as chat.
        if (from == PLATNET_SYSTEM_PLAYER &&
            PlatNetReadSystemMessage(buffer.data(), size, &message))
            PrintSystemMessage(message, names);
        else if (from != PLATNET_SYSTEM_PLAYER)
        {
            std::string text(buffer.begin(), buffer.begin() + size);
            // The first tab ends the name, so later tabs belong to the text: "Ann\thi" stores Ann
            // for the sender and prints "Ann: hi". This also names players whose create message
            // was not seen here. Text without a tab is printed as it stands.
            size_t tab = text.find('\t');
            if (tab != std::string::npos)
                names[from] = text.substr(0, tab);
            std::printf("%s\n", tab == std::string::npos
                                    ? text.c_str()
                                    : (text.substr(0, tab) + ": " + text.substr(tab + 1)).c_str());
        }
        std::fflush(stdout);
    }
}

// Creates the player, then alternates between reading the console and draining messages until the
// console ends. The session must already be open, and it is closed here on the normal way out.
int Chat(CPlatNetSession& session, const std::string& name)
{
    CPlatEvent arrived(false, false);
    uint32_t player = 0;
    if (session.CreatePlayer(Wide(name), nullptr, 0, &arrived, &player) != PLATNET_OK)
    {
        std::fprintf(stderr, "netdemo: could not create the player\n");
        return 1;
    }
    std::printf("* in the session as %s\n", name.c_str());
    std::fflush(stdout);
    std::map<uint32_t, std::string> names;
    std::string pending;
    for (bool open = true; open;)
    {
        open = PlatConsoleRead(100, &pending) != PLAT_CONSOLE_ENDED;
        for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
        {
            // Builds the "name, tab, text" form that Drain takes apart on the receiving side; the
            // two must change together.
            std::string message = name + "\t" + pending.substr(0, end);
            session.Send(player, PLATNET_ALL_PLAYERS, PLATNET_SEND_GUARANTEED, message.data(),
                         static_cast<uint32_t>(message.size()));
        }
        Drain(session, names);
    }
    // The session belongs to the caller and outlives this function, but the event given to
    // CreatePlayer does not, so the session is closed while the event still exists.
    session.Close();
    return 0;
}
} // namespace

// Removes a leading --name pair first, so that the commands after it are matched at index 0 with
// or without a name. The default name carries the process id, which keeps several copies on one
// machine apart.
int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string name = "player-" + std::to_string(PlatProcessId());
    if (args.size() >= 2 && args[0] == "--name")
    {
        name = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (!args.empty() && args[0] == "--corenet")
        return NetDemoCoreNet(std::vector<std::string>(args.begin() + 1, args.end()), name);
    if (args.size() == 1 && args[0] == "list")
        return List();
    // A session name with spaces has to arrive as a single argument, because exactly two are
    // accepted here.
    if (args.size() != 2 || (args[0] != "host" && args[0] != "join"))
        return Usage();

    CPlatNetSession session;
    if (args[0] == "host")
    {
        if (session.InitializeConnection({PLATNET_PROVIDER_TCPIP, {}}) != PLATNET_OK)
            return 1;
        SPlatNetSessionDesc desc;
        desc.application = kApplication;
        desc.name = Wide(args[1]);
        desc.flags = PLATNET_SESSION_KEEPALIVE | PLATNET_SESSION_MIGRATEHOST;
        if (session.Open(desc, PLATNET_OPEN_CREATE) != PLATNET_OK)
        {
            std::fprintf(stderr, "netdemo: could not host\n");
            return 1;
        }
        std::printf("* hosting \"%s\"\n", args[1].c_str());
        return Chat(session, name);
    }

    // All digits means an index, anything else an address: "12" is an index, "host1" an address.
    bool byIndex = !args[1].empty() && args[1].find_first_not_of("0123456789") == std::string::npos;
    SPlatNetAddress address{PLATNET_PROVIDER_TCPIP, {}};
    // With an index the address keeps no elements, as when hosting or listing; a typed address
    // adds the one element that directs the search.
    if (!byIndex)
        address.elements.push_back({PLATNET_ADDRESS_INET, Wide(args[1]), 0, {}});
    if (session.InitializeConnection(address) != PLATNET_OK)
        return 1;
    std::vector<SPlatNetSessionDesc> sessions = Search(session);
    // A search by address takes the first session found there. The check below covers both cases:
    // three sessions allow 0 to 2, and none at all refuses even 0.
    size_t index = byIndex ? std::stoul(args[1]) : 0;
    if (index >= sessions.size())
    {
        std::fprintf(stderr, "netdemo: no session %s found\n", args[1].c_str());
        return 1;
    }
    EPlatNetResult result = session.Open(sessions[index], PLATNET_OPEN_JOIN);
    if (result != PLATNET_OK)
    {
        std::fprintf(stderr, "netdemo: could not join (result %d)\n", result);
        return 1;
    }
    std::printf("* joined \"%s\"\n", Narrow(sessions[index].name).c_str());
    return Chat(session, name);
}
