#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>

// A word holds at most 15 letters (the board size), so m_word always ends with a zero byte.
constexpr size_t kMoveWordSize = 16;
// m_leave and m_drawn hold up to 8 tiles (lessons deal 8); shorter strings are zero-padded and
// a full one has no terminator, so they are always read with their size as the bound.
constexpr size_t kMoveTilesSize = 8;
// The record travels between machines as exactly these bytes.
constexpr size_t kMoveRecordSize = 68;
// FormatMove's output buffer.
constexpr size_t kMoveTextSize = 256;

// The one record of a turn event: a placement, pass, exchange, challenge, no-challenge answer,
// lost turn, dropped turn or score adjustment, told apart only by the tests of the Is... queries.
// In memory it has the wire layout (pinned below), but it is always written and read field by
// field: Encode and Decode for the wire, Write and Read for the saved-game line.
struct CMove
{
    // Every constructor and Init... first resets the whole record: strings and counts 0, every
    // index field -1.
    CMove() : CMove("") {}
    explicit CMove(const char* tiles);
    // A placement whose score and kept rack slots are already known.
    CMove(const char* word, int32_t blank1, int32_t blank2, int32_t line, int32_t start,
          bool across, int16_t score, uint16_t rackSlots, bool emptiesRack, uint8_t tileCount);

    // A pass (with "") or an exchange of the tiles given.
    void InitTiles(const char* tiles);
    void Set(const char* word, int32_t line, int32_t start, bool across, int32_t blank1,
             int32_t blank2, bool emptiesRack, uint8_t tileCount);
    void InitNoChallenge();
    void InitAdjustment(int16_t score);
    void InitLostTurn(uint16_t challengedPlay, const char* rack);
    void InitDroppedTurn();

    void SetLeave(const char* leave);
    void SetDrawnTiles(const char* drawn);
    void MarkWithdrawn();

    bool IsPlacement() const { return m_line >= 0; }
    bool IsPassOrExchange() const;
    bool IsPass() const { return IsPassOrExchange() && m_word[0] == 0; }
    bool IsExchange() const { return IsPassOrExchange() && m_word[0] != 0; }
    bool IsChallenge() const;
    bool IsNoChallenge() const { return m_noChallenge != 0; }
    bool IsDroppedTurn() const { return m_droppedTurn != 0 && m_noChallenge == 0; }
    bool IsLostTurn() const { return m_lostTurnOf >= 0; }
    bool IsAdjustment() const;
    bool IsSameMove(const CMove& other) const;
    int32_t GetWordLength() const;
    int32_t GetLeaveCount() const;
    int32_t GetDrawnCount() const;

    // Masking puts the byte 0xFF in place of m_challengedBy, so a masked hash of a play equals
    // its hash before anybody challenged it.
    uint64_t Hash(bool maskChallengedBy) const;

    // The saved-game line without its line end; Read gives false on a malformed or oversized item
    // and then leaves the record reset.
    void Write(std::ostream& stream) const;
    bool Read(std::istream& stream);

    // Exactly kMoveRecordSize bytes, little-endian. Decode refuses (false, record unchanged) bytes
    // whose strings are not zero-padded or whose word has no terminator.
    void Encode(uint8_t* out) const;
    bool Decode(const uint8_t* in);

    char m_word[kMoveWordSize];
    char m_leave[kMoveTilesSize];
    char m_drawn[kMoveTilesSize];
    uint32_t m_checksum;
    float m_value;
    float m_wins;
    int16_t m_sourceTag;
    uint16_t m_rackSlots;
    int16_t m_score;
    int8_t m_blank1;
    int8_t m_blank2;
    int8_t m_challenger;
    uint8_t m_withdrawn;
    int8_t m_challengedBy;
    uint8_t m_noChallenge;
    uint8_t m_droppedTurn;
    uint8_t m_adjustment;
    int8_t m_line;
    int8_t m_start;
    uint8_t m_across;
    uint8_t m_tileCount;
    uint8_t m_drawnValid;
    uint8_t m_letterSetDraws;
    uint8_t m_emptiesRack;
    uint8_t m_reserved;
    int16_t m_lostTurnOf;
};

static_assert(sizeof(CMove) == kMoveRecordSize);
static_assert(offsetof(CMove, m_word) == 0);
static_assert(offsetof(CMove, m_leave) == 16);
static_assert(offsetof(CMove, m_drawn) == 24);
static_assert(offsetof(CMove, m_checksum) == 32);
static_assert(offsetof(CMove, m_value) == 36);
static_assert(offsetof(CMove, m_wins) == 40);
static_assert(offsetof(CMove, m_sourceTag) == 44);
static_assert(offsetof(CMove, m_rackSlots) == 46);
static_assert(offsetof(CMove, m_score) == 48);
static_assert(offsetof(CMove, m_blank1) == 50);
static_assert(offsetof(CMove, m_blank2) == 51);
static_assert(offsetof(CMove, m_challenger) == 52);
static_assert(offsetof(CMove, m_withdrawn) == 53);
static_assert(offsetof(CMove, m_challengedBy) == 54);
static_assert(offsetof(CMove, m_noChallenge) == 55);
static_assert(offsetof(CMove, m_droppedTurn) == 56);
static_assert(offsetof(CMove, m_adjustment) == 57);
static_assert(offsetof(CMove, m_line) == 58);
static_assert(offsetof(CMove, m_start) == 59);
static_assert(offsetof(CMove, m_across) == 60);
static_assert(offsetof(CMove, m_tileCount) == 61);
static_assert(offsetof(CMove, m_drawnValid) == 62);
static_assert(offsetof(CMove, m_letterSetDraws) == 63);
static_assert(offsetof(CMove, m_emptiesRack) == 64);
static_assert(offsetof(CMove, m_reserved) == 65);
static_assert(offsetof(CMove, m_lostTurnOf) == 66);

// The notation of a placement, pass or exchange ("QUIZ 8H", "QUIZ(8H,44,AEN)", "Exch-QU(0)",
// "Pass(0)") into out, which holds kMoveTextSize bytes; returns out.
char* FormatMove(char* out, const CMove& move, bool shortForm);
