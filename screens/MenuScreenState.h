#pragma once

#include "core/CoreState.h"

#include <cstdint>

class CCoreStateMachine;
struct CCoreStateTransition;

// The pattern every menu screen follows: Enter shows the screen's menu file and readies the
// menus, Process hands the pair of ids to the menu processing each frame, and the screen acts
// on the item released over in the frame of a left-button release, then forgets it.
class CMenuScreenState : public CCoreState
{
public:
    CMenuScreenState(int32_t id, const char* menuFile) : CCoreState(id), m_menuFile(menuFile) {}

protected:
    // Loads the menu file (replacing the menus shown before), clears the ids, builds the draw
    // stack and sets the hover timing.
    void ShowScreenMenu();
    void ProcessMenus();
    // The item of menu 2, the screen's own menu, released over in this frame; 0 when none.
    int16_t ReleasedOwnItem() const;
    void ForgetItem()
    {
        m_menuId = 0;
        m_itemId = 0;
    }

    const char* m_menuFile;
    int16_t m_menuId = 0;
    int16_t m_itemId = 0;
};

// The shared Exit of the screens that only unload their menus.
void CloseStateMenu(CCoreStateMachine* machine);

// The screen parameter a transition carried: true with the value, false when none was given.
bool ReadScreenParameter(const CCoreStateTransition* record, int32_t* value);

// The id of the screen the transition came from; -1 when there was none.
int32_t PreviousScreen(const CCoreStateTransition* record);
