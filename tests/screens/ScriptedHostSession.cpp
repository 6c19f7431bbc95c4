/*
 * Runs a network engine over the scripted library, so that screens under test meet a hosted
 * session. Joins and departures are put into the library first, and one engine frame then takes
 * them in.
 */
#include "tests/screens/ScriptedHostSession.h"

#include "game/NetworkMessages.h"
#include "screens/NetworkSetupState.h"
#include "tests/screens/ScreenHarness.h"
#include "wordgame/LittleEndian.h"

namespace
{
constexpr uint32_t kMajorVersion = 1;
constexpr uint32_t kZoneVersion = 1;
} // namespace

CScriptedHostSession::CScriptedHostSession(CScreenHarness& harness, const char* hostName)
{
    m_handlerContext.m_stateMachine = harness.Application().GetStateMachine();
    CNetworkEngineContext context;
    context.m_coreNet = &m_coreNet;
    context.m_handlerContext = &m_handlerContext;
    context.m_handler = harness.Application().GetGameHandler();
    context.m_majorVersion = kMajorVersion;
    context.m_minorVersion = 0;
    context.m_zoneVersion = kZoneVersion;
    m_engine = std::make_unique<CNetworkEngine>(context);
    SetScreenCoreNet(&m_coreNet);
    SetScreenNetworkEngine(m_engine.get());
    // A failure here only skips the host node's announcement: the object still counts as built, so
    // its destructor runs and clears the screens' pointers.
    if (!m_engine->Initialize() || !m_engine->HostSession("Room"))
        return;
    m_coreNet.Connect(kHostNode, CORENET_OK);
    m_coreNet.AddNode(kHostNode, hostName, true, true, kMajorVersion, 0, kZoneVersion);
    Process();
}

CScriptedHostSession::~CScriptedHostSession()
{
    // The screens let go first, because the engine and then the library are destroyed right after
    // this body.
    SetScreenNetworkEngine(nullptr);
    SetScreenCoreNet(nullptr);
}

void CScriptedHostSession::Join(uint32_t node, const char* name, uint32_t minorVersion,
                                const SPlayerFigures& figures)
{
    m_coreNet.AddNode(node, name, false, false, kMajorVersion, minorVersion, kZoneVersion);
    uint8_t payload[kNetStatisticsBytes];
    const int32_t values[4] = {figures.bestGame, figures.firstPlaces, figures.bestMove,
                               figures.rating};
    // Four little-endian values at offsets 0, 4, 8 and 12; an unknown figure, -1, goes out as
    // 0xFFFFFFFF.
    for (int32_t index = 0; index < 4; ++index)
        PutLe32(payload + 4 * index, uint32_t(values[index]));
    m_coreNet.Arrive(node, BuildGameMessage(kLexavantNetworkStatisticsMessage, 0, 1, node, 0,
                                            payload, sizeof payload));
    // One frame covers both the node's announcement and its figures.
    Process();
}

void CScriptedHostSession::Leave(uint32_t node)
{
    m_coreNet.RemoveNode(node);
    Process();
}
