#pragma once

#include "core/CoreApplication.h"
#include "game/AudioSettings.h"
#include "game/HandlerRequest.h"
#include "game/OrvexHandlerContext.h"
#include "game/PlaySurface.h"
#include "guisys/GuiSysCoreHook.h"

#include <cstdint>
#include <memory>

class CAbstractOrvexEventHandler;
class CApplicationGameServices;
class CCharacterMovieStage;
class CCoreSoundPort;
class CGameDatabase;
class CNetworkEngine;
class CNetworkMailbox;
class COrvexCharacter;
class COrvexGameEventHandler;
class CPlayerDatabase;
class CSongPlayer;
class CSoundEventHandler;
class IGameInterface;

// The game's application: the engine's shell with every game object, made in two stages (the
// handler and the player database at start-up, the other objects once the opening screens
// have run), served once a frame, and taken down in a fixed order. It is the machine the
// word-game engine asks for moves: requests reach the handlers through its window procedure.
class CLexavant2_Application : public CCoreApplication
{
public:
    CLexavant2_Application();
    ~CLexavant2_Application() override;

    bool Initialize(const CCoreAppInitRecord* record, CoreInstanceHandle instance,
                    int32_t showCommand, CoreWindowHandle* outWindow) override;
    void CreateGameObjects();
    void Tick() override;
    void ServiceSubsystems(uint8_t sound, uint8_t video, uint8_t screen, uint8_t mouse) override;
    intptr_t WindowProc(CoreWindowHandle window, uint32_t message, uintptr_t wParam,
                        intptr_t lParam) override;
    void Shutdown() override;
    void CreateStateMachine() override;

    void CreateOrvexSchoolHandler(int32_t mode);
    void DeleteSchoolHandler();
    void ShowMenu(const char* fileName);

    // Offers a request to the normal-game handler, then to the school handler; 1 when taken.
    int32_t DispatchRequest(uint32_t message, const CHandlerRequest& request);

    COrvexGameEventHandler* GetGameHandler() const { return m_pGameHandler; }
    CAbstractOrvexEventHandler* GetSchoolHandler() const { return m_pSchoolHandler; }
    CPlayerDatabase* GetPlayerDatabase() const { return m_pPlayerDatabase; }
    CGameDatabase* GetGameDatabase() const { return m_pGameDatabase; }
    IGameInterface* GetGameInterface() const { return m_pGameInterface; }
    CApplicationGameServices& GetGameServices() { return *m_services; }
    // Null without the network flag or when it could not be made.
    CNetworkEngine* GetNetworkEngine() const { return m_pNetworkEngine.get(); }
    CNetworkMailbox& GetNetworkMailbox() { return *m_mailbox; }
    int32_t GetGameLayer() const { return m_gameLayer; }
    CSoundEventHandler* GetSoundEvents() const { return m_pSoundEvents; }
    CSongPlayer* GetSongPlayer() const { return m_pSongPlayer; }
    COrvexCharacter* GetCharacter() const { return m_pCharacter; }
    CAudioSettings& GetAudioSettings() { return m_audio; }
    bool HasGameObjects() const { return m_gameObjectsCreated; }
    // The board, rack, cursor, tile set and background (members null before stage two).
    CPlaySurface& GetPlaySurface() { return m_playSurface; }

private:
    bool StartGameStage();
    void MeasureFirstRun();
    bool OpenPlayerDatabase();
    void OpenGameDatabase();
    void Fail(const char* text);
    void FailWithReport(const char* text, const std::string& report);
    void CreateNetworkEngine();
    void StartLobbyLaunch();
    void ShowSplashScreen();
    void DestroyNetworkEngine();
    bool CreatePlaySurface();
    void UpdatePlaySurface();
    void DestroyPlaySurface();
    bool CreateSoundObjects();
    bool CreateCharacter();
    void DestroyCharacter();
    void DestroySoundObjects();

    CGuiSysCoreHook m_menuSystem;
    std::unique_ptr<CApplicationGameServices> m_services;
    std::unique_ptr<CNetworkMailbox> m_mailbox;
    std::unique_ptr<CNetworkEngine> m_pNetworkEngine;
    COrvexHandlerContext m_context;
    COrvexGameEventHandler* m_pGameHandler = nullptr;
    CAbstractOrvexEventHandler* m_pSchoolHandler = nullptr;
    IGameInterface* m_pGameInterface = nullptr;
    CPlaySurface m_playSurface;
    CPlayerDatabase* m_pPlayerDatabase = nullptr;
    CGameDatabase* m_pGameDatabase = nullptr;
    int32_t m_gameLayer = -1;
    CAudioSettings m_audio;
    std::unique_ptr<CCoreSoundPort> m_pSoundPort;
    CSoundEventHandler* m_pSoundEvents = nullptr;
    CSongPlayer* m_pSongPlayer = nullptr;
    std::unique_ptr<CCharacterMovieStage> m_pCharacterStage;
    COrvexCharacter* m_pCharacter = nullptr;
    bool m_gameObjectsCreated = false;
};

// The sound engine's file locator: sound types 0 to 3 and 5 in "Sounds", 4 (music) in "Music";
// true when the file was found there, its full path then in place of the name.
bool LocateSoundFile(char* name, int32_t type);

// The start-up record of the game.
CCoreAppInitRecord LexavantInitRecord();

// The program entry: start-up, the main loop and shutdown; -1 when start-up failed.
int32_t RunLexavant(CLexavant2_Application& application, const CCoreAppInitRecord& record);
