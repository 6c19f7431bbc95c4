// Speed of the word-graph lexicon on the program folder's real word lists.
#include "wordgame/Lexicon.h"
#include "wordgame/LexiconCursor.h"
#include "wordgame/RegistryValue.h"
#include "wordgame/SubtractiveRng.h"
#include "wordgame/TileCounts.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// The letter distribution of the game's bag, without its blanks.
constexpr char kBagLetters[] = "aaaaaaaaabbccddddeeeeeeeeeeeeffggghhiiiiiiiiijkllllmmnnnnnnoooooooo"
                               "ppqrrrrrrssssttttttuuuuvvwwxyyz";

// Ends the process when no path is found, so callers can use the result without a check.
std::string GraphPath(const char* name)
{
    std::string path;
    if (!GetLexiconFilePath(name, &path))
    {
        std::fprintf(stderr, "lexicon_bench: no installation path\n");
        std::exit(1);
    }
    return path;
}

// Loads the full list once, without the q-as-qu rewriting, and shares it among the benchmarks that
// search it. It is not freed, as cursors stay attached to it. A failed load ends the process, so
// the result is never null.
const uint32_t* FullGraph()
{
    static const uint32_t* graph = []
    {
        const uint32_t* loaded = LoadLexiconFile(GraphPath("NAList.daw").c_str(), false);
        if (!loaded)
        {
            std::fprintf(stderr, "lexicon_bench: build the program folder first\n");
            std::exit(1);
        }
        return loaded;
    }();
    return graph;
}

// Half words picked from the list, half the same words with one letter changed.
std::vector<std::string> LookupSample(CLexiconCursor& cursor)
{
    // The fixed seed gives the same sample on each run with the same word list, which keeps
    // timings comparable.
    CSubtractiveRng rng(1);
    std::vector<std::string> sample;
    for (int i = 0; i < 4096; ++i)
    {
        char word[kLexiconWordBufferSize];
        cursor.PickWord(word, rng);
        std::string text = word;
        // Odd entries are changed. The new letter may equal the old one or form another word, so
        // this half is mostly, not strictly, misses. The empty check keeps the remainder from
        // dividing by zero.
        if (i % 2 && !text.empty())
            text[rng.Next() % text.size()] = static_cast<char>('a' + rng.Next() % 26);
        sample.push_back(text);
    }
    return sample;
}

// The graph and the sample are prepared before the loop, so only the lookups are timed. The index
// wraps from 4095 back to 0, which lets any number of iterations run over the same 4096 words.
void BM_IsWord(benchmark::State& state)
{
    CLexiconCursor cursor;
    cursor.Attach(FullGraph());
    const std::vector<std::string> sample = LookupSample(cursor);
    size_t next = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(cursor.IsWord(sample[next].c_str()));
        next = (next + 1) % sample.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IsWord);

// Ignores the word and counts the call. The argument must point to an int64_t, as the words
// counter in the anagram benchmark does.
int32_t CountWord(const char*, void* argument)
{
    ++*static_cast<int64_t*>(argument);
    return 0;
}

// 7-tile racks drawn from the bag, the given number of them blanks.
void BM_EnumerateAnagrams(benchmark::State& state)
{
    const int blanks = static_cast<int>(state.range(0));
    CLexiconCursor cursor;
    cursor.Attach(FullGraph());
    CSubtractiveRng rng(7);
    std::vector<std::string> racks;
    for (int r = 0; r < 256; ++r)
    {
        // Blanks go in first and letters fill the rack up to 7, so an argument of 2 gives two
        // blanks and five letters.
        std::string rack(blanks, kBlankTile);
        // The - 1 leaves out the string's terminating zero. Letters are not taken out of the bag
        // when drawn, so a rack can hold two q's although the bag lists one.
        while (rack.size() < 7)
            rack += kBagLetters[rng.Next() % (sizeof kBagLetters - 1)];
        racks.push_back(rack);
    }
    int64_t words = 0;
    size_t next = 0;
    for (auto _ : state)
    {
        // Each rack starts from zeroed counts, and the tallying is inside the measured time.
        TileCounts counts = {};
        CountLetters(counts, racks[next].c_str());
        cursor.EnumerateAnagrams(counts, CountWord, &words);
        next = (next + 1) % racks.size();
    }
    state.SetItemsProcessed(state.iterations());
    // The words of all iterations are summed, so dividing by the iterations gives the average per
    // rack.
    state.counters["words/rack"] =
        benchmark::Counter(static_cast<double>(words) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_EnumerateAnagrams)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Reading, byte-swapping and checking a whole graph, and for the q-as-qu variant rewriting it.
void BM_LoadGraph(benchmark::State& state, const char* name, bool qAsQu)
{
    const std::string path = GraphPath(name);
    for (auto _ : state)
    {
        uint32_t* graph = LoadLexiconFile(path.c_str(), qAsQu);
        if (!graph)
        {
            state.SkipWithError("graph not loaded");
            // The library requires leaving the loop after an error is reported.
            break;
        }
        // The nodes have to be counted before the graph is freed. Freeing happens in each pass, so
        // graphs do not pile up, and it counts towards the time.
        state.counters["nodes"] = LexiconNodeCount(graph);
        FreeLexiconFile(graph);
    }
}
// Each list is measured twice with only the flag changed, so the difference between the two
// results is the cost of the rewriting.
BENCHMARK_CAPTURE(BM_LoadGraph, NAList, "NAList.daw", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadGraph, NAList_qu, "NAList.daw", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadGraph, common, "common.daw", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadGraph, common_qu, "common.daw", true)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    // The path has to be set before any benchmark asks for a word list, which is why main is
    // written out here instead of using BENCHMARK_MAIN.
    SetInstallPathOverride(LEXAVANT_PROGRAM_DIR);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
