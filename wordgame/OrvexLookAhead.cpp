/*
 * Values each own move by the replies it leaves to the opponent. LookAhead builds a table of
 * replies to the present board, then has the generator walk the own moves with TwoPlyValue as
 * accept callback; ValueOwnMove shares the possible opponent racks out among the replies and
 * averages ReplyValue over them. The leading moves are then valued again with a second table of
 * the replies they open. CLookAheadState carries bare pointers to the tables, classes and square
 * map between these steps, so those must outlive its use.
 */
#include "wordgame/OrvexPlayer.h"

#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/OrvexSearchSupport.h"
#include "wordgame/RackEvaluator.h"
#include "wordgame/ReplyTable.h"
#include "wordgame/SquareMoveMap.h"
#include "wordgame/SubRacks.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
constexpr int32_t kRackTiles = 7;
constexpr int32_t kOwnList = 10;
// A bit for every reply and set of at most sixteen pool slots.
constexpr size_t kSeenSetWords = size_t{CReplyTable::kCapacity} * 65536 / 64;
// Meant to lie above real values, so it serves both as the mark of an empty fallback slot and as
// the start of a running minimum.
constexpr float kNotComputed = 200000000.0f;
// Replies over this score are what the simulation's risk ranking counts.
constexpr int32_t kBigReply = 60;
// One rack outweighs the usual differences in score: 90 points with 3 risky racks total -12198 and
// rank below 20 points with 2, at -8172.
constexpr float kRiskWeight = -4096.0f;
// A candidate this close to the leader is refined with the replies it opens.
constexpr float kRefineMargin = 0.00001f;

unsigned char Code(char c)
{
    return static_cast<unsigned char>(c) & 127;
}

float Total(const CMove& move)
{
    return static_cast<float>(move.m_score) + move.m_value;
}

bool SameShape(const CReplyEntry& a, const CReplyEntry& b)
{
    return a.m_line == b.m_line && a.m_start == b.m_start && a.m_across == b.m_across &&
           a.m_wordLength == b.m_wordLength;
}
} // namespace

// If memory runs out m_seenSets is null rather than an exception thrown, and the words are not
// zeroed here; code that uses them has to allow for both.
COrvexPlayer::CLookAheadState::CLookAheadState(COrvexPlayer& player)
    : CSearchContext(player.m_generator), m_seenSetStore(new (std::nothrow) uint64_t[kSeenSetWords])
{
    m_seenSets = m_seenSetStore.get();
    m_lowestReplyValue = kNotComputed;
    std::fill(std::begin(m_fallback), std::end(m_fallback), kNotComputed);
}

// Scopes nest: the state that was open before is remembered and put back by the destructor, so
// they must end in reverse order.
COrvexPlayer::CLookAheadScope::CLookAheadScope(COrvexPlayer& player)
    : m_player(player), m_state(player), m_outer(player.m_openLookAhead)
{
    player.m_openLookAhead = &m_state;
}

COrvexPlayer::CLookAheadScope::~CLookAheadScope()
{
    m_player.m_openLookAhead = m_outer;
}

// For a placement the line, tile count and q count come from the generator's current move, so this
// has to run before those are reset. Otherwise the word itself is the tiles given up, and an empty
// one counts 0 tiles.
COrvexPlayer::COwnMove COrvexPlayer::DescribeOwnMove(const char* word, int32_t start,
                                                     bool placement, uint16_t leave) const
{
    COwnMove move{};
    move.m_placement = placement;
    move.m_word = word;
    move.m_start = start;
    if (placement)
    {
        move.m_line = m_generator.m_current.m_line;
        move.m_across = m_generator.m_current.m_across != 0;
        move.m_tiles = m_generator.m_current.m_tilesPlaced;
        move.m_qPlayed = m_generator.m_usedCounts[Code('q')];
    }
    else
    {
        move.m_line = -1;
        move.m_tiles = static_cast<int32_t>(std::strlen(word));
        move.m_qPlayed = static_cast<int32_t>(std::count(word, word + move.m_tiles, 'q'));
    }
    if (leave < CRackEvaluator::kSubsets)
    {
        move.m_leave = m_generator.m_evaluator->m_leaveValue[leave];
        move.m_leavePoints = m_generator.m_evaluator->m_leavePoints[leave];
    }
    char kept[20];
    m_generator.m_evaluator->SubsetLetters(kept, leave);
    move.m_keepsBlank = std::strchr(kept, kBlankTile) != nullptr;
    move.m_keepsQ = std::strchr(kept, 'q') != nullptr;
    move.m_keepsU = std::strchr(kept, 'u') != nullptr;
    return move;
}

// The expected outcome of an own move once the opponent has replied and both have drawn, with
// the timing tables standing for what is left of the game.
float COrvexPlayer::ReplyValue(const CLookAheadState& state, const COwnMove& move,
                               const CReplyEntry& reply) const
{
    // The own leave counts for the move; the reply's score and the tiles the opponent is left with
    // count against it, those tiles at the average evaluation of what is still unseen. A timing
    // table is then added, chosen by who holds or may draw the q. When the opponent goes out, the
    // leave is divided by 128 and so hardly more than settles ties.
    const CRackEvaluator& evaluator = *m_generator.m_evaluator;
    const float unseen = static_cast<float>(m_generator.m_unseenCount);
    const int32_t bag = state.m_bag;
    const float replyScore = static_cast<float>(reply.m_score);
    const int32_t replyTiles = reply.m_tilesPlaced;
    const float leftover = reply.m_leftover;
    const float evalQ = state.m_tileEval[Code('q')];
    // While the q is pending, its evaluation is taken out of that average and the q tables account
    // for it instead.
    const bool qPending = m_generator.m_unseenCounts[Code('q')] > 0 && reply.m_keyCounts[0] == 0;
    const float blankValue = state.m_blankValue;
    const float leave = move.m_leave;
    const int32_t tiles = move.m_tiles;
    const float t = static_cast<float>(tiles);

    if (!move.m_placement)
    {
        const int32_t replyDraws = std::min(replyTiles, bag);
        const int32_t bagAfter = bag - replyDraws;
        const float d2 = static_cast<float>(replyDraws);
        const float rest = unseen - static_cast<float>(replyTiles);
        const float left = qPending ? leftover - evalQ : leftover;
        float thrown = 0;
        for (const char* c = move.m_word; *c; ++c)
        {
            // The strchr test handles each letter once, at its first place: in "eet" the first e
            // adds two evaluations and the second none. The q is left to the tables below.
            if (*c != 'q' && std::strchr(move.m_word, *c) == c)
                thrown += static_cast<float>(std::count(c, c + std::strlen(c), *c)) *
                          state.m_tileEval[Code(*c)];
        }
        // The thrown tiles are back in the bag, so the opponent's d2 draws are priced on a mix of
        // unseen - t - 7 average tiles and the thrown ones.
        float value = leave - replyScore - (7.0f - static_cast<float>(replyTiles)) * left / rest -
                      d2 * ((unseen - t - 7.0f) * left / rest + thrown) / rest;
        const float movingQ = evaluator.m_movingQPreEndgameTiming[bagAfter] +
                              (move.m_keepsU ? state.m_quValue : 0.0f);
        const float notMovingQ = evaluator.m_notMovingQPreEndgameTiming[bagAfter];
        if (move.m_qPlayed > 0)
        {
            // The opponent may draw the thrown q: d2 parts in rest go to the table for that case,
            // the remainder to the one without a q.
            if (bagAfter > 0)
                value +=
                    ((rest - d2) * evaluator.m_noQPreEndgameTiming[bagAfter] + d2 * notMovingQ) /
                    rest;
            else
                value += ((rest - d2) * evaluator.m_noQTiming[7][7] +
                          d2 * evaluator.m_notMovingQTiming[7][7]) /
                         rest;
        }
        else if (!qPending)
            value += move.m_keepsQ ? evaluator.m_movingQPreEndgameTiming[bagAfter]
                                   : evaluator.m_noQPreEndgameTiming[bagAfter];
        else if (m_generator.m_unseenCount > 13)
        {
            // The q has t chances of coming to the own side, d2 of being drawn by the opponent and
            // 7 - d2 of being on its rack already. In the last case the opponent gets the larger
            // of y, which forgoes the reply's score, and z, which counts it but stays with the q.
            const float k = unseen + t - 1.0f;
            const float x = 7.0f * (leftover - evalQ) / k;
            const float y = x - evalQ / unseen;
            const float z = 6.0f * (leftover - evalQ) / k + replyScore - notMovingQ;
            value = leave + (t * (movingQ - replyScore - x) + d2 * (notMovingQ - replyScore - x) -
                             (7.0f - d2) * std::max(y, z)) /
                                (t + 7.0f);
        }
        else
            value += (t * movingQ + 7.0f * notMovingQ) / (t + 7.0f);
        return value;
    }

    // The opponent goes out with all seven tiles after the own move emptied the bag: it scores
    // the reply and twice the own rack (the mark holds the reply's score and the tiles drawn).
    if (tiles >= m_generator.m_unseenCount - kRackTiles && replyTiles == kRackTiles)
        return leave / 128.0f - (static_cast<float>(reply.m_sevenTileMark) +
                                 2.0f * static_cast<float>(move.m_leavePoints));

    // The own side draws first and the opponent gets what is left. With 17 unseen the bag holds
    // 10: 6 tiles played draw 6, a reply of 5 draws only 4, which leaves racks of 7 and 6 and an
    // empty bag.
    const int32_t ownDraws = std::min(tiles, bag);
    const int32_t ownTiles = kRackTiles - tiles + ownDraws;
    const int32_t replyDraws = std::min(replyTiles, bag - ownDraws);
    const int32_t replyRack = kRackTiles - replyTiles + replyDraws;
    const int32_t bagAfter = bag - ownDraws - replyDraws;
    const float d1 = static_cast<float>(ownDraws);
    const float d2 = static_cast<float>(replyDraws);
    float w = leave - replyScore;
    if (bag - ownDraws == 0)
        w -= move.m_keepsBlank && ownTiles == kRackTiles ? 12.0f : 3.0f;
    float left = leftover;
    float rest = unseen - static_cast<float>(replyTiles);
    if (qPending)
    {
        left -= evalQ;
        rest -= 1.0f;
    }
    w -= static_cast<float>(replyRack) * left / rest;

    if (bagAfter > 0)
    {
        const float movingQ = evaluator.m_movingQPreEndgameTiming[bagAfter] +
                              (move.m_keepsU ? state.m_quValue : 0.0f);
        const float notMovingQ = evaluator.m_notMovingQPreEndgameTiming[bagAfter];
        // The opponent's choice between y and z is weighed only while at least seven tiles stay in
        // the bag after the own draw: with 20 unseen, playing 6 leaves 7 and passes, playing 7
        // leaves 6 and does not.
        if (qPending && tiles < m_generator.m_unseenCount - 13)
        {
            const float x = 7.0f * (leftover - evalQ) / (unseen - 1.0f);
            const float y = x - evalQ / static_cast<float>(bag - ownDraws);
            const float z = 6.0f * (leftover - evalQ) / (unseen - 1.0f) + replyScore - notMovingQ;
            return leave + (d1 * (movingQ - replyScore - x) + d2 * (notMovingQ - replyScore - x) -
                            (7.0f - d2) * std::max(y, z)) /
                               (d1 + 7.0f);
        }
        // An own draw of 3 tiles weighs the two tables 0.3 and 0.7.
        if (qPending)
            return w + (d1 * movingQ + 7.0f * notMovingQ) / (d1 + 7.0f);
        return w + (move.m_keepsQ ? evaluator.m_movingQPreEndgameTiming[bagAfter]
                                  : evaluator.m_noQPreEndgameTiming[bagAfter]);
    }

    const int32_t a = ownTiles;
    const int32_t b = replyRack;
    // A kept blank can stand in for the missing u, so the same table applies, less what the blank
    // is worth.
    const float movingQu = move.m_keepsU       ? evaluator.m_movingQuTiming[a][b]
                           : move.m_keepsBlank ? evaluator.m_movingQuTiming[a][b] - blankValue
                                               : evaluator.m_movingQTiming[a][b];
    if (qPending)
    {
        float notMoving = evaluator.m_notMovingQTiming[a][b];
        if (move.m_keepsBlank)
        {
            notMoving = notMoving - blankValue + evaluator.m_movingBlankTiming[a][b];
            if (a == kRackTiles)
                w += 12.0f;
        }
        return w + (d1 * movingQu + 5.0f * notMoving) / (d1 + 5.0f);
    }
    if (move.m_keepsQ)
        return w + movingQu;
    return w + evaluator.m_noQTiming[a][b] +
           (move.m_keepsBlank ? evaluator.m_movingBlankTiming[a][b] - blankValue : 0.0f);
}

// Every opponent rack is assumed to play its best reply that the own move leaves possible: the
// replies are taken best first, each by as many racks as it has and its classes still hold.
void COrvexPlayer::ValueOwnMove(CLookAheadState& state, const COwnMove& move, float* value,
                                float* expectedReply, float* risk)
{
    const CReplyTable& first = *state.m_first;
    const CRackClasses& classes = *state.m_classes;
    int32_t remaining[CRackClasses::kMostClasses];
    std::copy(classes.m_weights, classes.m_weights + classes.m_count, remaining);
    double sumValue = 0;
    double sumReply = 0;
    double big = 0;
    float last = first.m_threshold;
    state.m_bag = m_generator.m_unseenCount - kRackTiles;
    // Cached conflict answers belong to the previous own move and must not serve this one.
    state.m_squareMap->ResetCache();
    const CReplyEntry* one = first.m_first;
    const CReplyEntry* two = state.m_second ? state.m_second->m_first : nullptr;
    for (;;)
    {
        // Replies blocked by the own move are skipped in the first table only; the second is built
        // for that very move.
        while (one && move.m_placement &&
               state.m_squareMap->Conflicts(*one, move.m_word, move.m_line, move.m_start,
                                            move.m_across))
            one = static_cast<const CReplyEntry*>(one->m_next);
        // The list runs downwards by total, so once it reaches the first table's threshold the
        // rest of it is dropped too.
        if (two && Total(*two) <= first.m_threshold)
            two = nullptr;
        if (!one && !two)
            break;
        const CReplyEntry* reply;
        if (two && (!one || Total(*two) >= Total(*one)))
        {
            // The same shape opened by the move replaces the one on the board before it.
            if (one && SameShape(*one, *two))
                one = static_cast<const CReplyEntry*>(one->m_next);
            reply = two;
            two = static_cast<const CReplyEntry*>(two->m_next);
        }
        else
        {
            reply = one;
            one = static_cast<const CReplyEntry*>(one->m_next);
        }
        // A reply's class list ends with class 0, which is one of its classes too.
        int32_t racks = reply->m_weight;
        // A weight of 50 with 20 racks left in class 3 and 400 in class 0 gives 20 racks, and the
        // classes drop to 0 and 380. Class 0 thus counts the racks not yet answered.
        const int16_t* number = reply->m_classes;
        do
            racks = std::min(racks, remaining[*number]);
        while (*number++ != 0);
        if (racks <= 0)
            continue;
        number = reply->m_classes;
        do
            remaining[*number] -= racks;
        while (*number++ != 0);
        sumValue += static_cast<double>(racks) * ReplyValue(state, move, *reply);
        sumReply += static_cast<double>(racks) * Total(*reply);
        last = Total(*reply);
        if (reply->m_score > kBigReply)
            big += racks;
    }
    if (remaining[0] != 0 && first.m_count > 0)
    {
        // One slot for each tile count, with or without a q played: 5 tiles with the q use slot 1
        // + 10 = 11. The first such move fills it from the table's last reply, 3 points better,
        // with its own leave taken out so that later moves can add theirs.
        float& fallback =
            state.m_fallback[std::min(move.m_qPlayed, 1) + 2 * std::clamp(move.m_tiles, 0, 7)];
        if (fallback == kNotComputed)
            fallback =
                ReplyValue(state, move, first.m_entries[first.m_count - 1]) + 3.0f - move.m_leave;
        sumValue += static_cast<double>(remaining[0]) * (fallback + move.m_leave);
        sumReply += static_cast<double>(remaining[0]) * move.m_leave;
        if (move.m_leave > static_cast<float>(kBigReply))
            big += remaining[0];
    }
    // The two averages are over all racks, while the risk stays a count, which is what kRiskWeight
    // multiplies. The 1 avoids a division by zero.
    const double racks = state.m_totalRacks > 0 ? state.m_totalRacks : 1;
    *value = static_cast<float>(sumValue / racks);
    *expectedReply = static_cast<float>(sumReply / racks);
    *risk = static_cast<float>(big);
    state.m_lowestReplyValue = std::min(state.m_lowestReplyValue, last);
}

// The simulation's further candidates: ranked by score less the expected reply, and by how
// many racks could answer with a reply over 60 points.
void COrvexPlayer::AddToExtraLists(CLookAheadExtraLists* extra, const char* word, int32_t start,
                                   const CMove* record, float expectedReply, float risk)
{
    struct
    {
        CMove* moves;
        int32_t* count;
        float evaluation;
    } lists[2] = {{extra->m_byReply, &extra->m_byReplyCount, -expectedReply},
                  {extra->m_byRisk, &extra->m_byRiskCount, risk * kRiskWeight}};
    for (auto& target : lists)
    {
        // A pass or exchange comes as a ready record, because InsertCandidateInto would describe
        // it from m_current, which holds a placement.
        if (record)
        {
            CMove ranked = *record;
            ranked.m_value = target.evaluation;
            COrvexMoveGenerator::InsertMoveRecordInto(target.moves, target.count,
                                                      CLookAheadExtraLists::kSize, ranked);
        }
        else
            m_generator.InsertCandidateInto(target.moves, target.count, CLookAheadExtraLists::kSize,
                                            word, start, target.evaluation);
    }
}

bool COrvexPlayer::TwoPlyValue(COrvexPlayer* player, const char* word, int32_t start)
{
    // Outside a look-ahead there are no replies to weigh; after a halt they are not weighed,
    // the answer is not used: the leave alone.
    if (!player->m_generator.m_acceptContext || player->ShouldStop())
    {
        player->m_generator.m_current.m_evaluation = player->m_generator.LeaveValue();
        return true;
    }
    CLookAheadState& state = AcceptContext<CLookAheadState>(player);
    const COwnMove move = player->DescribeOwnMove(word, start, true,
                                                  player->m_generator.m_evaluator->m_currentSubset);
    float value = 0;
    float expectedReply = 0;
    float risk = 0;
    player->ValueOwnMove(state, move, &value, &expectedReply, &risk);
    player->m_generator.m_current.m_evaluation = value;
    if (state.m_extra)
        player->AddToExtraLists(state.m_extra, word, start, nullptr, expectedReply, risk);
    return true;
}

bool COrvexPlayer::LookAhead(CLookAheadExtraLists* extra)
{
    // The answer goes to the list the caller gave; the look-ahead fills a list of its own.
    CMove* const answerList = m_generator.m_candidates;
    const int32_t answerCapacity = m_generator.m_candidateCapacity;
    CLookAheadState state(*this);
    // Kept aside because PrepareSearch needs the own rack again after each reply table is built.
    char ownRack[sizeof m_generator.m_rack];
    std::memcpy(ownRack, m_generator.m_rack, sizeof ownRack);
    if (extra)
        extra->m_byReplyCount = extra->m_byRiskCount = 0;

    struct CTables
    {
        CReplyTable m_first;
        CReplyTable m_second;
        CRackClasses m_classes;
        CSquareMoveMap m_squareMap;
    } tables;
    ComputeTileEvaluations(state);
    SelectKeyLetters(state);
    BuildReplyTable(state, &tables.m_first, nullptr);
    if (tables.m_first.m_count == 0)
    {
        // With no reply to weigh, the caller's list is put back before the static search, so that
        // its choice lands there; false tells the caller that no look-ahead was made.
        m_generator.m_candidates = answerList;
        m_generator.PrepareSearch(ownRack, answerCapacity);
        m_generator.FindStaticBestMove();
        return false;
    }
    // The square map is built from the head of the linked chain, so linking comes first.
    WeightAndLinkReplies(state, &tables.m_first);
    tables.m_squareMap.SetGame(m_game.get());
    tables.m_squareMap.Build(tables.m_first.m_first);
    BuildRackClasses(state, &tables.m_classes, &tables.m_first, nullptr);
    state.m_first = &tables.m_first;
    state.m_classes = &tables.m_classes;
    state.m_squareMap = &tables.m_squareMap;
    state.m_extra = extra;

    CMove own[kOwnList];
    m_generator.m_candidates = own;
    m_generator.PrepareSearch(ownRack, kOwnList);
    m_generator.m_evaluator->EvaluateLeavesForLookAhead(m_generator.m_rackCounts,
                                                        m_generator.m_unseenCounts);
    m_generator.EvaluatePassAndExchange();
    {
        // The pass or exchange already listed goes through the same valuation, so that its value
        // can be compared with those of the placements.
        const COwnMove seed = DescribeOwnMove(own[0].m_word, -1, false, own[0].m_rackSlots);
        float expectedReply = 0;
        float risk = 0;
        ValueOwnMove(state, seed, &own[0].m_value, &expectedReply, &risk);
        if (extra)
            AddToExtraLists(extra, nullptr, -1, &own[0], expectedReply, risk);
    }
    m_generator.GenerateMoves(TwoPlyValue, nullptr, &state);

    // The leaders are valued again with the replies that they themselves make possible.
    for (int32_t index = 0; index < m_generator.m_candidateCount && !ShouldStop(); ++index)
    {
        CMove& candidate = own[index];
        // The leader's total is read anew each time: if refining takes it from 31.5 to 29, later
        // candidates from 29 up are refined as well.
        if (!candidate.IsPlacement() || Total(candidate) + kRefineMargin < Total(own[0]))
            continue;
        // The count is saved and put back around PrepareSearch, since own still holds the
        // candidates.
        const int32_t count = m_generator.m_candidateCount;
        BuildReplyTable(state, &tables.m_second, &candidate);
        WeightAndLinkReplies(state, &tables.m_second);
        BuildRackClasses(state, &tables.m_classes, &tables.m_first, &tables.m_second);
        state.m_second = &tables.m_second;
        m_generator.PrepareSearch(ownRack, kOwnList);
        m_generator.m_candidateCount = count;
        m_generator.m_evaluator->EvaluateLeavesForLookAhead(m_generator.m_rackCounts,
                                                            m_generator.m_unseenCounts);
        m_generator.SetAcceptMove(TwoPlyValue, &state);
        // EvaluateMove does not set this field itself, so the candidate's flag goes in first.
        m_generator.m_current.m_wholeRack = candidate.m_emptiesRack;
        m_generator.EvaluateMove(&candidate);
        // The second table belongs to this candidate alone; left in place, its replies would count
        // in other valuations.
        state.m_second = nullptr;
        if (Total(candidate) > Total(own[0]))
            std::swap(candidate, own[0]);
    }

    // Refining changes totals in place, so the order has to be restored before the best are copied
    // out.
    SortMovesByTotal(own, m_generator.m_candidateCount);
    const int32_t filled = std::min(m_generator.m_candidateCount, answerCapacity);
    std::copy(own, own + filled, answerList);
    // own ends with this call, so the generator must be pointed back at the caller's list.
    m_generator.m_candidates = answerList;
    m_generator.m_candidateCapacity = answerCapacity;
    m_generator.m_candidateCount = filled;
    return true;
}
