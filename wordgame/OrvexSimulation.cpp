/*
 * Chooses a move by playing candidates out against dealt opponent racks and comparing the average
 * outcome. Simulate settles which method applies, has candidates gathered from the look-ahead and
 * static searches, and hands them to RunSimulation, which either runs through the possible
 * opponent racks or samples deals until the field is decided. Both ways go through Rollout, which
 * plays on the player's own game and restores it before returning. These steps share the
 * generator's candidate list pointer and aim it at lists of their own, so the caller's list is
 * saved first and put back afterwards.
 */
#include "wordgame/OrvexPlayer.h"

#include "plat/PlatClock.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/OrvexSearchSupport.h"
#include "wordgame/SimulationDealer.h"
#include "wordgame/SubRacks.h"
#include "wordgame/SubtractiveRng.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr int32_t kMostCandidates = 50;
constexpr int32_t kGatherListSize = 10;
constexpr int32_t kRackTiles = 7;
constexpr int32_t kMostIterations = 1000;
constexpr uint32_t kSimulationTimeLimitMs = 1000000;
constexpr int32_t kEndlessPlies = 200000000;
// Rollout also tests its limit against this one: only a limit above it has the endgame solved,
// otherwise the rollout stops where the endgame begins.
constexpr int32_t kShortPlies = 2;
constexpr int32_t kLookAheadUnseen = 16;
constexpr int32_t kSampledPoolTiles = 128;

// Source tags of the candidates: the look-ahead's list, its two extra lists, the static list.
constexpr int16_t kLookAheadCandidate = 0;
constexpr int16_t kByReplyCandidate = 1;
constexpr int16_t kByRiskCandidate = 2;
constexpr int16_t kStaticCandidate = 3;
constexpr int32_t kMostExtraTaken = 5;

// During a simulation m_value holds the mean rollout result, which leaves out the candidate's own
// score, so the two can be added.
float Total(const CMove& move)
{
    return static_cast<float>(move.m_score) + move.m_value;
}

void SortByTotal(CMove* moves, int32_t count)
{
    std::stable_sort(moves, moves + count,
                     [](const CMove& a, const CMove& b) { return Total(a) > Total(b); });
}

// What the exhaustive way's enumeration of opponent racks needs.
struct CExhaustiveContext
{
    COrvexPlayer* player;
    const uint16_t* unseen;
    double weightSoFar;
    CMove* candidates;
    int32_t count;
    int64_t rollouts;
    CSubtractiveRng* rng;
};

} // namespace

// Expects a prepared generator: the unseen count, the answer list and its capacity are read from
// it before anything here sets them.
EOrvexStrategy COrvexPlayer::Simulate()
{
    if (m_rules->m_gameType == GAME_TERRITORY)
    {
        m_generator.FindStaticBestMove();
        return EOrvexStrategy::Static;
    }
    // Seven or fewer unseen tiles fit on the opponent's rack, so no draws are left to chance and a
    // tree search can take over.
    if (m_generator.m_unseenCount < 8)
    {
        SearchMoveTree(false, 0);
        return EOrvexStrategy::TreeEndgame;
    }
    // The answer goes to the list the caller gave; the steps fill lists of their own meanwhile.
    CMove* const answerList = m_generator.m_candidates;
    const int32_t answerCapacity = m_generator.m_candidateCapacity;
    const std::string rack = m_game->GetRack(m_game->GetSeatOnTurn());
    CMove candidates[kMostCandidates];
    const int32_t count = GatherSimulationCandidates(candidates);
    RunSimulation(candidates, count, answerList, answerCapacity);
    const int32_t filled = std::min(count, answerCapacity);
    m_generator.PrepareSearch(rack.c_str(), answerCapacity);
    m_generator.m_candidateCount = filled;
    return EOrvexStrategy::Simulation;
}

int32_t COrvexPlayer::GatherSimulationCandidates(CMove* candidates)
{
    const std::string rack = m_game->GetRack(m_game->GetSeatOnTurn());
    int32_t count = 0;
    auto take = [&](const CMove* moves, int32_t available, int32_t most, int16_t tag)
    {
        // A duplicate still uses up one of the places its list may fill, because the limit is on
        // the index, not on the moves added.
        for (int32_t index = 0; index < available && index < most && count < kMostCandidates;
             ++index)
        {
            bool known = false;
            for (int32_t other = 0; other < count && !known; ++other)
                known = candidates[other].IsSameMove(moves[index]);
            if (known)
                continue;
            candidates[count] = moves[index];
            candidates[count].m_sourceTag = tag;
            ++count;
        }
    };
    CMove local[kGatherListSize];
    m_generator.PrepareSearch(rack.c_str(), kMostCandidates);
    if (m_generator.m_unseenCount <= kLookAheadUnseen)
    {
        CLookAheadExtraLists extra;
        m_generator.PrepareSearch(rack.c_str(), kGatherListSize);
        m_generator.m_candidates = local;
        LookAhead(&extra);
        take(local, m_generator.m_candidateCount, kGatherListSize, kLookAheadCandidate);
        take(extra.m_byReply, extra.m_byReplyCount, kMostExtraTaken, kByReplyCandidate);
        take(extra.m_byRisk, extra.m_byRiskCount, kMostExtraTaken, kByRiskCandidate);
    }
    m_generator.PrepareSearch(rack.c_str(), kGatherListSize);
    m_generator.m_candidates = local;
    m_generator.FindStaticBestMove();
    take(local, m_generator.m_candidateCount, kGatherListSize, kStaticCandidate);
    // The lists were this step's own.
    m_generator.m_candidates = nullptr;
    m_generator.m_candidateCapacity = 0;
    return count;
}

// Tells whether b can be dropped in favour of a, and if so overwrites b's source tag with the
// number of the deciding rule, 5 to 8, clear of the tags 0 to 3. The test is one-sided, so the
// caller tries both orders.
bool COrvexPlayer::IsDominated(const CMove& a, CMove* b, int32_t iterations, double standardError)
{
    if (iterations <= 16)
        return false;
    const double n = iterations;
    const double ta = Total(a);
    const double tb = Total(*b);
    const double wa = a.m_wins;
    const double wb = b->m_wins;
    // Moves the win count one towards the middle, so that no wins or nothing but wins cannot give
    // a share of 0 or 1 and a deviation of zero.
    auto proportion = [n](double wins) { return 2 * wins <= n ? (wins + 1) / n : (wins - 1) / n; };
    int16_t rule = 0;
    // The pooled share serves the test for a lead of three standard deviations in wins. With 60
    // and 20 wins in 100 iterations the shares are 0.59 and 0.21, p is 0.40 and the deviation
    // about 4.9, so the lead of 40 clears 14.7.
    const double p = (proportion(wa) + proportion(wb)) / 2;
    // A lead of two standard errors in total decides unless the wins speak against it. The last
    // case asks whether b could still catch up by winning everything to come: after 900 of 1000
    // iterations 300 wins can grow to 400 at most, so 400 wins of a settle it if a also leads in
    // total.
    if (ta - tb > 2 * standardError && wa >= wb)
        rule = 5;
    else if (wa > wb && wa - wb > 3 * std::sqrt(n * p * (1 - p)))
        rule = 6;
    else if (iterations > 100 && a.m_rackSlots == b->m_rackSlots && a.m_line == b->m_line &&
             a.m_start == b->m_start && a.m_across == b->m_across && ta >= tb && wa >= wb &&
             a.m_score >= b->m_score)
        rule = 7;
    else if (ta > tb && iterations != kMostIterations && wb + kMostIterations - n <= wa)
        rule = 8;
    if (rule == 0)
        return false;
    b->m_sourceTag = rule;
    return true;
}

// Plays the candidate and what follows against one dealt rack, and returns the points and leave
// value gained after it, own minus opponent's. The candidate's score is not in the result, since
// Total adds it. Wins go straight into the candidate, scaled by weight; short sampled rollouts add
// none.
float COrvexPlayer::Rollout(CMove* candidate, const char* opponentRack, const char* ownDraw,
                            int32_t plyLimit, bool exact, float weight, CSubtractiveRng& rng)
{
    const int32_t own = m_game->GetSeatOnTurn();
    const int32_t other = 1 - own;
    CPositionGuard guard(*m_game);
    m_game->SetRack(other, opponentRack);
    CMove played = *candidate;
    char drawn[kMoveTilesSize + 1] = {};
    std::memcpy(
        drawn, ownDraw,
        std::min({static_cast<size_t>(played.m_tileCount), kMoveTilesSize, std::strlen(ownDraw)}));
    played.SetDrawnTiles(drawn);
    m_game->PlayMove(&played);
    const int32_t ownScore = m_game->GetPlayerScore(own);
    const int32_t otherScore = m_game->GetPlayerScore(other);

    float points[2] = {};
    float values[2] = {};
    CMove best;
    m_generator.m_candidates = &best;
    m_generator.m_candidateCapacity = 1;
    if (exact && m_game->IsEndgame())
    {
        SearchMoveTree(true, ownScore - otherScore);
        const int32_t reply = static_cast<int32_t>(Total(best));
        points[other] = static_cast<float>(reply);
        // Both scores were read after the candidate was played. With 350 against 340 and a reply
        // worth 10 the spread is 0, and half the weight counts as won.
        const int32_t spread = ownScore - reply - otherScore;
        candidate->m_wins += spread > 0 ? weight : spread == 0 ? weight / 2 : 0.0f;
    }
    else
    {
        for (int32_t ply = 0; ply < plyLimit && !m_game->IsGameOver() && !ShouldStop(); ++ply)
        {
            const int32_t mover = m_game->GetSeatOnTurn();
            if (m_game->IsEndgame())
            {
                if (plyLimit > kShortPlies)
                {
                    EndgameFromMover();
                    // The solved ending replaces the leave values of both sides, which no longer
                    // matter once the game is played out. The wins are seen from the mover's side,
                    // hence the complement below.
                    values[mover] = Total(best);
                    values[1 - mover] = 0.0f;
                    candidate->m_wins += weight * (mover == own ? best.m_wins : 1.0f - best.m_wins);
                }
                break;
            }
            m_generator.PrepareSearch(m_game->GetRack(mover), 1);
            m_generator.FindStaticBestMove();
            // Scores add up over the plies, while a value replaces the side's earlier one: only
            // the leave after its last move still counts.
            points[mover] += best.m_score;
            values[mover] = best.m_value;
            CMove move = best;
            m_game->PlayMove(&move);
            m_game->RefillRack(rng);
        }
    }
    guard.Restore();
    // The one-move list was the rollout's own.
    m_generator.m_candidates = nullptr;
    m_generator.m_candidateCapacity = 0;
    return points[own] + values[own] - points[other] - values[other];
}

bool COrvexPlayer::OnOpponentRack(const char* rack, int32_t multiplicity, void* context)
{
    auto& exhaustive = *static_cast<CExhaustiveContext*>(context);
    COrvexPlayer& player = *exhaustive.player;
    uint16_t left[kTileCodes];
    std::memcpy(left, exhaustive.unseen, sizeof left);
    RemoveLetters(left, rack, false);
    char ownDraw[kSampledPoolTiles + 1];
    LettersToString(left, ownDraw, sizeof ownDraw);
    const double weight = multiplicity;
    for (int32_t index = 0; index < exhaustive.count; ++index)
    {
        CMove& candidate = exhaustive.candidates[index];
        const float result = player.Rollout(&candidate, rack, ownDraw, kEndlessPlies, true,
                                            static_cast<float>(weight), *exhaustive.rng);
        ++exhaustive.rollouts;
        // Running mean weighted by multiplicity: a mean of 10 over weight 3 and a result of 2 with
        // weight 1 give (30 + 2) / 4 = 8.
        candidate.m_value =
            static_cast<float>((candidate.m_value * exhaustive.weightSoFar + weight * result) /
                               (exhaustive.weightSoFar + weight));
        if (player.ShouldStop())
            return true;
    }
    // Raised only after the last candidate, because each mean above still needs the weight of the
    // racks before this one.
    exhaustive.weightSoFar += weight;
    return player.ShouldStop();
}

void COrvexPlayer::RunSimulation(CMove* candidates, int32_t count, int32_t capacity)
{
    RunSimulation(candidates, count, m_generator.m_candidates, capacity);
}

void COrvexPlayer::RunSimulation(CMove* candidates, int32_t count, CMove* answer, int32_t capacity)
{
    const uint32_t startMs = PlatTickCount();
    capacity = std::min(capacity, count);
    m_stats.m_simulationIterations = 0;
    m_stats.m_rollouts = 0;
    m_stats.m_simulationCandidates = count;
    m_stats.m_simulationExhaustive = false;
    if (count <= 0)
        return;
    CSubtractiveRng rng(0);
    const std::string rack = m_game->GetRack(m_game->GetSeatOnTurn());
    TileCounts unseen;
    const int32_t unseenCount = m_game->GetUnseenTiles(m_game->GetSeatOnTurn(), unseen);
    for (int32_t index = 0; index < count; ++index)
        candidates[index].m_value = candidates[index].m_wins = 0.0f;

    // Going through all racks needs each candidate to empty the pool. Of 8 unseen tiles the
    // opponent holds 7, so any placement draws the last one and Rollout can solve the ending
    // exactly; one candidate that is not a placement is enough to switch to sampling.
    bool exhaustive = unseenCount <= 8;
    for (int32_t index = 0; index < count && exhaustive; ++index)
        exhaustive = candidates[index].IsPlacement() &&
                     candidates[index].m_tileCount >= unseenCount - kRackTiles;
    int32_t iterations = 0;
    if (exhaustive)
    {
        m_stats.m_simulationExhaustive = true;
        CExhaustiveContext context{this, unseen, 0.0, candidates, count, 0, &rng};
        EnumerateSubRacks(unseen, m_rules->m_tileLetters, OnOpponentRack, &context);
        m_stats.m_rollouts = context.rollouts;
        iterations = 1;
        int32_t leader = 0;
        for (int32_t index = 1; index < count; ++index)
        {
            const CMove& move = candidates[index];
            const CMove& held = candidates[leader];
            if (move.m_wins > held.m_wins ||
                (move.m_wins == held.m_wins && Total(move) >= Total(held)))
                leader = index;
        }
        std::swap(candidates[0], candidates[leader]);
    }
    else
    {
        const int32_t mostIterations =
            m_limits.m_simulationIterations > 0
                ? std::min(m_limits.m_simulationIterations, kMostIterations)
                : kMostIterations;
        const int32_t plyLimit = unseenCount > kLookAheadUnseen ? kShortPlies : kEndlessPlies;
        CSimulationDealer dealer(unseen, m_rules->m_tileLetters);
        double sum = 0;
        double squares = 0;
        for (;;)
        {
            ++iterations;
            char opponentRack[kRackTiles + 1];
            char ownDraw[kRackTiles + 1];
            // The candidates of an iteration face the same opponent rack and draw, so the luck of
            // the deal touches them alike.
            dealer.Deal(rng, opponentRack, ownDraw);

            for (int32_t index = 0; index < count; ++index)
            {
                CMove& candidate = candidates[index];
                const float result =
                    Rollout(&candidate, opponentRack, ownDraw, plyLimit, false, 1.0f, rng);
                candidate.m_value =
                    (candidate.m_value * static_cast<float>(iterations - 1) + result) /
                    static_cast<float>(iterations);
                sum += result;
                squares += static_cast<double>(result) * result;
                ++m_stats.m_rollouts;
                if (ShouldStop())
                    break;
            }
            // The deviation is pooled over the rollouts of all candidates, dropped ones included,
            // then divided by the root of the iterations behind each mean: 30 after 25 iterations
            // gives 6. Rounding can push the variance just below zero, hence the floor.
            const double rollouts = static_cast<double>(m_stats.m_rollouts);
            const double mean = sum / rollouts;
            const double standardError =
                std::sqrt(std::max(squares / rollouts - mean * mean, 0.0)) / std::sqrt(iterations);
            for (int32_t i = 0; i < count; ++i)
            {
                for (int32_t j = i + 1; j < count;)
                {
                    // The last candidate fills the gap, and j stays put so that the newcomer is
                    // compared too.
                    if (IsDominated(candidates[i], &candidates[j], iterations, standardError))
                        candidates[j] = candidates[--count];
                    else if (IsDominated(candidates[j], &candidates[i], iterations, standardError))
                    {
                        candidates[i] = candidates[j];
                        candidates[j] = candidates[--count];
                    }
                    else
                        ++j;
                }
            }
            // Nothing is dropped in the first 16 iterations, so the first copy fills all the
            // slots; those past a reduced capacity keep what an earlier iteration wrote.
            capacity = std::min(capacity, count);
            std::copy(candidates, candidates + capacity, answer);
            SortByTotal(answer, capacity);
            if (ShouldStop() || iterations >= mostIterations || count == 1 ||
                PlatTickCount() - startMs > kSimulationTimeLimitMs)
                break;
        }
        SortByTotal(candidates, count);
        // The win count may overrule the mean at the front.
        int32_t mostWins = 0;
        for (int32_t index = 1; index < count; ++index)
        {
            const CMove& move = candidates[index];
            const CMove& held = candidates[mostWins];
            if (move.m_wins > held.m_wins ||
                (move.m_wins == held.m_wins && Total(move) > Total(held)))
                mostWins = index;
        }
        if (mostWins != 0)
        {
            // Winning every iteration is worth 100 points. After 400 iterations a total of 40 with
            // 200 wins ranks at 90 and a total of 35 with 240 wins at 95, so the second moves to
            // the front.
            auto ranked = [iterations](const CMove& move)
            { return Total(move) + move.m_wins * 100.0f / static_cast<float>(iterations); };
            for (int32_t index = 1; index < count; ++index)
            {
                if (ranked(candidates[index]) > ranked(candidates[0]))
                    std::swap(candidates[0], candidates[index]);
            }
        }
    }
    m_stats.m_simulationIterations = iterations;
    m_stats.m_simulationCandidates = count;
    capacity = std::min(capacity, count);
    std::copy(candidates, candidates + capacity, answer);
    // The rollouts set this pointer to null, so the generator gets the answer list back here.
    m_generator.m_candidates = answer;
}
