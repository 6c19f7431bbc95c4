#pragma once

#include <cstdint>

// One rung of the computer player's strength ladder.
struct CStrengthRow
{
    uint8_t m_restrictVocabulary;
    uint8_t m_simulate;
    uint8_t m_treeEndgame;
    uint8_t m_reserved;
    int32_t m_keepPer1024;
    int32_t m_pickIndex;
    int32_t m_rating;
};

constexpr int kStrengthRows = 24;
constexpr int32_t kLowestRating = 132;
constexpr int32_t kHighestRating = 2140;

// Strongest first. A keep value of 0 means sample mode: of ten moves drawn at random the one
// at the pick index is played.
extern const CStrengthRow kStrengthLadder[kStrengthRows];

// The row pair a rating lies between: rows i and i + 1 (Algorithms of the ladder).
int StrengthRowAbove(int32_t rating);

// The row a rating plays for one move, given the generator's next value.
int ChooseStrengthRow(int32_t rating, uint32_t randomValue);
