/*
 * Deals sample racks from a snapshot of the unseen tiles, which the constructor copies and counts.
 * Each call builds a fresh pool of characters from that snapshot, so one deal uses up no tiles for
 * the next. What carries over is the tally of opponent tiles, which steers the first tile of the
 * next rack. The opponent is served first and the own draw comes from what is left of the same
 * pool.
 */
#include "wordgame/SimulationDealer.h"

#include "wordgame/SubtractiveRng.h"

#include <cstring>

namespace
{
constexpr size_t kMostTiles = 128;
}

CSimulationDealer::CSimulationDealer(const uint16_t* unseen, const char* letters)
    : m_letters(letters)
{
    std::memcpy(m_unseen, unseen, sizeof m_unseen);
    m_unseenCount = CountTiles(m_unseen);
}

void CSimulationDealer::Deal(CSubtractiveRng& rng, char* opponentRack, char* ownDraw)
{
    char pool[kMostTiles + 1];
    int32_t left = LettersToString(m_unseen, pool, sizeof pool);
    auto take = [&](int32_t index)
    {
        const char tile = pool[index];
        // The last tile fills the gap, so removal is one step, but it changes the pool order and
        // any index found earlier.
        pool[index] = pool[--left];
        return tile;
    };
    std::memset(opponentRack, 0, kRackTiles + 1);
    std::memset(ownDraw, 0, kRackTiles + 1);
    if (left <= 0)
        return;
    // A letter with no unseen copy is never behind: a blank that is not there is not dealt.
    char first = 0;
    double mostBehind = 0;
    for (const char letter : m_letters)
    {
        const unsigned char code = static_cast<unsigned char>(letter);
        if (code >= kTileCodes || m_unseen[code] == 0)
            continue;
        // A letter with 4 of 100 unseen tiles, dealt twice among 70, is 4 * 70 / 100 - 2 = 0.8
        // behind.
        const double behind =
            static_cast<double>(m_unseen[code]) * m_dealtTotal / m_unseenCount - m_dealt[code];
        // On the first call every letter is 0 behind, so the test on first is what gets one
        // chosen; ties keep the earlier letter.
        if (!first || behind > mostBehind)
        {
            first = letter;
            mostBehind = behind;
        }
    }
    int32_t tiles = 0;
    for (int32_t index = 0; index < left && first; ++index)
    {
        if (pool[index] == first)
        {
            opponentRack[tiles++] = take(index);
            break;
        }
    }
    while (tiles < kRackTiles && left > 0)
        opponentRack[tiles++] =
            take(static_cast<int32_t>(rng.Next() % static_cast<uint32_t>(left)));
    for (int32_t index = 0; index < tiles; ++index)
        ++m_dealt[static_cast<unsigned char>(opponentRack[index])];
    m_dealtTotal += static_cast<uint32_t>(tiles);
    for (int32_t index = 0; index < kRackTiles && left > 0; ++index)
        ownDraw[index] = take(static_cast<int32_t>(rng.Next() % static_cast<uint32_t>(left)));
}
