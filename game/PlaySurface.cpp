/*
 * Answers the play surface's questions about time, handlers, screen and rules from whatever pieces
 * have been filled in. Each method has a fallback for a missing piece, so the board, rack and
 * cursor can ask without checking first.
 */
#include "game/PlaySurface.h"

#include "game/AbstractOrvexEventHandler.h"
#include "game/OrvexGameEventHandler.h"
#include "game/OrvexHandlerContext.h"
#include "plat/PlatClock.h"
#include "wordgame/GameController.h"
#include "wordgame/GameRules.h"
#include "wordgame/Referee.h"

uint32_t CPlaySurface::Now() const
{
    return m_now ? m_now() : PlatTickCount();
}

void CPlaySurface::PlaySound(const char* name) const
{
    if (m_playSound)
        m_playSound(name);
}

CAbstractOrvexEventHandler* CPlaySurface::SchoolHandler() const
{
    return m_schoolHandler ? m_schoolHandler() : nullptr;
}

CAbstractOrvexEventHandler* CPlaySurface::ActiveHandler() const
{
    // The training handler is asked for anew at each call, so the game handler takes over once
    // there is none.
    if (CAbstractOrvexEventHandler* school = SchoolHandler())
        return school;
    return m_gameHandler;
}

int32_t CPlaySurface::CurrentScreen() const
{
    // Without a context the screen is 0, which IsPlayScreenCurrent accepts as a play screen.
    return m_handlers ? m_handlers->GetCurrentScreen() : 0;
}

bool CPlaySurface::IsPlayScreenCurrent() const
{
    const int32_t screen = CurrentScreen();
    return screen == 0 || screen == 4;
}

int32_t CPlaySurface::RulesGameType() const
{
    CAbstractOrvexEventHandler* handler = ActiveHandler();
    CGameController* controller = handler ? handler->GetGameController() : nullptr;
    const CGameRules* rules = controller ? controller->GetReferee().GetRules() : nullptr;
    return rules ? rules->m_gameType : -1;
}
