/*
 * Checks how lobby options on a command line become a network session. Parsed arguments and test
 * settings go into a lobby object, and ConnectEx on that object is called until it yields a
 * session or a final error. The tests cover parsing, a start without lobby options, a host and a
 * joiner that meet, and a joiner whose host never appears.
 */
#include "PlatNetTestSupport.h"

#include "plat/PlatNetLobby.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// Puts a program name in front, because argv[0] is by convention not an option, so callers list
// the options alone.
SPlatNetLobbyArguments Parse(std::vector<const char*> argv, bool* good,
                             std::string* error = nullptr)
{
    argv.insert(argv.begin(), "lexavant");
    SPlatNetLobbyArguments arguments;
    std::string message;
    *good = PlatNetParseLobbyArguments(static_cast<int>(argv.size()), argv.data(), &arguments,
                                       &message);
    if (error != nullptr)
        *error = message;
    return arguments;
}

TEST(PlatNetLobby, CommandLines)
{
    bool good = false;
    SPlatNetLobbyArguments host =
        Parse({"--lobby-host", "Room", "--lobby-player", "Ann", "--lobby-max", "3", "-x"}, &good);
    ASSERT_TRUE(good);
    EXPECT_TRUE(host.host);
    EXPECT_EQ(host.sessionName, u"Room");
    EXPECT_EQ(host.playerName, u"Ann");
    EXPECT_EQ(host.maxPlayers, 3u);
    SPlatNetLobbyArguments join = Parse({"--lobby-join", "127.0.0.1:4567"}, &good);
    ASSERT_TRUE(good);
    EXPECT_TRUE(join.join);
    EXPECT_EQ(join.address, "127.0.0.1");
    EXPECT_EQ(join.port, 4567);
    // C3 BC is the UTF-8 form of U+00FC, while FF can occur nowhere in UTF-8 and turns into the
    // replacement character U+FFFD instead of failing the parse.
    EXPECT_EQ(Parse({"--lobby-player", "J\xC3\xBCrgen\xFF"}, &good).playerName,
              u"J\u00FCrgen\uFFFD");

    // Ports 0 and 70000 lie outside 1 to 65535, the player limit must be a number above zero, and
    // host and join exclude each other. The unknown --lobby-colour is refused, although the -x
    // above passes.
    const std::vector<const char*> refused[] = {
        {"--lobby-host"},
        {"--lobby-join", "host:0"},
        {"--lobby-join", "host:70000"},
        {"--lobby-max", "0"},
        {"--lobby-max", "many"},
        {"--lobby-host", "A", "--lobby-join", "b"},
        {"--lobby-colour", "red"},
    };
    for (const std::vector<const char*>& argv : refused)
    {
        std::string error;
        Parse(argv, &good, &error);
        EXPECT_FALSE(good) << argv[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(PlatNetLobby, WithoutOptionsTheProgramWasNotLobbied)
{
    CPlatNetLobby lobby(NetTestGuid(), SPlatNetLobbyArguments(), NetTestSettings());
    SPlatNetConnectionSettings settings;
    // A missing lobby start is reported ahead of a missing buffer: a hosting lobby answers null
    // with PLATNETERR_BUFFERTOOSMALL instead.
    EXPECT_EQ(lobby.GetConnectionSettings(nullptr), PLATNETERR_NOTLOBBIED);
    EXPECT_EQ(lobby.GetConnectionSettings(&settings), PLATNETERR_NOTLOBBIED);
    std::unique_ptr<CPlatNetSession> session;
    EXPECT_EQ(lobby.ConnectEx(&session), PLATNETERR_NOTLOBBIED);
}

TEST(PlatNetLobby, AHostAndAJoinerEndInOneSessionWhicheverStartsFirst)
{
    SPlatNetSettings settings = NetTestSettings();
    // The join address below carries no port, so both sides get the same free session port through
    // the settings.
    settings.sessionPort = NetTestFreePort();
    SPlatNetGuid application = NetTestGuid();
    bool good = false;
    CPlatNetLobby joiner(application,
                         Parse({"--lobby-join", "127.0.0.1", "--lobby-player", "Joe"}, &good),
                         settings);
    CPlatNetLobby host(application,
                       Parse({"--lobby-host", "Lobby room", "--lobby-player", "Hal"}, &good),
                       settings);

    SPlatNetConnectionSettings hostSettings;
    EXPECT_EQ(host.GetConnectionSettings(nullptr), PLATNETERR_BUFFERTOOSMALL);
    ASSERT_EQ(host.GetConnectionSettings(&hostSettings), PLATNET_OK);
    EXPECT_EQ(hostSettings.flags, PLATNET_LOBBY_CREATESESSION);
    EXPECT_EQ(hostSettings.playerName, u"Hal");
    // These changes must come before ConnectEx; the joiner's view at the end has to show the limit
    // of 4 and the migration flag.
    hostSettings.session.flags |= PLATNET_SESSION_KEEPALIVE | PLATNET_SESSION_MIGRATEHOST;
    hostSettings.session.maxPlayers = 4;
    ASSERT_EQ(host.SetConnectionSettings(hostSettings), PLATNET_OK);

    std::unique_ptr<CPlatNetSession> joined, hosted;
    EXPECT_EQ(joiner.ConnectEx(&joined), PLATNETERR_CONNECTING) << "nobody listens yet";
    ASSERT_EQ(host.ConnectEx(&hosted), PLATNET_OK);
    EPlatNetResult result = PLATNETERR_CONNECTING;
    // Any result but PLATNETERR_CONNECTING ends the wait, an error included, so the assertion
    // after it decides whether the join worked.
    NetWaitUntil([&] { return (result = joiner.ConnectEx(&joined)) != PLATNETERR_CONNECTING; },
                 3000);
    ASSERT_EQ(result, PLATNET_OK);

    SPlatNetSessionDesc seenByJoiner, seenByHost;
    ASSERT_EQ(joined->GetSessionDesc(&seenByJoiner), PLATNET_OK);
    ASSERT_EQ(hosted->GetSessionDesc(&seenByHost), PLATNET_OK);
    EXPECT_EQ(seenByJoiner.instance, seenByHost.instance);
    EXPECT_EQ(seenByJoiner.name, u"Lobby room");
    EXPECT_EQ(seenByJoiner.maxPlayers, 4u);
    EXPECT_NE(seenByJoiner.flags & PLATNET_SESSION_MIGRATEHOST, 0u);
}

TEST(PlatNetLobby, AJoinGivesUpWhenTheHostNeverListens)
{
    SPlatNetSettings settings = NetTestSettings();
    settings.sessionPort = NetTestFreePort();
    // Far below the 3000 ms wait, so the lobby itself has to give up; otherwise result would still
    // be PLATNETERR_CONNECTING.
    settings.lobbyTimeoutMs = 300;
    bool good = false;
    CPlatNetLobby joiner(NetTestGuid(), Parse({"--lobby-join", "127.0.0.1"}, &good), settings);
    std::unique_ptr<CPlatNetSession> session;
    EPlatNetResult result = PLATNETERR_CONNECTING;
    NetWaitUntil([&] { return (result = joiner.ConnectEx(&session)) != PLATNETERR_CONNECTING; },
                 3000);
    EXPECT_EQ(result, PLATNETERR_TIMEOUT);
    EXPECT_EQ(session, nullptr);
}
} // namespace
