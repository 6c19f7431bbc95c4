#pragma once

#include "wordgame/GameReview.h"
#include "wordgame/GameState.h"
#include "wordgame/Move.h"
#include "wordgame/OrvexPlayer.h"
#include "wordgame/SubtractiveRng.h"

#include <string>

constexpr int32_t kReviewCandidates = 50;
constexpr int32_t kTileEvaluationEntries = 16;
constexpr size_t kQuizAnswerSize = 132;

// What page 0 finds and the later pages read; one for the process.
struct CGameReviewState
{
    std::string m_name;
    CMove m_played;
    // The move played as the computer player lists it (a single-tile down play in its across
    // form), for finding it among the candidates.
    CMove m_playedListed;
    CGameState m_game;
    int32_t m_seat = 0;
    CMove m_candidates[kReviewCandidates];
    int32_t m_candidateCount = 0;
    int32_t m_playedIndex = 0;
    COrvexPlayer m_player{0};
    CSubtractiveRng m_quizRng{0};
    char m_answer[kQuizAnswerSize] = {};
    CTileEvaluationEntry m_tileEntries[kTileEvaluationEntries] = {};
    int32_t m_tileEntryCount = 0;
};

CGameReviewState& ReviewState();

// A move's score plus the evaluation the computer player stored in it.
double ReviewValue(const CMove& move);
void AppendMoveText(char** position, uint32_t* remaining, const CMove& move, bool shortForm);
