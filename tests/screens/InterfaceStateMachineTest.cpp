/*
 * Tests which ids the interface factory turns into screens, and the order in which a state machine
 * runs Exit and Enter on its screens. The factory test calls CreateState directly, without
 * starting the machine. The others run a CToyMachine whose CRecordingScreens append a line to
 * g_log for each Enter and Exit, so a walk through screens is compared as a list of strings. The
 * log is global: each of these tests clears it after Start, which has by then entered screen 1.
 */
#include "screens/InterfaceStateMachine.h"
#include "core/CoreState.h"
#include "core/CoreStateMachine.h"
#include "screens/InterfaceStateIds.h"
#include "screens/MenuScreenState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The screens of this build; every other id is refused like an id outside the table.
TEST(InterfaceStateMachine, MakesTheScreensOfThisBuildAndRefusesEveryOtherId)
{
    std::vector<int32_t> built = {INTERFACE_GAME, INTERFACE_OPENING_MOVIES, INTERFACE_CREDITS,
                                  INTERFACE_ABOUT, INTERFACE_HELP};
    const std::vector<int32_t> later = {INTERFACE_OPTIONS_MAIN,  INTERFACE_DISPLAY_OPTIONS,
                                        INTERFACE_AUDIO_OPTIONS, INTERFACE_MAIN_MENU,
                                        INTERFACE_LOGIN,         INTERFACE_NEW_GAME,
                                        INTERFACE_ADD_ORVEX};
    built.insert(built.end(), later.begin(), later.end());
    for (int32_t option : {INTERFACE_PLAYER_OPTIONS, INTERFACE_PREFERENCES, INTERFACE_PLAYER_DB})
        built.push_back(option);
    built.insert(built.end(),
                 {INTERFACE_LOAD_GAME, INTERFACE_SAVE_GAME, INTERFACE_CUSTOM_DICTIONARY});
    built.insert(built.end(), {INTERFACE_CHOOSE_SCHOOL, INTERFACE_SCHOOL});
    const std::vector<int32_t> network = {
        INTERFACE_NETWORK_CONNECTION, INTERFACE_NETWORK_LOBBY,      INTERFACE_NETWORK_HOST_IPX,
        INTERFACE_NETWORK_HOST_TCPIP, INTERFACE_NETWORK_JOIN_TCPIP, INTERFACE_NETWORK_JOIN_IPX,
        INTERFACE_MODEM_ANSWER,       INTERFACE_MODEM_DIAL};
    built.insert(built.end(), network.begin(), network.end());
    CInterfaceStateMachine machine;
    // The range starts below zero and ends past INTERFACE_STATE_COUNT, so ids on both sides of the
    // table are asked for as well.
    for (int32_t id = -2; id <= INTERFACE_STATE_COUNT + 1; ++id)
    {
        SCOPED_TRACE(id);
        // The caller owns what CreateState returns; the pointer frees each screen before the next
        // id is tried.
        std::unique_ptr<CCoreState> state(machine.CreateState(id));
        const bool expected = std::find(built.begin(), built.end(), id) != built.end();
        ASSERT_EQ(state != nullptr, expected);
        if (state)
        {
            EXPECT_EQ(state->GetStateId(), id);
        }
    }
    // Making a screen does not make it current; that takes a transition.
    EXPECT_EQ(machine.GetCurrentState(), nullptr);
}

// Shared by all recording screens and kept between tests, so it must be cleared before a walk is
// compared.
std::vector<std::string> g_log;

// A screen that writes what happens to it: "enter ID kind K from P param V|none", "exit ID".
class CRecordingScreen : public CCoreState
{
public:
    explicit CRecordingScreen(int32_t id) : CCoreState(id) {}
    // A missing record is logged as kind -9, which no transition here uses, so it cannot pass for
    // a change, 0. The parameter is printed only if one was given, which keeps a given 0 apart
    // from none.
    void Enter(CCoreStateTransition* record) override
    {
        int32_t parameter = 0;
        const bool given = ReadScreenParameter(record, &parameter);
        g_log.push_back("enter " + std::to_string(GetStateId()) + " kind " +
                        std::to_string(record ? record->m_kind : -9) + " from " +
                        std::to_string(PreviousScreen(record)) + " param " +
                        (given ? std::to_string(parameter) : std::string("none")));
    }
    void Process(CCoreStateMachine*) override {}
    void Exit(CCoreStateMachine*) override
    {
        g_log.push_back("exit " + std::to_string(GetStateId()));
    }
};

class CToyMachine : public CCoreStateMachine
{
public:
    // Ids 0 to 99 give a new screen, which the caller takes over. Any other id gives null and is
    // counted, so a test can tell how often the machine asked.
    CCoreState* CreateState(int32_t id) override
    {
        if (id >= 0 && id < 100)
            return new CRecordingScreen(id);
        ++m_refused;
        return nullptr;
    }
    int32_t m_refused = 0;
};

// One request. The parameter counts only with withParameter set; otherwise none is handed to the
// machine.
struct SStep
{
    int32_t id;
    int32_t kind;
    bool withParameter;
    int32_t parameter;
};

// A row of steps with the log lines expected from them and the id that must be current at the end.
// The lines of the start are not part of the log.
struct SWalk
{
    const char* name;
    std::vector<SStep> steps; // one transition a frame, after the start at 1
    std::vector<std::string> log;
    int32_t current;
};

// The kinds in the log are 0 for a change, 1 for a push and 2 for a pop. A covered screen gets its
// Exit when it is covered, though it stays on the stack. That is why the pop from 6 straight to 1
// logs nothing for 5: it left when 6 was pushed. Id 42 is one the toy machine could make, but with
// 1, 5 and 6 on the stack the pop to it ends at 5.
TEST(ScreenPattern, TransitionsAsTheScreensSeeThem)
{
    const std::vector<SWalk> walks = {
        {"a push covers, the pop enters the screen below again with kind 2",
         {{5, CORE_TRANSITION_PUSH, false, 0}, {-1, CORE_TRANSITION_POP, false, 0}},
         {"exit 1", "enter 5 kind 1 from 1 param none", "exit 5",
          "enter 1 kind 2 from 5 param none"},
         1},
        {"a pop to an id not on the stack goes back one",
         {{5, CORE_TRANSITION_PUSH, false, 0},
          {6, CORE_TRANSITION_PUSH, false, 0},
          {42, CORE_TRANSITION_POP, false, 0}},
         {"exit 1", "enter 5 kind 1 from 1 param none", "exit 5",
          "enter 6 kind 1 from 5 param none", "exit 6", "enter 5 kind 2 from 6 param none"},
         5},
        {"a pop to the current id runs its Exit and then its Enter",
         {{5, CORE_TRANSITION_PUSH, false, 0}, {5, CORE_TRANSITION_POP, false, 0}},
         {"exit 1", "enter 5 kind 1 from 1 param none", "exit 5",
          "enter 5 kind 2 from 5 param none"},
         5},
        {"a pop down to an id",
         {{5, CORE_TRANSITION_PUSH, false, 0},
          {6, CORE_TRANSITION_PUSH, false, 0},
          {1, CORE_TRANSITION_POP, true, 3}},
         {"exit 1", "enter 5 kind 1 from 1 param none", "exit 5",
          "enter 6 kind 1 from 5 param none", "exit 6", "enter 1 kind 2 from 6 param 3"},
         1},
        {"a parameter, then none even though the one before carried one",
         {{9, CORE_TRANSITION_PUSH, true, 4}, {10, CORE_TRANSITION_PUSH, false, 0}},
         {"exit 1", "enter 9 kind 1 from 1 param 4", "exit 9", "enter 10 kind 1 from 9 param none"},
         10},
        {"a change leaves the new screen alone on the stack",
         {{5, CORE_TRANSITION_PUSH, false, 0}, {0, CORE_TRANSITION_CHANGE, false, 0}},
         {"exit 1", "enter 5 kind 1 from 1 param none", "exit 5",
          "enter 0 kind 0 from 5 param none"},
         0},
    };
    for (const SWalk& walk : walks)
    {
        SCOPED_TRACE(walk.name);
        CToyMachine machine;
        ASSERT_TRUE(machine.Start(1));
        g_log.clear();
        for (const SStep& step : walk.steps)
        {
            // The parameter belongs to the request just made, so it is set after the request and
            // before Process carries it out. It does not last: the next request without one logs
            // "none".
            machine.RequestTransition(step.id, step.kind);
            if (step.withParameter)
                machine.SetTransitionUserData(step.parameter);
            machine.Process();
        }
        EXPECT_EQ(g_log, walk.log);
        EXPECT_EQ(machine.GetCurrentStateId(), walk.current);
    }
}

TEST(ScreenPattern, TheLaterOfTwoRequestsInAFrameWins)
{
    CToyMachine machine;
    ASSERT_TRUE(machine.Start(1));
    g_log.clear();
    machine.RequestTransition(5, CORE_TRANSITION_PUSH);
    machine.RequestTransition(7, CORE_TRANSITION_PUSH);
    // A single Process runs for both requests. Screen 5 appears nowhere in the log, and 7 is
    // entered from 1, so the first request was replaced and not queued.
    machine.Process();
    EXPECT_EQ(g_log, (std::vector<std::string>{"exit 1", "enter 7 kind 1 from 1 param none"}));
}

// A change to an id the factory refuses empties the stack and stays asked for: the factory is
// asked again every frame.
TEST(ScreenPattern, AnIdTheFactoryRefusesLeavesTheRequestPending)
{
    CToyMachine machine;
    ASSERT_TRUE(machine.Start(1));
    g_log.clear();
    machine.RequestTransition(500, CORE_TRANSITION_CHANGE);
    // Counted after the request, so that only what the three frames ask for is measured: one
    // refusal a frame.
    const int32_t asked = machine.m_refused;
    machine.Process();
    machine.Process();
    machine.Process();
    EXPECT_EQ(machine.m_refused - asked, 3);
    // With the stack empty the current id is -1. Screen 1 got its Exit once, not again in each
    // frame the request stays pending.
    EXPECT_EQ(machine.GetCurrentStateId(), -1);
    EXPECT_EQ(g_log, std::vector<std::string>{"exit 1"});
}
} // namespace
