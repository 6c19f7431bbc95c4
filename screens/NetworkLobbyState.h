#pragma once

#include "game/NetworkEngine.h"
#include "screens/NetworkSetupState.h"

#include <cstdint>

// The network lobby, where every machine of a session waits for the game: the seats with the
// players' figures, the chat, the game preferences; the host also starts the game and removes
// players. The network engine shows its chat lines here while the lobby exists.
class CNetworkLobbyState : public CNetworkSetupState, public INetworkLobbyChat
{
public:
    CNetworkLobbyState();
    ~CNetworkLobbyState() override;

    void Enter(CCoreStateTransition* record) override;
    void Process(CCoreStateMachine* machine) override;
    void Exit(CCoreStateMachine* machine) override;

    void RefreshPlayerStats();
    void UpdateHostControls();
    void AddChatLine(int32_t player, const char* text) override;

    bool IsRemoveMode() const { return m_removeMode != 0; }
    int32_t GetSeatCount() const { return m_seatCount; }
    int32_t GetOwnSeat() const { return m_ownSeat; }
    int32_t GetChatRows() const { return m_chatRows; }

private:
    bool IsBeingHost() const;
    void ShowHostControls();
    void OnHostButton(CCoreStateMachine* machine);
    void TrackRemoveHover();
    void OnChatEntry();
    void RemoveHighlightedSeat();
    void Leave(CCoreStateMachine* machine);
    void RestartChatEntry();

    uint8_t m_removeMode = 0;
    int32_t m_highlightedSeat = -1;
    int32_t m_seatCount = 0;
    int32_t m_ownSeat = -1;
    int32_t m_chatRows = 0;
    CNetworkEngine* m_registeredWith = nullptr;
};
