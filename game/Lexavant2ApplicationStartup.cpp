/*
 * Holds the start-up settings and brings the program up in two stages. Initialize runs the base
 * class, prepares the registry and install path, and then StartGameStage creates the event
 * handler, player database and network engine in that order, as later steps use earlier ones.
 * CreateGameObjects is the second stage: play surface, game interface, sounds, character and game
 * database. The pieces find one another through the shared m_context, which is filled in step by
 * step. A step that fails shows an error box, and the ones after it are skipped.
 */
#include "core/CoreCpuClock.h"
#include "core/CoreDebug.h"
#include "core/CoreFilePaths.h"
#include "core/CoreRegistry.h"
#include "core/CoreScreen.h"
#include "core/CoreSoundEngine.h"
#include "core/DrawingPipeline.h"
#include "game/ApplicationGameServices.h"
#include "game/GameDatabase.h"
#include "game/GameInterface.h"
#include "game/GenericData.h"
#include "game/Lexavant2Application.h"
#include "game/NetworkEngine.h"
#include "game/OrvexGameEventHandler.h"
#include "game/PlayerDatabase.h"
#include "plat/PlatFile.h"
#include "plat/PlatMessageBox.h"
#include "plat/PlatNetLobby.h"
#include "wordgame/GameController.h"
#include "wordgame/RegistryValue.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace
{
constexpr int32_t kGameLayerHeight = 506;

// A file of the "Data" folder that the program writes: below the user home.
bool WrittenDataPath(const char* name, std::string* path)
{
    CCoreString folder;
    // Both a missing path service and an empty folder name count as failure, so a path such as
    // "/GameDatabase.dat" at the root is never produced.
    if (!g_pFilePaths || !g_pFilePaths->GetWrittenFolder(&folder, CORE_FOLDER_DATA))
        return false;
    const char* narrow = folder.GetAnsi();
    if (!narrow || !*narrow)
        return false;
    *path = std::string(narrow) + "/" + name;
    return true;
}
// The clock rate below which MeasureFirstRun turns the costly options off: 200 MHz.
constexpr double kSlowProcessorHz = 200000000.0;
} // namespace

// Fills every start-up setting in one place. The base Initialize receives this record, and the
// application later reads the values through m_settings, for example the window width for the game
// layer and m_networking for the engine.
CCoreAppInitRecord LexavantInitRecord()
{
    CCoreAppInitRecord record;
    record.m_applicationName = "Lexavant2";
    record.m_windowClassName = "LEXAVANT2";
    record.m_registryKeyPath = "Software\\Corvix Interactive\\Lexavant v2.0";
    record.m_defaultFontArchive = "Alliance10.vkf";
    record.m_soundArchive = "Lexavant.vks";
    record.m_discVolumeLabel = "LEXAVANTV20";
    record.m_windowStyle = 0x80000000;
    record.m_windowWidth = 800;
    record.m_windowHeight = 600;
    record.m_bitDepth = 16;
    record.m_screenWidth = 1280;
    record.m_screenHeight = 1024;
    record.m_unusedWord1 = 103;
    record.m_iconResourceId = 101;
    record.m_menuResourceId = 0;
    record.m_unusedWord2 = 105;
    record.m_majorVersion = 1;
    record.m_minorVersion = 0;
    record.m_zoneVersion = 1;
    record.m_discFallback = 1;
    record.m_fullScreen = 1;
    record.m_useDirectDraw = 1;
    record.m_createLog = 1;
    record.m_localizedTexts = 1;
    record.m_soundEngine = 1;
    record.m_networking = 1;
    record.m_screenUsesPipeline = 1;
    record.m_menuSystem = 1;
    record.m_stateMachine = 1;
    record.m_keyListHolder = 1;
    record.m_cdAudio = 0;
    record.m_defaultFontArchiveFlag = 1;
    record.m_moviePlayers = 1;
    return record;
}

// Gives -1 when start-up fails, otherwise the result of Run. Shutdown is called here only after
// Run; when the game stage fails, Initialize has already called it.
int32_t RunLexavant(CLexavant2_Application& application, const CCoreAppInitRecord& record)
{
    CoreWindowHandle window = nullptr;
    if (!application.Initialize(&record, nullptr, 0, &window))
        return -1;
    const int32_t result = application.Run();
    application.Shutdown();
    return result;
}

void CLexavant2_Application::Fail(const char* text)
{
    ErrorBox(text, __FILE__, __LINE__);
}

// The player is told which file failed and why, beside the program's own words.
void CLexavant2_Application::FailWithReport(const char* text, const std::string& report)
{
    // The joined string is a temporary that lives until the call to Fail has returned, so passing
    // its c_str() is valid. It must not be kept in a pointer beyond this statement.
    Fail(report.empty() ? text : (std::string(text) + "\n\n" + report).c_str());
}

// The base class goes first, because the window, screen, settings and file paths used below come
// from it. Every later failure is reported through Fail before false is returned.
bool CLexavant2_Application::Initialize(const CCoreAppInitRecord* record,
                                        CoreInstanceHandle instance, int32_t showCommand,
                                        CoreWindowHandle* outWindow)
{
    if (!CCoreApplication::Initialize(record, instance, showCommand, outWindow))
        return false;
    m_services->SetWindow(m_mainWindow);
    // The board and background are later created on this layer, so it has to exist before
    // CreatePlaySurface runs. It is as wide as the window but only 506 high.
    if (m_pScreen && m_pScreen->GetPipeline())
        m_gameLayer = static_cast<int32_t>(m_pScreen->GetPipeline()->AddLayerBottom(
            0, 0, static_cast<int32_t>(m_settings.m_windowWidth), kGameLayerHeight, 2, 0));
    const char* key = m_settings.m_registryKeyPath.GetAnsi();
    CCoreRegistry registry;
    if (registry.Open(key, true) != CORE_REGISTRY_OK)
    {
        Fail("FAILED TO OPEN THE LEXAVANT REGISTRY");
        return false;
    }
    char path[CORE_MAX_PATH];
    if (registry.GetString("Path", path, sizeof path) != CORE_REGISTRY_OK)
    {
        // With no stored path the current folder is used and written back, so the value exists at
        // the next start. The buffer then begins with '.', which leads into the override below.
        std::strcpy(path, ".\\");
        registry.SetString("Path", path);
    }
    registry.Close();
    // The engine finds its word lists below "Path"; a relative one is read from the program
    // folder, wherever the program was started from.
    if (path[0] == '.' && m_pFilePaths)
    {
        // With the default ".\" the result is the program folder itself. A path that does not
        // begin with '.' is left alone and no override is set.
        CCoreString folder = m_pFilePaths->GetProgramFolder();
        const char* narrow = folder.GetAnsi();
        SetInstallPathOverride(PlatJoinPath(narrow ? narrow : "", PlatNativePath(path)));
    }
    // Comes before the game stage, so that options switched off for a slow processor are stored
    // before LoadOptions and the board read theirs.
    MeasureFirstRun();
    if (!StartGameStage())
    {
        // The handler's controller runs the referee's slot threads: they end before the
        // program does.
        Shutdown();
        return false;
    }
    return true;
}

// Acts only when "FirstTime" exists and is exactly 1; a missing or unreadable value, or another
// number, leaves the options untouched. On a processor measured below 200 MHz it turns off the
// board animations and the Orvex character, while at exactly 200 MHz both stay as they are.
void CLexavant2_Application::MeasureFirstRun()
{
    const char* key = m_settings.m_registryKeyPath.GetAnsi();
    CCoreRegistry registry;
    uint32_t firstTime = 0;
    if (registry.Open(key, false) != CORE_REGISTRY_OK)
        return;
    if (registry.GetValueSize("FirstTime") < 0 ||
        registry.GetDword("FirstTime", &firstTime) != CORE_REGISTRY_OK || firstTime != 1)
    {
        registry.Close();
        return;
    }
    // Cleared before the measurement, so it happens once, whatever the clock turns out to be and
    // even if the options key cannot be opened.
    registry.SetDword("FirstTime", 0);
    registry.Close();
    if (MeasureCpuClock() >= kSlowProcessorHz)
        return;
    const std::string options = std::string(key) + "\\Options";
    if (registry.Open(options.c_str(), false) != CORE_REGISTRY_OK)
        return;
    registry.SetDword("BoardAnimations", 0);
    registry.SetDword("OrvexCharacter", 0);
    registry.Close();
}

bool CLexavant2_Application::StartGameStage()
{
    // The context is filled before the handler is made, because the handler is given its address
    // and LoadOptions is called on it right away.
    m_context.m_services = m_services.get();
    m_context.m_stateMachine = m_pStateMachine;
    m_context.m_registryKeyPath = m_settings.m_registryKeyPath.GetAnsi();
    m_context.m_deleteSchoolHandler = [this] { DeleteSchoolHandler(); };
    m_pGameHandler = new (std::nothrow) COrvexGameEventHandler(&m_context);
    if (!m_pGameHandler)
    {
        Fail("CLexavant2_Application::Initialize FAILED to create the Orvex Event Handler");
        return false;
    }
    m_pGameHandler->LoadOptions();
    // A database that does not open ends start-up here, before the network engine exists and
    // before a game state has been started.
    if (!OpenPlayerDatabase())
        return false;
    // Needs the handler made above, which CreateNetworkEngine passes to the engine. It returns
    // nothing, so failure shows only in the tests on m_pNetworkEngine below.
    if (m_settings.m_networking)
        CreateNetworkEngine();
    // Started for a lobby's session that could not be had (its port held, its host gone):
    // the program was asked for nothing else, so it ends with the error.
    const SPlatNetLobbyArguments lobby = PlatNetLobbyArguments();
    // True when the command line asked to host or join but the engine is missing or reports no
    // lobby launch. Without lobby arguments the first half is false and an absent engine does no
    // harm.
    if ((lobby.host || lobby.join) && !(m_pNetworkEngine && m_pNetworkEngine->IsLobbyLaunch()))
    {
        Fail("CLexavant2_Application::Initialize FAILED to enter the lobby's network session");
        return false;
    }
    // A lobby launch creates the game objects at once. On the normal path they are not made here;
    // only the opening movies state is started.
    if (m_pNetworkEngine && m_pNetworkEngine->IsLobbyLaunch())
        StartLobbyLaunch();
    else if (m_pStateMachine)
        m_pStateMachine->Start(kOpeningMoviesState);
    return true;
}

bool CLexavant2_Application::OpenPlayerDatabase()
{
    std::string path;
    if (!WrittenDataPath("PlayerDataBase.dat", &path))
    {
        Fail("CLexavant2_Application::Initialize FAILED to Get the path to the Player Database ");
        return false;
    }
    m_pPlayerDatabase = new (std::nothrow) CPlayerDatabase();
    // The pointer is tested before Open, and again when the report is fetched, since either the
    // allocation or the opening may have failed. The context gets the database only after it has
    // opened.
    if (!m_pPlayerDatabase || !m_pPlayerDatabase->Open(path.c_str()))
    {
        FailWithReport("CLexavant2_Application::Initialize FAILED to Open the Player Database",
                       m_pPlayerDatabase ? m_pPlayerDatabase->GetOpenReport() : "");
        return false;
    }
    m_context.m_playerDatabase = m_pPlayerDatabase;
    return true;
}

// Turns a sound's type into the folder to search: type 4 is looked up in the music folder, and 0
// to 3 and 5 in the sounds folder. Other types fail without a search. Installed as the sound
// engine's find function by CreateGameObjects.
bool LocateSoundFile(char* name, int32_t type)
{
    if (type < 0 || type > 5)
        return false;
    return FindDataFile(name, type == 4 ? CORE_FOLDER_MUSIC : CORE_FOLDER_SOUNDS);
}

void CLexavant2_Application::CreateGameObjects()
{
    if (m_gameObjectsCreated)
        return;
    // Set before any work is done, so a second call returns at once even if the first stopped
    // halfway. A failed creation is therefore not tried again, and later code must test the
    // pointers it uses.
    m_gameObjectsCreated = true;
    // The surface comes first: its board, rack and cursor are in the shared context before the
    // interface is created.
    if (!CreatePlaySurface())
        return;
    // The interface comes from a function registered in the game screens. If none is registered
    // the pointer stays as it was, and the test below catches a null one.
    if (GetGameScreens().m_createGameInterface)
        m_pGameInterface = GetGameScreens().m_createGameInterface();
    if (!m_pGameInterface)
    {
        Fail("CLexavant2_Application::Initialize FAILED to create the MainGameControls");
        return;
    }
    m_pGameInterface->SetNotifyTarget(m_pGameHandler);
    m_context.m_interface = m_pGameInterface;
    if (m_pSoundEngine)
        m_pSoundEngine->SetFindFunction(LocateSoundFile);
    if (!CreateSoundObjects())
        return;
    // Has to come before the delay is passed on, because m_computerDelayMs is read from the
    // generic data.
    LoadGenericData();
    if (COrvexGameEventHandler* handler = m_pGameHandler)
        if (CGameController* controller = handler->GetGameController())
            controller->SetComputerDelay(
                static_cast<uint32_t>(std::max(g_GenericData.m_computerDelayMs, 0)));
    if (!CreateCharacter())
        return;
    OpenGameDatabase();
}

// Opens the record of games as the last step of CreateGameObjects. On failure the error is shown
// and the function returns, leaving the context and the player database without a link to it.
void CLexavant2_Application::OpenGameDatabase()
{
    std::string path;
    if (!WrittenDataPath("GameDatabase.dat", &path))
    {
        Fail("CLexavant2_Application::Initialize FAILED to get the path to the Game Database");
        return;
    }
    m_pGameDatabase = new (std::nothrow) CGameDatabase();
    if (!m_pGameDatabase || !m_pGameDatabase->Open(path.c_str()))
    {
        FailWithReport("CLexavant2_Application::Initialize FAILED to Open the Game Database",
                       m_pGameDatabase ? m_pGameDatabase->GetOpenReport() : "");
        return;
    }
    const std::string report = m_pGameDatabase->GetOpenReport();
    // A database can open and still have something to report. The player is told, and the program
    // goes on with the opened database.
    if (!report.empty())
    {
        CoreDebugPrint(report.c_str());
        PlatMessageBox(report.c_str(), "Game records", PLAT_MB_OK);
    }
    m_context.m_gameDatabase = m_pGameDatabase;
    // The two databases are opened in different stages, so they can be joined only here, once the
    // second one is ready.
    if (m_pPlayerDatabase)
        m_pPlayerDatabase->SetGameDatabase(m_pGameDatabase);
}

// Without a registered function the pointer is left unchanged, which is why StartGameStage and
// StartLobbyLaunch test it before starting a state.
void CLexavant2_Application::CreateStateMachine()
{
    if (GetGameScreens().m_createStateMachine)
        m_pStateMachine = GetGameScreens().m_createStateMachine();
}
