/*
 * Holds the steps the menu screens share: showing a menu file, asking for the pair of ids each
 * frame, and reading what a transition carried.
 */
#include "screens/MenuScreenState.h"

#include "core/CoreStateMachine.h"
#include "game/Lexavant2Application.h"
#include "guisys/GuiSysDrawStack.h"
#include "guisys/GuiSysItemCalls.h"
#include "guisys/GuiSysLifeCycle.h"
#include "guisys/GuiSysMenuFile.h"
#include "guisys/GuiSysProcessMenus.h"
#include "screens/ScreenServices.h"

namespace
{
constexpr int16_t kHoverTicks = 50;
constexpr int16_t kOwnMenu = 2;
} // namespace

void CMenuScreenState::ShowScreenMenu()
{
    if (CLexavant2_Application* application = ScreenApplication())
        application->ShowMenu(m_menuFile);
    else
        LoadMenuFile(m_menuFile);
    ForgetItem();
    BuildDrawStack();
    SetHoverDelay(kHoverTicks);
    SetHoverDuration(kHoverTicks);
}

void CMenuScreenState::ProcessMenus()
{
    ::ProcessMenus(&m_menuId, &m_itemId);
}

int16_t CMenuScreenState::ReleasedOwnItem() const
{
    // A release over another menu, such as a popup, gives 0 here although m_itemId is set.
    return LeftButtonReleased() && m_menuId == kOwnMenu ? m_itemId : 0;
}

void CloseStateMenu(CCoreStateMachine*)
{
    UnloadMenus();
}

bool ReadScreenParameter(const CCoreStateTransition* record, int32_t* value)
{
    // A null record, missing data or fewer than four bytes leaves *value untouched, so a caller
    // can put its default there first.
    if (!record || !record->m_userData || record->m_userDataSize < sizeof(int32_t))
        return false;
    *value = *record->m_userData;
    return true;
}

int32_t PreviousScreen(const CCoreStateTransition* record)
{
    return record ? record->m_previousStateId : -1;
}
