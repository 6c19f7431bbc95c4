#pragma once

#include "plat/PlatNetResult.h"
#include "plat/PlatNetSession.h"
#include "plat/PlatNetSettings.h"
#include "plat/PlatNetTypes.h"

#include <cstdint>
#include <memory>
#include <string>

// The lobby: a program is "launched by a lobby" when its command line says which session to
// be in: --lobby-host NAME (host a session of that name) or --lobby-join ADDRESS[:PORT] (join
// the session hosted there; the port defaults to the session port), with --lobby-player NAME
// (the local player's name) and --lobby-max N (at most N players). The program's main hands
// its arguments over once with PlatNetSetLobbyArguments; the networking library then asks a
// CPlatNetLobby for the connection settings and connects with ConnectEx.

struct SPlatNetLobbyArguments
{
    bool host = false;
    bool join = false;
    std::u16string sessionName;
    std::string address;
    uint16_t port = 0; // 0: the session port
    std::u16string playerName;
    uint32_t maxPlayers = 0;
};

// Takes the lobby options out of a command line, leaving the rest; false with a message for a
// malformed one (a missing value, a bad port or count, both --lobby-host and --lobby-join).
bool PlatNetParseLobbyArguments(int argc, const char* const* argv,
                                SPlatNetLobbyArguments* arguments, std::string* error);
void PlatNetSetLobbyArguments(const SPlatNetLobbyArguments& arguments);
SPlatNetLobbyArguments PlatNetLobbyArguments();

constexpr uint32_t PLATNET_LOBBY_JOINSESSION = 0x1;
constexpr uint32_t PLATNET_LOBBY_CREATESESSION = 0x2;

struct SPlatNetConnectionSettings
{
    uint32_t flags = 0; // PLATNET_LOBBY_*
    SPlatNetSessionDesc session;
    std::u16string playerName;
    SPlatNetGuid provider;
    std::string address; // the host's, when joining
    uint16_t port = 0;
};

class CPlatNetLobby
{
public:
    explicit CPlatNetLobby(const SPlatNetGuid& application,
                           const SPlatNetLobbyArguments& arguments = PlatNetLobbyArguments(),
                           const SPlatNetSettings& settings = PlatNetDefaultSettings());

    // NOTLOBBIED without lobby options; with a null pointer BUFFERTOOSMALL tells that there
    // are settings to read.
    EPlatNetResult GetConnectionSettings(SPlatNetConnectionSettings* settings);
    // Replaces the settings ConnectEx uses (the caller adds flags and the maximum).
    EPlatNetResult SetConnectionSettings(const SPlatNetConnectionSettings& settings);

    // Hosts or joins as the settings say and hands over the session. A join answers
    // CONNECTING (after a short pause) while nothing listens at the host's address yet, so
    // the caller tries again, and TIMEOUT once lobbyTimeoutMs have passed since the first try.
    EPlatNetResult ConnectEx(std::unique_ptr<CPlatNetSession>* session);

private:
    bool m_lobbied = false;
    SPlatNetConnectionSettings m_connection;
    SPlatNetSettings m_settings;
    bool m_trying = false;
    uint32_t m_firstTry = 0;
};
