#pragma once

#include "wordgame/GameState.h"
#include "wordgame/OrvexPlayer.h"

#include <iosfwd>
#include <string>
#include <vector>

class CGameRules;

// A position where a deeper search of the computer player changes its move: the move of the
// static search there and the move of the search, each in long form. Kept in
// tests/fixtures/wordgame/search-positions.txt, made by search_positions.
struct CSearchPosition
{
    // "look-ahead" or "simulation".
    std::string m_search;
    std::string m_name;
    CGameState m_game;
    std::string m_staticMove;
    std::string m_searchedMove;
};

// The simulation's iterations in these positions: few, so that the test stays quick.
constexpr int32_t kSearchPositionIterations = 6;

void WriteSearchPosition(std::ostream& out, const CSearchPosition& position);
// False on a damaged file; lines starting with '#' are comments.
bool ReadSearchPositions(std::istream& in, CGameRules* rules,
                         std::vector<CSearchPosition>* positions);

// The long form of a move, as the positions keep it.
std::string MoveText(const CMove& move);

// The move of a full-strength player on turn in the position with the named search switched on
// or off (the simulation with iterations iterations), and the strategy that played it.
std::string SearchPositionMove(const CGameState& game, CGameRules* rules, const std::string& search,
                               bool on, int32_t iterations, EOrvexStrategy* strategy);
// The static search's candidates there, best first: the order the simulation starts from.
std::vector<CMove> StaticCandidates(const CGameState& game, CGameRules* rules);
