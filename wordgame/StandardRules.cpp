/*
 * Builds a family of rule sets that share one board layout and one set of letter values and differ
 * only in game type and the autoChallenge flag. Each factory goes through CreateRules, which makes
 * the object and then has SetStandardLayout write premiums and letter values into it. Premiums are
 * placed through a mirror helper, so one call covers all matching squares; a later call on the
 * same square wins.
 */
#include "wordgame/GameRules.h"

namespace
{
bool IsOnBoard(int32_t boardSize, int32_t row, int32_t column)
{
    return row >= 0 && column >= 0 && row < boardSize && column < boardSize;
}

// The square itself, and with mirror also its seven images under the board's symmetries.
template <typename F>
void ForEachMirror(int32_t boardSize, int32_t row, int32_t column, bool mirror, F apply)
{
    const int32_t n = boardSize - 1;
    // With n = 14, (1, 5) gives (1, 5), (1, 9), (13, 5), (13, 9), (5, 1), (5, 13), (9, 1) and (9,
    // 13). A square on an axis or diagonal comes up more than once, so apply must give the same
    // result when repeated.
    const int32_t squares[8][2] = {{row, column},         {row, n - column},    {n - row, column},
                                   {n - row, n - column}, {column, row},        {column, n - row},
                                   {n - column, row},     {n - column, n - row}};
    for (int32_t index = 0; index < (mirror ? 8 : 1); ++index)
    {
        if (IsOnBoard(boardSize, squares[index][0], squares[index][1]))
            apply(squares[index][0], squares[index][1]);
    }
}

// Writes only the letters named; others, the blank among them, keep the value they had.
void SetLetterValues(CGameRules* rules, const char* letters, int32_t value)
{
    for (const char* letter = letters; *letter; ++letter)
        rules->m_letterValue[static_cast<unsigned char>(*letter)] = value;
}

CGameRules* CreateRules(int32_t gameType, bool autoChallenge)
{
    CGameRules* rules = NewGameRules(15, 0, 50, true, 7, 7, 700, 3, true, 1, gameType,
                                     kStandardDistribution, autoChallenge, "");
    rules->SetStandardLayout();
    return rules;
}
} // namespace

// A square carries one kind of premium: setting the word multiplier puts the letter multiplier
// back to 1, and SetLetterPremium does the reverse.
void CGameRules::SetWordPremium(int32_t row, int32_t column, int32_t multiplier, bool mirror)
{
    ForEachMirror(m_boardSize, row, column, mirror,
                  [&](int32_t r, int32_t c)
                  {
                      m_wordMultiplier[r][c] = multiplier;
                      m_letterMultiplier[r][c] = 1;
                  });
}

void CGameRules::SetLetterPremium(int32_t row, int32_t column, int32_t multiplier, bool mirror)
{
    ForEachMirror(m_boardSize, row, column, mirror,
                  [&](int32_t r, int32_t c)
                  {
                      m_letterMultiplier[r][c] = multiplier;
                      m_wordMultiplier[r][c] = 1;
                  });
}

void CGameRules::SetStandardLayout()
{
    SetWordPremium(0, 0, 3, true);
    // On an axis the eight images fall together in pairs, leaving (0, 7), (14, 7), (7, 0) and (7,
    // 14).
    SetWordPremium(0, 7, 3, true);
    SetLetterPremium(5, 5, 3, true);
    SetLetterPremium(1, 5, 3, true);
    // Four steps with four images each give 16 squares on the two diagonals, between the corners
    // and the (5, 5) premiums.
    for (int32_t diagonal = 4; diagonal >= 1; --diagonal)
        SetWordPremium(diagonal, diagonal, 2, true);
    // The centre is its own image, so it needs no mirroring.
    SetWordPremium(7, 7, 2, false);
    SetLetterPremium(6, 6, 2, true);
    SetLetterPremium(2, 6, 2, true);
    SetLetterPremium(3, 7, 2, true);
    SetLetterPremium(0, 3, 2, true);
    SetLetterValues(this, "aeilnorstu", 1);
    SetLetterValues(this, "dg", 2);
    SetLetterValues(this, "bcmp", 3);
    SetLetterValues(this, "fhvwy", 4);
    SetLetterValues(this, "k", 5);
    SetLetterValues(this, "jx", 8);
    SetLetterValues(this, "qz", 10);
}

CGameRules* CreateStandardRules()
{
    return CreateRules(GAME_STANDARD, true);
}

CGameRules* CreateStandardRulesB()
{
    return CreateRules(GAME_STANDARD, false);
}

CGameRules* CreateSchoolRules3()
{
    return CreateRules(GAME_SCHOOL_ANAGRAM, true);
}

CGameRules* CreateSchoolRules4()
{
    return CreateRules(GAME_SCHOOL_PREFIX, true);
}

CGameRules* CreateSchoolRules5()
{
    return CreateRules(GAME_SCHOOL_SUFFIX, true);
}

CGameRules* CreateSchoolRules6()
{
    return CreateRules(GAME_SCHOOL_HOOK, true);
}

CGameRules* CreateSchoolRules7()
{
    return CreateRules(GAME_MOVE_LIMIT, true);
}
