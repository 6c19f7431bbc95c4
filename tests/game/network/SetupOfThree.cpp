/*
 * Fills a three-seat CGameSetup, encodes it to its wire form and wraps it as a game message from
 * the first seat's node.
 */
#include "tests/game/network/SetupOfThree.h"

#include "game/NetworkMessages.h"
#include "wordgame/GameSetup.h"

#include <cstring>

std::vector<uint8_t> SetupOfThreeMessage(uint32_t hana, uint32_t ari, uint32_t bo)
{
    CGameSetup setup;
    const char* names[] = {"Hana", "Ari", "Bo"};
    const uint32_t nodes[] = {hana, ari, bo};
    for (int32_t seat = 0; seat < 3; ++seat)
    {
        // The sender's view: a receiving machine finds its own seat marked remote too.
        setup.m_seats[seat].m_kind = seat == 0 ? PT_HUMAN : PT_REMOTE;
        std::strcpy(setup.m_seats[seat].m_name, names[seat]);
        setup.m_seats[seat].m_node = nodes[seat];
    }
    setup.m_playerCount = 3;
    uint8_t bytes[kGameSetupWireSize];
    EncodeGameSetup(setup, bytes);
    return BuildGameMessage(kLexavantNetworkSetupStateMessage, 0, 0, hana, 0, bytes, sizeof bytes);
}
