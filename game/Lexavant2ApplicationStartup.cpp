#include "core/CoreCpuClock.h"
#include "core/CoreDebug.h"
#include "core/CoreFilePaths.h"
#include "core/CoreGraphic.h"
#include "core/CoreRegistry.h"
#include "core/CoreResourceFile.h"
#include "core/CoreScreen.h"
#include "core/CoreSoundEngine.h"
#include "core/DrawingPipeline.h"
#include "game/ApplicationGameServices.h"
#include "game/GameDatabase.h"
#include "game/GameInterface.h"
#include "game/GenericData.h"
#include "game/Lexavant2Application.h"
#include "game/NetworkEngine.h"
#include "game/NetworkMailbox.h"
#include "game/OrvexGameEventHandler.h"
#include "game/PlaySurfaceFiles.h"
#include "game/PlayerDatabase.h"
#include "game/SongPlayer.h"
#include "game/SoundEventHandler.h"
#include "guisys/GuiSysGraphicsManager.h"
#include "plat/PlatFile.h"
#include "wordgame/GameController.h"
#include "wordgame/RegistryValue.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace
{
constexpr int32_t kGameLayerHeight = 506;

// A file of the "Data" folder that the program writes: below the user home.
bool WrittenDataPath(const char* name, std::string* path)
{
    CCoreString folder;
    if (!g_pFilePaths || !g_pFilePaths->GetWrittenFolder(&folder, CORE_FOLDER_DATA))
        return false;
    const char* narrow = folder.GetAnsi();
    if (!narrow || !*narrow)
        return false;
    *path = std::string(narrow) + "/" + name;
    return true;
}
constexpr double kSlowProcessorHz = 200000000.0;
} // namespace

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

bool CLexavant2_Application::Initialize(const CCoreAppInitRecord* record,
                                        CoreInstanceHandle instance, int32_t showCommand,
                                        CoreWindowHandle* outWindow)
{
    if (!CCoreApplication::Initialize(record, instance, showCommand, outWindow))
        return false;
    m_services->SetWindow(m_mainWindow);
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
        std::strcpy(path, ".\\");
        registry.SetString("Path", path);
    }
    registry.Close();
    // The engine finds its word lists below "Path"; a relative one is read from the program
    // folder, wherever the program was started from.
    if (path[0] == '.' && m_pFilePaths)
    {
        CCoreString folder = m_pFilePaths->GetProgramFolder();
        const char* narrow = folder.GetAnsi();
        SetInstallPathOverride(PlatJoinPath(narrow ? narrow : "", PlatNativePath(path)));
    }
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
    if (!OpenPlayerDatabase())
        return false;
    if (m_settings.m_networking)
        CreateNetworkEngine();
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
    if (!m_pPlayerDatabase || !m_pPlayerDatabase->Open(path.c_str()))
    {
        Fail("CLexavant2_Application::Initialize FAILED to Open the Player Database");
        return false;
    }
    m_context.m_playerDatabase = m_pPlayerDatabase;
    return true;
}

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
    m_gameObjectsCreated = true;
    if (!CreatePlaySurface())
        return;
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
    LoadGenericData();
    if (COrvexGameEventHandler* handler = m_pGameHandler)
        if (CGameController* controller = handler->GetGameController())
            controller->SetComputerDelay(
                static_cast<uint32_t>(std::max(g_GenericData.m_computerDelayMs, 0)));
    if (!CreateCharacter())
        return;
    OpenGameDatabase();
}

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
        Fail("CLexavant2_Application::Initialize FAILED to Open the Game Database");
        return;
    }
    m_context.m_gameDatabase = m_pGameDatabase;
    if (m_pPlayerDatabase)
        m_pPlayerDatabase->SetGameDatabase(m_pGameDatabase);
}

void CLexavant2_Application::CreateStateMachine()
{
    if (GetGameScreens().m_createStateMachine)
        m_pStateMachine = GetGameScreens().m_createStateMachine();
}

namespace
{
// The registry's "CoreNet Key": 64 hex digits, the networking library's CAST-256 key.
std::vector<uint8_t> ReadCoreNetKey(const char* applicationKey)
{
    CCoreRegistry registry;
    char text[80] = {};
    std::vector<uint8_t> key;
    if (registry.Open(applicationKey, false) != CORE_REGISTRY_OK)
        return key;
    const bool read = registry.GetString("CoreNet Key", text, sizeof text) == CORE_REGISTRY_OK;
    registry.Close();
    if (!read || std::strlen(text) != 2 * CORENET_CIPHER_KEY_SIZE)
        return key;
    for (size_t index = 0; index < CORENET_CIPHER_KEY_SIZE; ++index)
    {
        uint8_t byte = 0;
        for (size_t digit = 0; digit < 2; ++digit)
        {
            const char c = text[2 * index + digit];
            const int value = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (value < 0)
                return {};
            byte = static_cast<uint8_t>(byte * 16 + value);
        }
        key.push_back(byte);
    }
    return key;
}
} // namespace

void CLexavant2_Application::CreateNetworkEngine()
{
    CNetworkEngineContext context;
    context.m_handlerContext = &m_context;
    context.m_handler = m_pGameHandler;
    context.m_mailbox = m_mailbox.get();
    context.m_majorVersion = m_settings.m_majorVersion;
    context.m_minorVersion = m_settings.m_minorVersion;
    context.m_zoneVersion = m_settings.m_zoneVersion;
    context.m_postNodeChange = [this](uint32_t message, uint32_t node)
    {
        CHandlerRequest request;
        request.m_node = std::make_shared<CNodeRequest>();
        request.m_node->m_node = node;
        DispatchRequest(message, request);
    };
    context.m_playSound = [this](const char* name)
    {
        if (m_pSoundEvents)
            m_pSoundEvents->PlaySoundEvent(name);
    };
    context.m_quit = [this] { SetQuit(1); };
    context.m_cipherKey = ReadCoreNetKey(m_settings.m_registryKeyPath.GetAnsi());
    m_pNetworkEngine.reset(new (std::nothrow) CNetworkEngine(context));
    if (!m_pNetworkEngine)
    {
        Fail("CLexavant2_Application::Initialize FAILED to Create the Network Engine");
        return;
    }
    m_context.m_sendPlayerTime = [this](uint32_t milliseconds, uint16_t seat)
    {
        if (m_pNetworkEngine)
            m_pNetworkEngine->SendPlayerTime(milliseconds, seat);
    };
    if (!m_pNetworkEngine->Initialize())
        Fail("CLexavant2_Application::Initialize FAILED to Initialize the Network Engine");
}

// A lobby started the program straight into its session: no opening movies cover the
// creation of the game objects, and the lobby screen comes first.
void CLexavant2_Application::StartLobbyLaunch()
{
    ShowSplashScreen();
    CreateGameObjects();
    if (m_pSongPlayer)
        m_pSongPlayer->Play();
    if (m_pStateMachine)
        m_pStateMachine->Start(kNetworkLobbyState);
}

// "About.gra" of the menu folder in the menu layer, while the game objects are made.
void CLexavant2_Application::ShowSplashScreen()
{
    char path[CORE_MAX_PATH] = "About.gra";
    CCoreResourceFile file;
    if (!FindDataFile(path, CORE_FOLDER_MENU) || !file.Open(path))
    {
        CoreDebugPrint2("About.gra", "CLexavant2_Application::ShowSplashScreen no splash picture");
        return;
    }
    std::unique_ptr<CCoreGraphic> picture = LoadGraphicEntry(&file, 0);
    file.Close();
    CDrawingPipeline* pipeline = m_pScreen ? m_pScreen->GetPipeline() : nullptr;
    const int32_t layer = g_GuiSysGraphicsManager.GetMenuLayer();
    if (!picture || !pipeline || layer < 0)
        return;
    pipeline->DrawGraphic(static_cast<uint32_t>(layer), picture.get(), 0, 0, nullptr);
    ServiceSubsystems(0, 1, 1, 0);
}

void CLexavant2_Application::DestroyNetworkEngine()
{
    m_context.m_sendPlayerTime = nullptr;
    if (!m_pNetworkEngine)
        return;
    m_pNetworkEngine->Shutdown();
    m_pNetworkEngine.reset();
}
