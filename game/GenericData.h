#pragma once

#include <cstdint>

// The nineteen tuning values of "GenericData.dat", in the file's order. Each has its default
// until LoadGenericData reads the file, once, at start-up; the game reads them by name.
struct CGenericData
{
    int32_t m_reserved1 = 3;
    int32_t m_reserved2 = 300;
    int32_t m_rackAnimationMs = 400;
    int32_t m_reserved4 = 120000;
    int32_t m_reserved5 = 3000;
    int32_t m_computerDelayMs = 3000;
    int32_t m_reserved7 = 3000;
    int32_t m_strengthPresets[5] = {600, 1000, 1400, 1800, 2100};
    int32_t m_rankingIntervalMs = 5000;
    int32_t m_randomReactionPercent = 50;
    int32_t m_wordListCapacity = 500;
    int32_t m_bingoExercises = 20;
    int32_t m_wordPlacementExercises = 20;
    int32_t m_bestPlayExercises = 20;
    int32_t m_autoCommitMs = 1500;
};

extern CGenericData g_GenericData;

constexpr int32_t kGenericDataValues = 19;
constexpr int32_t kMaxWordListCapacity = 10000;

// Reads "GenericData.dat" of the data folder over the defaults: a line that is no number keeps
// its value, and so do the lines a short file lacks. Values that size or count something are
// kept in range (line 3 at least 0, line 15 from 1 to 10,000, lines 16 to 18 at least 1).
// False, with "Failed to Open GenericData.dat" in the debug output, when the file is missing.
bool LoadGenericData();
// The same from a named file, into the values given.
bool ReadGenericData(const char* path, CGenericData* values);
