/*
 * Keeps the game, the rules and the move list as bare pointers that the generator does not free,
 * and answers small queries about the search state. Readers of the evaluator allow for there being
 * none.
 */
#include "wordgame/OrvexMoveGenerator.h"

#include "wordgame/LexiconCursor.h"
#include "wordgame/OrvexBoardCache.h"
#include "wordgame/RackEvaluator.h"

#include <cstring>

COrvexMoveGenerator::COrvexMoveGenerator(COrvexPlayer& player)
    : m_player(player), m_board(std::make_unique<COrvexBoardCache>())
{
}

COrvexMoveGenerator::~COrvexMoveGenerator() = default;

void COrvexMoveGenerator::AttachGame(CGameState* game, const CGameRules* rules)
{
    m_gameState = game;
    m_gameRules = rules;
}

void COrvexMoveGenerator::SetCandidateList(CMove* list, int32_t capacity)
{
    m_candidates = list;
    m_candidateCapacity = capacity;
}

uint16_t COrvexMoveGenerator::GetCurrentSubset() const
{
    return m_evaluator ? m_evaluator->m_currentSubset : 0;
}

void COrvexMoveGenerator::GetSubsetLetters(char* out, uint32_t mask) const
{
    // The text is ended first, so without an evaluator the caller still gets an empty string.
    out[0] = 0;
    if (m_evaluator)
        m_evaluator->SubsetLetters(out, mask);
}

void COrvexMoveGenerator::GetSearchStats(uint32_t* out) const
{
    // The caller's buffer must hold 11 words, 44 bytes. Word 3 starts as 0 because the evaluation
    // goes in as its raw float bits; a cast would cut 2.5 down to 2.
    uint32_t words[11] = {m_current.m_across,
                          static_cast<uint32_t>(m_current.m_line),
                          static_cast<uint32_t>(m_current.m_score),
                          0,
                          m_current.m_search[0],
                          m_current.m_search[1],
                          m_current.m_search[2],
                          static_cast<uint32_t>(m_current.m_blank1),
                          static_cast<uint32_t>(m_current.m_blank2),
                          static_cast<uint32_t>(m_current.m_tilesPlaced),
                          m_current.m_wholeRack};
    std::memcpy(&words[3], &m_current.m_evaluation, sizeof(float));
    std::memcpy(out, words, sizeof words);
}
