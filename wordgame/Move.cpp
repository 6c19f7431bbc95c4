/*
 * Builds turn records, tells their kinds apart, hashes them and converts them to and from wire
 * bytes. The builders start from a fully reset record and then set the fields that mark their
 * kind, so the queries can rely on untouched index fields being -1. Strings are kept zero-padded
 * over their whole field, because Hash and Encode take the full arrays and not just the text. A
 * new field needs a place in the reset, in Encode and Decode, and a decision whether Hash covers
 * it.
 */
#include "wordgame/Move.h"

#include "wordgame/Hash64.h"
#include "wordgame/LittleEndian.h"

#include <cstring>

namespace
{
// Null text gives an all-zero field. A limit below size keeps a terminator, a limit equal to size
// lets the text fill the field without one, and longer text is cut. The field is cleared before
// text is read, so text must not point into it.
void CopyTiles(char* field, size_t size, const char* text, size_t limit)
{
    std::memset(field, 0, size);
    if (text != nullptr)
        std::memcpy(field, text, ::strnlen(text, limit));
}

// Strings travel zero-padded; anything after the first zero byte must be zero too.
bool IsZeroPadded(const uint8_t* bytes, size_t size, bool needsTerminator)
{
    // With 4 bytes, "ab" followed by two zeros passes, while "ab", a zero and "c" fails. Stray
    // bytes behind the text would give two records with the same text different hashes.
    size_t length = 0;
    while (length < size && bytes[length] != 0)
        ++length;
    if (needsTerminator && length == size)
        return false;
    for (size_t index = length; index < size; ++index)
    {
        if (bytes[index] != 0)
            return false;
    }
    return true;
}

uint32_t FloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float BitsFloat(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The byte offsets of the wire record.
enum EMoveOffset : size_t
{
    // Each offset is the one before plus that field's size: the word's 16 bytes put the leave at
    // 16, its 8 put the drawn tiles at 24. The last field takes 2 bytes from 66, which ends the
    // record at 68, kMoveRecordSize.
    OFFSET_WORD = 0,
    OFFSET_LEAVE = 16,
    OFFSET_DRAWN = 24,
    OFFSET_CHECKSUM = 32,
    OFFSET_VALUE = 36,
    OFFSET_WINS = 40,
    OFFSET_SOURCE_TAG = 44,
    OFFSET_RACK_SLOTS = 46,
    OFFSET_SCORE = 48,
    OFFSET_BLANK1 = 50,
    OFFSET_BLANK2 = 51,
    OFFSET_CHALLENGER = 52,
    OFFSET_WITHDRAWN = 53,
    OFFSET_CHALLENGED_BY = 54,
    OFFSET_NO_CHALLENGE = 55,
    OFFSET_DROPPED_TURN = 56,
    OFFSET_ADJUSTMENT = 57,
    OFFSET_LINE = 58,
    OFFSET_START = 59,
    OFFSET_ACROSS = 60,
    OFFSET_TILE_COUNT = 61,
    OFFSET_DRAWN_VALID = 62,
    OFFSET_LETTER_SET_DRAWS = 63,
    OFFSET_EMPTIES_RACK = 64,
    OFFSET_RESERVED = 65,
    OFFSET_LOST_TURN_OF = 66,
};

// Chains hashes by seeding each Add with the low 32 bits of the result so far. The order of the
// Add calls is therefore part of the hash, and moving one changes the results.
class CHashChain
{
public:
    void Add(const void* bytes, size_t length)
    {
        m_result = Hash64(bytes, length, static_cast<uint32_t>(m_result));
    }
    void AddByte(uint8_t byte) { Add(&byte, 1); }
    // Goes through bytes in a fixed order so that the hash does not depend on the machine's byte
    // order.
    void AddLe16(uint16_t value)
    {
        uint8_t bytes[2];
        PutLe16(bytes, value);
        Add(bytes, sizeof bytes);
    }
    uint64_t Result() const { return m_result; }

private:
    uint64_t m_result = 0;
};
} // namespace

CMove::CMove(const char* tiles)
{
    CopyTiles(m_word, kMoveWordSize, tiles, kMoveWordSize - 1);
    std::memset(m_leave, 0, sizeof m_leave);
    std::memset(m_drawn, 0, sizeof m_drawn);
    m_checksum = 0;
    m_value = 0;
    m_wins = 0;
    m_sourceTag = 0;
    m_rackSlots = 0;
    m_score = 0;
    // Index fields reset to -1 because 0 is a real blank position, seat or line.
    m_blank1 = -1;
    m_blank2 = -1;
    m_challenger = -1;
    m_withdrawn = 0;
    m_challengedBy = -1;
    m_noChallenge = 0;
    m_droppedTurn = 0;
    m_adjustment = 0;
    m_line = -1;
    m_start = -1;
    m_across = 0;
    m_tileCount = 0;
    m_drawnValid = 0;
    m_letterSetDraws = 0;
    m_emptiesRack = 0;
    m_reserved = 0;
    m_lostTurnOf = -1;
}

CMove::CMove(const char* word, int32_t blank1, int32_t blank2, int32_t line, int32_t start,
             bool across, int16_t score, uint16_t rackSlots, bool emptiesRack, uint8_t tileCount)
{
    Set(word, line, start, across, blank1, blank2, emptiesRack, tileCount);
    // These must follow Set, which resets the whole record and would clear them.
    m_score = score;
    m_rackSlots = rackSlots;
}

// Leaves m_line at -1, so the record is not a placement. Exchanging "qu" sets both tile counts to
// 2; a pass with "" leaves them 0.
void CMove::InitTiles(const char* tiles)
{
    *this = CMove(tiles);
    m_across = 1;
    m_tileCount = static_cast<uint8_t>(GetWordLength());
    m_letterSetDraws = m_tileCount;
}

// Score, leave, drawn tiles and flags from an earlier use are lost, so they have to be set after
// this call. The reset record is built as a temporary before it is assigned, so word may be this
// record's own m_word.
void CMove::Set(const char* word, int32_t line, int32_t start, bool across, int32_t blank1,
                int32_t blank2, bool emptiesRack, uint8_t tileCount)
{
    *this = CMove(word);
    m_line = static_cast<int8_t>(line);
    m_start = static_cast<int8_t>(start);
    m_across = across ? 1 : 0;
    m_blank1 = static_cast<int8_t>(blank1);
    m_blank2 = static_cast<int8_t>(blank2);
    m_emptiesRack = emptiesRack ? 1 : 0;
    m_tileCount = tileCount;
    m_letterSetDraws = tileCount;
}

void CMove::InitNoChallenge()
{
    *this = CMove("");
    m_noChallenge = 1;
}

void CMove::InitAdjustment(int16_t score)
{
    *this = CMove("");
    m_adjustment = 1;
    m_score = score;
}

// The play's number must not exceed 32767: a larger one turns negative in m_lostTurnOf and
// IsLostTurn would miss it. The reset comes before SetLeave, so rack must not point into this
// record.
void CMove::InitLostTurn(uint16_t challengedPlay, const char* rack)
{
    *this = CMove("");
    m_lostTurnOf = static_cast<int16_t>(challengedPlay);
    SetLeave(rack);
    m_drawnValid = 1;
    m_rackSlots = 127;
}

void CMove::InitDroppedTurn()
{
    *this = CMove("");
    m_across = 1;
    m_tileCount = 0;
    m_droppedTurn = 1;
}

void CMove::SetLeave(const char* leave)
{
    CopyTiles(m_leave, sizeof m_leave, leave, sizeof m_leave);
}

// m_drawnValid is set even when drawn is empty or null, which keeps "drew nothing" apart from
// "draw not filled in".
void CMove::SetDrawnTiles(const char* drawn)
{
    CopyTiles(m_drawn, sizeof m_drawn, drawn, sizeof m_drawn);
    m_drawnValid = 1;
}

// The word and squares stay, so a withdrawn play still answers true to IsPlacement.
void CMove::MarkWithdrawn()
{
    m_score = 0;
    m_withdrawn = 1;
}

// There is no field that marks a pass or exchange; the kind is what remains once the fields tested
// here are at their reset values. IsPass and IsExchange then differ only by whether m_word is
// empty.
bool CMove::IsPassOrExchange() const
{
    return !IsPlacement() && m_noChallenge == 0 && m_challenger < 0 && m_droppedTurn == 0 &&
           m_lostTurnOf < 0;
}

// The no-challenge and dropped-turn flags take precedence over a challenger seat that is also set.
bool CMove::IsChallenge() const
{
    return m_challenger >= 0 && m_noChallenge == 0 && m_droppedTurn == 0;
}

bool CMove::IsAdjustment() const
{
    return m_adjustment != 0 && m_noChallenge == 0 && m_challenger < 0 && m_droppedTurn == 0;
}

// Compares only where and how the word lies, blanks included; score, leave, drawn tiles and
// challenge state may differ.
bool CMove::IsSameMove(const CMove& other) const
{
    // The squares differ far more often than the words: they are compared first.
    return m_line == other.m_line && m_start == other.m_start && m_across == other.m_across &&
           m_blank1 == other.m_blank1 && m_blank2 == other.m_blank2 &&
           std::strncmp(m_word, other.m_word, kMoveWordSize) == 0;
}

int32_t CMove::GetWordLength() const
{
    return static_cast<int32_t>(::strnlen(m_word, kMoveWordSize));
}

int32_t CMove::GetLeaveCount() const
{
    return static_cast<int32_t>(::strnlen(m_leave, sizeof m_leave));
}

int32_t CMove::GetDrawnCount() const
{
    return static_cast<int32_t>(::strnlen(m_drawn, sizeof m_drawn));
}

// Leaves out m_checksum, m_value, m_wins, m_sourceTag, m_rackSlots and m_reserved, so records that
// differ only in those hash alike.
uint64_t CMove::Hash(bool maskChallengedBy) const
{
    CHashChain chain;
    chain.Add(m_word, sizeof m_word);
    chain.Add(m_leave, sizeof m_leave);
    chain.Add(m_drawn, sizeof m_drawn);
    chain.AddLe16(static_cast<uint16_t>(m_lostTurnOf));
    chain.AddLe16(static_cast<uint16_t>(m_score));
    chain.AddByte(static_cast<uint8_t>(m_blank1));
    chain.AddByte(static_cast<uint8_t>(m_blank2));
    chain.AddByte(static_cast<uint8_t>(m_challenger));
    chain.AddByte(m_withdrawn);
    // 0xFF is also the byte that the reset value -1 casts to.
    chain.AddByte(maskChallengedBy ? 0xFF : static_cast<uint8_t>(m_challengedBy));
    chain.AddByte(m_noChallenge);
    chain.AddByte(m_droppedTurn);
    chain.AddByte(static_cast<uint8_t>(m_line));
    chain.AddByte(static_cast<uint8_t>(m_start));
    chain.AddByte(m_across);
    chain.AddByte(m_tileCount);
    chain.AddByte(m_drawnValid);
    chain.AddByte(m_letterSetDraws);
    chain.AddByte(m_emptiesRack);
    chain.AddByte(m_adjustment);
    return chain.Result();
}

// Signed fields travel as their two's complement bits: a blank of -1 goes out as 0xFF, and
// Decode's cast brings back -1.
void CMove::Encode(uint8_t* out) const
{
    std::memcpy(out + OFFSET_WORD, m_word, sizeof m_word);
    std::memcpy(out + OFFSET_LEAVE, m_leave, sizeof m_leave);
    std::memcpy(out + OFFSET_DRAWN, m_drawn, sizeof m_drawn);
    PutLe32(out + OFFSET_CHECKSUM, m_checksum);
    PutLe32(out + OFFSET_VALUE, FloatBits(m_value));
    PutLe32(out + OFFSET_WINS, FloatBits(m_wins));
    PutLe16(out + OFFSET_SOURCE_TAG, static_cast<uint16_t>(m_sourceTag));
    PutLe16(out + OFFSET_RACK_SLOTS, m_rackSlots);
    PutLe16(out + OFFSET_SCORE, static_cast<uint16_t>(m_score));
    out[OFFSET_BLANK1] = static_cast<uint8_t>(m_blank1);
    out[OFFSET_BLANK2] = static_cast<uint8_t>(m_blank2);
    out[OFFSET_CHALLENGER] = static_cast<uint8_t>(m_challenger);
    out[OFFSET_WITHDRAWN] = m_withdrawn;
    out[OFFSET_CHALLENGED_BY] = static_cast<uint8_t>(m_challengedBy);
    out[OFFSET_NO_CHALLENGE] = m_noChallenge;
    out[OFFSET_DROPPED_TURN] = m_droppedTurn;
    out[OFFSET_ADJUSTMENT] = m_adjustment;
    out[OFFSET_LINE] = static_cast<uint8_t>(m_line);
    out[OFFSET_START] = static_cast<uint8_t>(m_start);
    out[OFFSET_ACROSS] = m_across;
    out[OFFSET_TILE_COUNT] = m_tileCount;
    out[OFFSET_DRAWN_VALID] = m_drawnValid;
    out[OFFSET_LETTER_SET_DRAWS] = m_letterSetDraws;
    out[OFFSET_EMPTIES_RACK] = m_emptiesRack;
    out[OFFSET_RESERVED] = 0;
    PutLe16(out + OFFSET_LOST_TURN_OF, static_cast<uint16_t>(m_lostTurnOf));
}

// All three strings are checked before the first field is written, which is what keeps a refused
// record unchanged. Numbers and flags are taken as they come; their ranges are for the caller to
// check.
bool CMove::Decode(const uint8_t* in)
{
    if (!IsZeroPadded(in + OFFSET_WORD, sizeof m_word, true) ||
        !IsZeroPadded(in + OFFSET_LEAVE, sizeof m_leave, false) ||
        !IsZeroPadded(in + OFFSET_DRAWN, sizeof m_drawn, false))
        return false;
    std::memcpy(m_word, in + OFFSET_WORD, sizeof m_word);
    std::memcpy(m_leave, in + OFFSET_LEAVE, sizeof m_leave);
    std::memcpy(m_drawn, in + OFFSET_DRAWN, sizeof m_drawn);
    m_checksum = GetLe32(in + OFFSET_CHECKSUM);
    m_value = BitsFloat(GetLe32(in + OFFSET_VALUE));
    m_wins = BitsFloat(GetLe32(in + OFFSET_WINS));
    m_sourceTag = static_cast<int16_t>(GetLe16(in + OFFSET_SOURCE_TAG));
    m_rackSlots = GetLe16(in + OFFSET_RACK_SLOTS);
    m_score = static_cast<int16_t>(GetLe16(in + OFFSET_SCORE));
    m_blank1 = static_cast<int8_t>(in[OFFSET_BLANK1]);
    m_blank2 = static_cast<int8_t>(in[OFFSET_BLANK2]);
    m_challenger = static_cast<int8_t>(in[OFFSET_CHALLENGER]);
    m_withdrawn = in[OFFSET_WITHDRAWN];
    m_challengedBy = static_cast<int8_t>(in[OFFSET_CHALLENGED_BY]);
    m_noChallenge = in[OFFSET_NO_CHALLENGE];
    m_droppedTurn = in[OFFSET_DROPPED_TURN];
    m_adjustment = in[OFFSET_ADJUSTMENT];
    m_line = static_cast<int8_t>(in[OFFSET_LINE]);
    m_start = static_cast<int8_t>(in[OFFSET_START]);
    m_across = in[OFFSET_ACROSS];
    m_tileCount = in[OFFSET_TILE_COUNT];
    m_drawnValid = in[OFFSET_DRAWN_VALID];
    m_letterSetDraws = in[OFFSET_LETTER_SET_DRAWS];
    m_emptiesRack = in[OFFSET_EMPTIES_RACK];
    m_reserved = 0;
    m_lostTurnOf = static_cast<int16_t>(GetLe16(in + OFFSET_LOST_TURN_OF));
    return true;
}
