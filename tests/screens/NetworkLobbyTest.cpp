/*
 * Drives the host's side of the network lobby through real clicks and keys, over a scripted
 * session in place of a networking library. The fixture starts the harness and hosts the session;
 * a test then lets machines join or leave, enters the lobby, runs frames and looks at the result.
 * Results are read in three places: the items on the screen, the picture's pixels, and the
 * messages and settings the scripted library recorded. The chat history is shared by the whole
 * program, so the fixture clears it before and after each test.
 */
#include "core/CoreStateMachine.h"
#include "game/GameTexts.h"
#include "game/NetworkMessages.h"
#include "game/OrvexGameEventHandler.h"
#include "screens/ChatHistory.h"
#include "screens/InterfaceStateIds.h"
#include "screens/InterfaceStateMachine.h"
#include "screens/NetworkLobbyState.h"
#include "screens/Popup.h"
#include "screens/ScreenServices.h"
#include "tests/screens/ScreenHarness.h"
#include "tests/screens/ScreenQueries.h"
#include "tests/screens/ScriptedHostSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr int16_t kSeatMenu = 3;
// A seat's items follow the previous seat's at this distance: seat 0's name is item 1, seat 1's is
// item 10 and seat 3's is item 28.
constexpr int16_t kSeatItems = 9;
constexpr int16_t kFirstHighlight = 41;
constexpr int16_t kLitHighlight = 73;
constexpr int16_t kStartItem = 39;
constexpr int16_t kRemoveItem = 40;

// The seat rows lit for removal, as seat numbers.
std::vector<int32_t> LitSeats()
{
    // Looks at items 41 to 44, one for each seat, and takes a row as lit only when it shows the
    // lit frame, so a hidden or unlit row is left out.
    std::vector<int32_t> lit;
    for (int16_t seat = 0; seat < 4; ++seat)
        if (ShownFrame(kSeatMenu, int16_t(kFirstHighlight + seat)) == kLitHighlight)
            lit.push_back(seat);
    return lit;
}

// Null when another state is in front or the machine is of another type, so a test asserts on it
// before it follows the pointer.
CNetworkLobbyState* Lobby(CScreenHarness& harness)
{
    auto* machine = dynamic_cast<CInterfaceStateMachine*>(harness.Application().GetStateMachine());
    return machine ? dynamic_cast<CNetworkLobbyState*>(machine->GetCurrentState()) : nullptr;
}

// The host's lobby over a scripted session that Hana hosts.
class HostLobby : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion here skips the test's body but TearDown still runs, which is why
        // TearDown must also work with no session made.
        ASSERT_TRUE(m_harness.StartAtMainMenu());
        // Emptied before the session is made, so that no player left in the list takes a seat
        // ahead of the host.
        m_harness.Application().GetGameHandler()->ResetPlayerList();
        ScreenChatHistory().Clear();
        m_session = std::make_unique<CScriptedHostSession>(m_harness, "Hana");
        ASSERT_TRUE(m_session->IsHosting());
    }

    void TearDown() override
    {
        // The session was built on the harness, so it goes first, while the harness is still
        // alive.
        m_session.reset();
        ScreenChatHistory().Clear();
    }

    bool EnterLobby()
    {
        m_harness.RequestWithParameter(INTERFACE_NETWORK_LOBBY, CORE_TRANSITION_PUSH, 1);
        // The request is only taken up as frames run, so the state is checked after them.
        m_harness.Frames(3);
        return m_harness.State() == INTERFACE_NETWORK_LOBBY && Lobby(m_harness);
    }

    // The pointer rests on a seat's name, then clicks it.
    void PointAtSeat(int32_t seat)
    {
        int32_t x = 0, y = 0, width = 0, height = 0;
        // A failed assertion leaves only this helper and the test runs on, though it is marked as
        // failed.
        ASSERT_TRUE(
            ScreenItemRect(kSeatMenu, int16_t(seat * kSeatItems + 1), &x, &y, &width, &height));
        // Aims at the middle of the name; for seat 1 that is the middle of item 10. The frames let
        // the lobby see the pointer and redraw the highlight.
        m_harness.MoveTo(x + width / 2, y + height / 2);
        m_harness.Frames(2);
    }

    void ClickSeat(int32_t seat) { m_harness.Click(kSeatMenu, int16_t(seat * kSeatItems + 1)); }

    // Gives a copy in the order of sending, so it must be asked again after anything new is sent.
    // Node 0 is how the tests ask for messages meant for everyone.
    std::vector<CScriptedCoreNet::SGameMessage> SentTo(uint32_t node)
    {
        std::vector<CScriptedCoreNet::SGameMessage> sent;
        for (const auto& message : m_session->CoreNet().SentGameMessages())
            if (message.to == node)
                sent.push_back(message);
        return sent;
    }

    // Needs the lobby in front, so it is called only after EnterLobby has succeeded.
    int32_t Seats() { return Lobby(m_harness)->GetSeatCount(); }

    // The screen's pixels from an item's top left corner, as wide as asked and as high as the
    // item.
    std::vector<uint32_t> AreaFrom(int16_t itemId, int32_t width)
    {
        // Pixels are gathered row by row and cut off at the right and bottom edges of the screen.
        // Two results can be compared directly when they come from the same item and width, since
        // their sizes then agree.
        int32_t x = 0, y = 0, itemWidth = 0, height = 0;
        EXPECT_TRUE(ScreenItemRect(kSeatMenu, itemId, &x, &y, &itemWidth, &height));
        uint32_t screenWidth = 0, screenHeight = 0;
        const std::vector<uint32_t> screen = m_harness.Picture(&screenWidth, &screenHeight);
        std::vector<uint32_t> area;
        for (int32_t row = y; row < y + height && row < int32_t(screenHeight); ++row)
            for (int32_t column = x; column < x + width && column < int32_t(screenWidth); ++column)
                area.push_back(screen[size_t(row) * screenWidth + size_t(column)]);
        return area;
    }

    // The Remove button and Start to its right.
    std::vector<uint32_t> HostButtonsArea() { return AreaFrom(kRemoveItem, 340); }
    // The strip beside a seat's row that lights for removal.
    std::vector<uint32_t> SeatStripArea(int32_t seat)
    {
        return AreaFrom(int16_t(kFirstHighlight + seat), 14);
    }

    // Declared before the session so that it is destroyed after it.
    CScreenHarness m_harness;
    std::unique_ptr<CScriptedHostSession> m_session;
};

TEST_F(HostLobby, TheHostRemovesAnotherMachineButNeverItsOwnSeat)
{
    // Joining before the lobby opens shows that it lists machines already in the session: Hana in
    // seat 0 and Ari in seat 1.
    m_session->Join(7, "Ari");
    ASSERT_TRUE(EnterLobby());
    EXPECT_EQ(Seats(), 2);
    EXPECT_EQ(ItemText(kSeatMenu, 1), "Hana");
    EXPECT_EQ(ItemText(kSeatMenu, 1 + kSeatItems), "Ari");
    EXPECT_TRUE(Shown(kSeatMenu, kStartItem));
    ASSERT_TRUE(Shown(kSeatMenu, kRemoveItem));

    // Both pictures are taken before remove mode and serve twice: to show that the light comes,
    // and that it is fully gone afterwards.
    const std::vector<uint32_t> offered = HostButtonsArea();
    const std::vector<uint32_t> unlit = SeatStripArea(1);
    m_harness.Click(kSeatMenu, kRemoveItem);
    ASSERT_TRUE(Lobby(m_harness)->IsRemoveMode());
    m_harness.Frames(2);
    EXPECT_NE(HostButtonsArea(), offered) << "remove mode lights the Remove button";
    PointAtSeat(0);
    EXPECT_TRUE(LitSeats().empty()) << "the host's own row is never lit";
    ClickSeat(0);
    EXPECT_TRUE(Lobby(m_harness)->IsRemoveMode());
    // The click on the host's own seat sent nothing and left remove mode on, so the next click can
    // still choose a seat.
    EXPECT_TRUE(SentTo(7).empty());
    EXPECT_EQ(Seats(), 2);

    PointAtSeat(1);
    EXPECT_EQ(LitSeats(), std::vector<int32_t>{1});
    EXPECT_NE(SeatStripArea(1), unlit);
    PointAtSeat(0);
    EXPECT_EQ(LitSeats(), std::vector<int32_t>{1}) << "the highlight stays off the host's row";
    ClickSeat(1);
    // One click on a seat that may go ends the mode; a second removal needs the Remove button
    // again.
    EXPECT_FALSE(Lobby(m_harness)->IsRemoveMode());
    EXPECT_TRUE(LitSeats().empty());
    m_harness.Frames(2);
    EXPECT_EQ(HostButtonsArea(), offered) << "the light goes with remove mode";
    EXPECT_EQ(SeatStripArea(1), unlit) << "and so does the seat's";
    const auto toAri = SentTo(7);
    // Exactly one message goes to the removed machine. The seat itself is not given up until that
    // machine leaves.
    ASSERT_EQ(toAri.size(), 1u);
    EXPECT_EQ(toAri[0].type, kLexavantNetworkRemovedMessage);

    // The removed machine leaves the session: its seat goes and the others are told.
    m_session->Leave(7);
    m_harness.Frames(2);
    EXPECT_EQ(Seats(), 1);
    EXPECT_EQ(ItemText(kSeatMenu, 1 + kSeatItems), "");
    EXPECT_FALSE(Shown(kSeatMenu, kStartItem));
    EXPECT_FALSE(Shown(kSeatMenu, kRemoveItem));
    ASSERT_FALSE(ScreenChatHistory().Lines().empty());
    EXPECT_EQ(ScreenChatHistory().Lines().back(), "Ari has left the game.");
}

TEST_F(HostLobby, StartAndRemoveComeWithTheFirstOtherMachineAndGoWithTheLast)
{
    ASSERT_TRUE(EnterLobby());
    EXPECT_FALSE(Shown(kSeatMenu, kStartItem));
    // The bare background, kept to prove later that the buttons were wiped from the picture and
    // not just marked as hidden.
    const std::vector<uint32_t> alone = HostButtonsArea();
    m_session->Join(7, "Ari");
    m_harness.Frames(3);
    ASSERT_TRUE(Shown(kSeatMenu, kStartItem));
    EXPECT_NE(HostButtonsArea(), alone);
    m_session->Leave(7);
    m_harness.Frames(3);
    EXPECT_FALSE(Shown(kSeatMenu, kStartItem));
    EXPECT_EQ(HostButtonsArea(), alone) << "the buttons are gone from the screen too";
}

TEST_F(HostLobby, RemovingFromAFullSessionOpensItAgain)
{
    m_session->Join(7, "Ari");
    COrvexGameEventHandler& game = *m_harness.Application().GetGameHandler();
    // Added between the two joins, so the seats run Hana 0, Ari 1, the computer 2 and Bo 3; the
    // clicks below rely on that order.
    game.AddPlayerToList("Orvex", int32_t(PT_AI), 3, -1, 0, 0, 0, 0, 0);
    m_session->Join(8, "Bo");
    ASSERT_EQ(m_session->CoreNet().HostedSession().joinable, 0) << "four seats close it";
    ASSERT_TRUE(EnterLobby());
    ASSERT_EQ(Seats(), 4);
    const uint8_t mostNodes = m_session->CoreNet().HostedSession().maxNodes;

    // A computer seat goes at once, and leaves room for one more machine.
    m_harness.Click(kSeatMenu, kRemoveItem);
    PointAtSeat(2);
    ClickSeat(2);
    m_harness.Frames(2);
    EXPECT_EQ(Seats(), 3);
    EXPECT_EQ(m_session->CoreNet().HostedSession().joinable, 1);
    // The computer's seat had counted against the limit on machines, so giving it up raises the
    // limit by one.
    EXPECT_EQ(m_session->CoreNet().HostedSession().maxNodes, mostNodes + 1);

    // A machine's seat stays until it has left; then the session opens again.
    m_session->Join(9, "Cy");
    // The new machine takes the freed seat, which brings the count back to four and closes the
    // session.
    ASSERT_EQ(m_session->CoreNet().HostedSession().joinable, 0);
    m_harness.Frames(2);
    ASSERT_EQ(Seats(), 4);
    m_harness.Click(kSeatMenu, kRemoveItem);
    PointAtSeat(1);
    ClickSeat(1);
    // Still closed after the click, because the machine has only been told to go. It opens when
    // the seat is really empty, after Leave.
    EXPECT_EQ(m_session->CoreNet().HostedSession().joinable, 0);
    m_session->Leave(7);
    m_harness.Frames(2);
    EXPECT_EQ(Seats(), 3);
    EXPECT_EQ(m_session->CoreNet().HostedSession().joinable, 1);
}

TEST_F(HostLobby, AnotherVersionKeepsStartHiddenAndTellsEveryone)
{
    // The last argument gives this machine a version other than the one the other joins use by
    // default.
    m_session->Join(7, "Ari", 2);
    ASSERT_TRUE(EnterLobby());
    EXPECT_FALSE(Shown(kSeatMenu, kStartItem));
    // Remove stays on offer, so the host can get rid of the machine that keeps the game from
    // starting.
    EXPECT_TRUE(Shown(kSeatMenu, kRemoveItem));
    ASSERT_TRUE(Shown(kPopupMenu));
    EXPECT_EQ(ItemText(kPopupMenu, kPopupText, 400), FormatGameText(85, "Ari"));
    // Other messages may go to everyone as well, so one match among them is enough.
    bool told = false;
    for (const auto& message : SentTo(0))
        told |= message.type == kLexavantNetworkChatMessage &&
                message.text == FormatGameText(84, "Ari");
    EXPECT_TRUE(told);
}

TEST_F(HostLobby, EnterSendsTheTypedLineFromTheOwnSeatAndAnEmptyOneNotAtAll)
{
    m_session->Join(7, "Ari");
    ASSERT_TRUE(EnterLobby());
    // Reads the sent messages afresh at each call, so the same lambda serves before and after a
    // key.
    const auto chats = [this]
    {
        std::vector<std::string> texts;
        for (const auto& message : SentTo(0))
            if (message.type == kLexavantNetworkChatMessage)
                texts.push_back(message.text);
        return texts;
    };
    // Lines may already have gone out when Ari joined, so the checks compare with this count and
    // not with zero.
    const size_t before = chats().size();
    m_harness.Key("Return");
    m_harness.Frames(2);
    EXPECT_EQ(chats().size(), before) << "an empty line is not sent";
    m_harness.Type("hello");
    m_harness.Key("Return");
    m_harness.Frames(2);
    ASSERT_EQ(chats().size(), before + 1);
    EXPECT_EQ(chats().back(), "hello");
    EXPECT_EQ(ItemText(2, 1), "") << "the entry is emptied";
    // The library hands the sender its own line too: it shows under the host's name.
    m_session->Process();
    m_harness.Frames(2);
    ASSERT_FALSE(ScreenChatHistory().Lines().empty());
    EXPECT_EQ(ScreenChatHistory().Lines().back(), "Hana: hello");
}
} // namespace
