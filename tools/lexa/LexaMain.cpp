/*
 * Runs one command of the tool, looked up by name in a fixed table. main takes off a leading
 * --install with its directory, sets the install path, finds the command, loads the word lists if
 * its row asks for them and passes the remaining words on; the command's return value is the exit
 * code. The path must be set before the lists are opened, because they are looked for below it. A
 * missing or unknown command prints the usage and returns 2.
 */
#include "tools/lexa/LexaCommands.h"

#include "wordgame/Lexicon.h"
#include "wordgame/LexiconCursor.h"
#include "wordgame/RegistryValue.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
// One row of the command table. The name must equal the command word exactly, and the usage is
// printed after "lexa " in the list of commands.
struct LexaCommand
{
    const char* name;
    const char* usage;
    int (*run)(LexaArguments arguments);
    bool needsWords; // plays or looks up words: useless without the word lists
};

// The usage text lists the rows in this order. A command can be run only through its row, so a new
// one needs a row as well as its declaration.
constexpr LexaCommand kCommands[] = {
    {"hash", "hash TEXT", RunHash, false},
    {"isword", "isword WORD...", RunIsWord, true},
    {"anagram", "anagram TILES", RunAnagram, true},
    {"pick", "pick [--seed N] [--count K]", RunPick, false},
    {"play", "play --racks R1,R2[,...] [--seed N] MOVE...", RunPlay, false},
    {"show", "show FILE", RunShow, false},
    {"referee", "referee --levels R1,R2[,R3,R4] --seed N [--check]", RunReferee, true},
    {"selfplay", "selfplay --levels R1,R2 --seed N [--sim-iterations K] [--tree-expansions E]",
     RunSelfPlay, true},
    {"match",
     "match --levels R1,R2 --games N --seed S [--jobs J] [--sim-iterations K] "
     "[--tree-expansions E] [--second-without look-ahead|simulation] [--first-table FILE] "
     "[--second-table FILE]",
     RunMatch, true},
    {"define", "define WORD", RunDefine, false},
    {"find", "find --tiles TILES [--pattern P | --contains/--start/--end/--min/--max V]", RunFind,
     true},
    {"best", "best [--count N] FILE | --racks R1,R2[,...] [--seed N] MOVE...", RunBest, true},
    {"analyze", "analyze [--seat N] GAME...", RunAnalyze, true},
    {"review", "review [--move N] FILE", RunReview, true},
    {"lesson", "lesson N [--seed S] [--player NAME]", RunLesson, true},
    {"hint", "hint [--common] FILE | --racks R1,R2[,...] [--seed N] MOVE...", RunHint, true},
    {"cgp", "cgp FILE | --cgp POSITION | --racks R1,R2[,...] [--seed N] MOVE...", RunCgp, false},
    {"bench-positions", "bench-positions FILE", RunBenchPositions, true},
};

// The word lists load once and stay loaded: a command that needs them stops here with a clear
// message rather than playing on with an empty lexicon.
bool WordListsLoad(const std::string& install)
{
    struct SList
    {
        CLexiconCursor* (*open)(int32_t variant);
        const char* file;
    };
    for (const SList& list :
         {SList{OpenFullLexicon, "NAList.daw"}, SList{OpenCommonLexicon, "common.daw"}})
    {
        // The cursor serves only as a test and is destroyed at the end of the pass. A cursor
        // without a graph fails just as a missing one does.
        const std::unique_ptr<CLexiconCursor> cursor(list.open(kLexiconPlain));
        if (!cursor || !cursor->Graph())
        {
            std::fprintf(stderr, "lexa: the word list OrvexNA/%s below %s is missing or damaged\n",
                         list.file, install.c_str());
            return false;
        }
    }
    return true;
}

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
    // The views point into argv, which lasts as long as the process, so they stay valid for the
    // whole command.
    std::vector<std::string_view> words(argv + 1, argv + argc);
    std::string install = LEXAVANT_PROGRAM_DIR;
    size_t first = 0;
    // Seen only as the first word and with another behind it; a lone "--install" is looked up as a
    // command and ends in the usage text.
    if (words.size() >= 2 && words[0] == "--install")
    {
        install = std::string(words[1]);
        first = 2;
    }
    // Also catches "--install DIR" with nothing after it, where first is 2 and there are 2 words.
    if (first >= words.size())
        return Usage();
    SetInstallPathOverride(install);
    for (const LexaCommand& command : kCommands)
    {
        if (words[first] != command.name)
            continue;
        if (command.needsWords && !WordListsLoad(install))
            return 1;
        // With "--install DIR hash x", first is 2 and the command gets only "x".
        return command.run(LexaArguments(words).subspan(first + 1));
    }
    return Usage();
}
