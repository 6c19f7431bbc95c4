// The character's "OrvexFileNames.dat": each set's emotions and their clips.

#include "fuzz/FuzzSupport.h"
#include "game/OrvexCharacter.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzWriteInput("OrvexFileNames.dat", data, size);
    COrvexCharacter character(false, 0);
    FuzzCheck(character.LoadCharacterFileNames(path.c_str()),
              "a clip list that exists is not read");
    for (int32_t set = 0; set < COrvexCharacter::kSets; ++set)
        for (int32_t emotion = 0; emotion < ORVEX_EMOTION_COUNT; ++emotion)
        {
            // A tag without clips of its own may leave its range empty (first past last);
            // the reactions then play nothing, so only the bounds are promised.
            const int32_t first = character.GetFirstClip(set, emotion);
            const int32_t last = character.GetLastClip(set, emotion);
            FuzzCheck(first >= -1 && first <= COrvexCharacter::kClips && last >= -1 &&
                          last < COrvexCharacter::kClips,
                      "an emotion's clips lie outside the clip table");
        }
    FuzzClearScratch();
    return 0;
}
