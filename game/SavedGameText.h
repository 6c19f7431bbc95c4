#pragma once

#include "wordgame/GameSetup.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

// The per-seat figures after the game in a saved game: player-database id, score shown,
// last-move score, a triple per seat each followed by a blank.
struct CSeatFigures
{
    int32_t m_databaseIndex[kGameSetupSeats] = {};
    int32_t m_score[kGameSetupSeats] = {};
    int32_t m_lastMoveScore[kGameSetupSeats] = {};
};

// Whether a player-database id names a player the database holds.
using CKnownPlayer = std::function<bool(int32_t id)>;

// Reads the four triples; false when one is missing or its id is none of nobody (-1), a
// computer (-2, -3) or a known player: the finished game would be credited to nobody.
bool ReadSeatFigures(std::istream& stream, const CKnownPlayer& isKnown, CSeatFigures* figures);

// The whole saved game reads as the program reads it: the setup, then the game with the
// setup's seat count and rules, then the seat figures. Nothing is changed by trying.
bool IsSoundSavedGame(const std::string& text, const CKnownPlayer& isKnown);
