#include "tools/lexa/LexaCommands.h"

#include "wordgame/RegistryValue.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
struct LexaCommand
{
    const char* name;
    const char* usage;
    int (*run)(LexaArguments arguments);
};

constexpr LexaCommand kCommands[] = {
    {"hash", "hash TEXT", RunHash},
    {"isword", "isword WORD...", RunIsWord},
    {"anagram", "anagram TILES", RunAnagram},
    {"pick", "pick [--seed N] [--count K]", RunPick},
    {"play", "play --racks R1,R2[,...] [--seed N] MOVE...", RunPlay},
    {"show", "show FILE", RunShow},
    {"referee", "referee --levels R1,R2[,R3,R4] --seed N [--check]", RunReferee},
    {"selfplay", "selfplay --levels R1,R2 --seed N [--sim-iterations K] [--tree-expansions E]",
     RunSelfPlay},
    {"match",
     "match --levels R1,R2 --games N --seed S [--jobs J] [--sim-iterations K] "
     "[--tree-expansions E]",
     RunMatch},
    {"define", "define WORD", RunDefine},
    {"find", "find --tiles TILES [--pattern P | --contains/--start/--end/--min/--max V]", RunFind},
    {"best", "best [--count N] FILE | --racks R1,R2[,...] [--seed N] MOVE...", RunBest},
    {"analyze", "analyze [--seat N] GAME...", RunAnalyze},
    {"review", "review [--move N] FILE", RunReview},
    {"lesson", "lesson N [--seed S] [--player NAME]", RunLesson},
    {"hint", "hint [--common] FILE | --racks R1,R2[,...] [--seed N] MOVE...", RunHint},
};

int Usage()
{
    std::fprintf(stderr, "usage: lexa [--install DIR] COMMAND ...\ncommands:\n");
    for (const LexaCommand& command : kCommands)
        std::fprintf(stderr, "  lexa %s\n", command.usage);
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string_view> words(argv + 1, argv + argc);
    std::string install = LEXAVANT_PROGRAM_DIR;
    size_t first = 0;
    if (words.size() >= 2 && words[0] == "--install")
    {
        install = std::string(words[1]);
        first = 2;
    }
    if (first >= words.size())
        return Usage();
    SetInstallPathOverride(install);
    for (const LexaCommand& command : kCommands)
    {
        if (words[first] == command.name)
            return command.run(LexaArguments(words).subspan(first + 1));
    }
    return Usage();
}
