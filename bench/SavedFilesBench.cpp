// Speed of the files a player keeps: reading a large custom dictionary and listing many saved
// games. Goals: 100 ms for 50,000 tokens, 20 ms for 1,000 saved games.
#include "plat/PlatUserHome.h"
#include "screens/CustomDictionaryState.h"
#include "screens/SavedGameList.h"
#include "tests/support/TemporaryFolder.h"
#include "wordgame/RegistryValue.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace
{
// Tokens of 3 to 9 letters from a fixed generator, some capitalised, one to five a line.
std::string DictionaryText(int32_t tokens)
{
    std::string text;
    uint32_t state = 12345;
    // Unsigned arithmetic wraps, which the generator relies on. The shift keeps the upper 16 bits,
    // giving 0 to 65535, because the low bits of such a generator repeat after short cycles.
    const auto next = [&state] { return (state = state * 1103515245u + 12345u) >> 16; };
    for (int32_t token = 0; token < tokens; ++token)
    {
        // The remainder is 0 to 6, so the length is 3 to 9.
        const uint32_t length = 3 + next() % 7;
        for (uint32_t letter = 0; letter < length; ++letter)
            text += char((letter == 0 && next() % 4 == 0 ? 'A' : 'a') + next() % 26);
        // Each token ends its line with a chance of about one in five, so a line holds five tokens
        // on average.
        text += next() % 5 == 0 ? "\r\n" : ", ";
    }
    return text;
}

void BM_ReadDictionary(benchmark::State& state)
{
    CTemporaryFolder home;
    // The home is redirected before the dictionary folder is asked for, so the test file goes into
    // the temporary folder and not among the user's own files.
    PlatSetUserHome(home.Path());
    const std::string folder = CInterfaceCustomDictionaryState::DictionaryFolder();
    // Binary mode keeps the "\r\n" line ends exactly as generated on every platform.
    std::FILE* file = std::fopen((folder + "/Big.txt").c_str(), "wb");
    const std::string text = DictionaryText(int32_t(state.range(0)));
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    for (auto _ : state)
    {
        // A new object for each pass keeps words from an earlier read out of the next; creating
        // and destroying it is timed too.
        CInterfaceCustomDictionaryState dictionary;
        dictionary.LoadDictionaryWords("Big.txt");
        benchmark::DoNotOptimize(dictionary.GetWords().size());
    }
}
BENCHMARK(BM_ReadDictionary)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_ListSavedGames(benchmark::State& state)
{
    // The files "Game 0.sav" to "Game 999.sav" are written before the loop, so only the listing is
    // timed.
    CTemporaryFolder folder;
    for (int64_t game = 0; game < state.range(0); ++game)
        folder.Write("Game " + std::to_string(game) + ".sav", "saved");
    for (auto _ : state)
        benchmark::DoNotOptimize(FindSavedGames(folder.Path()).size());
}
BENCHMARK(BM_ListSavedGames)->Arg(1000)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    // Set before any benchmark runs, which BENCHMARK_MAIN would leave no place for.
    SetInstallPathOverride(LEXAVANT_PROGRAM_DIR);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
