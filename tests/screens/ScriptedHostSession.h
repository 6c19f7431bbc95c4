#pragma once

#include "game/NetworkEngine.h"
#include "game/OrvexHandlerContext.h"
#include "tests/screens/ScriptedCoreNet.h"

#include <cstdint>
#include <memory>

class CScreenHarness;

// A player's best game, first places, best move and rating; -1 when not known.
struct SPlayerFigures
{
    int32_t bestGame = -1;
    int32_t firstPlaces = -1;
    int32_t bestMove = -1;
    int32_t rating = -1;
};

// A session hosted by this machine over the scripted library: a network engine of its own for
// the screens, hosting "Room" as node 1, and other machines joining and leaving as nodes the
// library announces. Versions are 1.0.1, the program's own. While it lives the screens use its
// library and engine.
class CScriptedHostSession
{
public:
    static constexpr uint32_t kHostNode = 1;

    CScriptedHostSession(CScreenHarness& harness, const char* hostName);
    ~CScriptedHostSession();
    CScriptedHostSession(const CScriptedHostSession&) = delete;
    CScriptedHostSession& operator=(const CScriptedHostSession&) = delete;

    bool IsHosting() const { return m_engine->IsHost(); }
    // A machine joins and, as its engine does once connected, sends its player's figures.
    void Join(uint32_t node, const char* name, uint32_t minorVersion = 0,
              const SPlayerFigures& figures = {});
    void Leave(uint32_t node);
    // The engine's frame: the library's announcements and the messages received.
    void Process() { m_engine->Process(); }

    CScriptedCoreNet& CoreNet() { return m_coreNet; }
    CNetworkEngine& Engine() { return *m_engine; }

private:
    CScriptedCoreNet m_coreNet;
    COrvexHandlerContext m_handlerContext;
    std::unique_ptr<CNetworkEngine> m_engine;
};
