#pragma once

#include <cstddef>
#include <cstdint>

// Kinds of seat.
constexpr uint32_t PT_EMPTY = 0;
constexpr uint32_t PT_HUMAN = 1;
constexpr uint32_t PT_AI = 2;
constexpr uint32_t PT_REMOTE = 3;

constexpr int kGameSetupSeats = 4;
constexpr size_t kGameSetupSeatSize = 64;
constexpr size_t kGameSetupWireSize = 304;
constexpr size_t kSetupNameSize = 32;
constexpr size_t kSetupLetterSetSize = 12;

struct CGameSetupSeat
{
    uint32_t m_kind = PT_EMPTY;
    char m_name[kSetupNameSize] = {};
    int32_t m_tileCount = 0; // territory variant: tiles of the first rack drawn from the letter set
    int32_t m_strength = 0;  // a computer seat's rating
    uint32_t m_node = 0;     // the machine that plays the seat
    int32_t m_statistics[4] = {};
};

// The setup of one game. In memory it uses natural types; between machines it travels as the
// 304-byte record that EncodeGameSetup and DecodeGameSetup write and read field by field.
struct CGameSetup
{
    uint32_t m_mode = 15;  // 10 selects the second rule set of sub-modes 0 to 2
    uint32_t m_lesson = 3; // the sub-mode: 3 the normal game, 4 to 17 the training rounds
    uint32_t m_playerCount = 0;
    uint32_t m_reserved = 0;
    int32_t m_firstLocalHuman = -1;
    CGameSetupSeat m_seats[kGameSetupSeats];
    uint32_t m_localNode = 0;
    uint32_t m_hostNode = 0;
    char m_letterSet[kSetupLetterSetSize] = {};
    // Owned by the game application; never sent: another machine's pointer means nothing here.
    const char* m_customWords = nullptr;
    uint8_t m_ownsWordList = 0;
    uint8_t m_autoChallenge = 0;
    uint8_t m_loseTurnOnFailedChallenge = 0;
    uint8_t m_timePenalties = 0;
};

void EncodeGameSetup(const CGameSetup& setup, uint8_t (&out)[kGameSetupWireSize]);

// False when the record is shorter than 304 bytes, or a count, kind or text in it cannot be
// right; the setup is then left as it was. A received setup never carries a word list.
bool DecodeGameSetup(const uint8_t* bytes, size_t length, CGameSetup& setup);
