/*
 * Answers questions to the full word list: whether words are in it, which words a set of tiles
 * makes, and which words a seeded generator picks. Each command checks its arguments first and
 * opens the list through OpenFullList only when they are good. Exit code 2 means wrong usage, 1 a
 * list that cannot be loaded.
 */
#include "tools/lexa/LexaCommands.h"

#include "wordgame/Lexicon.h"
#include "wordgame/LexiconCursor.h"
#include "wordgame/SubtractiveRng.h"
#include "wordgame/TileCounts.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
std::unique_ptr<CLexiconCursor> OpenFullList()
{
    std::unique_ptr<CLexiconCursor> cursor(OpenFullLexicon(kLexiconPlain));
    // The message is printed here, so callers only turn a null cursor into exit code 1.
    if (!cursor->Graph())
    {
        std::fprintf(stderr, "lexa: the full word list (OrvexNA/NAList.daw) cannot be loaded\n");
        return nullptr;
    }
    return cursor;
}

bool ParseNumber(std::string_view text, uint32_t* value)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, *value);
    return error == std::errc() && stop == end;
}

int32_t CollectWord(const char* word, void* argument)
{
    // The cast is unchecked: argument must point to the vector of strings that RunAnagram passes.
    static_cast<std::vector<std::string>*>(argument)->emplace_back(word);
    return 0;
}
} // namespace

int RunIsWord(LexaArguments arguments)
{
    if (arguments.empty())
    {
        std::fprintf(stderr, "usage: lexa isword WORD...\n");
        return 2;
    }
    const std::unique_ptr<CLexiconCursor> cursor = OpenFullList();
    if (!cursor)
        return 1;
    for (std::string_view word : arguments)
    {
        // IsWord and printf take a zero-terminated string, which a string_view does not promise.
        const std::string text(word);
        std::printf("%s %d\n", text.c_str(), cursor->IsWord(text.c_str()) ? 1 : 0);
    }
    return 0;
}

int RunAnagram(LexaArguments arguments)
{
    TileCounts counts = {};
    bool valid = arguments.size() == 1 && !arguments[0].empty();
    // With a wrong argument count the loop runs over an empty view, so arguments[0] is not
    // touched. Capitals are refused, and "aab" counts 2 under 'a' and 1 under 'b'.
    for (char tile : valid ? arguments[0] : std::string_view())
    {
        if ((tile < 'a' || tile > 'z') && tile != kBlankTile)
            valid = false;
        else
            ++counts[static_cast<unsigned char>(tile)];
    }
    if (!valid)
    {
        std::fprintf(stderr, "usage: lexa anagram TILES   (letters a-z, ? for a blank)\n");
        return 2;
    }
    const std::unique_ptr<CLexiconCursor> cursor = OpenFullList();
    if (!cursor)
        return 1;
    std::vector<std::string> words;
    cursor->EnumerateAnagrams(counts, CollectWord, &words);
    // Sorting makes the output independent of the order in which the words were found.
    std::sort(words.begin(), words.end());
    for (const std::string& word : words)
        std::printf("%s\n", word.c_str());
    return 0;
}

int RunPick(LexaArguments arguments)
{
    uint32_t seed = 0;
    uint32_t count = 1;
    // An even count ensures that arguments[i + 1] exists for each name.
    bool valid = arguments.size() % 2 == 0;
    for (size_t i = 0; valid && i < arguments.size(); i += 2)
    {
        if (arguments[i] == "--seed")
            valid = ParseNumber(arguments[i + 1], &seed);
        else if (arguments[i] == "--count")
            valid = ParseNumber(arguments[i + 1], &count);
        else
            valid = false;
    }
    if (!valid)
    {
        std::fprintf(stderr, "usage: lexa pick [--seed N] [--count K]\n");
        return 2;
    }
    const std::unique_ptr<CLexiconCursor> cursor = OpenFullList();
    if (!cursor)
        return 1;
    // One generator serves all picks; creating it inside the loop would restart from the seed and
    // repeat the same draw.
    CSubtractiveRng rng(seed);
    char word[kLexiconWordBufferSize];
    for (uint32_t i = 0; i < count; ++i)
    {
        cursor->PickWord(word, rng);
        std::printf("%s\n", word);
    }
    return 0;
}
