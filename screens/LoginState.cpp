/*
 * Lets the user choose, create or delete a player and passes the result on according to m_mode.
 * The players are held as ids in m_playerIds with m_chosen as an index into them, and three cards
 * show the chosen player and both neighbours. BuildPlayerList has to run before the cards and
 * arrows are drawn, since it refreshes the ids and brings the index into range. Whether the name
 * entry is active is not stored: the visibility of its field is the state, and Process tests it on
 * each pass.
 */
#include "screens/LoginState.h"

#include "core/CoreStateMachine.h"
#include "core/CoreTextFilters.h"
#include "game/GameTexts.h"
#include "game/Lexavant2Application.h"
#include "game/OrvexGameEventHandler.h"
#include "game/PlayerDatabase.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysFieldEdit.h"
#include "guisys/GuiSysItemCalls.h"
#include "guisys/GuiSysTextEdit.h"
#include "screens/InterfaceStateIds.h"
#include "screens/Popup.h"
#include "screens/ScreenItems.h"
#include "screens/ScreenServices.h"

namespace
{
constexpr int16_t kMenu = 2;
constexpr int16_t kEntryMenu = 3;
constexpr int16_t kEntryItem = 1;
constexpr int16_t kNameLength = 10;
constexpr int16_t kEntryWidth = 115;
constexpr const char* kNameCharacters = "0123456789_-.,";
constexpr uint8_t kEnterCharacter = 13;
constexpr uint8_t kEscapeScanCode = 1;

enum ELoginItem : int16_t
{
    ITEM_PREVIOUS = 1,
    ITEM_NEXT = 2,
    ITEM_BACK = 3,
    ITEM_NEW_PLAYER = 4,
    ITEM_OK = 5,
    ITEM_DELETE = 6,
    ITEM_OPTIONS = 7,
    // A card takes nine items in a row: 8 to 16, 17 to 25 and 26 to 34. The first holds the name,
    // the other eight hold four pairs of label and figure. The ranges touch, so another figure
    // would mean renumbering the items and changing kCardItems.
    ITEM_PREVIOUS_CARD = 8,
    ITEM_CHOSEN_CARD = 17,
    ITEM_NEXT_CARD = 26,
    ITEM_SEATS_PICTURE = 35,
    ITEM_TITLE_PICTURE = 36,
    ITEM_CHOSEN_NAME = 37,
};
constexpr int16_t kCardItems = 9;

constexpr uint32_t kBestGameText = 18;
constexpr uint32_t kFirstPlacesText = 19;
constexpr uint32_t kBestMoveText = 20;
constexpr uint32_t kRatingText = 21;
constexpr uint32_t kDeleteQuestionText = 36;
constexpr uint32_t kPlayerInGameText = 37;
constexpr uint32_t kNameUsedText = 66;

CLexavant2_Application* Application()
{
    return ScreenApplication();
}

CPlayerDatabase* Players()
{
    CLexavant2_Application* application = Application();
    return application ? application->GetPlayerDatabase() : nullptr;
}

// Counts entries up to the first empty one, so it relies on the list having no gaps. A null
// handler gives 0.
int32_t SeatedCount(COrvexGameEventHandler* game)
{
    int32_t count = 0;
    while (game && count < kGameSetupSeats && game->GetPlayerListEntry(count))
        ++count;
    return count;
}

// Gives an empty string when there is no database, because the buffer starts zeroed.
std::string PlayerName(int32_t id)
{
    char name[64] = {};
    if (CPlayerDatabase* players = Players())
        players->GetName(id, name, sizeof name);
    return name;
}

// Only a game in progress counts; a player who is merely in the list for the next game gives
// false.
bool SeatsInRunningGame(int32_t id)
{
    COrvexGameEventHandler* game = ScreenGameHandler();
    if (!game || !game->IsGameInProgress())
        return false;
    for (int32_t seat = 0; seat < kGameSetupSeats; ++seat)
        if (game->GetSeatDatabaseIndex(seat) == id)
            return true;
    return false;
}

// A player without figures gets -1 in all four places, which differs from a real figure of 0.
// Nothing is added when the handler or the database is absent.
void AddHumanToList(int32_t id, bool withFigures)
{
    COrvexGameEventHandler* game = ScreenGameHandler();
    CPlayerDatabase* players = Players();
    if (!game || !players)
        return;
    const std::string name = PlayerName(id);
    if (withFigures)
        game->AddPlayerToList(name.c_str(), int32_t(PT_HUMAN), 0, id, UINT32_MAX,
                              players->GetBestGameScoreAll(id), players->LookupFirstPlaces(id),
                              players->GetBestMoveScore(id), players->GetRating(id));
    else
        game->AddPlayerToList(name.c_str(), int32_t(PT_HUMAN), 0, id, UINT32_MAX, -1, -1, -1, -1);
}

void PushWithParameter(CCoreStateMachine* machine, int32_t state, int32_t parameter)
{
    machine->RequestTransition(state, CORE_TRANSITION_PUSH);
    // The parameter belongs to the transition just requested, so it is set after the request.
    machine->SetTransitionUserData(parameter);
}

void EmptyEntry()
{
    SetMenuItemText(kEntryMenu, kEntryItem, "");
}

// Hiding the field also ends the entry as far as NameEntryShown is concerned. The text is emptied
// so that the next entry starts blank.
void HideEntry()
{
    EmptyEntry();
    ShowItem(kEntryMenu, 0, false);
    ShowItem(kEntryMenu, kEntryItem, false);
    EndTextEdit();
}
} // namespace

// Compares plain ASCII ranges, so the locale has no influence and accented letters are refused. It
// serves as the key filter of the name field.
uint32_t IsAlphaNumericChar(uint8_t character)
{
    return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
           (character >= '0' && character <= '9');
}

CInterfaceLoginState::CInterfaceLoginState() : CMenuScreenState(INTERFACE_LOGIN, "Login.mnu") {}

void CInterfaceLoginState::Enter(CCoreStateTransition* record)
{
    ShowScreenMenu();
    int32_t parameter = 0;
    const bool given = ReadScreenParameter(record, &parameter);
    // There are three cases: no parameter means a local game, a non-zero one becomes the mode, and
    // a given 0 keeps the mode from before.
    if (!given)
        m_mode = MODE_LOCAL_GAME;
    else if (parameter != 0)
        m_mode = parameter;
    COrvexGameEventHandler* game = ScreenGameHandler();
    const int32_t seated = SeatedCount(game);
    if (seated == 0)
        ShowItemFrame(kMenu, ITEM_TITLE_PICTURE, 5);
    else
    {
        ShowItemFrame(kMenu, ITEM_TITLE_PICTURE, 6);
        // The picture frame is one above the number seated: two players give frame 3.
        ShowItemFrame(kMenu, ITEM_SEATS_PICTURE, int16_t(seated + 1));
    }
    // The setup for a mode runs only when a mode was passed in. Otherwise the player list and the
    // chosen index are left as they were, which suits a return from another screen.
    if (given && parameter != 0)
    {
        switch (m_mode)
        {
        case MODE_LOCAL_GAME:
            // A local game opened with its mode starts from an empty player list; adding a human
            // must keep the players already seated, so that case has no reset.
            if (game)
                game->ResetPlayerList();
            m_chosen = 0;
            break;
        case MODE_NETWORK_GAME:
            ShowItemFrame(kMenu, ITEM_SEATS_PICTURE, 64);
            break;
        case MODE_ADD_HUMAN:
            ShowItemFrame(kMenu, ITEM_SEATS_PICTURE, int16_t(SeatedCount(game) + 1));
            break;
        case MODE_TRAINING:
            ShowItem(kMenu, ITEM_OPTIONS, false);
            m_chosen = 0;
            ShowItemFrame(kMenu, ITEM_SEATS_PICTURE, 65);
            break;
        default:
            break;
        }
    }
    BuildPlayerList();
    ShowPlayerCards();
    ShowArrows();
    // BuildPlayerList has already opened the name entry in this case, so what remains is to hide
    // the buttons that make no sense without a player.
    if (m_playerIds.empty())
    {
        ShowItem(kMenu, ITEM_OPTIONS, false);
        ShowItem(kMenu, ITEM_NEW_PLAYER, false);
        ShowItem(kEntryMenu, kEntryItem, true);
    }
    else
        ShowItem(kEntryMenu, kEntryItem, false);
    SetCaretColor(UINT32_MAX);
    ProcessMenus();
}

void CInterfaceLoginState::BuildPlayerList()
{
    m_playerIds.clear();
    if (CPlayerDatabase* players = Players())
    {
        const int32_t count = players->GetActiveCount();
        // GetNextId takes no position, so the ids are collected in one uninterrupted run that
        // begins with GetFirstId.
        for (int32_t index = 0; index < count; ++index)
            m_playerIds.push_back(index == 0 ? players->GetFirstId() : players->GetNextId());
    }
    // An index beyond the new list falls back to the first player: index 4 with three players
    // becomes 0. ConfirmDeletion works around this to stay near the deleted player.
    if (m_chosen < 0 || m_chosen >= GetPlayerCount())
        m_chosen = 0;
    if (m_playerIds.empty())
    {
        OpenNameEntry();
        for (int16_t item : {ITEM_PREVIOUS, ITEM_NEXT, ITEM_OK, ITEM_DELETE})
            ShowItem(kMenu, item, false);
    }
}

// An index outside the list blanks the card's nine items. ShowPlayerCards depends on this, as it
// passes -1 for the left neighbour of the first player.
void CInterfaceLoginState::ShowCard(int16_t firstItem, int32_t index)
{
    CPlayerDatabase* players = Players();
    if (!players || index < 0 || index >= GetPlayerCount())
    {
        for (int16_t item = 0; item < kCardItems; ++item)
            SetMenuItemText(kMenu, int16_t(firstItem + item), "");
        return;
    }
    const int32_t id = m_playerIds[size_t(index)];
    SetMenuItemText(kMenu, firstItem, PlayerName(id).c_str());
    const uint32_t labels[4] = {kBestGameText, kFirstPlacesText, kBestMoveText, kRatingText};
    const int32_t figures[4] = {players->GetBestGameScoreAll(id), players->LookupFirstPlaces(id),
                                players->GetBestMoveScore(id), players->GetRating(id)};
    for (int16_t row = 0; row < 4; ++row)
    {
        // Labels and figures alternate after the name. For the card at item 17, row 0 fills items
        // 18 and 19, and row 3 fills 24 and 25.
        SetMenuItemText(kMenu, int16_t(firstItem + 1 + 2 * row), GetGameText(labels[row]).c_str());
        ShowItemNumber(kMenu, int16_t(firstItem + 2 + 2 * row), figures[row]);
    }
}

void CInterfaceLoginState::ShowPlayerCards()
{
    ShowCard(ITEM_PREVIOUS_CARD, m_chosen - 1);
    ShowCard(ITEM_CHOSEN_CARD, m_chosen);
    ShowCard(ITEM_NEXT_CARD, m_chosen + 1);
    const bool chosen = m_chosen >= 0 && m_chosen < GetPlayerCount();
    SetMenuItemText(kMenu, ITEM_CHOSEN_NAME,
                    chosen ? PlayerName(m_playerIds[size_t(m_chosen)]).c_str() : "");
}

void CInterfaceLoginState::ShowArrows()
{
    // With no players both arrows are hidden: 0 > 0 fails, and so does 0 < -1.
    ShowItem(kMenu, ITEM_PREVIOUS, m_chosen > 0);
    ShowItem(kMenu, ITEM_NEXT, m_chosen < GetPlayerCount() - 1);
}

// Hides the buttons for choosing a player while a name is typed. The OK button comes back through
// Process as soon as the field holds text.
void CInterfaceLoginState::OpenNameEntry()
{
    ShowItem(kEntryMenu, 0, true);
    ShowItem(kEntryMenu, kEntryItem, true);
    BeginTextEdit(kEntryMenu, kEntryItem, -1, kNameLength, kEntryWidth, nullptr,
                  IsAlphaNumericChar);
    for (int16_t item :
         {ITEM_PREVIOUS, ITEM_NEXT, ITEM_OK, ITEM_NEW_PLAYER, ITEM_OPTIONS, ITEM_DELETE})
        ShowItem(kMenu, item, false);
}

bool CInterfaceLoginState::NameEntryShown() const
{
    return IsItemShown(kEntryMenu, kEntryItem);
}

// Brings back the buttons that suit the list: without players only the new-player button is shown.
// In that case Process opens the entry again, since the screen has nothing else to offer.
void CInterfaceLoginState::CancelNameEntry()
{
    const bool players = !m_playerIds.empty();
    ShowItem(kMenu, ITEM_OK, false);
    ShowItem(kMenu, ITEM_NEW_PLAYER, true);
    // Training has no options button, so it must not come back here after Enter has hidden it.
    ShowItem(kMenu, ITEM_OPTIONS, players && m_mode != MODE_TRAINING);
    ShowItem(kMenu, ITEM_DELETE, players);
    ShowPlayerCards();
    ShowArrows();
    HideEntry();
    ShowItem(kMenu, ITEM_OK, players);
}

// Returns true only when a player was added and passed on to ContinueWithPlayer. The false paths
// hide the entry, so the callers then have to set the OK button to suit the list.
bool CInterfaceLoginState::CreatePlayerFromEntry(CCoreStateMachine* machine)
{
    char name[64] = {};
    GetMenuItemText(kEntryMenu, kEntryItem, name, sizeof name);
    KeepLetters(name, kNameCharacters);
    // Cuts the name to ten characters after the filtering, so dropped characters do not use up the
    // length: twelve letters keep the first ten. The index lies well inside the 64-byte buffer.
    name[kNameLength] = 0;
    // Tested after the filtering, because a text made up of dropped characters is empty only now.
    if (name[0] == 0)
    {
        HideEntry();
        return false;
    }
    EndTextEdit();
    CPlayerDatabase* players = Players();
    if (!players || players->NameExists(name))
    {
        ForgetItem();
        ShowPopup(5, 0, GetGameText(kNameUsedText).c_str(), 1, 0, kPopupKeepPlace, kPopupKeepPlace);
        HideEntry();
        return false;
    }
    const int32_t id = players->AddPlayer(name);
    if (id < 0)
    {
        HideEntry();
        return false;
    }
    ContinueWithPlayer(machine, id, true);
    return true;
}

// Decides where a player goes next. The local game, training and network modes push a screen and
// leave this one beneath it, while adding a human pops back to the screen below. The flag created
// keeps the figures of a brand-new player from being looked up.
void CInterfaceLoginState::ContinueWithPlayer(CCoreStateMachine* machine, int32_t id, bool created)
{
    switch (m_mode)
    {
    case MODE_LOCAL_GAME:
        AddHumanToList(id, !created);
        machine->RequestTransition(INTERFACE_NEW_GAME, CORE_TRANSITION_PUSH);
        break;
    case MODE_ADD_HUMAN:
        AddHumanToList(id, !created);
        machine->RequestTransition(-1, CORE_TRANSITION_POP);
        break;
    case MODE_TRAINING:
        PushWithParameter(machine, INTERFACE_CHOOSE_SCHOOL, id);
        break;
    case MODE_NETWORK_GAME:
        // The network screens get no parameter; the player reaches them as the handler's current
        // user.
        if (COrvexGameEventHandler* game = ScreenGameHandler())
            game->SetCurrentUser(id);
        machine->RequestTransition(INTERFACE_NETWORK_CONNECTION, CORE_TRANSITION_PUSH);
        break;
    default:
        break;
    }
}

void CInterfaceLoginState::ConfirmDeletion()
{
    if (m_chosen < 0 || m_chosen >= GetPlayerCount())
        return;
    const int32_t id = m_playerIds[size_t(m_chosen)];
    // The player leaves the game's list before the database record is deleted, so no entry is left
    // with a dead id. Going from the last seat down keeps entries not yet checked in place even if
    // the list closes up after a removal.
    if (COrvexGameEventHandler* game = ScreenGameHandler())
        for (int32_t seat = kGameSetupSeats - 1; seat >= 0; --seat)
            if (game->GetPlayerListEntry(seat) && game->GetPlayerListId(seat) == id)
                game->RemovePlayerFromList(seat);
    if (CPlayerDatabase* players = Players())
        players->DeletePlayer(id);
    // BuildPlayerList would send an index past the end back to 0. The old index is restored and
    // limited to the last player instead: deleting index 3 of four players shows index 2, not 0.
    const int32_t chosen = m_chosen;
    BuildPlayerList();
    m_chosen = chosen;
    if (!m_playerIds.empty() && m_chosen >= GetPlayerCount())
        m_chosen = GetPlayerCount() - 1;
    if (m_playerIds.empty())
        m_chosen = 0;
    ShowPlayerCards();
    ShowArrows();
    if (m_playerIds.empty())
    {
        ShowItem(kMenu, ITEM_OPTIONS, false);
        ShowItem(kEntryMenu, kEntryItem, true);
    }
}

// Only asks; the deletion itself happens in ConfirmDeletion when Process gets button 2. A player
// in a running game gets a plain message instead of the question.
void CInterfaceLoginState::AskDeletion()
{
    EmptyEntry();
    if (m_chosen < 0 || m_chosen >= GetPlayerCount())
        return;
    if (SeatsInRunningGame(m_playerIds[size_t(m_chosen)]))
        ShowPopup(5, 0, GetGameText(kPlayerInGameText).c_str(), 1, 0, kPopupKeepPlace,
                  kPopupKeepPlace);
    else
        ShowPopup(2, 4, GetGameText(kDeleteQuestionText).c_str(), 1, 0, kPopupKeepPlace,
                  kPopupKeepPlace);
}

void CInterfaceLoginState::Process(CCoreStateMachine* machine)
{
    ProcessMenus();
    if (LeftButtonReleased())
    {
        // A click outside the entry cancels it before the click is handled further. The OK button
        // is excepted because it accepts the typed name.
        if (NameEntryShown() && m_menuId != kEntryMenu &&
            !(m_menuId == kMenu && m_itemId == ITEM_OK))
            CancelNameEntry();
        const int32_t button = PopupResult(m_menuId, m_itemId);
        if (button == 2)
            ConfirmDeletion();
        if (button != 0)
            ForgetItem();
        // Clicks in other menus become 0, which matches none of the items below.
        const int16_t item = m_menuId == kMenu ? m_itemId : 0;
        COrvexGameEventHandler* game = ScreenGameHandler();
        // A click anywhere on the left card, items 8 to 16, works like the previous arrow. The
        // range test on m_chosen makes a click on a blank card do nothing.
        if (item == ITEM_PREVIOUS || (item >= ITEM_PREVIOUS_CARD && item < ITEM_CHOSEN_CARD))
        {
            if (m_chosen > 0)
            {
                PlayScreenSound("PopupButton");
                --m_chosen;
                ShowPlayerCards();
                ShowArrows();
            }
        }
        else if (item == ITEM_NEXT ||
                 (item >= ITEM_NEXT_CARD && item < ITEM_NEXT_CARD + kCardItems))
        {
            if (m_chosen < GetPlayerCount() - 1)
            {
                PlayScreenSound("PopupButton");
                ++m_chosen;
                ShowPlayerCards();
                ShowArrows();
            }
        }
        else if (item == ITEM_BACK)
        {
            PlayScreenSound("GameBarButton");
            if (game)
                game->SetCurrentUser(-1);
            machine->RequestTransition(-1, CORE_TRANSITION_POP);
        }
        else if (item == ITEM_NEW_PLAYER)
        {
            PlayScreenSound("GameBarButton");
            OpenNameEntry();
        }
        else if (item == ITEM_OK)
        {
            PlayScreenSound("GameBarButton");
            // The current user is cleared before ContinueWithPlayer runs, since that call sets the
            // new one in network mode.
            if (game)
                game->SetCurrentUser(-1);
            if (NameEntryShown())
            {
                if (!CreatePlayerFromEntry(machine))
                    ShowItem(kMenu, ITEM_OK, !m_playerIds.empty());
            }
            else if (m_chosen >= 0 && m_chosen < GetPlayerCount())
                ContinueWithPlayer(machine, m_playerIds[size_t(m_chosen)], false);
        }
        else if (item == ITEM_DELETE)
        {
            PlayScreenSound("GameBarButton");
            AskDeletion();
        }
        else if (item == ITEM_OPTIONS)
        {
            PlayScreenSound("GameBarButton");
            // The options screen learns the player from the current user, because the transition's
            // one parameter carries the mode.
            if (game && m_chosen >= 0 && m_chosen < GetPlayerCount())
                game->SetCurrentUser(m_playerIds[size_t(m_chosen)]);
            PushWithParameter(machine, INTERFACE_PLAYER_OPTIONS, m_mode);
        }
        // Forgets the click so that the next pass does not act on it again.
        ForgetItem();
    }
    // Runs on each pass, not only after a click, and follows the mouse part so that it sees an
    // entry just opened or closed there.
    if (NameEntryShown())
    {
        char text[64] = {};
        GetMenuItemText(kEntryMenu, kEntryItem, text, sizeof text);
        ShowItem(kMenu, ITEM_OK, text[0] != 0);
        if (CharacterTyped() == kEnterCharacter)
        {
            if (!CreatePlayerFromEntry(machine))
                ShowItem(kMenu, ITEM_OK, !m_playerIds.empty());
            // Opening the entry hid this button, so it is shown again whether or not the player
            // was created.
            ShowItem(kMenu, ITEM_NEW_PLAYER, true);
        }
        else if (KeyWentDown() == kEscapeScanCode)
            CancelNameEntry();
    }
    else if (m_playerIds.empty())
        OpenNameEntry();
}

void CInterfaceLoginState::Exit(CCoreStateMachine* machine)
{
    CloseStateMenu(machine);
    // The ids are read afresh by Enter. The mode and chosen index are not reset here, so a return
    // to this same object can pick them up.
    m_playerIds.clear();
}
