#pragma once

#include "wordgame/Move.h"

#include <cstddef>
#include <cstdint>

// A hint's sentence: at most 49 characters and the terminating zero.
constexpr size_t kHintTextSize = 50;
constexpr size_t kHintLeaveTextSize = 10;

// What a hint shows besides its sentence, each -1 for nothing: a rectangle of squares (0-based),
// a direction marker (0 down, 1 across) and a rack letter to mark.
enum EHintHighlight
{
    HINT_FIRST_COLUMN,
    HINT_FIRST_ROW,
    HINT_LAST_COLUMN,
    HINT_LAST_ROW,
    HINT_DIRECTION,
    HINT_RACK_LETTER,
    HINT_HIGHLIGHTS
};

// One step of a turn's hints: a sentence about the best move, and a test of whether another move
// is consistent with it.
class CHint
{
public:
    CHint();
    virtual ~CHint() = default;
    CHint(const CHint&) = delete;
    CHint& operator=(const CHint&) = delete;

    // Writes the sentence into out, which holds kHintTextSize bytes.
    virtual void GetText(char* out) const = 0;
    virtual bool Matches(const CMove& candidate) const = 0;
    virtual bool IsPositionHint() const { return false; }

    // No further hint follows this one.
    uint8_t m_final = 0;
    int8_t m_highlight[HINT_HIGHLIGHTS];
    // The candidate moves consistent with this hint and every one before it.
    int32_t m_count = 0;
};

// A hint about the best move, which it keeps a copy of.
class CMoveHint : public CHint
{
public:
    explicit CMoveHint(const CMove& move) : m_move(move) {}
    const CMove& GetMove() const { return m_move; }

protected:
    CMove m_move;
};

class CTileCountHint : public CMoveHint
{
public:
    CTileCountHint(const CMove& move, int32_t tiles) : CMoveHint(move), m_tiles(tiles) {}
    void GetText(char* out) const override;
    bool Matches(const CMove& candidate) const override;

private:
    int32_t m_tiles;
};

class CDirectionHint : public CMoveHint
{
public:
    CDirectionHint(const CMove& move, uint8_t direction) : CMoveHint(move), m_direction(direction)
    {
    }
    void GetText(char* out) const override;
    bool Matches(const CMove& candidate) const override;

private:
    uint8_t m_direction;
};

class CScoreHint : public CMoveHint
{
public:
    CScoreHint(const CMove& move, int32_t score) : CMoveHint(move), m_score(score) {}
    void GetText(char* out) const override;
    bool Matches(const CMove& candidate) const override;

private:
    int32_t m_score;
};

class CWordLengthHint : public CMoveHint
{
public:
    CWordLengthHint(const CMove& move, int32_t length) : CMoveHint(move), m_length(length) {}
    void GetText(char* out) const override;
    bool Matches(const CMove& candidate) const override;

private:
    int32_t m_length;
};

class CLetterAtHint : public CMoveHint
{
public:
    CLetterAtHint(const CMove& move, int32_t letter, int32_t position)
        : CMoveHint(move), m_letter(letter), m_position(position)
    {
    }
    void GetText(char* out) const override;
    bool Matches(const CMove& candidate) const override;

private:
    int32_t m_letter;
    int32_t m_position;
};

class CContainsLetterHint : public CMoveHint
{
public:
    CContainsLetterHint(const CMove& move, int32_t letter) : CMoveHint(move), m_letter(letter) {}
    void GetText(char* out) const override;
    bool Matches(const CMove& candidate) const override;

private:
    int32_t m_letter;
};

class CLeaveHint : public CMoveHint
{
public:
    // letters: the tiles kept, as the rack holds them; shown in upper case.
    CLeaveHint(const CMove& move, uint16_t leaveMask, const char* letters);
    void GetText(char* out) const override;
    bool Matches(const CMove& candidate) const override;

private:
    uint16_t m_leaveMask;
    char m_leaveText[kHintLeaveTextSize];
};

class CLineHint : public CMoveHint
{
public:
    CLineHint(const CMove& move, uint8_t direction, int32_t line)
        : CMoveHint(move), m_direction(direction), m_line(line)
    {
    }
    void GetText(char* out) const override;
    bool Matches(const CMove& candidate) const override;

private:
    uint8_t m_direction;
    int32_t m_line;
};

class CPositionHint : public CMoveHint
{
public:
    CPositionHint(const CMove& move, uint8_t direction, int32_t line, int32_t start)
        : CMoveHint(move), m_direction(direction), m_line(line), m_start(start)
    {
    }
    void GetText(char* out) const override;
    bool Matches(const CMove& candidate) const override;
    bool IsPositionHint() const override { return true; }

private:
    uint8_t m_direction;
    int32_t m_line;
    int32_t m_start;
};

class CExchangeHint : public CMoveHint
{
public:
    using CMoveHint::CMoveHint;
    void GetText(char* out) const override;
    bool Matches(const CMove& candidate) const override;
};

class CChallengeHint : public CMoveHint
{
public:
    using CMoveHint::CMoveHint;
    void GetText(char* out) const override;
    bool Matches(const CMove& candidate) const override;
};

// Reveals the best move.
class CBestMoveHint : public CMoveHint
{
public:
    using CMoveHint::CMoveHint;
    void GetText(char* out) const override;
    bool Matches(const CMove& candidate) const override;
};

class CAnswerWordHint : public CMoveHint
{
public:
    CAnswerWordHint(const CMove& move, const char* word);
    void GetText(char* out) const override;
    bool Matches(const CMove& candidate) const override;

private:
    char m_answer[kMoveWordSize];
};

// Deletes the hints that are not null, from the last to the first.
void DeleteObjectArray(CHint** hints, int32_t count);
