/*
 * Checks a stack of states whose top one is current. RequestTransition only stores a request; the
 * next Process first runs the current state and then carries the request out. A factory and states
 * that write their calls to a shared log make the order testable, and Take empties the log between
 * steps. Process returns true after a transition or when the stack is empty with nothing pending,
 * and false when the current state merely ran or the transition failed. Kinds are logged as
 * numbers: 0 change, 1 push, 2 pop.
 */
#include "core/CoreStateMachine.h"

#include "tests/core/CoreTestSupport.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace
{
using Log = std::vector<std::string>;

// What the states and the factory do, and the log of it; it outlives the machine.
struct SScript
{
    Log log;
    // CreateState returns null for these ids.
    std::set<int32_t> refuse;
    // A request the state requestFrom makes from its Process, once.
    int32_t requestFrom = -1, requestId = -1, requestKind = -1;

    // Swapping with an empty local clears the log, so a comparison sees only the calls since the
    // last Take.
    Log Take()
    {
        Log taken;
        taken.swap(log);
        return taken;
    }
};

class CLoggedState : public CCoreState
{
public:
    CLoggedState(int32_t id, SScript* script, CCoreStateMachine* machine)
        : CCoreState(id), m_script(script), m_machine(machine)
    {
    }
    ~CLoggedState() override { m_script->log.push_back("delete " + std::to_string(GetStateId())); }

    void Enter(CCoreStateTransition* record) override
    {
        std::string line = "enter " + std::to_string(GetStateId()) + " kind " +
                           std::to_string(record->m_kind) + " from " +
                           std::to_string(record->m_previousStateId);
        // In these tests only a push sets this, as the covered state stays alive below the new
        // one. A change or a pop gives just the id of the state that was left.
        if (record->m_previousState)
            line += " over " + std::to_string(record->m_previousState->GetStateId());
        if (record->m_userData)
            line += " data " + std::to_string(*record->m_userData) + " size " +
                    std::to_string(record->m_userDataSize);
        EXPECT_EQ(record->m_machine, m_machine);
        m_script->log.push_back(line);
    }
    void Process(CCoreStateMachine* machine) override
    {
        m_script->log.push_back("process " + std::to_string(GetStateId()));
        // Cleared after use so that the request is made once; -1 matches no id the factory serves.
        if (m_script->requestFrom == GetStateId())
        {
            machine->RequestTransition(m_script->requestId, m_script->requestKind);
            m_script->requestFrom = -1;
        }
    }
    void Exit(CCoreStateMachine*) override
    {
        m_script->log.push_back("exit " + std::to_string(GetStateId()));
    }

private:
    SScript* m_script;
    CCoreStateMachine* m_machine;
};

// The factory serves the ids 0 to 9, unless the script refuses them.
class CLoggingMachine : public CCoreStateMachine
{
public:
    explicit CLoggingMachine(SScript& script) : m_script(script) {}
    CCoreState* CreateState(int32_t id) override
    {
        if (id < 0 || id > 9 || m_script.refuse.count(id))
        {
            m_script.log.push_back("refuse " + std::to_string(id));
            return nullptr;
        }
        m_script.log.push_back("create " + std::to_string(id));
        // The machine owns the result and deletes it. The state gets the address of the script
        // itself, not of this object's reference member, so its destructor can still log while the
        // base class tears the stack down.
        return new CLoggedState(id, &m_script, this);
    }

private:
    SScript& m_script;
};

// Starts with state 1 and pushes 2 and 3.
void StartWithThreeStates(CLoggingMachine& machine, SScript& script)
{
    // A failed ASSERT leaves only this helper, not the calling test.
    ASSERT_TRUE(machine.Start(1));
    // Each push needs its own Process, because a second request would replace the first.
    machine.RequestTransition(2, CORE_TRANSITION_PUSH);
    ASSERT_TRUE(machine.Process());
    machine.RequestTransition(3, CORE_TRANSITION_PUSH);
    ASSERT_TRUE(machine.Process());
    script.Take();
}
} // namespace

TEST(CoreStateMachine, StartEntersTheFirstState)
{
    SScript script;
    CLoggingMachine machine(script);
    EXPECT_TRUE(machine.Process()) << "nothing to do before Start";
    EXPECT_FALSE(machine.Start(42));
    EXPECT_TRUE(machine.Start(1));
    EXPECT_EQ(script.Take(), (Log{"refuse 42", "create 1", "enter 1 kind 0 from -1"}));
    EXPECT_FALSE(machine.Process()) << "no transition requested";
    EXPECT_EQ(script.Take(), (Log{"process 1"}));

    // Start on a running machine deletes the old state before it creates the new one, and records
    // no previous state.
    EXPECT_TRUE(machine.Start(2));
    EXPECT_EQ(script.Take(), (Log{"delete 1", "create 2", "enter 2 kind 0 from -1"}))
        << "no Exit on a restart";
}

TEST(CoreStateMachine, ChangePushAndPop)
{
    struct SCase
    {
        const char* name;
        int32_t id;
        int32_t kind;
        Log log;
    };
    // The stack is 1, 2, 3 with 3 current. Only the current state gets Exit: popping to 1 deletes
    // 3 and then 2, and 2 is not told. An id that is not on the stack pops a single level, while
    // the current id pops nothing and enters 3 again. A change deletes all three before it asks
    // the factory for 4, yet the record still names 3 as the previous state.
    const SCase cases[] = {
        {"pop one level",
         -1,
         CORE_TRANSITION_POP,
         {"process 3", "exit 3", "delete 3", "enter 2 kind 2 from 3"}},
        {"pop to the state two levels down",
         1,
         CORE_TRANSITION_POP,
         {"process 3", "exit 3", "delete 3", "delete 2", "enter 1 kind 2 from 3"}},
        {"pop to an id not on the stack",
         7,
         CORE_TRANSITION_POP,
         {"process 3", "exit 3", "delete 3", "enter 2 kind 2 from 3"}},
        {"pop to the current state",
         3,
         CORE_TRANSITION_POP,
         {"process 3", "exit 3", "enter 3 kind 2 from 3"}},
        {"change deletes the whole stack after the current state's Exit",
         4,
         CORE_TRANSITION_CHANGE,
         {"process 3", "exit 3", "delete 3", "delete 2", "delete 1", "create 4",
          "enter 4 kind 0 from 3"}},
        {"push covers the current state",
         5,
         CORE_TRANSITION_PUSH,
         {"process 3", "exit 3", "create 5", "enter 5 kind 1 from 3 over 3"}},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        SScript script;
        CLoggingMachine machine(script);
        StartWithThreeStates(machine, script);
        machine.RequestTransition(test.id, test.kind);
        EXPECT_TRUE(machine.Process());
        EXPECT_EQ(script.Take(), test.log);
        EXPECT_FALSE(machine.Process()) << "the request was carried out once";
        script.Take();
    }
}

TEST(CoreStateMachine, PushThenChangeLeavesOnlyTheNewState)
{
    SScript script;
    CLoggingMachine machine(script);
    ASSERT_TRUE(machine.Start(1));
    machine.RequestTransition(2, CORE_TRANSITION_PUSH);
    machine.Process();
    script.Take();
    machine.RequestTransition(4, CORE_TRANSITION_CHANGE);
    EXPECT_TRUE(machine.Process());
    EXPECT_EQ(script.Take(), (Log{"process 2", "exit 2", "delete 2", "delete 1", "create 4",
                                  "enter 4 kind 0 from 2"}));
    // Popping the last state enters nothing and leaves the stack empty, which still counts as a
    // transition.
    machine.RequestTransition(-1, CORE_TRANSITION_POP);
    EXPECT_TRUE(machine.Process());
    EXPECT_EQ(script.Take(), (Log{"process 4", "exit 4", "delete 4"})) << "D was the only state";
    EXPECT_TRUE(machine.Process()) << "an empty stack does nothing";
    EXPECT_TRUE(script.Take().empty());
}

TEST(CoreStateMachine, UserDataReachesOnlyTheNextTransition)
{
    SScript script;
    CLoggingMachine machine(script);
    ASSERT_TRUE(machine.Start(1));
    script.Take();
    machine.SetTransitionUserData(7);
    machine.RequestTransition(2, CORE_TRANSITION_PUSH);
    EXPECT_TRUE(machine.Process());
    EXPECT_EQ(script.Take(), (Log{"process 1", "exit 1", "create 2",
                                  "enter 2 kind 1 from 1 over 1 data 7 size 4"}));
    ASSERT_NE(machine.GetTransition(), nullptr);
    EXPECT_EQ(machine.GetTransition()->m_userDataSize, 4u);

    machine.RequestTransition(-1, CORE_TRANSITION_POP);
    EXPECT_TRUE(machine.Process());
    EXPECT_EQ(script.Take(), (Log{"process 2", "exit 2", "delete 2", "enter 1 kind 2 from 2"}));
    // The pop got a fresh record, so the 7 given to the push does not reach it.
    EXPECT_EQ(machine.GetTransition()->m_userData, nullptr);
    EXPECT_EQ(machine.GetTransition()->m_userDataSize, 0u);

    machine.RequestTransition(3, CORE_TRANSITION_CHANGE);
    machine.SetTransitionUserData(-5);
    // Setting user data prepares the next record at once, and GetTransition already returns it:
    // the previous id is filled in, but the kind stays NONE until Process.
    EXPECT_EQ(machine.GetTransition()->m_kind, CORE_TRANSITION_NONE) << "prepared, not yet used";
    EXPECT_EQ(machine.GetTransition()->m_previousStateId, 1);
    EXPECT_TRUE(machine.Process());
    EXPECT_EQ(script.Take(), (Log{"process 1", "exit 1", "delete 1", "create 3",
                                  "enter 3 kind 0 from 1 data -5 size 4"}))
        << "set after the request in the same frame";
}

TEST(CoreStateMachine, TheLastRequestOfAFrameWins)
{
    SScript script;
    CLoggingMachine machine(script);
    ASSERT_TRUE(machine.Start(1));
    script.Take();
    machine.RequestTransition(2, CORE_TRANSITION_PUSH);
    // There is a single slot for a request, so the push is lost and state 2 is never created.
    machine.RequestTransition(3, CORE_TRANSITION_CHANGE);
    EXPECT_TRUE(machine.Process());
    EXPECT_EQ(script.Take(),
              (Log{"process 1", "exit 1", "delete 1", "create 3", "enter 3 kind 0 from 1"}));

    // State 3 asks for the push from inside its own Process. The request is looked at only after
    // that call returns, so one frame runs from process 3 to enter 4.
    script.requestFrom = 3;
    script.requestId = 4;
    script.requestKind = CORE_TRANSITION_PUSH;
    EXPECT_TRUE(machine.Process());
    EXPECT_EQ(script.Take(),
              (Log{"process 3", "exit 3", "create 4", "enter 4 kind 1 from 3 over 3"}))
        << "a request made during Process is carried out in the same frame";
}

TEST(CoreStateMachine, AnUnknownKindOnlyWritesItsText)
{
    CCapturedDebugOutput output;
    SScript script;
    CLoggingMachine machine(script);
    ASSERT_TRUE(machine.Start(1));
    script.Take();
    // Kind 3 is none of the known ones. The state keeps running without an Exit and the request
    // stays pending, so the text is written each frame until a valid request replaces it.
    machine.RequestTransition(2, 3);
    EXPECT_FALSE(machine.Process());
    EXPECT_FALSE(machine.Process());
    EXPECT_EQ(script.Take(), (Log{"process 1", "process 1"}));
    EXPECT_EQ(output.m_text, "CCoreStateMachine::Process UNKNOWN TRANSITION TYPE Requested\n"
                             "CCoreStateMachine::Process UNKNOWN TRANSITION TYPE Requested\n");
    machine.RequestTransition(2, CORE_TRANSITION_PUSH);
    EXPECT_TRUE(machine.Process());
}

TEST(CoreStateMachine, AFailedChangeIsRetriedUntilTheScreenExists)
{
    SScript script;
    CLoggingMachine machine(script);
    ASSERT_TRUE(machine.Start(1));
    script.Take();
    script.refuse.insert(5);
    machine.SetTransitionUserData(9);
    machine.RequestTransition(5, CORE_TRANSITION_CHANGE);
    EXPECT_FALSE(machine.Process());
    // State 1 is deleted before the factory refuses 5, so the stack is empty for now.
    EXPECT_EQ(script.Take(), (Log{"process 1", "exit 1", "delete 1", "refuse 5"}));
    // There is no state to process, but the pending request is tried again; its failure makes the
    // result false, unlike an empty stack without a request.
    EXPECT_FALSE(machine.Process());
    EXPECT_EQ(script.Take(), (Log{"refuse 5"}));
    script.refuse.clear();
    EXPECT_TRUE(machine.Process());
    EXPECT_EQ(script.Take(), (Log{"create 5", "enter 5 kind 0 from 1 data 9 size 4"}))
        << "the retry keeps the transition's record";
    EXPECT_FALSE(machine.Process());
    EXPECT_EQ(script.Take(), (Log{"process 5"}));
}

TEST(CoreStateMachine, AFailedPushLeavesTheCurrentStateAndTheRequest)
{
    SScript script;
    CLoggingMachine machine(script);
    ASSERT_TRUE(machine.Start(1));
    script.Take();
    script.refuse.insert(6);
    machine.RequestTransition(6, CORE_TRANSITION_PUSH);
    // State 1 stays on the stack, so the retry processes it and calls its Exit again with no Enter
    // in between. An Exit must bear being called twice in a row.
    EXPECT_FALSE(machine.Process());
    EXPECT_EQ(script.Take(), (Log{"process 1", "exit 1", "refuse 6"}));
    script.refuse.clear();
    EXPECT_TRUE(machine.Process());
    EXPECT_EQ(script.Take(),
              (Log{"process 1", "exit 1", "create 6", "enter 6 kind 1 from 1 over 1"}));
}

TEST(CoreStateMachine, OutOfMemoryFailsTheTransitionWithoutHarm)
{
    SScript script;
    CLoggingMachine machine(script);
    ASSERT_TRUE(machine.Start(1));
    script.Take();
    machine.RequestTransition(2, CORE_TRANSITION_PUSH);
    {
        // The failure lasts for this block. The transition stops after Exit and before the factory
        // is asked, since the log shows neither a create nor a refuse.
        CAllocationFailure failure(0);
        EXPECT_FALSE(machine.Process());
        machine.SetTransitionUserData(3);
    }
    EXPECT_EQ(script.Take(), (Log{"process 1", "exit 1"}));
    EXPECT_EQ(machine.GetTransition(), nullptr) << "nothing pending without memory";
    // The request outlived the failure but the value 3 did not: the new state is entered without
    // data.
    EXPECT_TRUE(machine.Process());
    EXPECT_EQ(script.Take(),
              (Log{"process 1", "exit 1", "create 2", "enter 2 kind 1 from 1 over 1"}));
}

TEST(CoreStateMachine, DestroyingTheMachineDeletesItsStatesWithoutExit)
{
    SScript script;
    {
        CLoggingMachine machine(script);
        StartWithThreeStates(machine, script);
        // Prepares a record that no transition will use, so the machine is destroyed while still
        // holding one.
        machine.SetTransitionUserData(1);
    }
    EXPECT_EQ(script.Take(), (Log{"delete 3", "delete 2", "delete 1"}));
}
