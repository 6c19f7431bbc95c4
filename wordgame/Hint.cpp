/*
 * Gives each kind of hint its sentence and its test against a candidate move. A hint stores the
 * one fact it reveals, GetText words that fact for the player, and Matches checks the same fact on
 * another move, so the two have to agree on what is revealed. Sentences go into a caller's buffer
 * of kHintTextSize bytes and are cut to fit. Lines and starts are 0-based inside and become board
 * letters or 1-based numbers only in the text.
 */
#include "wordgame/Hint.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// CLetterAtHint::GetText checks for 15 entries by number, so the two have to change together.
const char* const kOrdinals[] = {"first",    "second",  "third",      "fourth",     "fifth",
                                 "sixth",    "seventh", "eighth",     "ninth",      "tenth",
                                 "eleventh", "twelfth", "thirteenth", "fourteenth", "fifteenth"};

char Upper(int32_t letter)
{
    // toupper is undefined for negative values other than EOF, hence the cast.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
}

std::string UpperText(const char* text, size_t size)
{
    std::string upper;
    for (size_t index = 0; index < size && text[index] != 0; ++index)
        upper += Upper(text[index]);
    return upper;
}

void Write(char* out, const std::string& text)
{
    // Passing the text through %s keeps a percent sign in it from being read as a format.
    std::snprintf(out, kHintTextSize, "%s", text.c_str());
}

bool HoldsLetter(const CMove& move, int32_t letter)
{
    // The search stops at the word's length, so bytes after the word cannot match.
    return std::memchr(move.m_word, letter, static_cast<size_t>(move.GetWordLength())) != nullptr;
}
} // namespace

CHint::CHint()
{
    // Zero is a real column, row and direction, so an unused highlight has to be -1.
    for (int8_t& value : m_highlight)
        value = -1;
}

void CTileCountHint::GetText(char* out) const
{
    if (m_tiles == 7)
        Write(out, "You have a bingo.");
    else
        std::snprintf(out, kHintTextSize, "The move plays %d tiles.", m_tiles);
}

bool CTileCountHint::Matches(const CMove& candidate) const
{
    return candidate.m_tileCount == m_tiles;
}

void CDirectionHint::GetText(char* out) const
{
    std::snprintf(out, kHintTextSize, "The move is %s.", m_direction ? "horizontal" : "vertical");
}

bool CDirectionHint::Matches(const CMove& candidate) const
{
    return (candidate.m_across != 0) == (m_direction != 0);
}

void CScoreHint::GetText(char* out) const
{
    if (m_score < 100)
        std::snprintf(out, kHintTextSize, "The move scores %d.", m_score);
    else
        std::snprintf(out, kHintTextSize, "The move scores more than %d.", 99);
}

bool CScoreHint::Matches(const CMove& candidate) const
{
    // The text says no more than "more than 99" for high scores, so 104 and 130 match each other,
    // while 98 matches only 98.
    return candidate.m_score == m_score || (candidate.m_score >= 100 && m_score >= 100);
}

void CWordLengthHint::GetText(char* out) const
{
    std::snprintf(out, kHintTextSize, "The word has %d letters.", m_length);
}

bool CWordLengthHint::Matches(const CMove& candidate) const
{
    return candidate.GetWordLength() == m_length;
}

void CLetterAtHint::GetText(char* out) const
{
    // Positions are 0-based, so 2 reads as "third". A position outside the table gives an empty
    // ordinal instead of reading past its end.
    const bool known = m_position >= 0 && m_position < 15;
    std::snprintf(out, kHintTextSize, "The %s letter is %c.", known ? kOrdinals[m_position] : "",
                  Upper(m_letter));
}

bool CLetterAtHint::Matches(const CMove& candidate) const
{
    // The position is checked against the word's length before the letter is read. The comparison
    // is case-sensitive, although the sentence shows upper case.
    return m_position >= 0 && m_position < candidate.GetWordLength() &&
           candidate.m_word[m_position] == m_letter;
}

void CContainsLetterHint::GetText(char* out) const
{
    std::snprintf(out, kHintTextSize, "The word contains %c.", Upper(m_letter));
}

bool CContainsLetterHint::Matches(const CMove& candidate) const
{
    return HoldsLetter(candidate, m_letter);
}

CLeaveHint::CLeaveHint(const CMove& move, uint16_t leaveMask, const char* letters)
    : CMoveHint(move), m_leaveMask(leaveMask)
{
    std::snprintf(m_leaveText, sizeof m_leaveText, "%s",
                  UpperText(letters, sizeof m_leaveText - 1).c_str());
}

void CLeaveHint::GetText(char* out) const
{
    if (m_leaveText[0] == 0)
        Write(out, "The move plays all your tiles.");
    else
        std::snprintf(out, kHintTextSize, "The move keeps %s.", m_leaveText);
}

bool CLeaveHint::Matches(const CMove& candidate) const
{
    // Compares rack slots, not letters, so the text and the test come from separate values that
    // the creator has to keep in step.
    return candidate.m_rackSlots == m_leaveMask;
}

void CLineHint::GetText(char* out) const
{
    if (m_direction == 0)
        std::snprintf(out, kHintTextSize, "The move plays down column %c.",
                      static_cast<char>(m_line + 'A'));
    else
        std::snprintf(out, kHintTextSize, "The move plays across row %d.", m_line + 1);
}

bool CLineHint::Matches(const CMove& candidate) const
{
    return (candidate.m_across != 0) == (m_direction != 0) && candidate.m_line == m_line;
}

void CPositionHint::GetText(char* out) const
{
    if (m_direction == 0)
        std::snprintf(out, kHintTextSize, "The move plays at %c%d down.",
                      static_cast<char>(m_line + 'A'), m_start + 1);
    else
        std::snprintf(out, kHintTextSize, "The move plays at %d%c across.", m_line + 1,
                      static_cast<char>(m_start + 'A'));
}

bool CPositionHint::Matches(const CMove& candidate) const
{
    return (candidate.m_across != 0) == (m_direction != 0) && candidate.m_line == m_line &&
           candidate.m_start == m_start;
}

void CExchangeHint::GetText(char* out) const
{
    Write(out, "Exchange your bad tiles.");
}

bool CExchangeHint::Matches(const CMove& candidate) const
{
    // A pass matches too, since the engine gives this hint for both kinds of move.
    return candidate.IsPassOrExchange();
}

void CChallengeHint::GetText(char* out) const
{
    Write(out, "Challenge the last play.");
}

bool CChallengeHint::Matches(const CMove& candidate) const
{
    return candidate.IsChallenge();
}

void CBestMoveHint::GetText(char* out) const
{
    const std::string word = UpperText(m_move.m_word, kMoveWordSize);
    if (m_move.IsPassOrExchange())
    {
        // A pass and an exchange differ only in whether the move names any tiles.
        Write(out, word.empty() ? "The best move is to pass."
                                : "The best move is to exchange " + word + ".");
        return;
    }
    char square[24];
    if (m_move.m_across == 0)
        std::snprintf(square, sizeof square, " down from %c%d.",
                      static_cast<char>(m_move.m_line + 'A'), m_move.m_start + 1);
    else
        std::snprintf(square, sizeof square, " across from %d%c.", m_move.m_line + 1,
                      static_cast<char>(m_move.m_start + 'A'));
    // A 15-letter word still fits: 17 characters before it and 17 for " across from 15O." make 49,
    // the most the buffer holds. A longer phrase would lose its end.
    Write(out, "The best move is " + word + square);
}

bool CBestMoveHint::Matches(const CMove& candidate) const
{
    return candidate.IsSameMove(m_move);
}

CAnswerWordHint::CAnswerWordHint(const CMove& move, const char* word) : CMoveHint(move)
{
    std::memset(m_answer, 0, sizeof m_answer);
    std::snprintf(m_answer, sizeof m_answer, "%s", word);
}

void CAnswerWordHint::GetText(char* out) const
{
    Write(out, "The word is " + UpperText(m_answer, sizeof m_answer));
}

bool CAnswerWordHint::Matches(const CMove& candidate) const
{
    // Compares the word alone, so the same word on another square also matches.
    return std::strncmp(candidate.m_word, m_answer, kMoveWordSize) == 0;
}

void DeleteObjectArray(CHint** hints, int32_t count)
{
    for (int32_t index = count - 1; index >= 0; --index)
    {
        // Clearing the slot makes a second call harmless, since deleting null does nothing. The
        // array itself stays with the caller.
        delete hints[index];
        hints[index] = nullptr;
    }
}
