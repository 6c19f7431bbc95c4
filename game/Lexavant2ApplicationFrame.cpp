/*
 * Runs the application from frame to frame and takes it apart at the end. Each tick serves the
 * engine, the network, the interface, the play surface, the character and the handlers in turn,
 * while requests for the handlers come in through the window procedure. Objects that do not exist
 * yet are skipped by null checks, so ticks can run before the later start-up stage. Shutdown
 * releases users before the things they use and clears the pointers as it goes.
 */
#include "core/CoreDebug.h"
#include "core/CoreScreen.h"
#include "core/DrawingPipeline.h"
#include "game/ApplicationGameServices.h"
#include "game/CharacterMovieStage.h"
#include "game/GameDatabase.h"
#include "game/GameInterface.h"
#include "game/Lexavant2Application.h"
#include "game/LexavantCursor.h"
#include "game/NetworkEngine.h"
#include "game/NetworkMailbox.h"
#include "game/OrvexCharacter.h"
#include "game/OrvexGameEventHandler.h"
#include "game/OrvexSchoolHandlers.h"
#include "game/PlayerDatabase.h"
#include "game/SongPlayer.h"
#include "game/SoundEventHandler.h"
#include "game/SoundPort.h"
#include "guisys/GuiSysLifeCycle.h"
#include "guisys/GuiSysMenuFile.h"
#include "plat/PlatWindow.h"
#include "wordgame/RequestMessages.h"

namespace
{
CGameScreens g_screens;

bool IsRequestMessage(uint32_t message)
{
    // The test relies on the request messages being numbered without a gap for other messages
    // between these two ends.
    return message >= KUJM_GET_MOVE && message <= KUJM_GAME_HALTED;
}
} // namespace

void RegisterGameScreens(const CGameScreens& screens)
{
    // The record is copied, so the caller's need not live on.
    g_screens = screens;
}

const CGameScreens& GetGameScreens()
{
    return g_screens;
}

// The services and the mailbox exist from construction on, so their accessors can return
// references without a check.
CLexavant2_Application::CLexavant2_Application()
    : m_services(std::make_unique<CApplicationGameServices>(this)),
      m_mailbox(std::make_unique<CNetworkMailbox>())
{
    SetMenuSystemHook(&m_menuSystem);
}

CLexavant2_Application::~CLexavant2_Application()
{
    // After an earlier Shutdown this class's pointers are already null and its layer is -1, so the
    // second pass finds none of those objects to release.
    Shutdown();
    // The engine's own destructor shuts down again, after the hook member is gone.
    SetMenuSystemHook(nullptr);
}

void CLexavant2_Application::Tick()
{
    CCoreApplication::Tick();
    if (m_pNetworkEngine)
        m_pNetworkEngine->Process();
    if (m_pGameInterface)
        m_pGameInterface->Process();
    UpdatePlaySurface();
    if (m_pCharacter)
        m_pCharacter->UpdateCharacter();
    // The handlers come last and so see the network, the interface and the surface as already
    // updated for this frame.
    if (m_pGameHandler)
        m_pGameHandler->OnTick();
    if (m_pSchoolHandler)
        m_pSchoolHandler->OnTick();
}

void CLexavant2_Application::ServiceSubsystems(uint8_t sound, uint8_t video, uint8_t screen,
                                               uint8_t mouse)
{
    // While suspended, neither the engine's subsystems nor the game cursor is served.
    if (m_suspended)
        return;
    CCoreApplication::ServiceSubsystems(sound, video, screen, mouse);
    if (m_playSurface.m_cursor)
        m_playSurface.m_cursor->Update();
}

int32_t CLexavant2_Application::DispatchRequest(uint32_t message, const CHandlerRequest& request)
{
    // The school handler is asked only when the normal-game handler is absent or declines.
    if (m_pGameHandler && m_pGameHandler->HandleMessage(message, request))
        return 1;
    return m_pSchoolHandler ? m_pSchoolHandler->HandleMessage(message, request) : 0;
}

intptr_t CLexavant2_Application::WindowProc(CoreWindowHandle window, uint32_t message,
                                            uintptr_t wParam, intptr_t lParam)
{
    // KUJM_NEW_GAME and KUJM_GAME_HALTED are left out and go on to the engine's window procedure.
    if (IsRequestMessage(message) && message != KUJM_NEW_GAME && message != KUJM_GAME_HALTED)
    {
        // A request nobody takes ends here: its asker sees it closed.
        CHandlerRequest request;
        request.m_player = m_services->TakeRequest(wParam);
        DispatchRequest(message, request);
        return 0;
    }
    if (message == WM_ACTIVATEAPP)
    {
        // wParam is nonzero when the application becomes active. The message still goes on to the
        // engine afterwards.
        m_audio.m_active = wParam != 0;
        if (m_pSongPlayer)
            m_pSongPlayer->Pause(wParam == 0);
        // The game draws its own pointer: the system's shows only while the game is not active.
        PlatShowCursor(wParam == 0);
        // A press or window drag under way when the focus left never sees its release.
        ResetMenuInput();
    }
    return CCoreApplication::WindowProc(window, message, wParam, lParam);
}

void CLexavant2_Application::CreateOrvexSchoolHandler(int32_t mode)
{
    // The old handler goes first, so there is at most one, and an invalid mode leaves none.
    DeleteSchoolHandler();
    m_pSchoolHandler = NewOrvexSchoolHandler(
        mode, &m_context, m_pGameHandler ? m_pGameHandler->GetGameController() : nullptr);
    if (!m_pSchoolHandler)
        CoreDebugPrint(
            "CLexavant2_Application::CreateOrvexSchoolHandler   Invalid School Handler Type");
}

void CLexavant2_Application::DeleteSchoolHandler()
{
    delete m_pSchoolHandler;
    // Clearing the pointer makes Tick and DispatchRequest skip the school handler.
    m_pSchoolHandler = nullptr;
}

void CLexavant2_Application::ShowMenu(const char* fileName)
{
    CLexavantCursor* cursor = m_playSurface.m_cursor;
    if (cursor)
        cursor->Hide();
    // One pass of sound, video and screen, with the mouse flag off, runs between hiding the cursor
    // and loading the menu.
    ServiceSubsystems(1, 1, 1, 0);
    LoadMenuFile(fileName);
    if (cursor)
        cursor->Show();
}

void CLexavant2_Application::Shutdown()
{
    DestroyNetworkEngine();
    // The handlers work with this shared context, so the interface is taken out of it before the
    // teardown goes on.
    m_context.m_interface = nullptr;
    DestroyPlaySurface();
    // The handlers stop the referee and its threads before the character, the game layer and
    // the sounds they may still reach go.
    if (m_pGameHandler)
    {
        m_pGameHandler->ReleaseSetupObjects();
        delete m_pGameHandler;
        m_pGameHandler = nullptr;
    }
    DeleteSchoolHandler();
    // Deleted only after both handlers, which may report to it until then.
    delete m_pGameInterface;
    m_pGameInterface = nullptr;
    DestroyCharacter();
    // The layer belongs to the screen's pipeline, so it can be destroyed only while both still
    // exist. Resetting the number keeps a second Shutdown from destroying it again.
    if (m_gameLayer >= 0 && m_pScreen && m_pScreen->GetPipeline())
        m_pScreen->GetPipeline()->DestroyLayer(static_cast<uint32_t>(m_gameLayer));
    m_gameLayer = -1;
    DestroySoundObjects();
    if (m_pPlayerDatabase)
    {
        // The player database lets go of the game database before it saves and closes; the game
        // database itself is closed after it.
        m_pPlayerDatabase->SetGameDatabase(nullptr);
        m_pPlayerDatabase->Save();
        m_pPlayerDatabase->Close();
        delete m_pPlayerDatabase;
        m_pPlayerDatabase = nullptr;
    }
    m_context.m_playerDatabase = nullptr;
    if (m_pGameDatabase)
    {
        m_pGameDatabase->Close();
        delete m_pGameDatabase;
        m_pGameDatabase = nullptr;
    }
    m_context.m_gameDatabase = nullptr;
    m_context.m_stateMachine = nullptr;
    // Waiting requests are dropped and the window forgotten before the engine's own shutdown runs.
    m_services->DropRequests();
    m_services->SetWindow(nullptr);
    CCoreApplication::Shutdown();
}
