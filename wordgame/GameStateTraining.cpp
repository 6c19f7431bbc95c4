/*
 * Plays the training rounds, where a move is a single word that must suit the letters of the
 * round. DoTrainingWord checks length, letters, repeats and tiles in that order, then writes the
 * word at the next place of a list on the board. That place follows from SumOfScores, which serves
 * as the number of words found because each accepted word scores 1. The rack is read but not used
 * up, so its tiles serve again for the next word.
 */
#include "wordgame/GameState.h"

#include "wordgame/MatchWildcard.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
bool FitsRoundLetters(const CGameRules& rules, const char* word, int32_t length)
{
    if (!std::all_of(word, word + length, [](char c) { return c >= 'a' && c <= 'z'; }))
        return false;
    if (rules.m_gameType == GAME_SCHOOL_HOOK)
    {
        // One letter hooked in front of the word of the round, or behind it.
        const size_t rest = static_cast<size_t>(length - 1);
        // With the suffix "at", "cat" fits by its last two letters; with the prefix "at", "ate"
        // fits by its first two. Only length - 1 letters are compared, so the caller checks the
        // length first. For an empty word rest wraps to a huge number, but the test of length
        // comes before its use.
        return length >= 1 && (std::strncmp(word + 1, rules.m_suffix, rest) == 0 ||
                               std::strncmp(word, rules.m_prefix, rest) == 0);
    }
    // One byte more than the pattern, for the star.
    char begins[kRoundPatternSize + 1];
    char ends[kRoundPatternSize + 1];
    std::snprintf(begins, sizeof begins, "%s*", rules.m_prefix);
    std::snprintf(ends, sizeof ends, "*%s", rules.m_suffix);
    return MatchWildcard(begins, word) && MatchWildcard(ends, word);
}
} // namespace

int32_t CGameState::SumOfScores() const
{
    int32_t sum = 0;
    for (int32_t index = 0; index < m_moveCount; ++index)
        sum += m_moves[index]->m_score;
    return sum;
}

// The training rounds of single words: the board only lists the words found so far, one after
// another, line by line.
int32_t CGameState::DoTrainingWord(CMove* move)
{
    const CGameRules& rules = *m_rules;
    const char* word = move->m_word;
    const int32_t length = move->GetWordLength();
    if (length < rules.m_minWordLength || length > rules.m_maxWordLength)
        return MOVE_WRONG_LENGTH;
    if (!FitsRoundLetters(rules, word, length))
        return MOVE_WRONG_LETTERS;

    const int32_t size = GetBoardSize();
    const int32_t found = SumOfScores();
    const int32_t fixedLength =
        static_cast<int32_t>(std::strlen(rules.m_prefix) + std::strlen(rules.m_suffix));
    // Width reserved for a word: the fixed letters plus the tiles dealt, capped at the longest
    // word allowed.
    const int32_t longest = rules.m_minWordLength == rules.m_maxWordLength
                                ? rules.m_maxWordLength
                                : std::min(fixedLength + rules.m_tilesDealt, rules.m_maxWordLength);
    // One line fewer than the board has, and at least 1 so that the division below never meets
    // zero.
    const int32_t perColumn = std::max(size - 1, 1);
    const int32_t line = found % perColumn;
    int32_t start = (found / perColumn) * (longest + 1);
    if (start + longest > size)
        start = 0;
    std::memcpy(m_lastWords[0], word, kMoveWordSize);
    m_lastWordCount = 1;
    // Repeats are looked up in the move list, not on the board, where older words may have been
    // overwritten.
    for (int32_t index = 0; index < m_moveCount; ++index)
    {
        if (std::strncmp(m_moves[index]->m_word, word, kMoveWordSize) == 0)
            return MOVE_ALREADY_PLAYED;
    }

    // The round's own letters are always there, beside seat 0's rack.
    uint16_t available[kTileCodes] = {};
    AddLetters(available, m_players[0].m_rack, false);
    AddLetters(available, rules.m_prefix, false);
    AddLetters(available, rules.m_suffix, false);
    const bool across = move->m_across != 0;
    std::vector<CSquareBackup> squares;
    int32_t result = MOVE_APPLIED;
    for (int32_t index = 0; index < length && result == MOVE_APPLIED; ++index)
    {
        const int32_t position = start + index;
        const int32_t row = across ? line : position;
        const int32_t column = across ? position : line;
        // A blank uses up a blank tile instead of the letter, while the board still shows the
        // letter.
        const bool blank = index == move->m_blank1 || index == move->m_blank2;
        const unsigned char tile = static_cast<unsigned char>(blank ? kBlankTile : word[index]);
        if (!IsOnBoard(row, column))
            result = MOVE_OFF_BOARD;
        else if (tile >= kTileCodes || available[tile] == 0)
            result = MOVE_TILES_NOT_ON_RACK;
        else
        {
            // Height and owner do not change here, but RestoreSquares writes them back and so
            // needs their values.
            squares.push_back({row, column, m_letters[row][column], m_blank[row][column],
                               m_height[row][column], m_owner[row][column]});
            m_letters[row][column] = static_cast<uint8_t>(word[index]);
            m_blank[row][column] = blank ? 1 : 0;
            // A letter occurring twice needs two tiles.
            --available[tile];
        }
    }
    if (result != MOVE_APPLIED)
    {
        RestoreSquares(squares);
        return result;
    }
    // The move's own position is replaced by the place in the list, so the record shows where the
    // word stands.
    move->m_line = static_cast<int8_t>(line);
    move->m_start = static_cast<int8_t>(start);
    move->m_score = 1;
    move->m_tileCount = 0;
    AppendMove(*move);
    return MOVE_APPLIED;
}
