/*
 * Drives the main menu screen: Enter decides which buttons and which ranking to show, and Process
 * redraws the ranking when its period is over and turns a released button into a transition or a
 * popup. A new game asked for while one is running first goes through a question, with the item
 * kept in m_pendingNewGameItem until HandlePopupResult gets the answer. That question and the quit
 * question both answer with button 2, so m_quitPopupOpen tells them apart. StartNewGameSetup is
 * the common end of both ways to a new game: it resets the handlers and pushes the player picker
 * with its mode.
 */
#include "screens/MainMenuState.h"

#include "core/CoreFilePaths.h"
#include "core/CoreStateMachine.h"
#include "game/GameTexts.h"
#include "game/GenericData.h"
#include "game/Lexavant2Application.h"
#include "game/NetworkEngine.h"
#include "game/OrvexGameEventHandler.h"
#include "game/PlayerDatabase.h"
#include "game/Rack.h"
#include "game/SavedGameProblems.h"
#include "game/SongPlayer.h"
#include "guisys/GuiSysItemCalls.h"
#include "plat/PlatClock.h"
#include "plat/PlatFileHandle.h"
#include "screens/GameInterface.h"
#include "screens/InterfaceStateIds.h"
#include "screens/Popup.h"
#include "screens/ScreenItems.h"
#include "screens/ScreenServices.h"
#include "wordgame/GameController.h"

#include <filesystem>
#include <iterator>
#include <system_error>

namespace
{
constexpr int16_t kMenu = 2;
constexpr int16_t kRankingTitle = 1;
// Each place takes two items, the name and then the value: place 0 has items 2 and 3, place 9 has
// 20 and 21, just below the first button at 22.
constexpr int16_t kFirstRankingRow = 2;
constexpr int32_t kRankingPlaces = 10;
constexpr int32_t kCriteria = 4;
constexpr int32_t kExtraDraws = 10;

enum EMainMenuItem : int16_t
{
    ITEM_NEW_LOCAL_GAME = 22,
    ITEM_NEW_NETWORK_GAME = 23,
    ITEM_NEW_TRAINING = 24,
    ITEM_BACK_TO_GAME = 25,
    ITEM_RESUME_AUTOSAVE = 26,
    ITEM_SAVE = 27,
    ITEM_LOAD = 28,
    ITEM_HELP = 29,
    ITEM_OPTIONS = 30,
    ITEM_QUIT = 31,
};

// The buttons' column from top to bottom: the ones always shown, the ones shown by what is
// running and what is saved, Quit.
constexpr int16_t kButtonColumn[] = {
    ITEM_NEW_LOCAL_GAME,  ITEM_NEW_TRAINING, ITEM_HELP, ITEM_OPTIONS,          ITEM_BACK_TO_GAME,
    ITEM_RESUME_AUTOSAVE, ITEM_SAVE,         ITEM_LOAD, ITEM_NEW_NETWORK_GAME, ITEM_QUIT};

constexpr int32_t kAbandonGameText = 428;
constexpr const char* kResumeFailedText = "The saved game could not be loaded.";
// The ranking's title by criterion: rating, first places, best game, best move.
constexpr uint32_t kCriterionTitles[kCriteria] = {28, 30, 27, 29};

// The school handler wins whenever it exists, even with no game in progress in it; the game
// handler counts only without one. The result is null without an application.
CAbstractOrvexEventHandler* ActiveHandler(CLexavant2_Application* application)
{
    if (!application)
        return nullptr;
    if (CAbstractOrvexEventHandler* school = application->GetSchoolHandler())
        return school;
    return application->GetGameHandler();
}

bool ActiveGameInProgress(CLexavant2_Application* application)
{
    CAbstractOrvexEventHandler* handler = ActiveHandler(application);
    return handler && handler->IsGameInProgress();
}

// The automatic save lies in the user's "Save" folder; without that folder there is none.
bool AutoSaveExists()
{
    char folder[CORE_MAX_PATH] = {};
    if (!GetFolderPath(folder, CORE_FOLDER_SAVE, false) || folder[0] == 0)
        return false;
    // A file that opens for reading, never waited on: a named pipe in its place would hold
    // the menu for ever.
    CPlatFileHandle file;
    return file.Open(COrvexGameEventHandler::AutoSavePath(), PLAT_FILE_READ, PLAT_OPEN_EXISTING);
}

// One regular file with the exact extension ".sav" is enough; a folder of that name does not
// count. If the save folder cannot be opened, the iterator starts at its end and the answer is
// false.
bool SavedGameExists()
{
    char folder[CORE_MAX_PATH] = {};
    if (!GetFolderPath(folder, CORE_FOLDER_SAVE, false) || folder[0] == 0)
        return false;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".sav" && entry.is_regular_file(error))
            return true;
    return false;
}

// The criterion numbers have to agree with kCriterionTitles and with the order SortPlayerIds uses,
// or the values shown would not belong to the title above them.
int32_t RankingValue(CPlayerDatabase& players, int32_t criterion, int32_t id)
{
    switch (criterion)
    {
    case 0:
        return players.GetRating(id);
    case 1:
        return players.LookupFirstPlaces(id);
    case 2:
        return players.GetBestGameScoreAll(id);
    default:
        return players.GetBestMoveScore(id);
    }
}

// The results are the picker's EMode values, so item 23 gives 2 and item 24 gives 4; anything
// else, item 22 included, gives a local game.
int32_t PickerMode(int32_t item)
{
    switch (item)
    {
    case ITEM_NEW_NETWORK_GAME:
        return 2;
    case ITEM_NEW_TRAINING:
        return 4;
    default:
        return 1;
    }
}
} // namespace

CInterfaceMainMenuState::CInterfaceMainMenuState()
    : CMenuScreenState(INTERFACE_MAIN_MENU, "MainMenu.mnu")
{
}

void CInterfaceMainMenuState::Enter(CCoreStateTransition* record)
{
    ShowScreenMenu();
    CLexavant2_Application* application = ScreenApplication();
    COrvexGameEventHandler* game = application ? application->GetGameHandler() : nullptr;
    ShowItem(kMenu, ITEM_BACK_TO_GAME, ActiveGameInProgress(application));
    // Only the game handler's game can be saved, never one of type 5, and a school game in
    // progress hides the button even when the game handler has a game too.
    bool canSave = game && game->IsGameInProgress() && game->GetGameType() != 5;
    if (CAbstractOrvexEventHandler* school =
            application ? application->GetSchoolHandler() : nullptr)
        canSave = canSave && !school->IsGameInProgress();
    ShowItem(kMenu, ITEM_SAVE, canSave);
    // Without a network engine a network game cannot be offered.
    ShowItem(kMenu, ITEM_NEW_NETWORK_GAME,
             application && application->GetNetworkEngine() &&
                 application->GetNetworkEngine()->IsInitialized());
    // Options are loaded and music is started only on arrival from the opening movies; coming back
    // from another screen leaves both as they are.
    if (PreviousScreen(record) == INTERFACE_OPENING_MOVIES && application)
    {
        if (game)
            game->LoadOptions();
        if (CSongPlayer* songs = application->GetSongPlayer())
            songs->Play();
    }
    // No criterion has the number -1, so the refresh takes its first draw here and does not try to
    // differ from an earlier visit's ranking.
    m_rankingCriterion = -1;
    RefreshPlayerRanking();
    ShowItem(kMenu, ITEM_RESUME_AUTOSAVE, AutoSaveExists());
    ShowItem(kMenu, ITEM_LOAD, SavedGameExists());
    CloseUpColumn(kMenu, kButtonColumn, int32_t(std::size(kButtonColumn)));
    m_quitPopupOpen = 0;
    m_pendingNewGameItem = 0;
    ProcessMenus();
}

void CInterfaceMainMenuState::RefreshPlayerRanking()
{
    CLexavant2_Application* application = ScreenApplication();
    CPlayerDatabase* players = application ? application->GetPlayerDatabase() : nullptr;
    int32_t criterion = int32_t(m_source->Next(kCriteria - 1));
    // Draws again while the result equals the criterion on show: with 2 shown, draws of 2, 2, 0
    // give 0. After ten extra draws a repeat is accepted.
    for (int32_t draw = 0; draw < kExtraDraws && criterion == m_rankingCriterion; ++draw)
        criterion = int32_t(m_source->Next(kCriteria - 1));
    int32_t ids[kRankingPlaces] = {};
    int32_t count = 0;
    // Without a database count stays 0 and all ten places are blanked below, which is also why
    // players can be used unchecked for a place under count.
    if (players)
        players->SortPlayerIds(criterion, ids, &count, kRankingPlaces);
    for (int32_t place = 0; place < kRankingPlaces; ++place)
    {
        const int16_t nameItem = int16_t(kFirstRankingRow + 2 * place);
        if (place >= count)
        {
            SetMenuItemText(kMenu, nameItem, "");
            SetMenuItemText(kMenu, int16_t(nameItem + 1), "");
            continue;
        }
        char name[64] = {};
        players->GetName(ids[place], name, sizeof name);
        SetMenuItemText(kMenu, nameItem, name);
        ShowItemNumber(kMenu, int16_t(nameItem + 1), RankingValue(*players, criterion, ids[place]));
    }
    SetMenuItemText(kMenu, kRankingTitle, GetGameText(kCriterionTitles[criterion]).c_str());
    m_nextRankingChange = PlatTickCount() + uint32_t(g_GenericData.m_rankingIntervalMs);
    m_rankingCriterion = criterion;
}

void CInterfaceMainMenuState::Process(CCoreStateMachine* machine)
{
    // The signed difference keeps working when the 32-bit tick count wraps: a deadline of
    // 0xFFFFFFF0 compared at tick 0x10 gives 32, which is due.
    if (int32_t(PlatTickCount() - m_nextRankingChange) >= 0)
        RefreshPlayerRanking();
    ProcessMenus();
    if (!LeftButtonReleased())
        return;
    // The popup is handled first; when it takes a button it clears the ids, so the test below ends
    // the frame and the click cannot also press a menu button.
    HandlePopupResult(machine);
    if (m_menuId != kMenu)
        return;
    switch (m_itemId)
    {
    case ITEM_NEW_LOCAL_GAME:
    case ITEM_NEW_NETWORK_GAME:
    case ITEM_NEW_TRAINING:
        RequestNewGame(machine);
        return;
    case ITEM_BACK_TO_GAME:
        PlayScreenSound("GameBarButton");
        machine->RequestTransition(-1, CORE_TRANSITION_POP);
        break;
    case ITEM_RESUME_AUTOSAVE:
        PlayScreenSound("GameBarButton");
        ResumeAutoSave(machine);
        break;
    case ITEM_SAVE:
        PlayScreenSound("GameBarButton");
        machine->RequestTransition(INTERFACE_SAVE_GAME, CORE_TRANSITION_PUSH);
        break;
    case ITEM_LOAD:
        PlayScreenSound("GameBarButton");
        machine->RequestTransition(INTERFACE_LOAD_GAME, CORE_TRANSITION_PUSH);
        break;
    case ITEM_HELP:
        PlayScreenSound("GameBarButton");
        machine->RequestTransition(INTERFACE_HELP, CORE_TRANSITION_PUSH);
        break;
    case ITEM_OPTIONS:
        PlayScreenSound("GameBarButton");
        machine->RequestTransition(INTERFACE_OPTIONS_MAIN, CORE_TRANSITION_PUSH);
        break;
    case ITEM_QUIT:
        PlayScreenSound("GameBarButton");
        m_quitPopupOpen = 1;
        ShowPopup(2, 4, GetGameText(QuitQuestionText()).c_str(), 1, 0, kPopupKeepPlace,
                  kPopupKeepPlace);
        break;
    default:
        return;
    }
    ForgetItem();
}

void CInterfaceMainMenuState::ResumeAutoSave(CCoreStateMachine* machine)
{
    CLexavant2_Application* application = ScreenApplication();
    COrvexGameEventHandler* game = application ? application->GetGameHandler() : nullptr;
    // A damaged automatic save starts nothing and stays on disk; the player is told.
    const std::string path = COrvexGameEventHandler::AutoSavePath();
    // Loading comes before the chat and the school handler are touched, so a refused file leaves
    // both alone.
    if (!game || !game->LoadGameBlock(path.c_str()))
    {
        const std::string text =
            std::string(kResumeFailedText) + " " + DescribeRefusedSavedGame(path);
        ShowPopup(5, 0, text.c_str(), 1, 0, kPopupKeepPlace, kPopupKeepPlace);
        return;
    }
    if (CGameInterface* ui = ScreenGameInterface())
        ui->ClearChatHistory();
    // ActiveHandler prefers the school handler, so one left behind would hide the resumed game
    // from this menu.
    application->DeleteSchoolHandler();
    machine->RequestTransition(INTERFACE_GAME, CORE_TRANSITION_CHANGE);
}

void CInterfaceMainMenuState::RequestNewGame(CCoreStateMachine* machine)
{
    PlayScreenSound("GameBarButton");
    if (ActiveGameInProgress(ScreenApplication()))
    {
        ShowPopup(2, 4, GetGameText(kAbandonGameText).c_str(), 1, 0, kPopupKeepPlace,
                  kPopupKeepPlace);
        // The item is kept before ForgetItem sets it to 0; HandlePopupResult needs it to know
        // which kind of game to set up.
        m_pendingNewGameItem = m_itemId;
        ForgetItem();
        return;
    }
    StartNewGameSetup(m_itemId, machine);
    ForgetItem();
}

void CInterfaceMainMenuState::HandlePopupResult(CCoreStateMachine* machine)
{
    // Button 2 says yes to either question, 4 and 5 only close a popup, and any other value leaves
    // the flags and ids as they are.
    const int32_t button = PopupResult(m_menuId, m_itemId);
    if (button == 2 && m_quitPopupOpen)
    {
        if (CCoreApplication* shell = ScreenCoreApplication())
            shell->SetQuit(1);
    }
    else if (button == 2)
    {
        CLexavant2_Application* application = ScreenApplication();
        // The controller is stopped while its handler still exists; after DeleteSchoolHandler the
        // school handler's controller could no longer be reached through ActiveHandler.
        if (CAbstractOrvexEventHandler* handler = ActiveHandler(application))
            if (CGameController* controller = handler->GetGameController())
                controller->Stop(true);
        if (application)
        {
            if (CRack* rack = application->GetPlaySurface().m_rack)
                rack->Clear();
            if (COrvexGameEventHandler* game = application->GetGameHandler())
                game->ResetPlayerList();
            application->DeleteSchoolHandler();
            if (COrvexGameEventHandler* game = application->GetGameHandler())
                game->SetGameInProgress(false);
        }
        StartNewGameSetup(m_pendingNewGameItem, machine);
    }
    else if (button != 4 && button != 5)
        return;
    m_quitPopupOpen = 0;
    ForgetItem();
}

void CInterfaceMainMenuState::Exit(CCoreStateMachine* machine)
{
    CloseStateMenu(machine);
}

void StartNewGameSetup(int32_t item, CCoreStateMachine* machine)
{
    if (CLexavant2_Application* application = ScreenApplication())
    {
        COrvexGameEventHandler* game = application->GetGameHandler();
        if (game)
            game->SetGameInProgress(false);
        // A network game left for a new one ends for the other machines too.
        if (CNetworkEngine* network = application->GetNetworkEngine())
            network->LeaveForNewGame();
        if (game)
            game->ResetPlayerList();
        if (CGameInterface* ui = ScreenGameInterface())
            ui->ClearChatHistory();
        application->DeleteSchoolHandler();
    }
    machine->RequestTransition(INTERFACE_LOGIN, CORE_TRANSITION_PUSH);
    // The mode belongs to the transition requested just before, so it is set second; the picker
    // continues by it.
    machine->SetTransitionUserData(PickerMode(item));
}
