#pragma once

#include <cstdint>

class CGameState;
struct CMove;

// The tutor's review of one move of a finished game, as a series of text pages: a verdict on the
// move played (with an optional quiz whose answer is the next page), the priorities for valuing
// moves in that position, the plays worth considering, and a comparison of the best play with its
// close rivals (or endgame play-outs). Every text goes into the caller's buffer through the
// bounded appends of ReviewText.h. User-interface thread only.

// One tile evaluation of page 2: a letter, the letter twice for a further copy, or "qu".
struct CTileEvaluationEntry
{
    char m_letters[4];
    int8_t m_value;
    uint8_t m_magnitude;
    char m_text[40];
};

// One difference between two moves' leaves; letter -1 is the score line.
struct CLeaveEntry
{
    int32_t m_letter;
    int32_t m_play;
    int32_t m_value;
    int32_t m_count;
    char m_text[64];
};

// Appends page 0 to 5 for the move with that index, writes the terminator and returns the next
// page (0 for none); -1, without a terminator, when the page filled the buffer. Any other page
// appends nothing and returns page + 1. Page 0 comes first: it fills the state the later pages
// read.
int32_t GetGameReviewText(const char* name, const CGameState* game, int32_t moveIndex, int32_t page,
                          char* buffer, uint32_t bufferSize);

// Page 0's quiz: appends the question and keeps its answer for page 1; false when none is
// offered.
bool BuildReviewQuiz(char** position, uint32_t* remaining);
void AppendEvaluationPriorities(char** position, uint32_t* remaining);
void AppendEndgamePlayout(char** position, uint32_t* remaining, const CMove* candidate);
void AppendMoveComparison(char** position, uint32_t* remaining, const CMove* best,
                          const CMove* other);
// The entries of the move's leave, valued in half points (negated when play is set); out holds
// 27. Returns their number.
int32_t GetLeaveTileEntries(const CMove* move, CLeaveEntry* out, bool play);

// Frees the review state, as at program exit; the next review starts afresh (its quiz generator
// too).
void ReleaseGameReview();
