/*
 * Runs a stack of screens whose head is the current one. Process lets the head state work and then
 * carries out at most one stored request, as a change, push or pop. The machine owns the states
 * its factory makes and one transition record, which tells the entering state how it was reached
 * and may carry an integer prepared beforehand. A change or push whose new state cannot be made
 * keeps its request, so a later Process tries again.
 */
#include "core/CoreStateMachine.h"

#include "core/CoreDebug.h"

CCoreStateMachine::CCoreStateMachine() = default;

// The remaining states are deleted without a call to their Exit.
CCoreStateMachine::~CCoreStateMachine()
{
    FreeTransition();
    DeleteAllStates();
}

CCoreState* CCoreStateMachine::CurrentState()
{
    CCoreListNode* head = m_stack.GetHead();
    return head ? reinterpret_cast<CCoreState*>(head->m_data) : nullptr;
}

int32_t CCoreStateMachine::GetCurrentStateId()
{
    CCoreState* current = CurrentState();
    return current ? current->GetStateId() : -1;
}

void CCoreStateMachine::DeleteAllStates()
{
    for (CCoreListNode* node = m_stack.GetHead(); node; node = node->m_next)
        delete reinterpret_cast<CCoreState*>(node->m_data);
    m_stack.RemoveAll();
}

// Pointers got from GetTransition or received in Enter are dead after this.
void CCoreStateMachine::FreeTransition()
{
    if (!m_transition)
        return;
    CoreFree(m_transition->m_userData);
    delete m_transition;
    m_transition = nullptr;
}

void CCoreStateMachine::ClearRequest()
{
    m_requestedStateId = -1;
    m_requestedKind = CORE_TRANSITION_NONE;
}

// On false the state still belongs to the caller, which must delete it.
bool CCoreStateMachine::PutOnTop(CCoreState* state)
{
    return m_stack.AddHead(reinterpret_cast<uintptr_t>(state), 0) != nullptr;
}

CCoreStateTransition* CCoreStateMachine::MakeTransitionRecord(int32_t previousId,
                                                              CCoreState* previous, int32_t kind)
{
    if (m_userDataPending && m_transition)
    {
        // The record SetTransitionUserData prepared carries its value into this transition.
        m_userDataPending = 0;
        // The machine pointer and user data were filled in when the value was set, so just these
        // three fields are missing.
        m_transition->m_kind = kind;
        m_transition->m_previousStateId = previousId;
        m_transition->m_previousState = previous;
        return m_transition;
    }
    m_userDataPending = 0;
    FreeTransition();
    m_transition = new CCoreStateTransition;
    if (m_transition)
    {
        m_transition->m_kind = kind;
        m_transition->m_machine = this;
        m_transition->m_previousStateId = previousId;
        m_transition->m_previousState = previous;
        m_transition->m_userDataSize = 0;
        m_transition->m_userData = nullptr;
    }
    return m_transition;
}

bool CCoreStateMachine::Start(int32_t id)
{
    // A restart drops the old states without Exit, along with a pending request and pending user
    // data. On a first start, user data set beforehand is kept and reaches Enter.
    if (m_started)
    {
        FreeTransition();
        DeleteAllStates();
        m_userDataPending = 0;
        ClearRequest();
    }
    CCoreState* state = CreateState(id);
    if (!state)
        return false;
    if (!PutOnTop(state))
    {
        delete state;
        return false;
    }
    CCoreStateTransition* record = MakeTransitionRecord(-1, nullptr, CORE_TRANSITION_CHANGE);
    if (!record)
        return false;
    state->Enter(record);
    m_started = 1;
    return true;
}

void CCoreStateMachine::RequestTransition(int32_t id, int32_t kind)
{
    m_requestedStateId = id;
    m_requestedKind = kind;
}

// Prepares the record for the next transition: after a call with 5, the entering state finds a
// size of 4 and the value 5. The previous record is freed at once, and if memory runs out no user
// data is pending.
void CCoreStateMachine::SetTransitionUserData(int32_t value)
{
    FreeTransition();
    m_userDataPending = 0;
    auto* record = new CCoreStateTransition;
    auto* data = static_cast<int32_t*>(CoreAlloc(sizeof(int32_t)));
    if (!record || !data)
    {
        delete record;
        CoreFree(data);
        return;
    }
    CCoreState* current = CurrentState();
    *data = value;
    record->m_kind = CORE_TRANSITION_NONE;
    record->m_machine = this;
    record->m_previousStateId = current ? current->GetStateId() : -1;
    record->m_previousState = current;
    record->m_userDataSize = sizeof(int32_t);
    record->m_userData = data;
    m_transition = record;
    m_userDataPending = 1;
}

// Returns true after a completed transition, and also when the stack is empty with no change to
// retry. False means nothing was requested or the transition failed.
bool CCoreStateMachine::Process()
{
    CCoreState* current = CurrentState();
    if (!current)
    {
        // A change whose new state could not be made leaves the stack empty with the request
        // in place: it is tried again every frame until a screen exists.
        if (m_started && m_requestedKind == CORE_TRANSITION_CHANGE)
            return ChangeState();
        return true;
    }
    // Transitions wait until this call returns, because they may delete the state whose code is
    // running.
    current->Process(this);
    switch (m_requestedKind)
    {
    case CORE_TRANSITION_NONE:
        return false;
    case CORE_TRANSITION_CHANGE:
        return ChangeState();
    case CORE_TRANSITION_PUSH:
        return PushState();
    case CORE_TRANSITION_POP:
        return PopState();
    default:
        CoreDebugPrint("CCoreStateMachine::Process UNKNOWN TRANSITION TYPE Requested");
        return false;
    }
}

// The common end of a change and a push: the requested state is made, put on top and entered
// with the transition record; on failure it is not kept and the request stays for a retry.
bool CCoreStateMachine::EnterRequestedState(CCoreStateTransition* record)
{
    if (!record)
        return false;
    CCoreState* state = CreateState(m_requestedStateId);
    if (!state)
        return false;
    if (!PutOnTop(state))
    {
        delete state;
        return false;
    }
    // Cleared before Enter, so that a request made inside Enter survives for the next Process.
    ClearRequest();
    state->Enter(record);
    return true;
}

// Replaces the whole stack, though just the top state gets Exit. With 2 on top of 1, a change to 3
// exits 2, deletes both and enters 3 with previous id 2. If 3 cannot be made, the stack stays
// empty and the retry takes that 2 from the kept record.
bool CCoreStateMachine::ChangeState()
{
    CCoreStateTransition* record;
    if (CCoreState* current = CurrentState())
    {
        current->Exit(this);
        // Read now, since the next line deletes the state.
        const int32_t previousId = current->GetStateId();
        DeleteAllStates();
        record = MakeTransitionRecord(previousId, nullptr, CORE_TRANSITION_CHANGE);
    }
    else if (!m_userDataPending && m_transition && m_transition->m_kind == CORE_TRANSITION_CHANGE)
        record = m_transition; // a retry: the record of the failed attempt still holds
    else
        record = MakeTransitionRecord(m_transition ? m_transition->m_previousStateId : -1, nullptr,
                                      CORE_TRANSITION_CHANGE);
    return EnterRequestedState(record);
}

// The covered state gets Exit but stays alive, and is entered again when a pop uncovers it.
// Process comes here just with a state on the stack, so current is not tested.
bool CCoreStateMachine::PushState()
{
    CCoreState* current = CurrentState();
    current->Exit(this);
    CCoreStateTransition* record =
        MakeTransitionRecord(current->GetStateId(), current, CORE_TRANSITION_PUSH);
    return EnterRequestedState(record);
}

bool CCoreStateMachine::PopState()
{
    CCoreState* current = CurrentState();
    current->Exit(this);
    const int32_t previousId = current->GetStateId();

    // Stays 1 when the requested id is not on the stack.
    int32_t levels = 1;
    if (m_requestedStateId != -1)
    {
        int32_t position = 0;
        for (CCoreListNode* node = m_stack.GetHead(); node; node = node->m_next, ++position)
        {
            auto* state = reinterpret_cast<CCoreState*>(node->m_data);
            if (state && state->GetStateId() == m_requestedStateId)
            {
                // The position equals the number of states above the target: in 7, 5, 3 from the
                // top, a pop to 3 finds position 2 and removes 7 and 5. Asking for the current id
                // gives 0, so that state exits and is entered again.
                levels = position;
                break;
            }
        }
    }
    // States below the old top are deleted without another Exit, having had theirs when they were
    // covered.
    for (int32_t removed = 0; removed < levels; ++removed)
    {
        CCoreListNode* head = m_stack.GetHead();
        if (!head)
            return false;
        auto* state = reinterpret_cast<CCoreState*>(head->m_data);
        if (!m_stack.Remove(head))
            return false;
        delete state;
    }

    CCoreStateTransition* record = MakeTransitionRecord(previousId, nullptr, CORE_TRANSITION_POP);
    ClearRequest();
    CCoreState* top = CurrentState();
    // Popping the last state leaves nothing to enter and the stack empty.
    if (top && record)
        top->Enter(record);
    return record != nullptr;
}
