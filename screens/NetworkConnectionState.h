#pragma once

#include "screens/NetworkSetupState.h"

#include <cstdint>
#include <vector>

struct CoreNetConnectionEntry;

// The connection choice: host or join, over IPX, TCP/IP or a modem, as the networking library
// offers them; continue pushes the matching host or join screen. A type the library does not
// offer shows no button and cannot be chosen.
class CNetworkConnectionState : public CNetworkSetupState
{
public:
    CNetworkConnectionState();

    void Enter(CCoreStateTransition* record) override;
    void Process(CCoreStateMachine* machine) override;
    void Exit(CCoreStateMachine* machine) override;

    // Reads the library's connection types; false when an entry was missing (the others are
    // still taken).
    bool FindConnections();

    bool IsHosting() const { return m_host != 0; }
    int32_t GetNextScreen() const { return m_nextScreen; }
    int32_t GetChosenType() const { return m_chosenType; }
    uint8_t GetAvailableTypes() const { return m_availableTypes; }

private:
    enum EType : int32_t
    {
        TYPE_IPX = 0,
        TYPE_TCPIP = 1,
        TYPE_MODEM = 2,
    };

    bool IsAvailable(int32_t type) const { return (m_availableTypes & (1u << type)) != 0; }
    void ShowTypeButtons();
    void Choose(int32_t type);
    void UpdateNextScreen();
    void Continue(CCoreStateMachine* machine);

    uint8_t m_host = 1;
    int32_t m_connectionCount = 0;
    uint8_t m_availableTypes = 0;
    uint8_t m_tcpipIndex = 0;
    uint8_t m_ipxIndex = 0;
    int32_t m_nextScreen = -1;
    int32_t m_chosenType = TYPE_IPX;
    std::vector<const CoreNetConnectionEntry*> m_connections;
};
