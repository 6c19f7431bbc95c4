#include "tests/screens/ScreenGallery.h"

#include "core/CoreStateMachine.h"
#include "game/AbstractOrvexEventHandler.h"
#include "game/CustomDictionary.h"
#include "game/Lexavant2Application.h"
#include "game/LexavantBoard.h"
#include "game/OrvexGameEventHandler.h"
#include "game/PlayerDatabase.h"
#include "game/Rack.h"
#include "game/TileSet.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysFieldEdit.h"
#include "guisys/GuiSysItemCalls.h"
#include "plat/PlatFile.h"
#include "plat/PlatFileTime.h"
#include "screens/CustomDictionaryState.h"
#include "screens/GameInterface.h"
#include "screens/InterfaceStateIds.h"
#include "screens/LocalGameStart.h"
#include "screens/SavedGameList.h"
#include "screens/ScreenServices.h"
#include "tests/screens/NetworkGalleryShots.h"
#include "tests/screens/ScreenQueries.h"
#include "wordgame/GameController.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>

namespace
{
// The player database of the screens that show players: three players with figures.
void AddThreePlayers(CScreenHarness& harness)
{
    CPlayerDatabase* players = harness.Application().GetPlayerDatabase();
    GameResultsRecord results;
    const char* names[] = {"Ann", "Bartholomew", "Cy"};
    for (int32_t seat = 0; seat < 3; ++seat)
    {
        results.m_ids[seat] = players->AddPlayer(names[seat]);
        results.m_turns[seat] = 12;
        results.m_scores[seat] = 250 + 60 * seat;
        results.m_ratings[seat] = 1200 + 100 * seat;
        results.m_bestMoves[seat] = 30 + 20 * seat;
    }
    players->UpdateAfterGame(results);
}

// Saved games written at set times, their dates shown in UTC.
void WriteSavedGames(CScreenHarness&)
{
    setenv("TZ", "UTC", 1);
    tzset();
    const std::string folder = SavedGameFolder();
    const struct
    {
        const char* name;
        int64_t written;
    } kGames[] = {{"Game 1.sav", 1015492500},
                  {"Evening with Bartholomew.sav", 1015511400},
                  {"tournament final.sav", 1015459200}};
    for (const auto& game : kGames)
    {
        const std::string path = PlatJoinPath(folder, game.name);
        std::ofstream(path, std::ios::binary) << "saved";
        PlatSetFileWrittenTime(path, game.written);
    }
}

// The new-game row chosen and a name typed into its entry.
void TypeSaveName(CScreenHarness& harness)
{
    harness.Click(2, 4);
    harness.Type("Sunday game");
}

void WriteDictionaries(CScreenHarness&)
{
    const std::string folder = CInterfaceCustomDictionaryState::DictionaryFolder();
    std::ofstream(PlatJoinPath(folder, "Club.txt"), std::ios::binary)
        << "blik\r\ngrak\r\nquiv\r\nzorp\r\nzzqx\r\naqz\r\n";
    std::ofstream(PlatJoinPath(folder, "Family.txt"), std::ios::binary) << "";
}

// A person and a computer of the second preset in the next game's seats.
void SeatAnnAndComputer(CScreenHarness& harness)
{
    COrvexGameEventHandler* game = harness.Application().GetGameHandler();
    game->ResetPlayerList();
    game->AddPlayerToList("Ann", int32_t(PT_HUMAN), 0, 0, UINT32_MAX, 310, 2, 84, 1290);
    game->AddPlayerToList("Orvex", int32_t(PT_AI), 1000, -2, UINT32_MAX, -1, -1, -1, 1000);
}

// The current user of the player options.
void PickAnn(CScreenHarness& harness)
{
    const int32_t ann = harness.Application().GetPlayerDatabase()->AddPlayer("Ann");
    harness.Application().GetGameHandler()->SetCurrentUser(ann);
}

// Two custom dictionaries, one of them chosen and used.
void AddDictionaries(CScreenHarness& harness)
{
    PlatCreateFolders(CustomDictionaryFolder());
    for (const char* name : {"Place names.txt", "Family words.txt"})
        std::ofstream(PlatJoinPath(CustomDictionaryFolder(), name)) << "zorp\n";
    COrvexGameEventHandler* game = harness.Application().GetGameHandler();
    game->SetCustomDictionaryFile("Place names.txt");
    game->SetUseCustomDictionary(1);
    game->SetChallengePenalty(1);
}

// The preferences as a game in progress shows them: every option locked.
void StartGameInProgress(CScreenHarness& harness)
{
    COrvexGameEventHandler* game = harness.Application().GetGameHandler();
    game->SetTimers(1);
    game->SetHints(1);
    game->SetGameInProgress(true);
}

// The statistics of eleven players, one more than the table shows at once, after games of two,
// three and four players.
void AddElevenPlayers(CScreenHarness& harness)
{
    CPlayerDatabase* players = harness.Application().GetPlayerDatabase();
    const char* names[] = {"Ann", "Barnabas", "Cy",  "Dora", "Eli", "Fay",
                           "Gus", "Hana",     "Ivo", "Jo",   "Kit"};
    int32_t ids[11] = {};
    for (int32_t player = 0; player < 11; ++player)
        ids[player] = players->AddPlayer(names[player]);
    for (int32_t game = 0; game < 9; ++game)
    {
        GameResultsRecord results;
        const int32_t seats = 2 + game % 3;
        for (int32_t seat = 0; seat < seats; ++seat)
        {
            results.m_ids[seat] = ids[(game + seat * 3) % 10];
            results.m_turns[seat] = 11 + seat;
            results.m_scores[seat] = 210 + 37 * ((game + seat) % 5);
            results.m_ratings[seat] = 1100 + 45 * seat;
            results.m_bestMoves[seat] = 28 + 9 * seat;
        }
        players->UpdateAfterGame(results);
    }
}

// A training handler of the mode and lesson (-1 keeps the handler's) for the three players'
// first, on a fixed deal, the wood board and the light tiles (whatever shots ran before).
void PrepareTraining(CScreenHarness& harness, int32_t mode, int32_t lesson)
{
    AddThreePlayers(harness);
    CLexavant2_Application& application = harness.Application();
    CPlaySurface& surface = application.GetPlaySurface();
    if (surface.m_tileSet)
        surface.m_tileSet->SetTileSet(true);
    if (surface.m_board)
        surface.m_board->SetBoardType(0, true);
    application.GetGameHandler()->GetGameController()->SeedGenerator(1);
    application.GetGameHandler()->SetActive(false);
    application.CreateOrvexSchoolHandler(mode);
    if (lesson >= 0)
        application.GetSchoolHandler()->GetNextGameSetup().m_lesson = uint32_t(lesson);
}

void PrepareAnagramRound(CScreenHarness& harness)
{
    PrepareTraining(harness, 1, 4);
}

void PrepareProfessor(CScreenHarness& harness)
{
    PrepareTraining(harness, 6, -1);
}

void PrepareBestPlayRound(CScreenHarness& harness)
{
    PrepareTraining(harness, 3, 15);
}

void OpenBestMoves(CScreenHarness& harness)
{
    AwaitTraineeMoveRequest(harness);
    Interface(harness).OnGuidesMenuEvent(1);
}

void OpenUnseenTiles(CScreenHarness& harness)
{
    Interface(harness).OnInfoMenuEvent(3);
}

void OpenTwoHints(CScreenHarness& harness)
{
    AwaitTraineeMoveRequest(harness);
    CGameInterface& ui = Interface(harness);
    ui.CloseAllPopups();
    SetMenuAttribute(56, 0, 0, 1);
    ui.OnHintListEvent(23);
    ui.OnHintListEvent(23);
}

void OpenFinderWithResults(CScreenHarness& harness)
{
    CGameInterface& ui = Interface(harness);
    ui.OnGuidesMenuEvent(2);
    ui.OnWordListEvent(22, 1);
    ui.OnWordListEvent(25, 19);
}

void OpenExportDialog(CScreenHarness& harness)
{
    OpenFinderWithResults(harness);
    Interface(harness).OnWordListEvent(25, 21);
}

void LookUpCat(CScreenHarness& harness)
{
    CGameInterface& ui = Interface(harness);
    ui.OnGuidesMenuEvent(3);
    EndTextEdit();
    SetMenuItemText(23, 1, "cat");
    ui.OnLookUpWordEvent(2);
}

// The words popup after three plays, the newest word chosen and defined; with its list dropped.
void OpenWordsPopup(CScreenHarness& harness)
{
    CGameInterface& ui = Interface(harness);
    for (const char* word : {"cat", "zebra", "quiz"})
        ui.AddPlayedWord(word);
    ui.OnGameBarButton(13, nullptr);
}

// The same with the switch that shows it after every play on.
void OpenWordsPopupShownAfterEveryPlay(CScreenHarness& harness)
{
    OpenWordsPopup(harness);
    Interface(harness).OnWordsPopupEvent(5);
}

void OpenWordsList(CScreenHarness& harness)
{
    OpenWordsPopup(harness);
    Interface(harness).OnWordsPopupEvent(2);
}

// The legend with the pointer on its double-word kind, whose squares the board marks.
void PointAtTheLegend(CScreenHarness& harness)
{
    Interface(harness).OnInfoMenuEvent(2);
    harness.Frame();
    int32_t x = 0, y = 0, width = 0, height = 0;
    if (ScreenItemRect(7, 5, &x, &y, &width, &height))
        harness.MoveTo(x + width / 2, y + height / 2);
}

// The screen x of the middle of the rack's tile in a slot, and the rack's middle y.
constexpr int32_t kRackY = 560;
int32_t SlotX(CScreenHarness& harness, int32_t slot)
{
    CRack& rack = *harness.Application().GetPlaySurface().m_rack;
    for (int32_t x = 0; x < 800; ++x)
        if (rack.SlotAt(x, kRackY) == slot)
            return x + 20;
    return -1;
}

// The popups of the turn over the board screen, opened as a person opens them (the picker as
// the game opens it for tiles drawn).
void OpenPicker(CScreenHarness& harness)
{
    Interface(harness).BeginTileDraw("abc");
}

void OpenExchange(CScreenHarness& harness)
{
    harness.Click(2, 9);
    harness.ClickAt(SlotX(harness, 1), kRackY);
    harness.ClickAt(SlotX(harness, 3), kRackY);
}

void OpenBlankChooser(CScreenHarness& harness)
{
    harness.Application().GetPlaySurface().m_rack->SetTilesFromLeft("{");
    harness.Frame();
    harness.ClickAt(SlotX(harness, 0), kRackY);
    harness.ClickAt(399, 258);
}

void OpenGameMenu(CScreenHarness& harness)
{
    harness.Click(2, 1);
}

void Pause(CScreenHarness& harness)
{
    harness.Click(2, 7);
}

void SwitchTimersOn(CScreenHarness& harness)
{
    harness.Application().GetGameHandler()->SetTimers(1);
}

struct SGalleryShot
{
    const char* name;
    int32_t state;
    // A file of the program folder left out.
    const char* leftOut;
    // What the screen shows, made before it comes up.
    void (*prepare)(CScreenHarness&);
    // Board screens: the board type and tile set of the game against the computer; -1 for other
    // screens.
    int32_t boardType = -1;
    bool lightTiles = true;
    // The screen parameter, a player id; -1 for none.
    int32_t parameter = -1;
    // What is opened on the screen once it is up.
    void (*open)(CScreenHarness&) = nullptr;
};

constexpr SGalleryShot kShots[] = {
    {"about", INTERFACE_ABOUT, nullptr, nullptr},
    {"credits", INTERFACE_CREDITS, nullptr, nullptr},
    {"help", INTERFACE_HELP, nullptr, nullptr},
    {"help-missing", INTERFACE_HELP, "Data/help.dat", nullptr},
    {"mainmenu", INTERFACE_MAIN_MENU, nullptr, AddThreePlayers},
    {"login", INTERFACE_LOGIN, nullptr, AddThreePlayers},
    {"login-empty", INTERFACE_LOGIN, nullptr, nullptr},
    {"newgame", INTERFACE_NEW_GAME, nullptr, SeatAnnAndComputer},
    {"addcomputer", INTERFACE_ADD_ORVEX, nullptr, nullptr},
    {"options", INTERFACE_OPTIONS_MAIN, nullptr, nullptr},
    {"display", INTERFACE_DISPLAY_OPTIONS, nullptr, nullptr},
    {"audio", INTERFACE_AUDIO_OPTIONS, nullptr, nullptr},
    {"playeroptions", INTERFACE_PLAYER_OPTIONS, nullptr, PickAnn},
    {"preferences", INTERFACE_PREFERENCES, nullptr, AddDictionaries},
    {"preferences-locked", INTERFACE_PREFERENCES, nullptr, StartGameInProgress},
    {"statistics", INTERFACE_PLAYER_DB, nullptr, AddElevenPlayers},
    {"load", INTERFACE_LOAD_GAME, nullptr, WriteSavedGames},
    {"save-entry", INTERFACE_SAVE_GAME, nullptr, WriteSavedGames, -1, true, -1, TypeSaveName},
    {"dictionary", INTERFACE_CUSTOM_DICTIONARY, nullptr, WriteDictionaries},
    {"board-wood-light", INTERFACE_GAME, nullptr, nullptr, 0},
    {"board-marble-dark", INTERFACE_GAME, nullptr, nullptr, 4, false},
    {"training-choice", INTERFACE_CHOOSE_SCHOOL, nullptr, AddThreePlayers, -1, true, 0},
    {"training-anagram", INTERFACE_SCHOOL, nullptr, PrepareAnagramRound, -1, true, 0},
    {"training-professor", INTERFACE_SCHOOL, nullptr, PrepareProfessor, -1, true, 0},
    {"best-moves", INTERFACE_SCHOOL, nullptr, PrepareBestPlayRound, -1, true, 0, OpenBestMoves},
    {"hint-list", INTERFACE_SCHOOL, nullptr, PrepareBestPlayRound, -1, true, 0, OpenTwoHints},
    {"unseen-tiles", INTERFACE_SCHOOL, nullptr, PrepareBestPlayRound, -1, true, 0, OpenUnseenTiles},
    {"finder", INTERFACE_SCHOOL, nullptr, PrepareBestPlayRound, -1, true, 0, OpenFinderWithResults},
    {"export", INTERFACE_SCHOOL, nullptr, PrepareBestPlayRound, -1, true, 0, OpenExportDialog},
    {"look-up", INTERFACE_SCHOOL, nullptr, PrepareBestPlayRound, -1, true, 0, LookUpCat},
    {"words", INTERFACE_SCHOOL, nullptr, PrepareBestPlayRound, -1, true, 0,
     OpenWordsPopupShownAfterEveryPlay},
    {"words-list", INTERFACE_SCHOOL, nullptr, PrepareBestPlayRound, -1, true, 0, OpenWordsList},
    {"legend-marks", INTERFACE_GAME, nullptr, nullptr, 0, true, -1, PointAtTheLegend},
    {"picker", INTERFACE_GAME, nullptr, nullptr, 0, true, -1, OpenPicker},
    {"exchange", INTERFACE_GAME, nullptr, nullptr, 0, true, -1, OpenExchange},
    {"blank", INTERFACE_GAME, nullptr, nullptr, 0, true, -1, OpenBlankChooser},
    {"gamemenu", INTERFACE_GAME, nullptr, nullptr, 0, true, -1, OpenGameMenu},
    {"paused", INTERFACE_GAME, nullptr, SwitchTimersOn, 0, true, -1, Pause},
    {"network-connection", INTERFACE_NETWORK_CONNECTION, nullptr, PrepareTcpIpOnly},
    {"network-connection-ipx-modem", INTERFACE_NETWORK_CONNECTION, nullptr, PrepareIpxAndModem},
    {"network-host", INTERFACE_NETWORK_HOST_TCPIP, nullptr, PrepareTcpIpOnly},
    {"network-join", INTERFACE_NETWORK_JOIN_TCPIP, nullptr, PrepareSessions},
    {"network-lobby", INTERFACE_NETWORK_LOBBY, nullptr, PrepareLobbySeats},
    {"network-join-ipx", INTERFACE_NETWORK_JOIN_IPX, nullptr, PrepareIpxSessions},
    {"network-modem-answer", INTERFACE_MODEM_ANSWER, nullptr, PrepareModems, -1, true, -1,
     OpenModemList},
    {"network-modem-dial", INTERFACE_MODEM_DIAL, nullptr, PrepareModemsAndNumbers, -1, true, -1,
     OpenRememberedNumbers},
    {"game-chat", INTERFACE_GAME, nullptr, nullptr, 0, true, -1, OpenChatPanel},
    {"game-quick-chats", INTERFACE_GAME, nullptr, nullptr, 0, true, -1, OpenQuickChats},
};

constexpr unsigned kGallerySeed = 1;

// A game of a person against the computer, on the board and tile set of the shot.
bool StartBoardShot(CScreenHarness& harness, const SGalleryShot& shot)
{
    CPlaySurface& surface = harness.Application().GetPlaySurface();
    if (surface.m_tileSet)
        surface.m_tileSet->SetTileSet(shot.lightTiles);
    if (surface.m_board)
        surface.m_board->SetBoardType(shot.boardType, true);
    // The seeded deal lets the person move first, so no computer's play lands at a time of
    // its own.
    harness.Application().GetGameHandler()->GetGameController()->SeedGenerator(kGallerySeed);
    return StartLocalGameAgainstComputer(harness.Application().GetStateMachine(), "Ada", 20);
}

// Enough frames for every item to be drawn; on the board screens also for the board's opening
// effect, and on the training screen for the character's entrance.
constexpr int32_t kSettleFrames = 4;
constexpr int32_t kBoardSettleFrames = 200;
// The popups of the board screen come up at once; the frames let them and the pointer settle.
constexpr int32_t kPopupSettleFrames = 20;
} // namespace

std::vector<std::string> GalleryShotNames()
{
    std::vector<std::string> names;
    for (const SGalleryShot& shot : kShots)
        names.push_back(shot.name);
    return names;
}

bool ShowGalleryShot(const std::string& name, const std::function<void(CScreenHarness&)>& use)
{
    for (const SGalleryShot& shot : kShots)
    {
        if (name != shot.name)
            continue;
        std::unique_ptr<CProgramFolderCopy> folder;
        if (shot.leftOut)
            folder = std::make_unique<CProgramFolderCopy>(std::vector<std::string>{shot.leftOut});
        // The screens draw from the process-wide generator (the main menu's ranking criterion):
        // every shot starts from the same seed, whatever ran before it.
        std::srand(kGallerySeed);
        CScreenHarness harness(folder ? folder->Path() : std::string());
        if (!harness.StartAtMainMenu())
            return false;
        if (shot.prepare)
            shot.prepare(harness);
        if (shot.boardType < 0 && shot.parameter >= 0)
            harness.RequestWithParameter(shot.state, CORE_TRANSITION_PUSH, shot.parameter);
        else if (shot.boardType < 0)
            harness.Request(shot.state, shot.state == INTERFACE_MAIN_MENU ? CORE_TRANSITION_CHANGE
                                                                          : CORE_TRANSITION_PUSH);
        else if (!StartBoardShot(harness, shot))
            return false;
        const bool boardScreen = shot.boardType >= 0 || shot.state == INTERFACE_SCHOOL;
        harness.Frames(boardScreen ? kBoardSettleFrames : kSettleFrames);
        SettleNetworkShot(harness, shot.state);
        if (harness.State() != shot.state)
            return false;
        if (shot.open)
        {
            shot.open(harness);
            harness.Frames(kPopupSettleFrames);
        }
        use(harness);
        EndNetworkShot();
        return true;
    }
    return false;
}
