/*
 * Takes the engine from a selected connection into a session, and back again on failure.
 * HostSession and JoinSession check their input, fill m_host and start a worker; the outcome
 * reaches the application later through the status callback. A join needs an earlier EnumSessions,
 * since its index points into the m_sessionList which that search filled. m_host is the local
 * picture of the session: the worker opens the session from it, the lobby path fills it after
 * connecting, and the settings methods use it under m_hostLock. The host's settings changes go to
 * the service first, then into m_host, then to the other nodes.
 */
#include "net/CoreNetEngine.h"

#include "plat/PlatClock.h"
#include "plat/PlatNetProviders.h"

#include <cstring>
#include <new>

// The connection manager's sessions: hosting and joining on a worker thread, the lobby launch,
// the enumeration and the session settings.

namespace
{
bool IsZero(const uint8_t* bytes, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

// Turns the service's description of a session into the record given to the application and kept
// in m_sessionList. It starts from zeroed settings, so fields not set here stay zero.
CoreNetSessionSettings SettingsOf(const SPlatNetSessionDesc& desc)
{
    CoreNetSessionSettings settings{};
    std::memcpy(settings.application, desc.application.bytes.data(), 16);
    // The counts are cut to 255 before narrowing: 300 players become 255, where a bare cast would
    // give 300 - 256 = 44.
    settings.maxNodes = static_cast<uint8_t>(std::min<uint32_t>(desc.maxPlayers, 255));
    settings.currentNodes = static_cast<uint8_t>(std::min<uint32_t>(desc.currentPlayers, 255));
    settings.joinable = (desc.flags & PLATNET_SESSION_JOINDISABLED) == 0 ? 1 : 0;
    settings.hostMigration = (desc.flags & PLATNET_SESSION_MIGRATEHOST) != 0 ? 1 : 0;
    CoreNetCopyText(settings.name, CORENET_NAME_UNITS, desc.name);
    CoreNetCopyText(settings.password, CORENET_PASSWORD_UNITS, desc.password);
    for (int i = 0; i < 4; ++i)
        settings.userData[i] = desc.user[i];
    std::memcpy(settings.instance, desc.instance.bytes.data(), 16);
    return settings;
}
} // namespace

bool CCoreNetConnectionManager::Killing() const
{
    return m_engine.State() == CORENET_STATE_KILLING;
}

// Waits 20 to 50 units of PlatSleep, varied by the tick count: a tick of 1000 leaves 1000 % 31 = 8
// and so a wait of 28.
void CCoreNetConnectionManager::PauseBeforeRetry()
{
    PlatSleep(20 + PlatTickCount() % 31);
}

// Passes a status to the application's callback, if there is one. A state other than CONNECTING or
// IN_SESSION gives CORENET_WRONGSTATE and no call, so failure paths must report before they set
// the state back.
uint32_t CCoreNetConnectionManager::ReportStatus(uint32_t status)
{
    uint32_t state = m_engine.State();
    if (state != CORENET_STATE_CONNECTING && state != CORENET_STATE_IN_SESSION)
        return CORENET_WRONGSTATE;
    // The local node's id goes along just with the two successes; with other statuses the callback
    // gets 0xFFFFFFFF.
    uint32_t node = 0xFFFFFFFF;
    if (status == CORENET_OK || status == CORENET_LOBBYSESSION)
        node = m_engine.Nodes()->LocalId();
    if (m_engine.Init().statusCallback != nullptr)
        m_engine.Init().statusCallback(node, status, m_engine.Init().context);
    return CORENET_OK;
}

// Starts hosting without waiting for it. CORENET_OK means only that the worker was started;
// whether the session opened is told later through ReportStatus.
uint32_t CCoreNetConnectionManager::HostSession(const CoreNetHostRecord* record)
{
    if (m_engine.State() != CORENET_STATE_CONNECTION_SELECTED)
    {
        m_engine.Log("Cannot host at this time.");
        return CORENET_HOSTFAILED;
    }
    if (record == nullptr)
    {
        m_engine.Log("Invalid host structure specified.");
        return CORENET_INVALIDARGUMENT;
    }
    m_host = *record;
    if (IsZero(m_host.application, 16))
        std::memcpy(m_host.application, m_engine.Init().application, 16);
    // Set before the thread starts, so that a later HostSession or JoinSession is refused by the
    // state check above. If the thread cannot start, the state goes back and the caller may try
    // again.
    m_engine.SetState(CORENET_STATE_CONNECTING);
    if (!m_worker.Start(HostThread, this))
    {
        m_engine.SetState(CORENET_STATE_CONNECTION_SELECTED);
        m_engine.Log("Failed to create hosting thread.");
        return CORENET_THREADFAILED;
    }
    return CORENET_OK;
}

// Starts joining a session named by its index in the list of the latest search. As with
// HostSession, CORENET_OK covers only the start of the worker.
uint32_t CCoreNetConnectionManager::JoinSession(const CoreNetJoinRecord* record)
{
    if (m_engine.State() != CORENET_STATE_CONNECTION_SELECTED)
    {
        m_engine.Log("No connection type has been selected.");
        return CORENET_JOINFAILED;
    }
    if (record == nullptr)
    {
        m_engine.Log("Invalid host structure specified.");
        return CORENET_INVALIDARGUMENT;
    }
    {
        // A copy: a search on another thread may empty the list meanwhile.
        std::lock_guard lock(m_sessionListLock);
        if (record->sessionIndex >= m_sessionList.size())
        {
            m_engine.Log("Invalid session index specified when joining.");
            return CORENET_INVALIDARGUMENT;
        }
        m_joinEntry = m_sessionList[record->sessionIndex];
    }
    m_join = *record;
    // Builds m_host from two sources: the session's side comes from the list entry, the player's
    // side, with password and encryption, from the caller. Clearing it first drops values left
    // from an earlier session. The worker and the settings methods can then read a joined session
    // from the same place as a hosted one.
    m_host = {};
    std::memcpy(m_host.application, m_joinEntry.application, 16);
    m_host.maxNodes = m_joinEntry.maxNodes;
    m_host.hostMigration = m_joinEntry.hostMigration;
    std::memcpy(m_host.sessionName, m_joinEntry.name, sizeof m_host.sessionName);
    std::memcpy(m_host.userData, m_joinEntry.userData, sizeof m_host.userData);
    m_host.encryption = record->encryption;
    std::memcpy(m_host.playerName, record->playerName, sizeof m_host.playerName);
    std::memcpy(m_host.password, record->password, sizeof m_host.password);
    std::memcpy(m_host.playerData, record->playerData, sizeof m_host.playerData);
    m_engine.SetState(CORENET_STATE_CONNECTING);
    if (!m_worker.Start(JoinThread, this))
    {
        m_engine.SetState(CORENET_STATE_CONNECTION_SELECTED);
        m_engine.Log("Failed to create joining thread.");
        return CORENET_THREADFAILED;
    }
    return CORENET_OK;
}

// The worker gets the manager as a bare pointer, so the manager must outlive the thread. The 0
// says nothing about success; that goes through ReportStatus.
uint32_t CCoreNetConnectionManager::HostThread(void* manager)
{
    static_cast<CCoreNetConnectionManager*>(manager)->RunSessionThread(true);
    return 0;
}

uint32_t CCoreNetConnectionManager::JoinThread(void* manager)
{
    static_cast<CCoreNetConnectionManager*>(manager)->RunSessionThread(false);
    return 0;
}

// Opens the service's session and translates its result into a CORENET status. Creating sends the
// full description; joining sends the application, the password and the instance identifier, which
// picks one session out of those found.
uint32_t CCoreNetConnectionManager::OpenSession(bool create)
{
    SPlatNetSessionDesc desc;
    std::memcpy(desc.application.bytes.data(), m_host.application, 16);
    desc.password = CoreNetText(m_host.password, CORENET_PASSWORD_UNITS);
    uint32_t flags = PLATNET_OPEN_RETURNSTATUS;
    if (create)
    {
        desc.flags = PLATNET_SESSION_KEEPALIVE | PLATNET_SESSION_PROTOCOL |
                     (m_host.hostMigration != 0 ? PLATNET_SESSION_MIGRATEHOST : 0);
        desc.maxPlayers = m_host.maxNodes;
        desc.name = CoreNetText(m_host.sessionName, CORENET_NAME_UNITS);
        for (int i = 0; i < 4; ++i)
            desc.user[i] = m_host.userData[i];
        flags |= PLATNET_OPEN_CREATE;
    }
    else
    {
        desc.flags = PLATNET_SESSION_PROTOCOL;
        std::memcpy(desc.instance.bytes.data(), m_joinEntry.instance, 16);
        flags |= PLATNET_OPEN_JOIN;
    }
    // CONNECTING asks to try again: paced, and given up when the engine is being killed.
    EPlatNetResult result = m_session->Open(desc, flags);
    while (result == PLATNETERR_CONNECTING && !Killing())
    {
        PauseBeforeRetry();
        result = m_session->Open(desc, flags);
    }
    // This result can be left over only when the loop stopped because of Killing. As USERCANCEL it
    // is logged as a cancelled operation and returned as CORENET_HOSTFAILED or CORENET_JOINFAILED.
    if (result == PLATNETERR_CONNECTING)
        result = PLATNETERR_USERCANCEL;
    if (result == PLATNET_OK)
        return CORENET_OK;
    if (create)
    {
        m_engine.Log("Failed to host session - %s", CoreNetResultText(result));
        return result == PLATNETERR_TIMEOUT ? CORENET_HOSTTIMEOUT : CORENET_HOSTFAILED;
    }
    if (result == PLATNETERR_INVALIDPASSWORD || result == PLATNETERR_AUTHENTICATIONFAILED ||
        result == PLATNETERR_ACCESSDENIED)
    {
        m_engine.Log("Failed to join the session, Invalid password.");
        return CORENET_INVALIDPASSWORD;
    }
    if (result == PLATNETERR_TIMEOUT)
    {
        m_engine.Log("Failed to join the session timed out.");
        return CORENET_JOINTIMEOUT;
    }
    m_engine.Log("Failed to join the session - %s", CoreNetResultText(result));
    return CORENET_JOINFAILED;
}

// Does the whole of hosting or joining on the worker. The steps run only while status is still
// CORENET_OK, so the first failure skips the rest and falls through to the undo part at the end,
// which uses hasPlayer and the engine's state to see how far things got.
void CCoreNetConnectionManager::RunSessionThread(bool create)
{
    const uint32_t previous = CORENET_STATE_CONNECTION_SELECTED;
    m_engine.SetState(CORENET_STATE_CONNECTING);
    uint32_t status = CORENET_OK;
    uint32_t player = 0;
    bool hasPlayer = false;
    std::string name = CoreNetNarrow(m_host.sessionName, CORENET_NAME_UNITS);
    // The call that started the worker does not wait for these checks, so both refusals reach the
    // application through the callback.
    if (m_selected >= m_connections.size())
    {
        m_engine.Log("Invalid connection type index specified");
        status = CORENET_INVALIDARGUMENT;
    }
    else if (m_host.encryption == CORENET_ENCRYPTION_SERVICE)
    {
        m_engine.Log("DirectPlay encryption not yet supported.");
        status = CORENET_NOTIMPLEMENTED;
    }
    if (status == CORENET_OK)
        status = OpenSession(create);
    if (status == CORENET_OK)
    {
        // The state changes before the player is made, so that if a later step fails the undo part
        // knows there is an open session to close.
        m_engine.SetState(CORENET_STATE_IN_SESSION);
        status = m_engine.Nodes()->CreatePlayer(m_host.playerName, m_host.playerData, &player);
        hasPlayer = status == CORENET_OK;
    }
    if (status == CORENET_OK)
    {
        CoreNetNodeRecord local{};
        local.id = player;
        local.host = create ? 1 : 0;
        local.local = 1;
        std::memcpy(local.name, m_host.playerName, sizeof m_host.playerName);
        std::memcpy(local.playerData, m_host.playerData, sizeof local.playerData);
        status = m_engine.Nodes()->SetLocalNode(&local);
        if (status == CORENET_OK)
            status = m_engine.Messages()->Initialize();
        if (status == CORENET_WRONGSTATE)
            return; // the engine left the session meanwhile
    }
    if (status == CORENET_OK)
    {
        m_engine.Log(create ? "Session [ %s ] hosted successfully."
                            : "Session [ %s ] joined successfully.",
                     name.c_str());
        ReportStatus(CORENET_OK);
        return;
    }
    // The report comes first, because ReportStatus makes no call once the state is back at
    // CONNECTION_SELECTED. Then the player goes before the session that holds it. After a failed
    // OpenSession the state is not IN_SESSION, so Close is skipped.
    ReportStatus(status);
    if (hasPlayer)
        m_engine.Nodes()->DestroyPlayer(player);
    if (m_engine.State() == CORENET_STATE_IN_SESSION)
        m_session->Close();
    m_engine.SetState(previous);
    m_engine.Log(create ? "Failed to host session" : "Failed to join session.");
}

// Enters the session a lobby started the program for, on the calling thread, unlike hosting and
// joining. CORENET_OK means there was no lobby launch and nothing changed; CORENET_LOBBYSESSION
// means the engine is in the session; other values are failures.
uint32_t CCoreNetConnectionManager::LobbyLaunch()
{
    SPlatNetGuid application;
    std::memcpy(application.bytes.data(), m_engine.Init().application, 16);
    CPlatNetLobby lobby(application, m_engine.LobbyArguments(), m_engine.NetSettings());
    SPlatNetConnectionSettings settings;
    // The first call, without a buffer, serves as a probe: BUFFERTOOSMALL says that settings
    // exist, and another result is taken as no lobby. Only then does the second call fetch them.
    if (lobby.GetConnectionSettings(nullptr) != PLATNETERR_BUFFERTOOSMALL ||
        lobby.GetConnectionSettings(&settings) != PLATNET_OK)
    {
        m_engine.Log("Not launched via lobby.");
        return CORENET_OK;
    }
    m_engine.Log("Max num players from lobby launch = %u", settings.session.maxPlayers);
    m_engine.Log("Cur num players from lobby launch = %u", settings.session.currentPlayers);
    // The lobby's settings are changed and handed back before connecting, so that ConnectEx works
    // with the engine's maximum and host migration option. The flags are the ones OpenSession uses
    // for a new session.
    settings.session.flags |= PLATNET_SESSION_KEEPALIVE | PLATNET_SESSION_PROTOCOL;
    if (m_engine.Options().hostMigration != 0)
        settings.session.flags |= PLATNET_SESSION_MIGRATEHOST;
    settings.session.maxPlayers = m_engine.Options().maxNodes;
    EPlatNetResult result = lobby.SetConnectionSettings(settings);
    if (result != PLATNET_OK)
    {
        m_engine.Log("Failed to set connection settings - %s", CoreNetResultText(result));
        return CORENET_THREADFAILED;
    }
    // ConnectEx delivers a session object of its own, so the present one is closed and released
    // first. That is why the failure path below calls CreateSessionObject: m_session is empty by
    // then.
    const uint32_t previous = m_engine.State();
    m_session->Close();
    m_session.reset();
    std::unique_ptr<CPlatNetSession> session;
    result = lobby.ConnectEx(&session);
    // NOTLOBBIED is retried too, though it sounds final, because the lobby's settings were read
    // successfully just before.
    while ((result == PLATNETERR_CONNECTING || result == PLATNETERR_NOTLOBBIED) && !Killing())
    {
        PauseBeforeRetry();
        result = lobby.ConnectEx(&session);
    }
    uint32_t status = CORENET_OK;
    if (result != PLATNET_OK)
    {
        m_engine.Log("Failed to connect to session - %s", CoreNetResultText(result));
        status = result == PLATNETERR_TIMEOUT ? CORENET_LOBBYTIMEOUT : CORENET_THREADFAILED;
        m_engine.SetState(previous);
        m_engine.Log("Failed to connect to session via lobby.");
        CreateSessionObject();
        return status;
    }
    m_session = std::move(session);
    SPlatNetCaps caps;
    m_session->GetCaps(&caps);
    AddEntry(CORENET_CONNECTION_LOBBY, settings.provider, caps.maxBufferSize, nullptr, 0);
    m_selectedData.clear();
    m_selected = 0;
    m_engine.SetState(CORENET_STATE_IN_SESSION);

    // Reads the description back from the connected session; the local node and m_host are filled
    // from it and from the lobby's settings. The session's user values also serve as the local
    // player's data.
    SPlatNetSessionDesc desc;
    m_session->GetSessionDesc(&desc);
    CoreNetNodeRecord local{};
    CoreNetCopyText(local.name, CORENET_NAME_UNITS + 1, settings.playerName);
    std::memcpy(local.playerData, desc.user.data(), sizeof local.playerData);
    uint32_t player = 0;
    status = m_engine.Nodes()->CreatePlayer(local.name, local.playerData, &player);
    if (status == CORENET_OK)
    {
        local.id = player;
        local.host = (settings.flags & PLATNET_LOBBY_CREATESESSION) != 0 ? 1 : 0;
        local.local = 1;
        status = m_engine.Nodes()->SetLocalNode(&local);
        if (status == CORENET_OK)
            status = m_engine.Messages()->Initialize();
        if (status != CORENET_OK)
            m_engine.Nodes()->DestroyPlayer(player);
    }
    // The player, if one was made, has been destroyed above. As in RunSessionThread, the report
    // must come before the state is set back.
    if (status != CORENET_OK)
    {
        ReportStatus(status);
        m_session->Close();
        m_engine.SetState(previous);
        m_engine.Log("Failed to connect to session via lobby.");
        return status;
    }
    // Fills m_host as HostSession or JoinSession would have done, so that GetSessionSettings and
    // ApplySessionSettings work on a lobby session as well.
    std::memcpy(m_host.application, desc.application.bytes.data(), 16);
    m_host.hostMigration = (desc.flags & PLATNET_SESSION_MIGRATEHOST) != 0 ? 1 : 0;
    m_host.encryption = CORENET_ENCRYPTION_NONE;
    m_host.maxNodes = static_cast<uint8_t>(std::min<uint32_t>(desc.maxPlayers, 255));
    for (int i = 0; i < 4; ++i)
        m_host.userData[i] = desc.user[i];
    CoreNetCopyText(m_host.sessionName, CORENET_NAME_UNITS, desc.name);
    CoreNetCopyText(m_host.playerName, CORENET_NAME_UNITS, settings.playerName);
    CoreNetCopyText(m_host.password, CORENET_PASSWORD_UNITS, desc.password);
    m_engine.Log("Session [ %s ] connected via lobby successfully.",
                 CoreNetNarrow(m_host.sessionName, CORENET_NAME_UNITS).c_str());
    ReportStatus(CORENET_LOBBYSESSION);
    return CORENET_LOBBYSESSION;
}

// Searches for sessions and tells the callback of each one. A found session comes with its index,
// which JoinSession takes later; a null session comes with -1 when the search has timed out or
// ended, or with -2 while the connection is still being set up. A callback that returns false asks
// to stop.
uint32_t CCoreNetConnectionManager::EnumSessions(const CoreNetSessionSettings* criteria,
                                                 CoreNetEnumCallback callback, void* context)
{
    if (m_engine.State() != CORENET_STATE_CONNECTION_SELECTED)
    {
        m_engine.Log("Cannot enum sessions at this time.");
        return CORENET_WRONGSTATE;
    }
    if (criteria == nullptr)
    {
        m_engine.Log("Invalid session enumeration criteria specified.");
        return CORENET_INVALIDARGUMENT;
    }
    if (callback == nullptr)
    {
        m_engine.Log("Invalid session enumeration callback specified.");
        return CORENET_INVALIDARGUMENT;
    }
    SPlatNetSessionDesc desc;
    std::memcpy(desc.application.bytes.data(), criteria->application, 16);
    desc.password = CoreNetText(criteria->password, CORENET_PASSWORD_UNITS);
    uint32_t flags = (criteria->joinable != 0 ? PLATNET_ENUM_AVAILABLE : PLATNET_ENUM_ALL) |
                     PLATNET_ENUM_ASYNC | PLATNET_ENUM_PASSWORDREQUIRED | PLATNET_ENUM_RETURNSTATUS;
    {
        // Indices from an earlier search lose their meaning here, so a join needs one from this
        // search.
        std::lock_guard lock(m_sessionListLock);
        m_sessionList.clear();
    }
    auto report = [&](const SPlatNetSessionDesc* session, bool timedOut)
    {
        if (timedOut || session == nullptr)
        {
            callback(nullptr, -1, context);
            return false;
        }
        CoreNetSessionSettings entry = SettingsOf(*session);
        int32_t index = 0;
        {
            // The index is the list's size before adding: with two sessions in the list, the third
            // gets 2. The lock ends with this block, so a callback that calls JoinSession, which
            // takes the same lock, does not find it held.
            std::lock_guard lock(m_sessionListLock);
            index = static_cast<int32_t>(m_sessionList.size());
            m_sessionList.push_back(entry);
        }
        return callback(&entry, index, context);
    };
    EPlatNetResult result = m_session->EnumSessions(desc, flags, report);
    while (result == PLATNETERR_CONNECTING)
    {
        // The application is asked between attempts and can end the search here; that counts as
        // CORENET_OK, not as a failure. Killing is tested first, so the application is not asked
        // once the engine is being killed.
        if (Killing() || !callback(nullptr, -2, context))
        {
            m_session->EnumSessions(desc, PLATNET_ENUM_STOPASYNC, report);
            return CORENET_OK;
        }
        PauseBeforeRetry();
        result = m_session->EnumSessions(desc, flags, report);
    }
    if (result != PLATNET_OK)
    {
        m_engine.Log("Failed to enumerate sessions - %s", CoreNetResultText(result));
        return CORENET_ENUMFAILED;
    }
    return CORENET_OK;
}

// Answers from m_host, m_joinable and the node count, without asking the service. The instance
// identifier is not filled in and stays zero.
uint32_t CCoreNetConnectionManager::GetSessionSettings(CoreNetSessionSettings* settings) const
{
    if (settings == nullptr)
        return CORENET_INVALIDARGUMENT;
    if (m_engine.State() != CORENET_STATE_IN_SESSION)
        return CORENET_NOSESSION;
    *settings = {};
    // Read before m_hostLock is taken, as in ApplySessionSettings, so that the lock is not held
    // during a call into the node code.
    settings->currentNodes = m_engine.Nodes()->GetNodeCount();
    std::lock_guard lock(m_hostLock);
    std::memcpy(settings->application, m_host.application, 16);
    settings->maxNodes = m_host.maxNodes;
    settings->joinable = m_joinable;
    settings->hostMigration = m_host.hostMigration;
    std::memcpy(settings->name, m_host.sessionName, sizeof settings->name);
    std::memcpy(settings->password, m_host.password, sizeof settings->password);
    std::memcpy(settings->userData, m_host.userData, sizeof settings->userData);
    return CORENET_OK;
}

// Works only on the host. It reads the service's description, changes the fields named in flags,
// writes it back if needed, then lets ApplySessionSettings update m_host and tell the other nodes.
// If the service refuses, the local copy stays as it was.
uint32_t CCoreNetConnectionManager::SetSessionSettings(const CoreNetSessionSettings* settings,
                                                       uint32_t flags)
{
    if (!m_engine.Nodes()->IsHost())
        return CORENET_NOTHOST;
    if (settings == nullptr)
    {
        m_engine.Log("Invalid session settings specified.");
        return CORENET_INVALIDARGUMENT;
    }
    if (flags == 0)
    {
        m_engine.Log("Invalid flags for updating session settings.");
        return CORENET_INVALIDARGUMENT;
    }
    SPlatNetSessionDesc desc;
    EPlatNetResult result = m_session->GetSessionDesc(&desc);
    if (result != PLATNET_OK)
    {
        m_engine.Log("Failed to retrieve current session settings - %s", CoreNetResultText(result));
        return CORENET_SESSIONDESCFAILED;
    }
    bool changed = false;
    // A maximum below the number of nodes present is not passed on: with 4 nodes, a wish for 3
    // leaves desc alone here, and ApplySessionSettings then answers CORENET_INVALIDARGUMENT.
    if ((flags & CORENET_SETTINGS_MAXNODES) != 0 && settings->maxNodes != desc.maxPlayers &&
        settings->maxNodes >= m_engine.Nodes()->GetNodeCount())
    {
        desc.maxPlayers = settings->maxNodes;
        changed = true;
    }
    std::u16string name = CoreNetText(settings->name, CORENET_NAME_UNITS);
    if ((flags & CORENET_SETTINGS_NAME) != 0 && name != desc.name)
    {
        desc.name = name;
        changed = true;
    }
    if ((flags & CORENET_SETTINGS_JOINABLE) != 0)
    {
        if (settings->joinable != 0)
            desc.flags &= ~PLATNET_SESSION_JOINDISABLED;
        else
            desc.flags |= PLATNET_SESSION_JOINDISABLED;
        // Counts as a change even when the flag already had this value, unlike the other fields.
        changed = true;
    }
    std::u16string password = CoreNetText(settings->password, CORENET_PASSWORD_UNITS);
    if ((flags & CORENET_SETTINGS_PASSWORD) != 0 && password != desc.password)
    {
        desc.password = password;
        changed = true;
    }
    if ((flags & CORENET_SETTINGS_USERDATA) != 0)
        for (int i = 0; i < 4; ++i)
            if (desc.user[i] != settings->userData[i])
            {
                desc.user[i] = settings->userData[i];
                changed = true;
            }
    if (changed)
    {
        result = m_session->SetSessionDesc(desc);
        if (result != PLATNET_OK)
        {
            m_engine.Log("Failed to update session settings - %s", CoreNetResultText(result));
            return CORENET_SESSIONDESCFAILED;
        }
    }
    // Called even when the service's description needed no write, since m_host is compared on its
    // own and may still differ.
    return ApplySessionSettings(settings, flags);
}

// Brings m_host and m_joinable in line with the fields of settings that flags names. On a node
// that is not the host it stops there; on the host a change is also sent out as a message.
uint32_t CCoreNetConnectionManager::ApplySessionSettings(const CoreNetSessionSettings* settings,
                                                         uint32_t flags)
{
    if (m_engine.State() != CORENET_STATE_IN_SESSION || m_engine.Nodes()->LocalId() == 0)
    {
        m_engine.Log("Cannot set session settings at this time.");
        return CORENET_NOSESSION;
    }
    if (settings == nullptr)
        return CORENET_INVALIDARGUMENT;
    if (flags == 0)
    {
        m_engine.Log("Invalid flags for updating session settings.");
        return CORENET_INVALIDARGUMENT;
    }
    bool changed = false;
    const uint8_t nodeCount = m_engine.Nodes()->GetNodeCount();
    std::unique_lock lock(m_hostLock);
    // The one field that can be refused is checked first, so a refusal leaves m_host untouched.
    // With 4 nodes present, a maximum of 4 is accepted and 3 is not.
    if ((flags & CORENET_SETTINGS_MAXNODES) != 0)
    {
        if (settings->maxNodes < nodeCount)
        {
            m_engine.Log("Invalid maximum nodes value in session settings.");
            return CORENET_INVALIDARGUMENT;
        }
        if (settings->maxNodes != m_host.maxNodes)
        {
            m_host.maxNodes = settings->maxNodes;
            m_engine.Log("Maximum nodes is now [ %u ].", m_host.maxNodes);
            changed = true;
        }
    }
    if ((flags & CORENET_SETTINGS_NAME) != 0 &&
        CoreNetText(settings->name, CORENET_NAME_UNITS) !=
            CoreNetText(m_host.sessionName, CORENET_NAME_UNITS))
    {
        CoreNetCopyText(m_host.sessionName, CORENET_NAME_UNITS,
                        CoreNetText(settings->name, CORENET_NAME_UNITS));
        m_engine.Log("Session name is now [ %s ].",
                     CoreNetNarrow(m_host.sessionName, CORENET_NAME_UNITS).c_str());
        changed = true;
    }
    if ((flags & CORENET_SETTINGS_JOINABLE) != 0)
    {
        m_joinable = settings->joinable;
        m_engine.Log("Joining is now %s allowed.", m_joinable != 0 ? "" : "NOT");
        changed = true;
    }
    if ((flags & CORENET_SETTINGS_PASSWORD) != 0 &&
        CoreNetText(settings->password, CORENET_PASSWORD_UNITS) !=
            CoreNetText(m_host.password, CORENET_PASSWORD_UNITS))
    {
        CoreNetCopyText(m_host.password, CORENET_PASSWORD_UNITS,
                        CoreNetText(settings->password, CORENET_PASSWORD_UNITS));
        m_engine.Log("Session password changed.");
        changed = true;
    }
    if ((flags & CORENET_SETTINGS_USERDATA) != 0)
        for (int i = 0; i < 4; ++i)
            if (settings->userData[i] != m_host.userData[i])
            {
                m_host.userData[i] = settings->userData[i];
                m_engine.Log("User data[%d] is now [ %u ].", i, m_host.userData[i]);
                changed = true;
            }
    // Released before the calls into the node and message code, so that a slow send does not hold
    // up GetSessionSettings.
    lock.unlock();
    if (!changed || !m_engine.Nodes()->IsHost())
        return CORENET_OK;
    // The flags go first, lowest byte first, then the settings as a whole: 4 + 260 = 264 bytes.
    // Fields that were not flagged travel too, so the flags are needed to tell which ones count.
    uint8_t payload[CORENET_SETTINGS_MESSAGE_SIZE];
    for (int i = 0; i < 4; ++i)
        payload[i] = static_cast<uint8_t>(flags >> (8 * i));
    CoreNetEncodeSettings(*settings, payload + 4);
    return m_engine.Messages()->Send(CORENET_MESSAGE_SETTINGS, m_engine.Nodes()->LocalId(), 0,
                                     false, true, sizeof payload, payload);
}
