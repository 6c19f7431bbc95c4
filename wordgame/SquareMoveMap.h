#pragma once

#include "wordgame/GameRules.h"

#include <cstdint>

class CGameState;
struct CMoveEntry;

// Which board squares each move of a list uses or touches, so that a search can tell with one
// mask lookup whether a reply is still possible after another move. Moves are numbered by
// their index, 32 to a group; the map holds up to 288 of them, and a move indexed beyond that
// is never marked and never conflicts.
class CSquareMoveMap
{
public:
    static constexpr int32_t kGroups = 9;
    static constexpr int32_t kMostMoves = 32 * kGroups;

    explicit CSquareMoveMap(const CGameState* game = nullptr) : m_game(game) {}

    // The board the moves are read against; Build and Conflicts must see the same board.
    void SetGame(const CGameState* game) { m_game = game; }
    void Build(const CMoveEntry* first);
    void ResetCache();
    // Whether the given move lays a tile on a square that the candidate uses or touches.
    bool Conflicts(const CMoveEntry& candidate, const char* word, int32_t line, int32_t start,
                   bool across);

private:
    void Mark(int32_t group, uint32_t bit, int32_t row, int32_t column);
    bool IsNewTile(const char* word, int32_t index, int32_t line, int32_t start, bool across) const;

    const CGameState* m_game;
    uint32_t m_masks[kGroups][kMaxBoardSize][kMaxBoardSize] = {};
    uint32_t m_cache[kGroups] = {};
    bool m_cacheValid[kGroups] = {};
};
