/*
 * Turns a rating into a row of playing settings for one move. StrengthRowAbove finds the
 * neighbouring pair of rows and ChooseStrengthRow draws between them, so over many moves the two
 * rows mix in proportion to where the rating lies.
 */
#include "wordgame/StrengthLadder.h"

// Ratings must fall strictly from row to row: the search relies on the order, and equal neighbours
// could make the modulus in ChooseStrengthRow 0.
const CStrengthRow kStrengthLadder[kStrengthRows] = {
    {0, 1, 1, 0, 1024, -1, 2140}, {0, 0, 1, 0, 1024, -1, 2100}, {0, 0, 0, 0, 864, -1, 2064},
    {0, 0, 0, 0, 728, -1, 2031},  {0, 0, 0, 0, 612, -1, 2007},  {0, 0, 0, 0, 512, -1, 1966},
    {0, 0, 0, 0, 432, -1, 1945},  {1, 0, 0, 0, 1024, -1, 1800}, {1, 0, 0, 0, 864, -1, 1757},
    {1, 0, 0, 0, 728, -1, 1730},  {1, 0, 0, 0, 612, -1, 1697},  {1, 0, 0, 0, 512, -1, 1666},
    {1, 0, 0, 0, 432, -1, 1623},  {1, 0, 0, 0, 364, -1, 1573},  {1, 0, 0, 0, 308, -1, 1532},
    {1, 0, 0, 0, 260, -1, 1483},  {1, 0, 0, 0, 199, -1, 1400},  {1, 0, 0, 0, 92, -1, 1195},
    {1, 0, 0, 0, 0, 0, 1116},     {1, 0, 0, 0, 0, 1, 859},      {1, 0, 0, 0, 0, 2, 610},
    {1, 0, 0, 0, 0, 3, 424},      {1, 0, 0, 0, 0, 4, 277},      {1, 0, 0, 0, 0, 5, 132},
};

int StrengthRowAbove(int32_t rating)
{
    if (rating >= kStrengthLadder[1].m_rating)
        return 0;
    for (int row = 0; row + 1 < kStrengthRows; ++row)
    {
        if (kStrengthLadder[row].m_rating > rating && kStrengthLadder[row + 1].m_rating <= rating)
            return row;
    }
    // Only ratings below the last row get here; every draw then exceeds the rating, which gives
    // the last row.
    return kStrengthRows - 2;
}

// Between two rows the stronger is chosen with a chance that grows linearly with the rating:
// (rating - lower + 1) / (upper - lower).
int ChooseStrengthRow(int32_t rating, uint32_t randomValue)
{
    const int row = StrengthRowAbove(rating);
    const int32_t upper =
        kStrengthLadder[row].m_rating + (kStrengthLadder[row].m_rating == rating ? 1 : 0);
    const int32_t lower = kStrengthLadder[row + 1].m_rating;
    // For 2120, between 2140 and 2100, the draw is 2100 to 2139; the 21 values up to 2120 choose
    // the stronger row, a chance of 21 in 40.
    const int32_t drawn =
        lower + static_cast<int32_t>(randomValue % static_cast<uint32_t>(upper - lower));
    return drawn > rating ? row + 1 : row;
}
