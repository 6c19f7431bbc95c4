#pragma once

#include "wordgame/MoveEntry.h"

#include <cstdint>

constexpr int32_t kKeyLetters = 4;

// One opponent reply that the unseen pool allows, standing for every word of the same shape:
// the same line, start, direction, tiles placed and copies of the key letters. Its move's
// m_value holds its estimated value beyond its score.
struct CReplyEntry : CMoveEntry
{
    int32_t m_wordLength = 0;
    // The rack classes whose tiles every way of playing the reply needs, ending with class 0
    // (all racks), which every reply needs.
    const int16_t* m_classes = nullptr;
    // The pool slots used by every way of playing it found so far.
    uint16_t m_requiredTiles = 0xFFFF;
    // Opponent racks that can play it. The count is kept in 32 bits: pool tiles times their
    // completions run past 16 bits before they are limited to the number of racks.
    int32_t m_weight = 0;
    // The summed tile evaluations of the pool tiles it leaves.
    float m_leftover = 0;
    int32_t m_tilesPlaced = 0;
    // For a reply of seven tiles: what going out with it is worth to the opponent once the own
    // move has emptied the bag, its score plus twice the letter values of the pool tiles it
    // leaves to the own rack.
    int32_t m_sevenTileMark = 0;
    int32_t m_keyCounts[kKeyLetters] = {};
};

// The best opponent replies, highest estimate first.
struct CReplyTable
{
    static constexpr int32_t kCapacity = 90;

    CReplyEntry m_entries[kCapacity];
    int32_t m_count = 0;
    // The estimate a reply must exceed to enter.
    float m_threshold = 0;
    // The entries in order once they are weighted and linked; null when there are none.
    CReplyEntry* m_first = nullptr;
};

// Sets of opponent racks, each the racks holding the pool tiles of its mask; class 0 (mask 0)
// holds every rack.
struct CRackClasses
{
    static constexpr int32_t kMostClasses = 1 + kKeyLetters + 2 * CReplyTable::kCapacity;
    // Each reply of both tables can list every class and its end.
    static constexpr int32_t kListSpace = 2 * CReplyTable::kCapacity * (kMostClasses + 1);

    uint16_t m_masks[kMostClasses] = {};
    int32_t m_weights[kMostClasses] = {};
    int32_t m_count = 0;
    int16_t m_lists[kListSpace] = {};
    int32_t m_listsUsed = 0;
};

// Sorts the first count entries of the table by total, highest first, without allocating.
void SortReplyTable(CReplyEntry* entries, int32_t count);
// The same for a candidate list.
void SortMovesByTotal(CMove* moves, int32_t count);
