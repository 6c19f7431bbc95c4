#pragma once

#include "net/CoreNet.h"
#include "screens/NetworkSetupState.h"
#include "screens/PhoneNumbers.h"

#include <cstdint>

// Joining a session over a modem: the player picks a modem, types a number or picks one of the
// ten remembered, and dials. Dialling asks the library for the sessions at that number; while
// the call is being made the screen's frames run inside the search, so the "Dialing..." box and
// its Cancel stay alive (and only they: no second dial, no leaving). A host of this version is
// joined and the lobby follows. The numbers dialled are kept in "PhoneNumbers.dat".
class CNetworkModemDialState : public CNetworkSetupState
{
public:
    CNetworkModemDialState();

    void Enter(CCoreStateTransition* record) override;
    void Process(CCoreStateMachine* machine) override;
    void Exit(CCoreStateMachine* machine) override;

    void RememberPhoneNumber(const char* number) { m_phoneNumbers.RememberPhoneNumber(number); }
    // Selects the modem with the number and searches until a host of this version answers, the
    // player cancels or the library fails; true when the join was started.
    bool DialModem();

    const CPhoneNumbers& GetPhoneNumbers() const { return m_phoneNumbers; }
    int16_t GetModemIndex() const { return m_modemIndex; }
    bool IsDialling() const { return m_dialling; }

private:
    static bool ModemSessionCallback(const CoreNetSessionSettings* session, int32_t index,
                                     void* state);
    // One frame of the program while the call is being made.
    static void RunNestedFrame();
    void HandlePopupResult(CCoreStateMachine* machine);
    void Cancel();
    void Dial(CCoreStateMachine* machine);
    void FocusNumberField();
    void ShowNumberRows();
    void OnClick(CCoreStateMachine* machine);

    CPhoneNumbers m_phoneNumbers;
    int16_t m_modemIndex = -1;
    char m_number[64] = {};
    bool m_found = false;
    bool m_cancelled = false;
    bool m_failed = false;
    bool m_dialling = false;
    // A file that was damaged or could not be read is left as it is.
    bool m_keepFile = false;
};
