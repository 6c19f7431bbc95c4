#pragma once

#include <cstdint>

// The records of the player database: a player's statistics block, the player record that
// holds two of them, and the results of a finished game that the statistics are fed from.
// On disc a record is 312 bytes and a block 80, little-endian at fixed offsets (see
// PlayerDatabaseFile.h); in memory they are plain structures.

constexpr int32_t PLAYER_NAME_LENGTH = 10;
constexpr int32_t PLAYER_NAME_SIZE = PLAYER_NAME_LENGTH + 1;
constexpr int32_t PLAYER_RESERVED_SIZE = 130;
// A game's class is its number of players less two: 0 two players, 1 three, 2 four.
constexpr int32_t PLAYER_CLASS_COUNT = 3;
constexpr int32_t PLAYER_SEATS = 4;

// Statistics mode: which block the per-player figures come from.
constexpr int32_t STATS_OTHER_GAMES = 0;
constexpr int32_t STATS_TOURNAMENT = 1;

struct PlayerStatistics
{
    int32_t m_turns = 0;
    int32_t m_bingos = 0;
    float m_rating = 0.0f;
    int32_t m_bestMoveScore = 0;
    int32_t m_firstPlaces = 0;
    int32_t m_gamesPlayed[PLAYER_CLASS_COUNT] = {};
    int32_t m_totalScores[PLAYER_CLASS_COUNT] = {};
    int32_t m_opponentsBeaten[PLAYER_CLASS_COUNT] = {};
    int32_t m_ties[PLAYER_CLASS_COUNT] = {};
    int32_t m_bestGameScores[PLAYER_CLASS_COUNT] = {};

    bool operator==(const PlayerStatistics&) const = default;
};

struct PlayerRecord
{
    int32_t m_id = 0;
    char m_name[PLAYER_NAME_SIZE] = {};
    // Draw new tiles automatically instead of offering the tile picker.
    uint8_t m_flagA = 0;
    // The hint preference handed to the tutor's hint generation.
    uint8_t m_flagB = 1;
    uint8_t m_inUse = 1;
    // Kept as read, so that a rewrite never loses bytes this program does not use.
    uint8_t m_reserved[PLAYER_RESERVED_SIZE] = {};
    // By statistics mode: [STATS_OTHER_GAMES] and [STATS_TOURNAMENT].
    PlayerStatistics m_statistics[2];

    bool operator==(const PlayerRecord&) const = default;
};

// What the end of a game reports, by seat. An id is a player's id, -2 for an occupied seat
// without a database player (a computer), -1 for an empty seat.
struct GameResultsRecord
{
    int32_t m_ids[PLAYER_SEATS] = {-1, -1, -1, -1};
    int32_t m_turns[PLAYER_SEATS] = {};
    int32_t m_scores[PLAYER_SEATS] = {};
    int32_t m_ratings[PLAYER_SEATS] = {};
    int32_t m_bestMoves[PLAYER_SEATS] = {};
};

constexpr int32_t PLAYER_ID_NONE = -1;
constexpr int32_t PLAYER_ID_GUEST = -2;
