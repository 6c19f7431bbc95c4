/*
 * Fills the character's two tables from text files: clip names with their emotion ranges per set,
 * and the 16 by 5 grid of reaction levels. Both loaders return false only when the file cannot be
 * opened; a short file leaves the remaining entries as they were.
 */
#include "game/OrvexCharacter.h"

#include "core/CoreDebug.h"
#include "guisys/GuiSysTextReaders.h"

#include <cstdio>
#include <cstring>

namespace
{
// The position of a tag is its emotion number, so the order must match EOrvexEmotion.
constexpr const char* kEmotionTags[ORVEX_EMOTION_COUNT] = {
    "ORVEX_EMOTION_IDLE",    "ORVEX_EMOTION_ENCOURAGING",      "ORVEX_EMOTION_SPEED_UP",
    "ORVEX_EMOTION_MOCKING", "ORVEX_EMOTION_SCORING",          "ORVEX_EMOTION_VICTORY",
    "ORVEX_EMOTION_DEFEAT",  "ORVEX_EMOTION_OPENING_SEQUENCE", "ORVEX_EMOTION_LETTER",
    "ORVEX_EMOTION_ANGRY",
};

std::FILE* OpenDataFile(const char* path)
{
    std::FILE* file = path ? std::fopen(path, "r") : nullptr;
    if (!file)
    {
        char text[300];
        std::snprintf(text, sizeof text, "Error Opening File::%s", path ? path : "");
        CoreDebugPrint(text);
    }
    return file;
}
} // namespace

int32_t COrvexCharacter::EmotionOfTag(const char* tag)
{
    for (int32_t emotion = 0; emotion < ORVEX_EMOTION_COUNT; ++emotion)
        if (std::strcmp(tag, kEmotionTags[emotion]) == 0)
            return emotion;
    return -1;
}

bool COrvexCharacter::LoadCharacterFileNames(const char* path)
{
    std::FILE* file = OpenDataFile(path);
    if (!file)
        return false;
    int32_t set = 0;
    int32_t index = 0;
    int32_t emotion = -1;
    char line[256];
    while (ReadConfigLine(line, sizeof line, file))
    {
        if (std::strcmp(line, "END_OF_FILE") == 0)
            break;
        if (std::strcmp(line, "NEXT_BACKGROUND") == 0)
        {
            ++set;
            index = 0;
            emotion = -1;
            continue;
        }
        const int32_t tag = EmotionOfTag(line);
        if (tag >= 0)
        {
            emotion = tag;
            // Clip indexes run on across the tags of a set: a tag, two clips, a second tag and one
            // clip give ranges 0 to 1 and 2 to 2. A tag without clips keeps a last clip of -1,
            // which the queueing methods treat as empty.
            if (set < kSets)
                m_ranges[set][emotion][0] = index;
            continue;
        }
        // Lines past the tables' bounds, or a clip before any tag, are dropped with a note.
        if (set >= kSets || index >= kClips || emotion < 0)
        {
            CoreDebugPrint2(line, "COrvexCharacter::LoadCharacterFileNames  Clip ignored");
            continue;
        }
        m_clips[index][set] = line;
        m_ranges[set][emotion][1] = index;
        ++index;
    }
    std::fclose(file);
    return true;
}

bool COrvexCharacter::LoadEmotionLevels(const char* path)
{
    std::FILE* file = OpenDataFile(path);
    if (!file)
        return false;
    char line[256];
    for (auto& levels : m_levels)
    {
        if (!ReadConfigLine(line, sizeof line, file))
            break;
        // A row with fewer than five numbers keeps the old values in its other columns, 0 after
        // construction.
        std::sscanf(line, "%d %d %d %d %d", &levels[0], &levels[1], &levels[2], &levels[3],
                    &levels[4]);
    }
    std::fclose(file);
    return true;
}
