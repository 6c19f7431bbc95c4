#pragma once

// What the game preferences screen uses of the network engine: whether a session runs and this
// machine hosts it, the engine's options-received and setup-changed flags, and its two sends.
// The running application's engine stands behind it; tests put a fake in its place.
class IPreferencesNetwork
{
public:
    virtual ~IPreferencesNetwork() = default;

    virtual bool IsInSession() = 0;
    // In a session, with a local node id that is the session's host node.
    virtual bool IsSessionHost() = 0;
    // Each flag is read and cleared.
    virtual bool TakeOptionsReceived() = 0;
    virtual bool TakeSetupChanged() = 0;
    virtual void SendGameOptions() = 0;
    virtual void BroadcastSetupState() = 0;
};

// The network engine of the running application, the fake a test put in place, or null when
// there is no engine.
IPreferencesNetwork* PreferencesNetwork();
// A test's fake in place of the application's engine; null goes back to the engine.
void SetPreferencesNetworkForTests(IPreferencesNetwork* network);
