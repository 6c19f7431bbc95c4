/*
 * Keeps the tutor's tile values in two tables, for first and further copies, both read by the
 * index that ReviewLetterIndex gives.
 */
#include "wordgame/ReviewTileValues.h"

namespace
{
constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz?";
// In the order of kLetters: s has index 18 and value 16, which is 8 points.
constexpr int8_t kFirstCopy[kReviewLetterCount] = {1,  -7, -1,  -1,  8,  -6, -7, 1,   -2,
                                                   -5, -4, -2,  -1,  0,  -5, -3, -23, 2,
                                                   16, -1, -11, -13, -8, 7,  -4, 5,   56};
constexpr int8_t kFurtherCopy[kReviewLetterCount] = {-12, -14, -18, -13, -7,  -9,  -17, -12, -20,
                                                     0,   0,   -12, -13, -16, -14, -9,  0,   -15,
                                                     -1,  -13, -24, -24, -16, -16, 0,   17,  0};
} // namespace

int32_t ReviewLetterIndex(char tile)
{
    if (tile >= 'a' && tile <= 'z')
        return tile - 'a';
    return tile == '?' ? kReviewLetterCount - 1 : -1;
}

char ReviewLetter(int32_t index)
{
    return kLetters[index];
}

// The index is not checked, so a -1 from ReviewLetterIndex must be filtered out beforehand, as
// BuildTileEvaluations does.
int32_t FirstCopyHalfPoints(int32_t index)
{
    return kFirstCopy[index];
}

int32_t FurtherCopyHalfPoints(int32_t index)
{
    return kFurtherCopy[index];
}
