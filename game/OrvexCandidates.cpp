// The candidate moves of the move finder: found on a copy of the referee's position, told
// apart and formatted for the lists of best moves, laid on the board from the rack (an anagram
// round's against the lesson's pattern on the bottom row) and shown by the typing cursor.

#include "game/AbstractOrvexEventHandler.h"
#include "game/CursorSprite.h"
#include "game/GameTexts.h"
#include "game/LexavantBoard.h"
#include "game/PlayBoard.h"
#include "game/PlaySurface.h"
#include "wordgame/BestPlays.h"
#include "wordgame/GameController.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/Referee.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace
{
constexpr int32_t kLessonBoardSize = 15;

bool IsEmptyCandidate(const CMove& move)
{
    return move.m_score == -1;
}

// The kind of a candidate as FormatCandidate and ShowCandidateOnBoard tell them apart.
enum ECandidateKind
{
    CANDIDATE_PLACEMENT,
    CANDIDATE_CHALLENGE,
    CANDIDATE_EXCHANGE,
    CANDIDATE_PASS
};

ECandidateKind ClassifyCandidate(const CMove& move)
{
    if (move.IsChallenge())
        return CANDIDATE_CHALLENGE;
    if (!move.IsPlacement() && !move.IsNoChallenge() && !move.IsDroppedTurn() &&
        !move.IsLostTurn() && move.m_challenger == -1)
        return move.m_word[0] == 0 ? CANDIDATE_PASS : CANDIDATE_EXCHANGE;
    return CANDIDATE_PLACEMENT;
}

std::string UpperCase(const char* text, size_t size)
{
    std::string result(text, strnlen(text, size));
    for (char& c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}
} // namespace

// The mode is how many of the best plays the finder keeps: 1 for the automatic player, 10 for
// the lists of best moves.
int32_t CAbstractOrvexEventHandler::ComputeCandidateMoves(int32_t mode)
{
    const CPlayerRequestPtr& request = m_requests[REQUEST_GET_MOVE].m_player;
    if (!request || !m_controller)
        return 0;
    ICursorSprite* cursor = m_context->m_cursorSprite;
    if (cursor)
        cursor->Hide();
    if (m_context->m_serviceScreen)
        m_context->m_serviceScreen();
    CGameState game = m_controller->GetReferee().CopyGameState();
    for (CMove& candidate : m_candidates)
    {
        candidate = CMove();
        candidate.m_score = -1;
    }
    const int32_t found = FindAllPlays(&game, m_candidates, std::clamp(mode, 1, kCandidateCount));
    if (cursor)
        cursor->Show();
    return found;
}

bool CAbstractOrvexEventHandler::FormatCandidate(int32_t index, std::string* move,
                                                 std::string* score, std::string* leave) const
{
    if (index < 0 || index >= kCandidateCount || IsEmptyCandidate(m_candidates[index]))
        return false;
    const CMove& candidate = m_candidates[index];
    *leave = std::string(candidate.m_leave, strnlen(candidate.m_leave, kMoveTilesSize));
    switch (ClassifyCandidate(candidate))
    {
    case CANDIDATE_PASS:
        *move = GetGameText(56);
        *score = "0";
        break;
    case CANDIDATE_EXCHANGE:
        *move = FormatGameText(57, UpperCase(candidate.m_word, kMoveWordSize).c_str());
        *score = "0";
        break;
    case CANDIDATE_CHALLENGE:
        *move = GetGameText(81);
        score->clear();
        leave->clear();
        break;
    case CANDIDATE_PLACEMENT:
        *move = UpperCase(candidate.m_word, kMoveWordSize);
        *score = std::to_string(candidate.m_score);
        break;
    }
    return true;
}

int32_t CAbstractOrvexEventHandler::ShowCandidateOnBoard(int32_t index)
{
    m_turnPlay = UIPlayRecord();
    if (index < 0 || index >= kCandidateCount || IsEmptyCandidate(m_candidates[index]))
        return 0;
    const CMove& candidate = m_candidates[index];
    switch (ClassifyCandidate(candidate))
    {
    case CANDIDATE_PASS:
        return 3;
    case CANDIDATE_EXCHANGE:
        return 2;
    case CANDIDATE_CHALLENGE:
        return 1;
    case CANDIDATE_PLACEMENT:
        break;
    }
    std::memcpy(m_turnPlay.m_letters, candidate.m_word, kMoveWordSize);
    m_turnPlay.m_direction = candidate.m_across ? 1 : 0;
    m_turnPlay.m_row = candidate.m_across ? candidate.m_line : candidate.m_start;
    m_turnPlay.m_column = candidate.m_across ? candidate.m_start : candidate.m_line;
    m_turnPlay.m_blank1 = candidate.m_blank1;
    m_turnPlay.m_blank2 = candidate.m_blank2;
    m_turnPlay.m_newTiles = candidate.m_tileCount;
    m_turnPlay.m_emptiesRack = candidate.m_emptiesRack != 0;
    if (m_miniGameMode == 1)
        PlaceOnLessonRow(&m_turnPlay);
    if (IPlayBoard* board = m_context->m_playBoard)
    {
        board->ReturnNewTilesToRack();
        board->PlacePlayFromRack(&m_turnPlay);
    }
    return 0;
}

void CAbstractOrvexEventHandler::PlaceOnLessonRow(UIPlayRecord* play)
{
    if (!m_controller)
        return;
    auto lock = m_controller->GetReferee().LockGame();
    const CGameRules* rules = m_controller->GetReferee().GetRules();
    if (!rules)
        return;
    const int32_t word = static_cast<int32_t>(strnlen(play->m_letters, sizeof play->m_letters));
    const int32_t prefix = static_cast<int32_t>(strnlen(rules->m_prefix, sizeof rules->m_prefix));
    const int32_t suffix = static_cast<int32_t>(strnlen(rules->m_suffix, sizeof rules->m_suffix));
    // The answer meets the lesson's pattern where the board shows it on the bottom row.
    int32_t column = (kLessonBoardSize - word) / 2;
    if (rules->m_gameType == GAME_SCHOOL_PREFIX)
        column = 6 - prefix;
    else if (rules->m_gameType == GAME_SCHOOL_SUFFIX)
        column = suffix + 9 - word;
    else if (rules->m_gameType == GAME_SCHOOL_HOOK)
        column = (kLessonBoardSize - prefix) / 2 - (play->m_blank1 == 0 ? 1 : 0);
    play->m_row = kLessonBoardSize - 1;
    play->m_column = std::max(column, 0);
    play->m_direction = 1;
}

void CAbstractOrvexEventHandler::ShowCandidateCursor(int32_t index)
{
    CPlaySurface* surface = m_context ? m_context->m_playSurface : nullptr;
    CLexavantBoard* board = surface ? surface->m_board : nullptr;
    if (!board || index < 0 || index >= kCandidateCount || m_miniGameMode == 1)
        return;
    const CMove& candidate = m_candidates[index];
    if (IsEmptyCandidate(candidate) || candidate.m_line < 0 || candidate.m_start < 0)
        return;
    const bool across = candidate.m_across != 0;
    int32_t row = across ? candidate.m_line : candidate.m_start;
    int32_t col = across ? candidate.m_start : candidate.m_line;
    auto earlierTile = [board](int32_t r, int32_t c)
    { return board->GetLetter(r, c) != 0 && board->GetTileState(r, c) != 0; };
    // Only the coordinate along the play walks: a play across the last row, or down the last
    // column, still steps past its earlier tiles.
    int32_t& along = across ? col : row;
    while (along < kBoardCells - 1 && earlierTile(row, col))
        ++along;
    board->ShowWordCursor(true);
    board->SetTypingPosition(row, col, across ? 1 : 0);
}
