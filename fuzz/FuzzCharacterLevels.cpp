// The character's "OrvexEmotionLevels.dat": sixteen lines of five numbers, and the reactions
// that read them.

#include "fuzz/FuzzSupport.h"
#include "game/OrvexCharacter.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzWriteInput("OrvexEmotionLevels.dat", data, size);
    COrvexCharacter character(false, 0);
    // A fixed seed, so that a failing input does not depend on a varying one.
    character.SeedRandom(1);
    FuzzCheck(character.LoadEmotionLevels(path.c_str()), "a level table that exists is not read");
    // Each of the 20 pairs of rating and score goes through both reactions. Their outcome is not
    // checked; the calls only have to get through whatever numbers the table held.
    for (const int32_t rating : {0, 1500, 1700, 1900, 2500})
        for (const int32_t score : {0, 20, 45, 90})
        {
            character.ReactToMove(rating % 2 == 0, score, rating, score > 40, score % 3);
            character.ReactToEvent(score > 40, false, score == 90, score == 20, score, 30);
        }
    character.PlayRandomReaction();
    FuzzClearScratch();
    return 0;
}
