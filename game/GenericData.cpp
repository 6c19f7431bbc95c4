/*
 * Loads the game's tuning values from a text file in which a value's place decides its meaning.
 * The reader goes through the lines in order, stores each number in the field for that index and
 * then forces the sizes and counts into range.
 */
#include "game/GenericData.h"

#include "core/CoreDebug.h"
#include "core/CoreFilePaths.h"
#include "guisys/GuiSysTextReaders.h"

#include <algorithm>
#include <cstdio>

CGenericData g_GenericData;

namespace
{
// The line counts from 0 and must stay below kGenericDataValues, as nothing checks it here. Index
// 7 is the first strength preset, index 12 the ranking interval.
int32_t* ValueOfLine(CGenericData* values, int32_t line)
{
    int32_t* const fields[kGenericDataValues] = {
        &values->m_reserved1,
        &values->m_reserved2,
        &values->m_rackAnimationMs,
        &values->m_reserved4,
        &values->m_reserved5,
        &values->m_computerDelayMs,
        &values->m_reserved7,
        &values->m_strengthPresets[0],
        &values->m_strengthPresets[1],
        &values->m_strengthPresets[2],
        &values->m_strengthPresets[3],
        &values->m_strengthPresets[4],
        &values->m_rankingIntervalMs,
        &values->m_randomReactionPercent,
        &values->m_wordListCapacity,
        &values->m_bingoExercises,
        &values->m_wordPlacementExercises,
        &values->m_bestPlayExercises,
        &values->m_autoCommitMs,
    };
    return fields[line];
}

void KeepInRange(CGenericData* values)
{
    values->m_rackAnimationMs = std::max(values->m_rackAnimationMs, 0);
    // A capacity of 0 becomes 1, and 20000 becomes 10000.
    values->m_wordListCapacity = std::clamp(values->m_wordListCapacity, 1, kMaxWordListCapacity);
    values->m_bingoExercises = std::max(values->m_bingoExercises, 1);
    values->m_wordPlacementExercises = std::max(values->m_wordPlacementExercises, 1);
    values->m_bestPlayExercises = std::max(values->m_bestPlayExercises, 1);
}
} // namespace

bool ReadGenericData(const char* path, CGenericData* values)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    char line[256];
    for (int32_t index = 0; index < kGenericDataValues; ++index)
    {
        if (!ReadConfigLine(line, sizeof line, file))
            break;
        int32_t value = 0;
        // A leading number is enough, so "400 ms" gives 400. A line without one still uses up its
        // index, so later values do not shift.
        if (std::sscanf(line, "%d", &value) == 1)
            *ValueOfLine(values, index) = value;
    }
    std::fclose(file);
    // Applies to values the file did not supply as well.
    KeepInRange(values);
    return true;
}

bool LoadGenericData()
{
    // The buffer holds the bare name going in and the found path coming out.
    char path[CORE_MAX_PATH] = "GenericData.dat";
    if (!FindDataFile(path, CORE_FOLDER_DATA) || !ReadGenericData(path, &g_GenericData))
    {
        CoreDebugPrint("Failed to Open GenericData.dat");
        return false;
    }
    return true;
}
