// The network engine's handlers behind the message check: messages from the session's machines
// arrive, one after another, at an engine that is in a session and dispatches them to a normal-
// game handler on a recording interface. The input's first byte chooses the machine (bit 0: the
// host "Hana", else the client "Ari" of Hana's session with "Bo") and its screen (bit 1: the
// game screen, else the lobby). The rest is cut at FUZZ_PART_SEPARATOR into messages: each
// part's first byte names the sender (its low two bits: Hana, Ari, Bo or a machine outside the
// session; bit 7: Bo leaves the session first), the other bytes are the message as it travels.

#include "fuzz/FuzzSupport.h"
#include "game/GameInterface.h"
#include "game/NetworkEngine.h"
#include "game/NetworkMailbox.h"
#include "game/OrvexGameEventHandler.h"
#include "game/OrvexHandlerContext.h"
#include "game/PlayerDatabase.h"
#include "game/RecordingGameInterface.h"
#include "tests/game/network/ScriptedSessionPort.h"
#include "tests/game/network/SetupOfThree.h"
#include "wordgame/GameController.h"
#include "wordgame/GameSetup.h"
#include "wordgame/NullGameServices.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t kHana = 0x1001;
constexpr uint32_t kAri = 0x2002;
constexpr uint32_t kBo = 0x3003;
constexpr uint32_t kStranger = 0x5005;
constexpr size_t kMostMessages = 12;

// The library of one machine: one connection, every session call accepted.
class CFuzzCoreNet : public CScriptedSessionPort
{
public:
    uint32_t Initialize(const CoreNetInitRecord* record) override
    {
        m_init = *record;
        return CORENET_OK;
    }
    uint32_t Kill() override { return CORENET_OK; }
    uint8_t GetConnectionCount() override { return 1; }
    const CoreNetConnectionEntry* GetConnection(uint8_t index) override
    {
        m_entry.type = CORENET_CONNECTION_TCPIP;
        return index == 0 ? &m_entry : nullptr;
    }
    uint32_t SelectConnection(uint8_t index, const void*) override
    {
        return index == 0 ? CORENET_OK : CORENET_INVALIDARGUMENT;
    }
    const CoreNetConnectionEntry* GetSelectedConnection() override { return GetConnection(0); }
    uint32_t EnumSessions(const CoreNetSessionSettings*, CoreNetEnumCallback, void*) override
    {
        return CORENET_OK;
    }
    uint32_t HostSession(const CoreNetHostRecord*) override { return CORENET_OK; }
    uint32_t JoinSession(const CoreNetJoinRecord*) override { return CORENET_OK; }
    uint32_t GetSessionSettings(CoreNetSessionSettings* settings) override
    {
        *settings = CoreNetSessionSettings{};
        settings->joinable = 1;
        return CORENET_OK;
    }
    uint32_t SetSessionSettings(const CoreNetSessionSettings*, uint32_t) override
    {
        return CORENET_OK;
    }

private:
    CoreNetConnectionEntry m_entry{};
};

// One machine of the session: its handler, player database, mailbox and engine.
class CMachine
{
public:
    CMachine(bool host, bool onGameScreen)
    {
        m_players.Open((FuzzScratchFolder() + "/PlayerDataBase.dat").c_str());
        m_players.AddPlayer(host ? "Hana" : "Ari");
        m_context.m_services = &m_services;
        m_context.m_interface = &m_interface;
        m_context.m_playerDatabase = &m_players;
        m_context.m_registryKeyPath = "Software\\Lexavant Fuzz\\Network";
        m_context.m_screenWithoutMachine = onGameScreen ? kGameScreenState : kNetworkLobbyState;
        m_handler = std::make_unique<COrvexGameEventHandler>(&m_context);
        m_interface.SetNotifyTarget(m_handler.get());
        m_handler->LoadOptions();
        m_handler->GetGameController()->SetComputerDelay(0);
        CNetworkEngineContext context;
        context.m_coreNet = &m_coreNet;
        context.m_handlerContext = &m_context;
        context.m_handler = m_handler.get();
        context.m_mailbox = &m_mailbox;
        context.m_majorVersion = 1;
        context.m_zoneVersion = 1;
        context.m_postNodeChange = [](uint32_t, uint32_t) {};
        context.m_playSound = [](const char*) {};
        context.m_quit = [] {};
        m_engine = std::make_unique<CNetworkEngine>(context);
        JoinSession(host);
    }
    ~CMachine()
    {
        m_engine->Shutdown();
        m_handler->ReleaseSetupObjects();
        m_players.Close();
    }
    CMachine(const CMachine&) = delete;
    CMachine& operator=(const CMachine&) = delete;

    void Receive(uint8_t sender, const std::string& bytes)
    {
        if (sender & 0x80)
        {
            m_coreNet.RemoveNode(kBo);
            m_engine->Process();
        }
        static const uint32_t kSenders[] = {kHana, kAri, kBo, kStranger};
        m_coreNet.Arrive(kSenders[sender & 3], std::vector<uint8_t>(bytes.begin(), bytes.end()));
        m_engine->Process();
        CheckSetup();
    }

private:
    // Hana hosts; Ari, and Bo after him, join. The client is sent Hana's setup of the three.
    void JoinSession(bool host)
    {
        m_engine->Initialize();
        m_engine->SelectConnection(0, nullptr);
        if (host)
            m_engine->HostSession("Room");
        m_coreNet.AddNode(kHana, "Hana", true, host);
        m_coreNet.AddNode(kAri, "Ari", false, !host);
        m_coreNet.AddNode(kBo, "Bo", false, false);
        m_coreNet.Connect(host ? kHana : kAri);
        m_engine->Process();
        if (host)
            return;
        m_coreNet.Arrive(kHana, SetupOfThreeMessage(kHana, kAri, kBo));
        m_engine->Process();
    }

    void CheckSetup() const
    {
        const CGameSetup& setup = m_handler->GetNextGameSetup();
        FuzzCheck(setup.m_playerCount <= static_cast<uint32_t>(kGameSetupSeats),
                  "the next game has more players than seats");
        for (const CGameSetupSeat& seat : setup.m_seats)
            FuzzCheck(std::memchr(seat.m_name, 0, sizeof seat.m_name) != nullptr,
                      "a seat's name has no terminator");
    }

    CFuzzCoreNet m_coreNet;
    CNullGameServices m_services;
    CRecordingGameInterface m_interface;
    CPlayerDatabase m_players;
    COrvexHandlerContext m_context;
    std::unique_ptr<COrvexGameEventHandler> m_handler;
    CNetworkMailbox m_mailbox;
    std::unique_ptr<CNetworkEngine> m_engine;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::vector<std::string> parts = FuzzSplitInput(data + 1, size - 1, kMostMessages);
    {
        CMachine machine((data[0] & 1) != 0, (data[0] & 2) != 0);
        for (const std::string& part : parts)
        {
            if (!part.empty())
                machine.Receive(static_cast<uint8_t>(part[0]), part.substr(1));
        }
    }
    FuzzClearScratch();
    return 0;
}
