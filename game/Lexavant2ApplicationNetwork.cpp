/*
 * Builds the network engine, runs the start-up path for a program launched into a lobby session,
 * and takes the engine down again. The engine reaches the application only through the context
 * filled here: pointers to the handler and mailbox, version numbers, a cipher key read from the
 * registry, and callbacks for messages, sounds and quitting. In return the shared handler context
 * gets a callback for sending player times. That link is cut first at shutdown, before the referee
 * is halted and the engine destroyed.
 */
#include "core/CoreDebug.h"
#include "core/CoreFilePaths.h"
#include "core/CoreGraphic.h"
#include "core/CoreRegistry.h"
#include "core/CoreResourceFile.h"
#include "core/CoreScreen.h"
#include "core/DrawingPipeline.h"
#include "game/GameInterface.h"
#include "game/Lexavant2Application.h"
#include "game/NetworkEngine.h"
#include "game/NetworkMailbox.h"
#include "game/OrvexGameEventHandler.h"
#include "game/PlaySurfaceFiles.h"
#include "game/SongPlayer.h"
#include "game/SoundEventHandler.h"
#include "guisys/GuiSysGraphicsManager.h"
#include "wordgame/GameController.h"
#include "wordgame/Referee.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace
{
// The registry's "CoreNet Key": 64 hex digits, the networking library's CAST-256 key.
std::vector<uint8_t> ReadCoreNetKey(const char* applicationKey)
{
    CCoreRegistry registry;
    // The buffer is larger than 64 digits and a terminator, so a value somewhat too long can still
    // be read whole and then fail the length test below.
    char text[80] = {};
    std::vector<uint8_t> key;
    if (registry.Open(applicationKey, false) != CORE_REGISTRY_OK)
        return key;
    const bool read = registry.GetString("CoreNet Key", text, sizeof text) == CORE_REGISTRY_OK;
    registry.Close();
    // The length must match exactly, two digits for each key byte. A missing, short or long value
    // gives an empty key, the same result as a registry that does not open.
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
            // One bad digit discards the bytes already collected, so the caller gets either a
            // complete key or an empty one, never part of a key.
            if (value < 0)
                return {};
            // The high digit comes first: for "4F" the first pass gives 4 and the second 4 * 16 +
            // 15 = 79.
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
    // The node number travels in a request object made for each message, and DispatchRequest takes
    // it from there like the application's other requests.
    context.m_postNodeChange = [this](uint32_t message, uint32_t node)
    {
        CHandlerRequest request;
        request.m_node = std::make_shared<CNodeRequest>();
        request.m_node->m_node = node;
        DispatchRequest(message, request);
    };
    context.m_playSound = [this](const char* name)
    {
        // Tested at each call, because the engine is given this callback whether or not the sound
        // events exist yet.
        if (m_pSoundEvents)
            m_pSoundEvents->PlaySoundEvent(name);
    };
    context.m_quit = [this] { SetQuit(1); };
    context.m_cipherKey = ReadCoreNetKey(m_settings.m_registryKeyPath.GetAnsi());
    m_pNetworkEngine.reset(new (std::nothrow) CNetworkEngine(context));
    // The allocation does not throw, so failure shows as a null pointer. Everything that uses the
    // engine later tests for it.
    if (!m_pNetworkEngine)
    {
        Fail("CLexavant2_Application::Initialize FAILED to Create the Network Engine");
        return;
    }
    // The callback looks up m_pNetworkEngine when it is called and holds no pointer of its own, so
    // it does nothing once the engine has been reset.
    m_context.m_sendPlayerTime = [this](uint32_t milliseconds, uint16_t seat)
    {
        if (m_pNetworkEngine)
            m_pNetworkEngine->SendPlayerTime(milliseconds, seat);
    };
    // A failed Initialize is reported, but the engine object stays in place. StartGameStage goes
    // on to ask it whether this is a lobby launch.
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
    // A missing picture is only logged. The splash is decoration, and the lobby launch carries on
    // without it.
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
    // Serviced at once, because StartLobbyLaunch goes straight on to CreateGameObjects without
    // returning to the main loop.
    ServiceSubsystems(0, 1, 1, 0);
}

void CLexavant2_Application::DestroyNetworkEngine()
{
    m_context.m_sendPlayerTime = nullptr;
    if (!m_pNetworkEngine)
        return;
    // The referee's players send through the engine on their own threads: they stop first,
    // quietly, as the program is ending.
    if (m_pGameHandler && m_pGameHandler->GetGameController())
        m_pGameHandler->GetGameController()->GetReferee().Halt(false);
    // The engine is shut down while the object still exists, and only then is it released.
    m_pNetworkEngine->Shutdown();
    m_pNetworkEngine.reset();
}
