#pragma once

#include "screens/NetworkSetupState.h"

#include <cstdint>

// Hosting a session over IPX or TCP/IP, the connection the connection choice selected: a name
// for the game, and Host (or Enter) starts the session and goes on to the lobby; the TCP/IP
// screen shows this machine's address under the name. Cancel reselects the connection and goes
// back to the choice.
class CNetworkHostState : public CNetworkSetupState
{
public:
    // By the connection: IPX (state 19) or TCP/IP (state 21).
    static CNetworkHostState* NewIpx();
    static CNetworkHostState* NewTcpIp();

    void Enter(CCoreStateTransition* record) override;
    void Process(CCoreStateMachine* machine) override;
    void Exit(CCoreStateMachine* machine) override;

    const char* GetSessionName() const { return m_sessionName; }

private:
    struct SLayout
    {
        int32_t state;
        int16_t title;
        int16_t menu;
        int16_t addressItem; // 0: none shown
        int16_t hostItem;
        int16_t cancelItem;
    };

    explicit CNetworkHostState(const SLayout& layout);
    // True when the session was hosted and the lobby asked for.
    bool Host(CCoreStateMachine* machine);

    SLayout m_layout;
    char m_sessionName[64] = {};
};
