#pragma once

#include "core/CoreStateMachine.h"

#include <cstdint>
#include <functional>
#include <string>

class CGameDatabase;
class CPlayerDatabase;
class IGameInterface;
class ICursorSprite;
class IGameServices;
class IPlayBoard;
struct CPlaySurface;

// What an event handler reaches of its application: the machine's window and mailbox, the
// in-game interface, the screens' state machine, the databases and the registry key of the
// options. The application fills it; tests fill it with fakes. Any member may be null.
struct COrvexHandlerContext
{
    IGameServices* m_services = nullptr;
    IGameInterface* m_interface = nullptr;
    CCoreStateMachine* m_stateMachine = nullptr;
    CPlayerDatabase* m_playerDatabase = nullptr;
    CGameDatabase* m_gameDatabase = nullptr;
    // The board, rack and cursor once the game objects exist.
    CPlaySurface* m_playSurface = nullptr;
    // The board as the handlers lay candidates on it and the background redraws it.
    IPlayBoard* m_playBoard = nullptr;
    // The pointer hidden and the screen served around a long search.
    ICursorSprite* m_cursorSprite = nullptr;
    std::function<void()> m_serviceScreen;
    std::string m_registryKeyPath;
    // Loading a saved game ends a training round: the application drops its school handler.
    std::function<void()> m_deleteSchoolHandler;
    // A network game's clock of a local seat, told to the other machines.
    std::function<void(uint32_t milliseconds, uint16_t seat)> m_sendPlayerTime;
    // The network engine's own player, this machine's seat's in a network game; set while the
    // engine exists.
    std::function<int32_t()> m_networkPlayerIndex;
    // The screen taken as current while there is no state machine.
    int32_t m_screenWithoutMachine = 0;

    int32_t GetCurrentScreen() const
    {
        return m_stateMachine ? m_stateMachine->GetCurrentStateId() : m_screenWithoutMachine;
    }
    // The game screen or the training screen: the only screens the handlers draw on.
    bool IsPlayScreenCurrent() const
    {
        const int32_t screen = GetCurrentScreen();
        return screen == 0 || screen == 4;
    }
};
