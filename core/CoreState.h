#pragma once

#include "core/CoreAlloc.h"

#include <cstdint>

class CCoreStateMachine;
struct CCoreStateTransition;

// One screen. The machine's factory makes states with new (CoreAlloc) and deletes them
// through the virtual destructor; a state must not keep the transition record it is given,
// which lives only until the next transition.
class CCoreState : public CCoreAllocated
{
public:
    explicit CCoreState(int32_t id) : m_stateId(id) {}
    virtual ~CCoreState() = default;

    virtual void Enter(CCoreStateTransition* record) = 0;
    virtual void Process(CCoreStateMachine* machine) = 0;
    virtual void Exit(CCoreStateMachine* machine) = 0;

    int32_t GetStateId() const { return m_stateId; }

private:
    int32_t m_stateId;
};
