// "GenericData.dat": the tuning values read over the defaults, each kept in its stated range.

#include "fuzz/FuzzSupport.h"
#include "game/GenericData.h"

#include <string>

// Reads the input as a tuning file and checks the resulting values against their limits. Reading
// has to succeed whatever the bytes are, even with none, so bad contents may only show as values,
// and those must still be in range.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzWriteInput("GenericData.dat", data, size);
    CGenericData values;
    FuzzCheck(ReadGenericData(path.c_str(), &values), "a tuning file that exists is not read");
    FuzzCheck(values.m_rackAnimationMs >= 0, "the rack animation time is negative");
    FuzzCheck(values.m_wordListCapacity >= 1 && values.m_wordListCapacity <= kMaxWordListCapacity,
              "the word list capacity is out of range");
    FuzzCheck(values.m_bingoExercises >= 1 && values.m_wordPlacementExercises >= 1 &&
                  values.m_bestPlayExercises >= 1,
              "an exercise count is below 1");
    FuzzClearScratch();
    return 0;
}
