#include "CoreNetPeer.h"

#include <gtest/gtest.h>

#include <cstring>

// The tests, or a peer machine when the cross-process tests run this program again.
int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--corenet-peer") == 0)
        return CoreNetPeerMain(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
