/*
 * Runs the chat panel: opens and closes it, sends typed lines, quick chats and quick sounds, and
 * shows the lines that arrive. EnableChat raises the rack and moves the status line along with the
 * panel, then fills the list from the shared history. Clicks, Enter and right clicks on quick
 * chats all lead to OnChatPanelEvent, which hands the message to the network engine. AddChatLine
 * takes the other direction, storing a line in the history first and showing it only where the
 * panel is visible.
 */
#include "core/CoreApplication.h"
#include "core/CoreFormat.h"
#include "core/CoreMouse.h"
#include "core/CoreStateMachine.h"
#include "game/Lexavant2Application.h"
#include "game/NetworkEngine.h"
#include "game/OrvexGameEventHandler.h"
#include "game/Rack.h"
#include "game/SoundEventHandler.h"
#include "guisys/GuiSysFieldEdit.h"
#include "guisys/GuiSysItemCalls.h"
#include "guisys/GuiSysListRows.h"
#include "screens/ChatHistory.h"
#include "screens/GameInterface.h"
#include "screens/GameTextFields.h"
#include "screens/InterfaceStateIds.h"
#include "screens/NetworkSetupState.h"
#include "screens/ScreenItems.h"
#include "screens/ScreenServices.h"

namespace
{
constexpr int16_t kChatMenu = CGameInterface::kChatMenu;
constexpr int16_t kChatStatusMenu = CGameInterface::kChatStatusMenu;
constexpr int16_t kEntryMenu = 24;
constexpr int16_t kEntryItem = 1;
constexpr int16_t kChatLines = 3;
// Items 1-6 of the panel are the list: its three lines, arrows and bar.
constexpr int16_t kLastListItem = 6;
constexpr int16_t kQuickChatsButton = 8;
constexpr int16_t kQuickSoundsButton = 9;
constexpr int16_t kSendButton = 10;
constexpr int16_t kQuickListFrame = 11;
// The ranges adjoin: ten sounds take items 12 to 21 and ten chats items 22 to 31.
constexpr int16_t kFirstQuickSound = 12;
constexpr int16_t kFirstQuickChat = 22;
constexpr int16_t kQuickCount = 10;
constexpr size_t kEntryLength = 64;
constexpr const char* kEnteringChat = "Entering chat.";

CNetworkEngine* NetworkEngine()
{
    CLexavant2_Application* application = ScreenApplication();
    return application ? application->GetNetworkEngine() : nullptr;
}

// Gives 0xFFFF when there is no game or it finds no local seat, since the unsigned result cannot
// hold -1.
uint16_t LocalSeat()
{
    COrvexGameEventHandler* game = ScreenGameHandler();
    const int32_t seat = game ? game->FindLocalNetworkPlayer() : -1;
    return uint16_t(seat < 0 ? 0xFFFF : seat);
}

void ShowItems(int16_t first, int16_t last, bool shown)
{
    for (int16_t item = first; item <= last; ++item)
        ShowItem(kChatMenu, item, shown);
}

// The buffer holds 64 characters and a terminator; being zeroed, it reads as empty if nothing is
// written to it.
std::string EntryText()
{
    char text[kEntryLength + 1] = {};
    GetMenuItemText(kEntryMenu, kEntryItem, text, int32_t(sizeof text));
    return text;
}

int32_t CurrentScreen()
{
    CCoreApplication* shell = ScreenCoreApplication();
    CCoreStateMachine* machine = shell ? shell->GetStateMachine() : nullptr;
    return machine ? machine->GetCurrentStateId() : -1;
}
} // namespace

// A call that asks for the state already in force returns early, so an open panel is not cleared
// and refilled.
void CGameInterface::EnableChat(bool on)
{
    CPlaySurface* surface = ScreenPlaySurface();
    if (!on)
    {
        if (!m_chatOpen)
            return;
        // The flag must change before MoveStatusLine, which redraws the text where the new state
        // puts it.
        m_chatOpen = 0;
        if (surface && surface->m_rack)
            surface->m_rack->SetRaised(false);
        MoveStatusLine({kChatStatusMenu, kChatStatusLineItem});
        ShowItem(kEntryMenu, 0, false);
        ShowItem(kChatMenu, 0, false);
        ShowItem(kChatStatusMenu, 0, false);
        return;
    }
    if (m_chatOpen)
        return;
    m_chatOpen = 1;
    m_chatRows = 0;
    if (surface && surface->m_rack)
        surface->m_rack->SetRaised(true);
    // The bar's own line is the old place here; on closing it is the corner label.
    MoveStatusLine({kGameBarMenu, kStatusLineItem});
    // Once the flag is set, later openings skip this block.
    if (!m_quickSoundsLoaded)
    {
        if (CNetworkEngine* network = NetworkEngine())
            network->LoadQuickChat();
        for (std::string& text : m_quickChats)
            text.clear();
        // Each quick sound is played once, so that the first one a player sends is ready.
        CLexavant2_Application* application = ScreenApplication();
        CSoundEventHandler* sounds = application ? application->GetSoundEvents() : nullptr;
        // Plays QuickSound0 to QuickSound9; without a sound handler the loop ends at once.
        for (int32_t number = 0; sounds && number < kQuickCount; ++number)
        {
            char name[32];
            CoreFormat(name, sizeof name, "QuickSound%d", number);
            sounds->PlaySoundEventAtFullVolume(name);
        }
        m_quickSoundsLoaded = 1;
    }
    ShowItem(kEntryMenu, 0, true);
    ShowItem(kChatMenu, 0, true);
    ShowItem(kChatStatusMenu, 0, true);
    // The panel opens on its chat lines, even if a quick list was showing when it was closed.
    CloseQuickLists();
    ShowQuickChatLabels();
    // Old rows go first, or the history would be listed twice. The count then covers both sources:
    // if AddChatRows leaves it at 1 and ShowIn returns 5, it ends at 6.
    ClearListRows(kChatMenu, -1);
    AddChatRows(kChatMenu, kChatLines, kEnteringChat, &m_chatRows);
    m_chatRows += ScreenChatHistory().ShowIn(kChatMenu, kChatLines);
    FillListItems(kChatMenu, kChatLines);
}

// The caller passes the place that matched the state before m_chatOpen changed; otherwise the text
// just moved would be the one emptied.
void CGameInterface::MoveStatusLine(CMenuItemId from)
{
    SetMenuItemText(from.menu, from.item, "");
    RedrawStatusText();
}

// Without an engine or a text the label is emptied, so no old wording stays. Number 3 labels item
// 25.
void CGameInterface::ShowQuickChatLabels()
{
    CNetworkEngine* network = NetworkEngine();
    for (int16_t number = 0; number < kQuickCount; ++number)
    {
        const char* text = network ? network->GetQuickChat(uint32_t(number)) : nullptr;
        SetMenuItemText(kChatMenu, int16_t(kFirstQuickChat + number), text ? text : "");
    }
}

// The quick lists and the chat lines take turns in the panel, so hiding the former brings items 1
// to 6 back.
void CGameInterface::CloseQuickLists()
{
    ShowItem(kChatMenu, kQuickListFrame, false);
    ShowItems(kFirstQuickChat, kFirstQuickChat + kQuickCount - 1, false);
    ShowItems(kFirstQuickSound, kFirstQuickSound + kQuickCount - 1, false);
    ShowItems(1, kLastListItem, true);
}

void CGameInterface::AddChatLine(int32_t player, const char* text)
{
    COrvexGameEventHandler* game = ScreenGameHandler();
    // Only a filled seat has a name; a peer can send any number. A game that is over keeps its
    // seats' names; without a game the seats are those of the next one, the same machines.
    const bool seated = game && player >= 0 && player < kRows && game->GetPlayerType(player, true);
    const std::string line =
        seated ? ChatLineWithName(game->GetPlayerName(player), text) : ChatLineText(player, text);
    // The history gets the line on any screen, so one that arrives while the panel is closed
    // appears at its next opening.
    AddChatHistoryLine(line);
    const int32_t screen = CurrentScreen();
    if ((screen == INTERFACE_NETWORK_LOBBY || screen == INTERFACE_GAME) &&
        IsItemShown(kChatMenu, 0))
        AddChatRows(kChatMenu, kChatLines, line, &m_chatRows);
}

void CGameInterface::AddChatHistoryLine(std::string line)
{
    ScreenChatHistory().Add(std::move(line));
}

void CGameInterface::ShowChatHistory(int16_t menu)
{
    ScreenChatHistory().ShowIn(menu, kChatLines);
}

void CGameInterface::ClearChatHistory()
{
    ScreenChatHistory().Clear();
}

void CGameInterface::OnChatPanelEvent(int16_t item)
{
    CNetworkEngine* network = NetworkEngine();
    if (item == kQuickChatsButton || item == kQuickSoundsButton)
    {
        PlayScreenSound("PopupButton");
        const bool chats = item == kQuickChatsButton;
        // The items of a quick list are shown and hidden together, so its first one tells whether
        // it is open. A second press closes it.
        if (IsItemShown(kChatMenu, chats ? kFirstQuickChat : kFirstQuickSound))
        {
            CloseQuickLists();
            return;
        }
        ShowItem(kChatMenu, kQuickListFrame, true);
        ShowItems(1, kLastListItem, false);
        // One list is shown and the other hidden, so pressing the other button switches lists
        // directly.
        ShowItems(kFirstQuickSound, kFirstQuickSound + kQuickCount - 1, !chats);
        ShowItems(kFirstQuickChat, kFirstQuickChat + kQuickCount - 1, chats);
    }
    else if (item == kSendButton)
    {
        PlayScreenSound("PopupButton");
        const std::string text = EntryText();
        if (text.empty())
            return;
        if (network)
            network->SendChat(text.c_str(), LocalSeat());
        SetMenuItemText(kEntryMenu, kEntryItem, "");
        EndTextEdit();
        // Sending ends the edit, so the field is started again for the next line unless it still
        // has the focus.
        if (!TextEditHasFocus(kEntryMenu, kEntryItem))
            StartGameTextField(kEntryMenu);
    }
    else if (item >= kFirstQuickSound && item < kFirstQuickSound + kQuickCount)
    {
        // The engine counts from 0: item 15 sends sound 3.
        if (network)
            network->SendQuickSound(uint32_t(item - kFirstQuickSound), LocalSeat());
        CloseQuickLists();
    }
    else if (item >= kFirstQuickChat && item < kFirstQuickChat + kQuickCount)
    {
        PlayScreenSound("PopupButton");
        if (network)
            network->SendQuickChat(uint32_t(item - kFirstQuickChat), LocalSeat());
        CloseQuickLists();
    }
}

void CGameInterface::TakeRightClickForChat(int16_t menu, int16_t item)
{
    // The right button drags a popup such as the panel, so the menus name no item for its
    // release there: the quick chat under the pointer is looked for.
    CCoreApplication* shell = ScreenCoreApplication();
    // A hit sets the menu to the panel's, which also ends the loop; a click that came with a menu
    // skips the search.
    for (int16_t quick = kFirstQuickChat;
         menu == 0 && shell && quick < kFirstQuickChat + kQuickCount; ++quick)
    {
        int32_t x = 0, y = 0, width = 0, height = 0;
        const int32_t pointerX = shell->GetMouse().GetX(), pointerY = shell->GetMouse().GetY();
        // The right and bottom edges are outside: x 100 with width 50 covers 100 to 149.
        if (IsItemShown(kChatMenu, quick) &&
            ScreenItemRect(kChatMenu, quick, &x, &y, &width, &height) && pointerX >= x &&
            pointerX < x + width && pointerY >= y && pointerY < y + height)
        {
            menu = kChatMenu;
            item = quick;
        }
    }
    // Checked again because a menu and item passed in directly have not been through the search.
    if (menu == kChatMenu && item >= kFirstQuickChat && item < kFirstQuickChat + kQuickCount &&
        IsItemShown(kChatMenu, item))
        StoreQuickChat(item);
}

// The item must be 22 to 31, as the caller checks, since it indexes the ten stored texts. An empty
// entry stores an empty text.
void CGameInterface::StoreQuickChat(int16_t item)
{
    const int32_t number = item - kFirstQuickChat;
    m_quickChats[number] = EntryText();
    // Saving comes before the send below, which passes only the number and leaves the text to the
    // engine.
    if (CNetworkEngine* network = NetworkEngine())
        network->SaveQuickChat(uint32_t(number), m_quickChats[number].c_str());
    SetMenuItemText(kChatMenu, item, m_quickChats[number].c_str());
    PlayScreenSound("PopupButton");
    SetMenuItemText(kEntryMenu, kEntryItem, "");
    OnChatPanelEvent(item);
}

bool CGameInterface::TakeEnterForChat()
{
    // With no line to send, Enter plays the move typed on the board.
    if (!IsItemShown(kEntryMenu, 0) || EntryText().empty())
        return false;
    // Enter takes the same path as the send button, and true tells the caller that the key is used
    // up.
    OnChatPanelEvent(kSendButton);
    CloseAllPopups();
    return true;
}
