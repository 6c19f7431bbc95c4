#pragma once

#include "wordgame/OrvexPlayer.h"
#include "wordgame/OrvexSearchSupport.h"
#include "wordgame/RackEvaluator.h"

#include <cstdint>
#include <string>

// The pre-endgame search's own record and its figures, shared by the files of its steps: the
// search and its bounding, the refinement of the candidates by the replies, and the three-ply
// look.
namespace OrvexPreEndgame
{
inline constexpr int32_t kListSize = 20;
inline constexpr int32_t kAnswerListSize = 10;
inline constexpr int32_t kWholeRack = CRackEvaluator::kSubsets - 1;
inline constexpr float kGoOutBonus = 20.0f;
inline constexpr int32_t kDeeperLookGap = 15;
inline constexpr float kStartingValue = -1000000.0f;
// The value of a line whose reply cannot be played.
inline constexpr int32_t kNoLine = 100000;
inline constexpr int32_t kImpossibleLine = 1000;
inline constexpr float kDeepMargin = 5.0f;

// Situation codes of the answer, which choose its table of winning chances.
inline constexpr int16_t kCodeSingledOut = 0;
inline constexpr int16_t kCodeBounded = 1;
inline constexpr int16_t kCodeThreePly = 2;
inline constexpr int16_t kCodeGoesOut = 3;
inline constexpr int16_t kCodeOpponentGoesOut = 4;
inline constexpr int16_t kCodeEqualBounds = 5;

inline float Total(const CMove& move)
{
    return static_cast<float>(move.m_score) + move.m_value;
}

inline int32_t TruncatedTotal(const CMove& move)
{
    return static_cast<int32_t>(Total(move));
}

inline bool SamePlacement(const CMove& a, const CMove& b)
{
    return a.m_rackSlots == b.m_rackSlots && a.m_line == b.m_line && a.m_start == b.m_start &&
           a.m_across == b.m_across;
}
} // namespace OrvexPreEndgame

// Everything one pre-endgame search keeps; its call owns it.
struct COrvexPlayer::CPreEndgameSearch : CSearchContext
{
    using CSearchContext::CSearchContext;

    struct CDeep
    {
        CMove m_move;
        bool m_done;
        int32_t m_upper;
    };

    CMove m_own[OrvexPreEndgame::kListSize];
    int32_t m_ownCount = 0;
    CMove m_opponentList[OrvexPreEndgame::kListSize];
    CEndgameReplyTables m_replies;
    CEndgameReplies m_replyList;
    CDeep m_deep[OrvexPreEndgame::kListSize];
    int32_t m_deepCount = 0;
    CMoveEntry m_refutations[OrvexPreEndgame::kListSize];
    int32_t m_refutationCount = 0;
    CMove m_best;

    // The side to move, whose move is searched, and its opponent.
    int32_t m_ownSeat = 0;
    int32_t m_otherSeat = 0;
    std::string m_ownRack;
    std::string m_opponentRack;
    TileCounts m_ownCounts = {};
    TileCounts m_opponentCounts = {};
    int32_t m_ownPoints = 0;
    int32_t m_opponentPoints = 0;

    // The bounds of the own move last bounded.
    int32_t m_lower = 0;
    int32_t m_upper = 0;
    int32_t m_leavePoints = 0;
    const CMoveEntry* refuting = nullptr;
    bool m_deeper = false;
    bool m_boundedByLetter = false;

    // Opponent replies valued after one own move.
    uint16_t m_candidateLeave = 0;
    int32_t m_candidateLeavePoints = 0;
    int32_t m_reachMax = 0;

    // The reply whose squares the own moves are looked for at, and own answers of the
    // three-ply look.
    const CMove* refuted = nullptr;
    bool m_answering = false;
    uint16_t m_answeredLeave = 0;
    CMove m_one[1];
    CMove m_work[OrvexPreEndgame::kAnswerListSize];

    void AddDeep(const CMove& move, int32_t bound)
    {
        if (m_deepCount < OrvexPreEndgame::kListSize)
            m_deep[m_deepCount++] = {move, false, bound};
    }
    void AddRefutation(const CMove& move)
    {
        AppendMoveEntry(m_refutations, OrvexPreEndgame::kListSize, m_refutationCount, move);
    }
    const CMoveEntry* FirstRefutation() const
    {
        return m_refutationCount > 0 ? &m_refutations[0] : nullptr;
    }
};
