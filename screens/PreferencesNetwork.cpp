/*
 * Stands between the preferences screen and the network engine by forwarding calls to it.
 * PreferencesNetwork picks the object anew on every call: the test's, or else the one shared
 * adapter pointed at the application's engine. The adapter's methods use that pointer unchecked,
 * so it must be set first.
 */
#include "screens/PreferencesNetwork.h"

#include "game/Lexavant2Application.h"
#include "game/NetworkEngine.h"
#include "screens/ScreenServices.h"

#include <cstdint>

namespace
{
constexpr uint32_t kNoNode = UINT32_MAX;

class CEngineNetwork : public IPreferencesNetwork
{
public:
    void Use(CNetworkEngine* engine) { m_engine = engine; }

    bool IsInSession() override { return m_engine->IsInSession(); }
    bool IsSessionHost() override
    {
        // Without the kNoNode test, two ids of that value would compare equal and pass for a host.
        return m_engine->IsInSession() && m_engine->GetLocalNodeId() != kNoNode &&
               m_engine->GetLocalNodeId() == m_engine->GetHostNodeId();
    }
    bool TakeOptionsReceived() override { return m_engine->TakeOptionsReceived(); }
    bool TakeSetupChanged() override { return m_engine->TakeSeatsChanged(); }
    void SendGameOptions() override { m_engine->SendGameOptions(); }
    void BroadcastSetupState() override { m_engine->BroadcastSetupState(); }

private:
    CNetworkEngine* m_engine = nullptr;
};

CEngineNetwork g_engineNetwork;
IPreferencesNetwork* g_testNetwork = nullptr;
} // namespace

IPreferencesNetwork* PreferencesNetwork()
{
    if (g_testNetwork)
        return g_testNetwork;
    CLexavant2_Application* application = ScreenApplication();
    CNetworkEngine* engine = application ? application->GetNetworkEngine() : nullptr;
    if (!engine)
        return nullptr;
    // Set again on each call, so the adapter follows the application's current engine.
    g_engineNetwork.Use(engine);
    return &g_engineNetwork;
}

void SetPreferencesNetworkForTests(IPreferencesNetwork* network)
{
    g_testNetwork = network;
}
