#pragma once

#include <cstdint>

// The tutor's leave values in half points, for the letters a-z and the blank.
constexpr int32_t kReviewLetterCount = 27;

// 0-25 for a-z, 26 for the blank, else -1.
int32_t ReviewLetterIndex(char tile);
char ReviewLetter(int32_t index);
int32_t FirstCopyHalfPoints(int32_t index);
int32_t FurtherCopyHalfPoints(int32_t index);
