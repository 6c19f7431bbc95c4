#include "wordgame/OrvexPlayer.h"

#include "wordgame/GameRules.h"
#include "wordgame/RackEvaluator.h"
#include "wordgame/SubRacks.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace
{
constexpr int32_t kRackTiles = 7;
// Blanks and the common letters first: with equal values the rarer letter is the key.
constexpr char kKeyOrder[] = "?stronleaiudgmpbchfywvkxjzq";

unsigned char Code(char c)
{
    return static_cast<unsigned char>(c) & 127;
}
} // namespace

float COrvexPlayer::GetTileEvaluation(char letter) const
{
    return m_openLookAhead ? m_openLookAhead->m_tileEval[Code(letter)] : 0.0f;
}

float COrvexPlayer::GetTileEvaluationSum() const
{
    return m_openLookAhead ? m_openLookAhead->m_tileEvalSum : 0.0f;
}

char COrvexPlayer::GetKeyLetter(int32_t index) const
{
    return m_openLookAhead && index >= 0 && index < 4 ? m_openLookAhead->m_keyLetters[index] : 0;
}

float COrvexPlayer::GetQPenalty() const
{
    return m_openLookAhead ? m_openLookAhead->m_qPenalty : 0.0f;
}

void COrvexPlayer::ComputeTileEvaluations()
{
    ComputeTileEvaluations(*m_openLookAhead);
}

void COrvexPlayer::SelectKeyLetters()
{
    SelectKeyLetters(*m_openLookAhead);
}

void COrvexPlayer::ComputeUnseenLetters()
{
    ComputeUnseenLetters(*m_openLookAhead);
}

int32_t COrvexPlayer::CountDrawsForMask(uint16_t mask) const
{
    return CountDrawsForMask(*m_openLookAhead, mask);
}

// What the copies of a letter on an opponent's rack are worth, averaged over the racks of the
// pool that hold any: k copies weigh as the racks holding exactly k.
void COrvexPlayer::ComputeTileEvaluations(CLookAheadState& state)
{
    std::fill(std::begin(state.m_tileEval), std::end(state.m_tileEval), 0.0f);
    state.m_tileEvalSum = 0;
    const int32_t unseen = m_generator.m_unseenCount;
    for (const char* c = m_rules->m_tileLetters; *c; ++c)
    {
        const int32_t copies = m_generator.m_unseenCounts[Code(*c)];
        double weighted = 0;
        double weights = 0;
        char pattern[kRackTiles + 1] = {};
        for (int32_t k = 1; k <= std::min(copies, kRackTiles); ++k)
        {
            pattern[k - 1] = *c;
            const double weight = static_cast<double>(Binomial(copies, k)) *
                                  Binomial(unseen - copies, kRackTiles - k);
            weighted += weight * m_generator.m_evaluator->PatternValue(pattern);
            weights += weight;
        }
        const float evaluation = weights > 0 ? static_cast<float>(weighted / weights) : 0.0f;
        state.m_tileEval[Code(*c)] = evaluation;
        if (evaluation > 0)
            state.m_tileEvalSum += evaluation;
    }
    // The tiles that are hard to play out cost their holder more than their patterns say.
    state.m_tileEval[Code('j')] -= 5.0f;
    state.m_tileEval[Code('q')] -= 30.0f;
    state.m_tileEval[Code('z')] -= 10.0f;
    state.m_quValue = m_generator.m_evaluator->PatternValue("qu");
    state.m_blankValue = m_generator.m_evaluator->PatternValue("?");
    const bool qAround =
        m_generator.m_rackCounts[Code('q')] > 0 || m_generator.m_unseenCounts[Code('q')] > 0;
    state.m_qPenalty =
        qAround && unseen > kRackTiles ? -5.0f / static_cast<float>(unseen - kRackTiles) : 0.0f;
}

// The most valuable unseen letters split the opponent's racks into classes: key letter 0 has
// the highest key. With many tiles unseen only letters worth more than a few points count.
void COrvexPlayer::SelectKeyLetters(CLookAheadState& state)
{
    struct Keyed
    {
        char letter;
        int32_t key;
    };
    Keyed keyed[sizeof kKeyOrder - 1];
    for (int32_t position = 0; kKeyOrder[position]; ++position)
    {
        const char letter = kKeyOrder[position];
        keyed[position] = {letter, position + (m_rules->m_letterValue[Code(letter)] * 25 -
                                               m_generator.m_unseenCounts[Code(letter)]) *
                                                  40};
    }
    std::stable_sort(std::begin(keyed), std::end(keyed),
                     [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    char* keys = state.m_keyLetters;
    std::fill(keys, keys + 4, 0);
    for (const Keyed& entry : keyed)
    {
        if (m_generator.m_unseenCounts[Code(entry.letter)] == 0)
            continue;
        std::memmove(keys + 1, keys, 3);
        keys[0] = entry.letter;
    }
    auto value = [this](char letter) { return m_rules->m_letterValue[Code(letter)]; };
    const int32_t unseen = m_generator.m_unseenCount;
    if (unseen > 10 && value(keys[1]) < value('b'))
        std::fill(keys + 1, keys + 4, 0);
    if (unseen > 13 && value(keys[3]) <= value('b'))
    {
        keys[3] = 0;
        if (value(keys[2]) <= value('b'))
            keys[2] = 0;
    }
    if (unseen > 15 && value(keys[2]) <= value('f'))
        keys[2] = keys[3] = 0;
}

// The pool's slots are those of the evaluator's rack once the pool is its rack: the tiles in
// tile-count order, so that the copies of a letter stand side by side.
void COrvexPlayer::ComputeUnseenLetters(CLookAheadState& state)
{
    std::fill(std::begin(state.m_letterSlots), std::end(state.m_letterSlots), 0);
    const int32_t slots =
        std::min<int32_t>(static_cast<int32_t>(std::strlen(m_generator.m_unseenText)), 16);
    for (int32_t slot = 0; slot < slots; ++slot)
        state.m_letterSlots[Code(m_generator.m_unseenText[slot])] |=
            static_cast<uint16_t>(1u << slot);
    state.m_poolSlots = static_cast<uint16_t>((1u << slots) - 1);
    state.m_singleSlots = 0;
    for (const uint16_t mask : state.m_letterSlots)
    {
        if (std::popcount(mask) == 1)
            state.m_singleSlots |= mask;
    }
}

// Racks of seven pool tiles that hold at least the required copies of every letter listed,
// the other tiles coming from the rest of the pool.
int32_t COrvexPlayer::CountDraws(const int32_t* copies, const int32_t* required, int32_t letters,
                                 int32_t taken, int32_t others) const
{
    if (letters == 0)
        return Binomial(others, kRackTiles - taken);
    int32_t count = 0;
    for (int32_t take = required[0]; take <= copies[0] && taken + take <= kRackTiles; ++take)
        count += Binomial(copies[0], take) *
                 CountDraws(copies + 1, required + 1, letters - 1, taken + take, others);
    return count;
}

int32_t COrvexPlayer::CountDrawsForMask(const CLookAheadState& state, uint16_t mask) const
{
    mask &= state.m_poolSlots;
    const int32_t singles = std::popcount(static_cast<uint16_t>(mask & state.m_singleSlots));
    int32_t copies[kTileCodes];
    int32_t required[kTileCodes];
    int32_t letters = 0;
    int32_t others = m_generator.m_unseenCount - singles;
    for (int32_t code = 0; code < kTileCodes; ++code)
    {
        const uint16_t slots = state.m_letterSlots[code];
        if (std::popcount(slots) < 2 || (slots & mask) == 0)
            continue;
        copies[letters] = std::popcount(slots);
        required[letters] = std::popcount(static_cast<uint16_t>(slots & mask));
        others -= copies[letters];
        ++letters;
    }
    if (singles > kRackTiles)
        return 0;
    return CountDraws(copies, required, letters, singles, others);
}
