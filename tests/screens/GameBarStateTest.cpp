/*
 * Checks CGameBarState against a second, hand-written table of button looks. One test walks every
 * combination of the listed modes, phases, flags and answers, drives a fresh state into it through
 * the setters, asks for the looks in one call and compares them with the table. The other test
 * sends a single state a run of turn phase codes and checks which requests and which phase remain.
 */
#include "screens/GameBarState.h"

#include <gtest/gtest.h>

namespace
{
// Button 14 has this look in every situation, and byPhase falls back to it for phase 8, which has
// no column of its own.
constexpr int16_t K = GAMEBAR_LOOK_KEEP;

struct CSituation
{
    // N must equal mode == 0: Reach skips SetMiniGameMode when N is set, so a disagreeing pair
    // would make the table describe another state than the one built.
    bool N, P, M, C, A, T, H, G;
    int32_t ph, mode;
    CGameBarAnswers q;
};

// The look table written out rule by rule, first match wins, apart from the code under test.
int16_t ExpectedLook(int button, const CSituation& s)
{
    const bool m56 = s.mode == 5 || s.mode == 6;
    const bool m14 = s.mode >= 1 && s.mode <= 4;
    const auto byPhase = [&](int16_t p0, int16_t p1, int16_t p2) -> int16_t {
        return s.ph == 0 ? p0 : s.ph == 1 ? p1 : s.ph == 2 ? p2 : K;
    };
    // In modes 1 to 4 only the switch counts. In a normal game it counts only while a move request
    // stands and no popup is open: on with N and M set and P clear gives 0, and setting P turns
    // that into 1.
    const auto help = [&](bool on) -> int16_t
    {
        if (m56 || s.ph == 8)
            return 1;
        if (!s.N)
            return on ? 0 : 1;
        if (s.M && !s.P)
            return on ? 0 : 1;
        return 1;
    };
    // The computer playing a round leaves the way out of it open.
    const bool leavingBlocked = s.P && !(m14 && s.q.m_activeAutoCommit);
    switch (button)
    {
    case 1:
        // Tested before the popup, so in phase 8 even an open popup leaves this look at 0.
        if (s.ph == 8)
            return 0;
        if (leavingBlocked)
            return 1;
        if (!s.M && s.q.m_computerToMove)
            return 1;
        return 0;
    case 2:
        return m56 || leavingBlocked ? 1 : 0;
    case 3:
        return help(s.G);
    case 10:
        return help(s.H);
    case 4:
        return s.ph == 8 || s.P ? 1 : 0;
    case 5:
        if (m14 && s.q.m_lesson12)
            return 1;
        if (s.ph == 8 || s.P)
            return 1;
        return s.ph == 0 ? 0 : 2;
    case 11:
        return s.ph == 8 || s.P || s.ph == 0 ? 2 : 0;
    // Buttons 6 and 12 are a pair: in phases 0 to 2 exactly one of them has look 2. With a move
    // request in a normal game and no popup, phase 0 gives 2 and 0, phase 1 gives 1 and 2, phase 2
    // gives 0 and 2.
    case 6:
        if (!s.N)
            return s.ph == 2 ? 0 : 1;
        return s.M && !s.P ? byPhase(2, 1, 0) : 2;
    case 12:
        if (!s.N)
            return 2;
        return s.M && !s.P ? byPhase(0, 2, 2) : 1;
    case 9:
        if (s.N && !s.q.m_canExchange)
            return 1;
        return s.M && !s.P ? byPhase(s.mode == 0 ? 0 : 1, 1, 1) : 1;
    case 7:
        if (s.P)
            return 1;
        return s.T && s.M && s.N ? 0 : 1;
    case 8:
        if (s.A)
            return 2;
        if (s.P)
            return 1;
        if (s.C)
            return s.q.m_canChallenge ? 0 : 1;
        return 1;
    case 13:
        if (m56)
            return 1;
        if (m14)
            return 0;
        if (s.A)
            return s.P ? 1 : 0;
        return 2;
    case 22:
        if (m14)
            return s.q.m_activeGameInProgress && !s.q.m_activeAutoCommit ? 0 : 1;
        return 2;
    case 23:
        if (m14)
            return s.q.m_activeAutoCommit ? 1 : 0;
        return 2;
    case 14:
        return K;
    default:
        return 2;
    }
}

// The order matters. Set comes first because it returns the state to a normal game in phase 0. The
// phase goes in before codes 4 and 5, which raise requests on top of it; sent afterwards, phase 8
// would drop the move request again.
CGameBarState Reach(const CSituation& s)
{
    CGameBarState state;
    state.Set(2, s.A, s.T);
    if (!s.N)
        state.SetMiniGameMode(s.mode);
    state.SetHints(s.H);
    state.SetGuides(s.G);
    state.SetPopupOpen(s.P);
    state.SetTurnPhase(s.ph);
    if (s.M)
        state.SetTurnPhase(4);
    if (s.C)
        state.SetTurnPhase(5);
    return state;
}
} // namespace

TEST(GameBarStateTest, EveryButtonOverEverySituationFollowsTheLookTable)
{
    int32_t mismatches = 0;
    // 7 modes, 4 phases, 128 flag sets and 64 answer sets make 229,376 situations, each checked
    // for every button.
    for (int32_t mode = 0; mode <= 6; ++mode)
        for (int32_t ph : {0, 1, 2, 8})
            for (int flags = 0; flags < (1 << 7); ++flags)
                for (int answers = 0; answers < (1 << 6); ++answers)
                {
                    CSituation s{};
                    s.N = mode == 0;
                    s.mode = mode;
                    s.ph = ph;
                    s.P = flags & 1;
                    s.M = flags & 2;
                    s.C = flags & 4;
                    s.A = flags & 8;
                    s.T = flags & 16;
                    s.H = flags & 32;
                    s.G = flags & 64;
                    s.q = {bool(answers & 1), bool(answers & 2),  bool(answers & 4),
                           bool(answers & 8), bool(answers & 16), bool(answers & 32)};
                    const CGameBarLooks looks = Reach(s).Looks(s.q);
                    // Buttons count from 1 and the looks from 0. The counter rises only on a
                    // mismatch, so the first ten are printed and the rest are merely counted.
                    for (int button = 1; button <= kGameBarButtons; ++button)
                        if (looks[size_t(button - 1)] != ExpectedLook(button, s) &&
                            ++mismatches <= 10)
                            ADD_FAILURE() << "button " << button << " mode " << mode << " ph " << ph
                                          << " flags " << flags << " answers " << answers
                                          << ": look " << looks[size_t(button - 1)] << " expected "
                                          << ExpectedLook(button, s);
                }
    EXPECT_EQ(mismatches, 0);
}

TEST(GameBarStateTest, TurnEventsSetAndClearTheRequests)
{
    CGameBarState state;
    state.Set(3, false, true);
    state.SetTurnPhase(4);
    state.SetTurnPhase(5);
    EXPECT_TRUE(state.HasMoveRequest() && state.HasChallengeRequest());
    state.SetTurnPhase(6);
    EXPECT_FALSE(state.HasMoveRequest());
    EXPECT_TRUE(state.HasChallengeRequest());
    state.SetTurnPhase(7);
    EXPECT_FALSE(state.HasChallengeRequest());
    state.SetTurnPhase(2);
    state.SetTurnPhase(4);
    // Code 3 withdraws the move request but is not stored as a phase: the 2 set before it is still
    // there.
    state.SetTurnPhase(3);
    EXPECT_FALSE(state.HasMoveRequest());
    EXPECT_EQ(state.GetTurnPhase(), 2);
    state.SetTurnPhase(4);
    state.SetTurnPhase(8);
    EXPECT_EQ(state.GetTurnPhase(), 8);
    EXPECT_FALSE(state.HasMoveRequest());
    state.SetMiniGameMode(3);
    EXPECT_EQ(state.GetTurnPhase(), 8) << "a training mode keeps the phase";
    // Unlike a training mode, Set starts over: it leaves mode 3 and takes the phase from 8 back to
    // 0.
    state.Set(2, false, false);
    EXPECT_TRUE(state.IsNormalGame());
    EXPECT_EQ(state.GetTrainingMode(), 0);
    EXPECT_EQ(state.GetTurnPhase(), 0);
}
