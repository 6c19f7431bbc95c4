#pragma once

#include "core/CoreAlloc.h"
#include "core/CoreList.h"
#include "core/CoreState.h"

#include <cstdint>

enum ECoreTransitionKind : int32_t
{
    CORE_TRANSITION_NONE = -1,
    CORE_TRANSITION_CHANGE = 0,
    CORE_TRANSITION_PUSH = 1,
    CORE_TRANSITION_POP = 2,
};

// How the entering state was reached, with the one integer a sender may pass along.
struct CCoreStateTransition : public CCoreAllocated
{
    int32_t m_kind; // ECoreTransitionKind; -1 while only user data has been set
    CCoreStateMachine* m_machine;
    int32_t m_previousStateId;   // -1 when there was none
    CCoreState* m_previousState; // the covered state after a push, else null
    uint32_t m_userDataSize;     // 0 or 4
    int32_t* m_userData;         // a CoreAlloc block, freed with the record
};

// The stack of screens, whose head is the current one. A request made during a frame is
// carried out by the next Process, right after the current state's Process.
class CCoreStateMachine : public CCoreAllocated
{
public:
    CCoreStateMachine();
    CCoreStateMachine(const CCoreStateMachine&) = delete;
    CCoreStateMachine& operator=(const CCoreStateMachine&) = delete;
    virtual ~CCoreStateMachine();

    // The game's factory: a new state for the id, or null.
    virtual CCoreState* CreateState(int32_t id) = 0;

    bool Start(int32_t id);
    // For a pop, id -1 means one level; a later request in the same frame replaces this one.
    void RequestTransition(int32_t id, int32_t kind);
    CCoreStateTransition* GetTransition() const { return m_transition; }
    void SetTransitionUserData(int32_t value);
    bool Process();
    // The id of the current state, -1 while the stack is empty.
    int32_t GetCurrentStateId();

protected:
    CCoreState* CurrentState();

private:
    void DeleteAllStates();
    void FreeTransition();
    CCoreStateTransition* MakeTransitionRecord(int32_t previousId, CCoreState* previous,
                                               int32_t kind);
    bool PutOnTop(CCoreState* state);
    void ClearRequest();
    bool EnterRequestedState(CCoreStateTransition* record);
    bool ChangeState();
    bool PushState();
    bool PopState();

    int32_t m_requestedStateId = -1;
    int32_t m_requestedKind = CORE_TRANSITION_NONE;
    CCoreList m_stack{false};
    CCoreStateTransition* m_transition = nullptr;
    uint8_t m_userDataPending = 0;
    uint8_t m_started = 0;
};
