/*
 * Prints the words that a set of tiles can make, one a line, chosen either by a pattern or by
 * contained letters, start, end and length. The options are read in pairs into locals, and one
 * closure makes the finder call that they ask for. It runs twice, first to count the answers and
 * then to fill a list of that size. A search without answers prints nothing and still returns 0.
 */
#include "tools/lexa/LexaCommands.h"

#include "wordgame/WordFinder.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
bool ParseLength(std::string_view text, int32_t* value)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, *value);
    // The digits must fill the whole word, so "5x" and an empty value fail, while 0 passes.
    return error == std::errc() && stop == end && *value >= 0;
}

int Usage()
{
    std::fprintf(stderr, "usage: lexa find --tiles TILES [--pattern P | [--contains LETTERS] "
                         "[--start S] [--end E] [--min N] [--max N]]\n"
                         "  TILES: letters a-z, ? for a blank; P: ? any letter, * any run\n");
    return 2;
}
} // namespace

int RunFind(LexaArguments arguments)
{
    std::string tiles, pattern, contains, start, end;
    bool haveTiles = false, havePattern = false;
    int32_t minLength = 2, maxLength = 15;
    // Each option takes one value. An odd number of words keeps the loop from starting, so i + 1
    // stays in range.
    bool valid = arguments.size() % 2 == 0;
    for (size_t i = 0; valid && i < arguments.size(); i += 2)
    {
        const std::string_view option = arguments[i];
        const std::string value(arguments[i + 1]);
        if (option == "--tiles")
        {
            tiles = value;
            haveTiles = true;
        }
        else if (option == "--pattern")
        {
            pattern = value;
            havePattern = true;
        }
        else if (option == "--contains")
            contains = value;
        else if (option == "--start")
            start = value;
        else if (option == "--end")
            end = value;
        else if (option == "--min")
            valid = ParseLength(value, &minLength);
        else if (option == "--max")
            valid = ParseLength(value, &maxLength);
        else
            valid = false;
    }
    const bool filters = !contains.empty() || !start.empty() || !end.empty();
    if (!valid || !haveTiles || (havePattern && filters))
        return Usage();

    auto search = [&](FinderAnswer* answers, int32_t capacity)
    {
        if (havePattern)
            return FindPatternWords(tiles.c_str(), pattern.c_str(), answers, capacity);
        return FindWords(tiles.c_str(), contains.c_str(), start.c_str(), end.c_str(), minLength,
                         maxLength, answers, capacity);
    };
    const int32_t count = search(nullptr, 0);
    // The extra element keeps the buffer real when the count is 0; the second search is still told
    // only the count.
    std::vector<FinderAnswer> answers(static_cast<size_t>(count) + 1);
    const int32_t found = search(answers.data(), count);
    for (int32_t i = 0; i < found; ++i)
        std::printf("%s\n", answers[static_cast<size_t>(i)]);
    return 0;
}
