/*
 * Turns command-line options into one host or join attempt on a network session.
 * PlatNetParseLobbyArguments fills an argument record, PlatNetSetLobbyArguments stores it in a
 * global guarded by g_argumentsLock, and a CPlatNetLobby copies its arguments into m_connection
 * when constructed. The program may then read and replace those settings before ConnectEx acts on
 * them. A join may need ConnectEx called repeatedly on the same object, because the time of the
 * first try is kept there.
 */
#include "plat/PlatNetLobby.h"

#include "plat/PlatClock.h"
#include "plat/PlatNetProviders.h"
#include "plat/PlatNetSocket.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace
{
constexpr uint32_t kRetryPauseMs = 50;

std::mutex g_argumentsLock;
SPlatNetLobbyArguments g_arguments;

// UTF-8 to UTF-16, cut to a name's length; a malformed byte becomes U+FFFD.
std::u16string NameFromUtf8(const std::string& text)
{
    std::u16string name;
    for (size_t i = 0; i < text.size() && name.size() < PLATNET_MAX_NAME_UNITS;)
    {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        // The top bits of the lead byte give the number of continuation bytes: 0xE2 >> 4 is 14, so
        // two follow. A stray continuation byte such as 0x82 matches no row and gives -1.
        int extra = lead < 0x80         ? 0
                    : (lead >> 5) == 6  ? 1
                    : (lead >> 4) == 14 ? 2
                    : (lead >> 3) == 30 ? 3
                                        : -1;
        char32_t code = extra == 0   ? lead
                        : extra == 1 ? lead & 0x1F
                        : extra == 2 ? lead & 0x0F
                                     : lead & 0x07;
        // The last byte of the sequence must lie inside the text before the loop reads it: lead
        // 0xE2 at index 1 of a 3-byte text needs index 3 and is refused.
        bool good = extra >= 0 && i + static_cast<size_t>(extra) < text.size();
        for (int k = 1; good && k <= extra; ++k)
        {
            unsigned char next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            good = (next & 0xC0) == 0x80;
            // Each step appends six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            code = code << 6 | (next & 0x3F);
        }
        // Zero counts as malformed too, so a name never holds a terminator that would cut it short
        // later. Only one byte is skipped, so decoding resumes at the very next one: a text ending
        // in E2 82 gives two replacement characters.
        if (!good || code > 0x10FFFF || code == 0)
        {
            name.push_back(u'\xFFFD');
            ++i;
            continue;
        }
        i += static_cast<size_t>(extra) + 1;
        if (code >= 0x10000)
        {
            // A surrogate pair goes in whole or the name ends here, so the length limit cannot
            // split one.
            if (name.size() + 2 > PLATNET_MAX_NAME_UNITS)
                break;
            // Example: U+1F600 leaves 0xF600, whose upper ten bits 0x3D give 0xD83D and lower ten
            // bits 0x200 give 0xDE00.
            code -= 0x10000;
            name.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            name.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        }
        else
            name.push_back(static_cast<char16_t>(code));
    }
    return name;
}

// Accepts a decimal number only if nothing follows it, so "80x" fails. Empty text needs its own
// test because strtoul then stops at the terminator, just as after a full parse. A number too
// large for strtoul comes back as its maximum and fails the range test.
bool ReadNumber(const std::string& text, uint32_t low, uint32_t high, uint32_t* value)
{
    char* end = nullptr;
    unsigned long number = std::strtoul(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || number < low || number > high)
        return false;
    *value = static_cast<uint32_t>(number);
    return true;
}
} // namespace

bool PlatNetParseLobbyArguments(int argc, const char* const* argv,
                                SPlatNetLobbyArguments* arguments, std::string* error)
{
    *arguments = SPlatNetLobbyArguments();
    for (int i = 1; i < argc; ++i)
    {
        std::string option = argv[i];
        if (option.rfind("--lobby-", 0) != 0)
            continue;
        if (i + 1 >= argc)
        {
            *error = option + " needs a value";
            return false;
        }
        // The next argument is the value whatever it looks like: "--lobby-host --lobby-join" hosts
        // a session named "--lobby-join".
        std::string value = argv[++i];
        uint32_t number = 0;
        if (option == "--lobby-host")
        {
            arguments->host = true;
            arguments->sessionName = NameFromUtf8(value);
        }
        else if (option == "--lobby-join")
        {
            arguments->join = true;
            // "alpha:2400" splits into "alpha" and 2400. Without a colon, npos makes substr take
            // the whole value and the port stays 0. A written port of 0 is refused, since 0 stands
            // for the default.
            size_t colon = value.rfind(':');
            arguments->address = value.substr(0, colon);
            if (colon != std::string::npos)
            {
                if (!ReadNumber(value.substr(colon + 1), 1, 65535, &number))
                {
                    *error = "--lobby-join: bad port in " + value;
                    return false;
                }
                arguments->port = static_cast<uint16_t>(number);
            }
        }
        else if (option == "--lobby-player")
            arguments->playerName = NameFromUtf8(value);
        else if (option == "--lobby-max")
        {
            if (!ReadNumber(value, 1, PLATNET_MAX_PLAYERS, &number))
            {
                *error = "--lobby-max: not a player count: " + value;
                return false;
            }
            arguments->maxPlayers = number;
        }
        else
        {
            *error = "unknown option " + option;
            return false;
        }
    }
    // Tested after the loop, so the order of the two options does not matter.
    if (arguments->host && arguments->join)
    {
        *error = "--lobby-host and --lobby-join exclude each other";
        return false;
    }
    return true;
}

void PlatNetSetLobbyArguments(const SPlatNetLobbyArguments& arguments)
{
    std::lock_guard lock(g_argumentsLock);
    g_arguments = arguments;
}

SPlatNetLobbyArguments PlatNetLobbyArguments()
{
    std::lock_guard lock(g_argumentsLock);
    return g_arguments;
}

CPlatNetLobby::CPlatNetLobby(const SPlatNetGuid& application,
                             const SPlatNetLobbyArguments& arguments,
                             const SPlatNetSettings& settings)
    : m_lobbied(arguments.host || arguments.join), m_settings(settings)
{
    // Without either option the flags still read as a join, but m_lobbied is false and the methods
    // below return before using them.
    m_connection.flags = arguments.host ? PLATNET_LOBBY_CREATESESSION : PLATNET_LOBBY_JOINSESSION;
    m_connection.session.application = application;
    m_connection.session.name = arguments.sessionName;
    m_connection.session.maxPlayers = arguments.maxPlayers;
    m_connection.playerName = arguments.playerName;
    m_connection.provider = PLATNET_PROVIDER_TCPIP;
    m_connection.address = arguments.address;
    m_connection.port = arguments.port != 0 ? arguments.port : settings.sessionPort;
}

EPlatNetResult CPlatNetLobby::GetConnectionSettings(SPlatNetConnectionSettings* settings)
{
    if (!m_lobbied)
        return PLATNETERR_NOTLOBBIED;
    if (settings == nullptr)
        return PLATNETERR_BUFFERTOOSMALL;
    *settings = m_connection;
    return PLATNET_OK;
}

EPlatNetResult CPlatNetLobby::SetConnectionSettings(const SPlatNetConnectionSettings& settings)
{
    if (!m_lobbied)
        return PLATNETERR_NOTLOBBIED;
    m_connection = settings;
    return PLATNET_OK;
}

// Works on a session of its own and moves it to the caller only on success. On every other return
// the candidate is destroyed, which closes whatever it had opened, and *session is left as it was.
EPlatNetResult CPlatNetLobby::ConnectEx(std::unique_ptr<CPlatNetSession>* session)
{
    if (!m_lobbied)
        return PLATNETERR_NOTLOBBIED;
    if (session == nullptr)
        return PLATNETERR_INVALIDPARAMS;
    auto candidate = std::make_unique<CPlatNetSession>(m_settings);
    EPlatNetResult result = candidate->InitializeConnection({PLATNET_PROVIDER_TCPIP, {}});
    if (result != PLATNET_OK)
        return result;
    if ((m_connection.flags & PLATNET_LOBBY_CREATESESSION) != 0)
    {
        result = candidate->Open(m_connection.session, PLATNET_OPEN_CREATE);
        // Joiners look for the host at the session port: any other port would hide it.
        if (result == PLATNET_OK && candidate->SessionPort() != m_connection.port)
            result = PLATNETERR_CANTCREATESESSION;
    }
    else
    {
        uint32_t ip = 0;
        // An address that does not resolve ends the call before the retry clock starts.
        if (!PlatNetResolve(m_connection.address, !m_settings.loopbackOnly, &ip))
            return PLATNETERR_NOCONNECTION;
        // Each call builds a new session, so the time of the first try must live in the lobby
        // object. With lobbyTimeoutMs 5000 and a first try at 10000, refused tries answer
        // CONNECTING until the clock reads 15000.
        if (!m_trying)
        {
            m_trying = true;
            m_firstTry = PlatTickCount();
        }
        result = candidate->OpenAt(ip, m_connection.port, m_connection.session);
        // Only this result is worth repeating; other failures go straight back to the caller. The
        // pause keeps a caller that loops on CONNECTING from spinning.
        if (result == PLATNETERR_NOCONNECTION)
        {
            if (PlatTickCount() - m_firstTry >= m_settings.lobbyTimeoutMs)
                return PLATNETERR_TIMEOUT;
            PlatSleep(kRetryPauseMs);
            return PLATNETERR_CONNECTING;
        }
    }
    if (result == PLATNET_OK)
        *session = std::move(candidate);
    return result;
}
