// The rack table text, read into an evaluator whose values are then asked for.

#include "fuzz/FuzzSupport.h"
#include "wordgame/GameRules.h"
#include "wordgame/RackEvaluator.h"

#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const CGameRulesPtr rules(CreateStandardRulesB());
    CRackEvaluator evaluator(nullptr, rules.get());
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    evaluator.ReadRackTable(in);
    for (const char* rack : {"a", "qu", "eeiinrs", "?", "??zz"})
    {
        evaluator.PatternValue(rack);
        evaluator.SumOfSingleValues(rack);
    }
    return 0;
}
