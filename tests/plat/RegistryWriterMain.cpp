// A second writer of a settings file, for the tests of sharing it: saves COUNT values named
// "PREFIX n", one save each, as another copy of the program would. Exits 1 when a save failed.

#include "plat/PlatRegistryStore.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 5)
    {
        std::fprintf(stderr, "usage: registry_writer FILE KEY PREFIX COUNT\n");
        return 2;
    }
    CPlatRegistryStore store(argv[1]);
    bool saved = store.CreateKey(argv[2]);
    const uint32_t count = static_cast<uint32_t>(std::strtoul(argv[4], nullptr, 10));
    for (uint32_t n = 0; n < count; ++n)
        saved =
            store.SetValue(argv[2], argv[3] + std::to_string(n), PLAT_REG_DWORD, &n, 4) && saved;
    return saved ? 0 : 1;
}
