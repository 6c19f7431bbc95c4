/*
 * Sets the scene for pictures of the network screens. The Prepare functions script what the
 * screens will find: connection types, sessions, seats, chat lines and saved numbers. The Open
 * functions click and type on a screen that is already up, and SettleNetworkShot runs frames until
 * the list of sessions has filled. All of them share one scripted library, one hosted session and
 * the chat history, so EndNetworkShot has to clear up before the next picture.
 */
#include "tests/screens/NetworkGalleryShots.h"

#include "game/OrvexGameEventHandler.h"
#include "guisys/GuiSysListRows.h"
#include "screens/ChatHistory.h"
#include "screens/GameInterface.h"
#include "screens/InterfaceStateIds.h"
#include "screens/NetworkSetupState.h"
#include "screens/PhoneNumbers.h"
#include "tests/screens/ScreenHarness.h"
#include "tests/screens/ScriptedCoreNet.h"
#include "tests/screens/ScriptedHostSession.h"

#include <algorithm>
#include <iterator>
#include <memory>

namespace
{
constexpr int16_t kJoinListMenu = 9;
// An upper bound, so that a list that never fills cannot hang the gallery.
constexpr int32_t kMostSettleFrames = 300;
constexpr int16_t kAnswerPanelMenu = 6;
constexpr int16_t kModemListItem = 2;
constexpr int16_t kDialPanelMenu = 13;
constexpr int16_t kRememberedNumbersItem = 3;
constexpr int16_t kChatPanelMenu = 4;
constexpr int16_t kQuickChatsButton = 8;
constexpr int16_t kChatEntryMenu = 24;
constexpr int16_t kChatEntryItem = 1;

// Lives until the program ends, as the screens are given its address. Its script lasts from shot
// to shot for the same reason.
CScriptedCoreNet& GalleryCoreNet()
{
    static CScriptedCoreNet coreNet;
    return coreNet;
}

// The lobby's session, hosted for its shot.
std::unique_ptr<CScriptedHostSession>& GalleryHostSession()
{
    // Null until PrepareLobbySeats hosts a session, and again after EndNetworkShot.
    static std::unique_ptr<CScriptedHostSession> session;
    return session;
}

// Also empties the list of sessions, so callers must set theirs after this call. The fixed address
// keeps the picture the same on every machine.
void UseTypes(const std::vector<uint32_t>& types)
{
    GalleryCoreNet().SetConnectionTypes(types);
    GalleryCoreNet().SetSessions({});
    SetScreenCoreNet(&GalleryCoreNet());
    LocalAddressText() = "127.0.0.1";
}
} // namespace

void PrepareTcpIpOnly(CScreenHarness&)
{
    UseTypes({CORENET_CONNECTION_TCPIP});
}

void PrepareIpxAndModem(CScreenHarness&)
{
    UseTypes({CORENET_CONNECTION_IPX, CORENET_CONNECTION_MODEM});
}

void PrepareSessions(CScreenHarness&)
{
    UseTypes({CORENET_CONNECTION_TCPIP});
    // Three sessions, the number of rows SettleNetworkShot waits for.
    GalleryCoreNet().SetSessions({ScriptedSession("Saturday club", 1, 2, 0),
                                  ScriptedSession("Room", 1, 0, 1),
                                  ScriptedSession("Old friends", 0, 0, 0)});
}

void PrepareLobbySeats(CScreenHarness& harness)
{
    COrvexGameEventHandler* game = harness.Application().GetGameHandler();
    game->ResetPlayerList();
    GalleryHostSession() = std::make_unique<CScriptedHostSession>(harness, "Hana");
    // The host's figures go straight into seat 0 of the next game's setup, while those of the
    // guest are passed along with the Join.
    const int32_t hostFigures[4] = {312, 3, 86, 1340};
    std::copy(std::begin(hostFigures), std::end(hostFigures),
              game->GetNextGameSetup().m_seats[0].m_statistics);
    GalleryHostSession()->Join(7, "Ari", 0, {255, 1, 64, 1180});
    // The history is shared with the other shots, so lines left from an earlier one are dropped
    // first.
    ScreenChatHistory().Clear();
    ScreenChatHistory().Add(ChatLineText(0, "Hello, ready when you are."));
    ScreenChatHistory().Add(ChatLineText(1, "Ready!"));
}

void PrepareIpxSessions(CScreenHarness&)
{
    UseTypes({CORENET_CONNECTION_IPX});
    GalleryCoreNet().SetSessions({ScriptedSession("Lunchtime league", 1, 0, 1),
                                  ScriptedSession("Room", 1, 0, 1),
                                  ScriptedSession("Old friends", 0, 0, 0)});
}

void PrepareModems(CScreenHarness&)
{
    // Two modem entries, so the list that OpenModemList opens has more than one row.
    UseTypes({CORENET_CONNECTION_TCPIP, CORENET_CONNECTION_MODEM, CORENET_CONNECTION_MODEM});
}

void PrepareModemsAndNumbers(CScreenHarness& harness)
{
    PrepareModems(harness);
    CPhoneNumbers numbers;
    for (const char* number : {"5551234", "1,8005550199", "*70,5550142"})
        numbers.RememberPhoneNumber(number);
    // The dial screen lists numbers from the file, so they must be saved before it opens.
    numbers.Save();
}

void OpenModemList(CScreenHarness& harness)
{
    harness.Click(kAnswerPanelMenu, kModemListItem);
}

void OpenRememberedNumbers(CScreenHarness& harness)
{
    harness.Type("5550142");
    harness.Click(kDialPanelMenu, kRememberedNumbersItem);
}

void OpenChatPanel(CScreenHarness& harness)
{
    ScreenChatHistory().Clear();
    ScreenChatHistory().Add(ChatLineWithName("Ari", "Hello Ada, good luck!"));
    ScreenChatHistory().Add(ChatLineWithName("Ada", "Thanks, you too."));
    ScreenChatHistory().Add(ChatLineWithName(
        "Ari", "That was a long think: a line this long wraps onto a second row of the list."));
    // The status line moves to the corner with the text it has, which a new text then replaces.
    ScreenGameInterface()->SetStatusText("Ari played QUIZ for 42 points.");
    ScreenGameInterface()->EnableChat(true);
    // These frames run while the first status text is still set; the second text must come after
    // them.
    harness.Frames(2);
    ScreenGameInterface()->SetStatusText(
        "The last play was made. Challenge or Pass to end the game.");
    // The entry needs the click before it takes typing. No Enter follows, so the line stays in the
    // entry for the picture.
    harness.Click(kChatEntryMenu, kChatEntryItem);
    harness.Type("Nice move");
}

void OpenQuickChats(CScreenHarness& harness)
{
    OpenChatPanel(harness);
    harness.Click(kChatPanelMenu, kQuickChatsButton);
}

void SettleNetworkShot(CScreenHarness& harness, int32_t state)
{
    if (state != INTERFACE_NETWORK_JOIN_TCPIP)
        return;
    // Ends as soon as three rows are listed. With fewer sessions it runs through all 300 frames
    // and goes on without an error.
    for (int32_t frame = 0; frame < kMostSettleFrames && CountListRows(kJoinListMenu) < 3; ++frame)
        harness.Frame();
    harness.Frames(2);
}

void EndNetworkShot()
{
    // The session sits in a static and would otherwise live on into the next shot. It goes before
    // the library is taken from the screens.
    GalleryHostSession().reset();
    SetScreenCoreNet(nullptr);
    ScreenChatHistory().Clear();
}
