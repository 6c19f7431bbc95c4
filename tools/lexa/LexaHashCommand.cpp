/*
 * Prints Hash64 of its single argument's bytes as 16 lower-case hexadecimal digits, padded with
 * zeros on the left.
 */
#include "tools/lexa/LexaCommands.h"

#include "wordgame/Hash64.h"

#include <cinttypes>
#include <cstdio>

int RunHash(LexaArguments arguments)
{
    if (arguments.size() != 1)
    {
        std::fprintf(stderr, "usage: lexa hash TEXT\n");
        return 2;
    }
    std::printf("%016" PRIx64 "\n", Hash64(arguments[0].data(), arguments[0].size(), 0));
    return 0;
}
