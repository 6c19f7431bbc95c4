/*
 * Edits the nine game options on the working copy m_options and, on OK, hands them to the game.
 * Enter copies the running switches and settles how far they may be edited: freely, as a session's
 * host, or not at all. Process turns released items into changes of the working copy, and for a
 * lobby guest reloads it when new options arrive. The check boxes and m_options must agree, since
 * clicks are read from the boxes but Exit writes m_options.
 */
#include "screens/PreferencesState.h"

#include "core/CoreStateMachine.h"
#include "game/AbstractOrvexEventHandler.h"
#include "game/CustomDictionary.h"
#include "game/OrvexGameEventHandler.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysItemCalls.h"
#include "guisys/GuiSysListRows.h"
#include "plat/PlatFile.h"
#include "screens/InterfaceStateIds.h"
#include "screens/PreferencesNetwork.h"
#include "screens/ScreenItems.h"
#include "screens/ScreenServices.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr int16_t kMenu = 2;
constexpr int16_t kListMenu = 3;
constexpr int16_t kChoiceMenu = 4;
constexpr int16_t kChoiceItem = 1;
constexpr int16_t kOpenerItem = 2;
constexpr int16_t kCancelItem = 9;
constexpr int16_t kOkItem = 10;
constexpr int16_t kNetworkNoteItem = 69;
constexpr int16_t kListLines = 5;
constexpr int16_t kChosenRowAttribute = 40;
constexpr int16_t kShownRowAttribute = 8;
constexpr int16_t kTextColourCode = 25;
constexpr int32_t kLobbyState = INTERFACE_NETWORK_LOBBY;

// Each option's check box, its lock mark and its locked picture.
struct SOptionItems
{
    int16_t box;
    int16_t lockMark;
    int16_t lockedPicture;
};

// Indexed by EGameOption, so the rows must keep the enum's order. The item numbers do not follow
// it: the custom dictionary is option 7 but box 11, while the tournament mode is option 8 and box
// 8.
constexpr SOptionItems kOptionItems[GAME_OPTION_COUNT] = {
    {1, 12, 46},  // ShowOrvexsTiles
    {2, 13, 49},  // AutoChallenge
    {3, 14, 52},  // ChallengePenalty
    {4, 15, 58},  // Timers
    {5, 16, 55},  // TimerPenalty
    {6, 17, 61},  // Hints
    {7, 18, 64},  // Guides
    {11, 20, 70}, // UseCustomDictionary
    {8, 19, 67},  // TournamentMode
};

// The options a tournament game is played with, TournamentMode itself aside.
constexpr uint8_t kTournamentSettings[OPTION_TOURNAMENT_MODE] = {0, 0, 1, 1, 1, 0, 0, 0};

// The order the boxes are set in from the working copy.
constexpr EGameOption kRefreshOrder[GAME_OPTION_COUNT] = {
    OPTION_SHOW_ORVEXS_TILES,
    OPTION_AUTO_CHALLENGE,
    OPTION_CHALLENGE_PENALTY,
    OPTION_TIMERS,
    OPTION_TIMER_PENALTY,
    OPTION_HINTS,
    OPTION_GUIDES,
    OPTION_USE_CUSTOM_DICTIONARY,
    OPTION_TOURNAMENT_MODE,
};

// Item 11 gives 7; Cancel, item 9, is no box and gives -1.
int32_t OptionOfItem(int16_t item)
{
    for (int32_t option = 0; option < GAME_OPTION_COUNT; ++option)
        if (kOptionItems[option].box == item)
            return option;
    return -1;
}

bool IsSessionHost(IPreferencesNetwork* network)
{
    return network && network->IsSessionHost();
}

bool EndsWithTxt(const std::string& name)
{
    // The name must be longer than the ending, so a bare ".txt" is left out, and case counts:
    // "A.TXT" does not match.
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0;
}

std::string Folded(std::string name)
{
    // Only A to Z change; other bytes, accented letters among them, keep their value.
    for (char& c : name)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return name;
}

// Names ordered by their letters without case, and by their bytes where that ties, so that the
// list is the same on every file system.
bool ComesBefore(const std::string& left, const std::string& right)
{
    // "b.txt", "a.txt" and "A.txt" come out as "A.txt", "a.txt", "b.txt": the first two tie when
    // folded, and the byte A is below a.
    const std::string foldedLeft = Folded(left);
    const std::string foldedRight = Folded(right);
    return foldedLeft != foldedRight ? foldedLeft < foldedRight : left < right;
}

// At most size - 1 characters, always ended.
void CopyName(char* to, size_t size, const char* from)
{
    // size must be at least 1, as size - 1 would wrap round for 0 and lift the limit.
    const size_t length = std::min(std::strlen(from), size - 1);
    std::memcpy(to, from, length);
    to[length] = 0;
}

void SetBox(int16_t item, bool on)
{
    SetItemValueFlag(kMenu, item, on);
}
} // namespace

CInterfacePreferencesState::CInterfacePreferencesState()
    : CMenuScreenState(INTERFACE_PREFERENCES, "Preferences.mnu")
{
}

void CInterfacePreferencesState::Enter(CCoreStateTransition* record)
{
    ShowScreenMenu();
    m_saveOnExit = false;
    ClearListRows(-1, -1);
    m_fromLobby = PreviousScreen(record) == kLobbyState;
    COrvexGameEventHandler* game = ScreenGameHandler();
    // With no game handler the working copy keeps the values it already had.
    if (game)
        std::copy(std::begin(game->GetOptions().m_switches),
                  std::end(game->GetOptions().m_switches), m_options);
    CAbstractOrvexEventHandler* active = ScreenActiveHandler();
    const bool gameInProgress = active && active->IsGameInProgress();
    IPreferencesNetwork* network = PreferencesNetwork();
    if (!m_fromLobby && !gameInProgress)
    {
        FillDictionaryList();
        CopyName(m_dictionaryName, sizeof m_dictionaryName,
                 game ? game->GetOptions().m_customDictionaryFile.c_str() : "");
        // Looks the name up among the rows, so the list must have been filled before this.
        SetMenuAttribute(kChoiceMenu, kChoiceItem, kChosenRowAttribute,
                         FindListRowText(kListMenu, m_dictionaryName));
        m_editable = true;
    }
    else
    {
        // Reached from the lobby or during a game. A session's host with no game running may still
        // edit; everyone else gets a locked screen without an OK button.
        if (IsSessionHost(network) && !gameInProgress)
        {
            LockOption(OPTION_USE_CUSTOM_DICTIONARY);
            m_editable = true;
        }
        else
        {
            LockAll();
            ShowItem(kMenu, kOkItem, false);
            m_editable = false;
        }
        ShowItem(kChoiceMenu, kOpenerItem, false);
        if (game)
        {
            // Only looking at the options here still takes the custom dictionary out of the
            // running options, and the registry keeps that.
            game->SetTournamentMode(m_options[OPTION_TOURNAMENT_MODE]);
            game->SetUseCustomDictionary(0);
        }
    }
    ShowItem(kMenu, kNetworkNoteItem, false);
    if (network && (m_fromLobby || network->IsInSession()))
    {
        LockOption(OPTION_AUTO_CHALLENGE);
        ShowItem(kMenu, kNetworkNoteItem, true);
        // Tested first, so that a visit with the option already off causes no further write or
        // send.
        if (m_options[OPTION_AUTO_CHALLENGE])
            ForceAutoChallengeOff();
    }
    // Last, because the step above may have changed the working copy.
    RefreshCheckBoxes();
}

// One row per ".txt" file of the user's custom dictionaries; only the names are read.
void CInterfacePreferencesState::FillDictionaryList()
{
    std::vector<std::string> names;
    PlatListFolder(CustomDictionaryFolder(), names);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const std::string& name) { return !EndsWithTxt(name); }),
                names.end());
    std::sort(names.begin(), names.end(), ComesBefore);
    // The rows take the text colour of the list's lines, as the chosen one is shown with it.
    uint32_t colour = 0;
    GetMenuItemValue(kListMenu, 1, kTextColourCode, &colour);
    for (size_t position = 0; position < names.size(); ++position)
    {
        MenuListRow row;
        InitListRow(&row);
        row.m_owner = kListMenu;
        row.m_rowValue1 = int16_t(position);
        row.m_rowColor = colour;
        CopyName(row.m_rowText, sizeof row.m_rowText, names[position].c_str());
        // Once a row is refused the rest are not tried, so the names last in the order are the
        // ones missing.
        if (!AddListRow(&row))
            break;
    }
    FillListItems(kListMenu, kListLines);
}

void CInterfacePreferencesState::LockOption(EGameOption option)
{
    // Only the looks change here; whether a click counts is decided in ActOnOwnItem.
    SetItemBaseFrame(kMenu, kOptionItems[option].box, kOptionItems[option].lockedPicture);
    ShowItem(kMenu, kOptionItems[option].lockMark, true);
}

void CInterfacePreferencesState::LockAll()
{
    for (int32_t option = 0; option < GAME_OPTION_COUNT; ++option)
        LockOption(EGameOption(option));
}

// A network game has no automatic challenge: the running options lose it, and a host tells the
// other machines.
void CInterfacePreferencesState::ForceAutoChallengeOff()
{
    // The working copy must be cleared and written to the running options before the send, which
    // is given no options itself.
    m_options[OPTION_AUTO_CHALLENGE] = 0;
    WriteWorkingOptions();
    if (IsSessionHost(PreferencesNetwork()))
        PreferencesNetwork()->SendGameOptions();
}

// The working copy into the running options, and all but the tournament mode into the
// registry.
void CInterfacePreferencesState::WriteWorkingOptions()
{
    COrvexGameEventHandler* game = ScreenGameHandler();
    if (!game)
        return;
    game->StoreOption(OPTION_TOURNAMENT_MODE, m_options[OPTION_TOURNAMENT_MODE]);
    game->SetShowOrvexsTiles(m_options[OPTION_SHOW_ORVEXS_TILES]);
    game->SetAutoChallenge(m_options[OPTION_AUTO_CHALLENGE]);
    game->SetChallengePenalty(m_options[OPTION_CHALLENGE_PENALTY]);
    game->SetTimers(m_options[OPTION_TIMERS]);
    game->SetTimerPenalty(m_options[OPTION_TIMER_PENALTY]);
    game->SetHints(m_options[OPTION_HINTS]);
    game->SetGuides(m_options[OPTION_GUIDES]);
    game->SetUseCustomDictionary(m_options[OPTION_USE_CUSTOM_DICTIONARY]);
}

void CInterfacePreferencesState::RefreshCheckBoxes()
{
    for (EGameOption option : kRefreshOrder)
        SetBox(kOptionItems[option].box, m_options[option] != 0);
    RefreshMenu(GUISYS_REFRESH_EVERY_MENU, GUISYS_REFRESH_EVERY_MENU);
}

void CInterfacePreferencesState::Process(CCoreStateMachine* machine)
{
    IPreferencesNetwork* network = PreferencesNetwork();
    const bool host = IsSessionHost(network);
    // Taking the flag clears it, so it is asked last, once the other tests have shown a lobby
    // guest who will act on it. The reload replaces the whole working copy.
    if (m_fromLobby && network && !host && network->TakeOptionsReceived())
    {
        if (COrvexGameEventHandler* game = ScreenGameHandler())
            std::copy(std::begin(game->GetOptions().m_switches),
                      std::end(game->GetOptions().m_switches), m_options);
        RefreshCheckBoxes();
    }
    if (m_fromLobby && host && network->TakeSetupChanged())
        network->BroadcastSetupState();
    ProcessMenus();
    if (!LeftButtonReleased())
        return;
    if (m_menuId == kMenu)
    {
        // True means the item was handled and already forgotten; an ignored one falls through to
        // ForgetItem below.
        if (ActOnOwnItem(machine, m_itemId))
            return;
    }
    else if (m_menuId == kListMenu && m_itemId >= 1 && m_itemId <= kListLines)
        PickDictionaryRow(m_itemId);
    if (m_menuId == kMenu || m_menuId == kListMenu || m_menuId == kChoiceMenu)
        ForgetItem();
}

bool CInterfacePreferencesState::ActOnOwnItem(CCoreStateMachine* machine, int16_t item)
{
    const int32_t option = OptionOfItem(item);
    if (option >= 0)
    {
        // The dictionary option also needs a row to choose from, so it cannot be changed while the
        // list is empty.
        const bool ignored = !m_editable ||
                             (item == kOptionItems[OPTION_AUTO_CHALLENGE].box && m_fromLobby) ||
                             (option == OPTION_USE_CUSTOM_DICTIONARY &&
                              (m_fromLobby || CountListRows(kListMenu) == 0));
        if (ignored)
            return false;
        ToggleItemValue(kMenu, item);
        const bool on = IsItemValueSet(kMenu, item);
        if (option == OPTION_TOURNAMENT_MODE)
        {
            // Switching it on sets the challenge penalty, the timers and the timer penalty and
            // clears the other five.
            if (on)
                for (int32_t other = 0; other < OPTION_TOURNAMENT_MODE; ++other)
                    SetWorking(EGameOption(other), kTournamentSettings[other] != 0);
            m_options[OPTION_TOURNAMENT_MODE] = !m_options[OPTION_TOURNAMENT_MODE];
            PlayScreenSound("PopupButton");
        }
        else
        {
            // The box was toggled first and read back, so the working value follows what is shown.
            m_options[option] = on ? 1 : 0;
            if (option == OPTION_TIMERS && !on)
                SetWorking(OPTION_TIMER_PENALTY, false);
            else if (option == OPTION_TIMER_PENALTY && on)
                SetWorking(OPTION_TIMERS, true);
            // Must follow the adjustment of the timer pair, as it compares all eight. From
            // 0,0,1,0,0,0,0,0 a click on the timer penalty gives 0,0,1,1,1,0,0,0, which matches,
            // and the tournament box goes on.
            CheckTournament();
        }
    }
    else if (item == kCancelItem || item == kOkItem)
    {
        PlayScreenSound("PopupButton");
        machine->RequestTransition(-1, CORE_TRANSITION_POP);
        // Exit reads this later to choose between writing and dropping the working copy.
        m_saveOnExit = item == kOkItem;
    }
    ForgetItem();
    return true;
}

void CInterfacePreferencesState::SetWorking(EGameOption option, bool on)
{
    SetBox(kOptionItems[option].box, on);
    m_options[option] = on ? 1 : 0;
}

void CInterfacePreferencesState::CheckTournament()
{
    // Compares the first eight values of m_options; the ninth, the tournament mode itself, is the
    // result.
    const bool tournament =
        std::equal(std::begin(kTournamentSettings), std::end(kTournamentSettings), m_options);
    SetWorking(OPTION_TOURNAMENT_MODE, tournament);
    PlayScreenSound("PopupButton");
}

void CInterfacePreferencesState::PickDictionaryRow(int16_t item)
{
    int16_t row = 0;
    GetMenuAttribute(kListMenu, item, kShownRowAttribute, &row);
    char text[GUISYS_ROW_TEXT_SIZE] = {};
    if (row > 0 && GetListRowText(kListMenu, row, text, sizeof text))
        CopyName(m_dictionaryName, sizeof m_dictionaryName, text);
}

void CInterfacePreferencesState::Exit(CCoreStateMachine* machine)
{
    COrvexGameEventHandler* game = ScreenGameHandler();
    if (m_saveOnExit && game)
    {
        WriteWorkingOptions();
        // Kept in the registry with the other eight, so that a tournament choice lasts.
        game->SetTournamentMode(m_options[OPTION_TOURNAMENT_MODE]);
        // The file name is handed over only when the dictionary is in use; a row picked with the
        // option off does not reach the game.
        if (m_options[OPTION_USE_CUSTOM_DICTIONARY])
            game->SetCustomDictionaryFile(m_dictionaryName);
        // Sent last, after the running options have taken the new values.
        if (m_fromLobby)
            if (IPreferencesNetwork* network = PreferencesNetwork())
                network->SendGameOptions();
    }
    CloseStateMenu(machine);
}
