#pragma once

#include "core/CoreState.h"
#include "core/CoreStateMachine.h"

#include <cstdint>

class CCoreApplication;

enum EMenuDemoScreen : int32_t
{
    MENU_DEMO_BUTTONS = 0,
    MENU_DEMO_CHECKS = 1,
    MENU_DEMO_LISTS = 2,
    MENU_DEMO_WINDOWS = 3,
    // Item 6 of the bar (item 5 is Quit).
    MENU_DEMO_TEXT = 5,
};

// One screen of the demonstration: its menu file is loaded on entry and unloaded on exit;
// every frame processes the menus, prints each activation as "activate MENU ITEM" and each
// value the screen reads, and acts on the bar's buttons (menu 9: the screens, quit).
class CMenuDemoScreenState : public CCoreState
{
public:
    CMenuDemoScreenState(int32_t id, CCoreApplication* application)
        : CCoreState(id), m_application(application)
    {
    }
    void Enter(CCoreStateTransition* record) override;
    void Process(CCoreStateMachine* machine) override;
    void Exit(CCoreStateMachine* machine) override;

private:
    void Activate(CCoreStateMachine* machine, int16_t menuId, int16_t itemId);

    CCoreApplication* m_application;
    int16_t m_menuId = 0;
    int16_t m_itemId = 0;
};

class CMenuDemoStateMachine : public CCoreStateMachine
{
public:
    explicit CMenuDemoStateMachine(CCoreApplication* application) : m_application(application) {}
    CCoreState* CreateState(int32_t id) override;

private:
    CCoreApplication* m_application;
};
