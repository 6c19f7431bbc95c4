#pragma once

#include "screens/NetworkSetupState.h"

#include <cstdint>

// Hosting a session over a modem: the player picks one of the machine's modems and waits for a
// call; once the caller has joined, the lobby follows. Cancelling the wait leaves the screen
// ready to answer again; a session that ends while waiting stops the answering too.
class CNetworkModemAnswerState : public CNetworkSetupState
{
public:
    CNetworkModemAnswerState();

    void Enter(CCoreStateTransition* record) override;
    void Process(CCoreStateMachine* machine) override;
    void Exit(CCoreStateMachine* machine) override;

    // Selects the chosen modem and hosts a two-machine session on it; false when the modem has
    // no entry or data, or the library refuses.
    bool HostModemSession();

    bool IsAnswering() const { return m_answering != 0; }
    int16_t GetModemIndex() const { return m_modemIndex; }

private:
    // The chosen modem selected again, which abandons a waiting session.
    bool ReselectModem();
    void StopAnswering();
    void OnClick(CCoreStateMachine* machine);

    uint8_t m_answering = 0;
    int16_t m_modemIndex = -1;
    // A session was up while answering: its end stops the answering.
    bool m_sawSession = false;
};
