#pragma once

#include "wordgame/TileCounts.h"

#include <cstdint>
#include <string>

class CSubtractiveRng;

// Deals the opponent racks and the own draws of the sampled simulation from the unseen tiles.
// The first tile of each rack is the letter furthest behind its share of everything dealt so
// far, which spreads the samples evenly over the letters; the other tiles are drawn at random
// without replacement. Only tiles that are unseen are ever dealt.
class CSimulationDealer
{
public:
    static constexpr int32_t kRackTiles = 7;

    // letters: the order in which the first tile is looked for (the rules' tile letters).
    CSimulationDealer(const uint16_t* unseen, const char* letters);

    // Both outputs hold kRackTiles + 1 bytes; the draw takes up to seven of the tiles left.
    void Deal(CSubtractiveRng& rng, char* opponentRack, char* ownDraw);

private:
    TileCounts m_unseen = {};
    int32_t m_unseenCount = 0;
    std::string m_letters;
    uint32_t m_dealt[kTileCodes] = {};
    uint32_t m_dealtTotal = 0;
};
