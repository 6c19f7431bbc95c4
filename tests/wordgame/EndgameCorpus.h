#pragma once

#include "wordgame/GameState.h"
#include "wordgame/Move.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

class CExactEndgameSolver;

// One endgame of the fixed set: the game up to the position, the exact value for the side to
// move, and the exact values of every move that comes within the set's window of it (a move
// not listed is worse than the value by more than the window).
struct CEndgameCase
{
    std::string m_name;
    CGameState m_game;
    int32_t m_value = 0;
    int32_t m_window = 0;
    // The legal placements the solver saw, to notice a changed word list.
    int32_t m_legalMoves = 0;
    uint64_t m_fingerprint = 0;
    std::vector<std::pair<CMove, int32_t>> m_moves;

    // The exact value of a move, or false when it lies below the window.
    bool ValueOf(const CMove& move, int32_t* value) const;
};

// A fingerprint of the legal placements: changes when the word list or the generator does.
uint64_t FingerprintMoves(const std::vector<CMove>& moves);

void WriteEndgameCase(std::ostream& out, const CEndgameCase& endgame);
// The cases of a corpus file, read into games on the given rules; false on damaged text.
bool ReadEndgameCorpus(std::istream& in, CGameRules* rules, std::vector<CEndgameCase>* cases);
