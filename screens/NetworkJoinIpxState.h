#pragma once

#include "screens/NetworkSessionList.h"
#include "screens/NetworkSetupState.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// Joining a session over IPX: the screen searches the local network on its own thread of
// frames every five seconds after the last search ended, lists what it found with its version,
// and the player picks a session of this version and joins it; the lobby follows once the join
// is complete.
class CNetworkJoinIpxState : public CNetworkSetupState
{
public:
    CNetworkJoinIpxState();

    void Enter(CCoreStateTransition* record) override;
    void Process(CCoreStateMachine* machine) override;
    void Exit(CCoreStateMachine* machine) override;

    const std::string& GetSelectedText() const { return m_selectedText; }

private:
    static bool CNetworkSessionListCallback(const CoreNetSessionSettings* session, int32_t index,
                                            void* state);
    void Search();
    void OnClick(CCoreStateMachine* machine);

    std::string m_selectedText;
    int32_t m_ipxIndex = -1;
    uint32_t m_nextRefresh = 0;
    // A copy of the library's connection data of the type, as much as it has.
    std::array<uint8_t, 130> m_connectionData{};
    bool m_hasConnectionData = false;
    bool m_searchDone = false;
    std::unique_ptr<CNetworkSessionList> m_sessions;
};
