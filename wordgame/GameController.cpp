/*
 * Turns a game setup into a running game at the referee and keeps it going when players or the
 * host leave. Starting and loading share one path: HaltReferee stops the old game,
 * ConfigureReferee picks a rule set and seats new players, and the referee then deals or resumes.
 * After a departure the same players stay and only the rules and the host are refreshed. m_halted
 * records that the game is stopped, so a departure that finds it stopped does not halt it again.
 */
#include "wordgame/GameController.h"

#include "wordgame/GameRules.h"
#include "wordgame/GameServices.h"
#include "wordgame/InterfacePlayer.h"
#include "wordgame/LittleEndian.h"
#include "wordgame/MoveRelay.h"
#include "wordgame/OrvexPlayer.h"
#include "wordgame/Referee.h"
#include "wordgame/RemotePlayer.h"
#include "wordgame/RequestMessages.h"

#include <vector>

namespace
{
constexpr uint32_t kHighestLesson = 17;
} // namespace

CGameController::CGameController(IGameServices* window) : m_window(window)
{
    m_setup.m_letterSet[0] = 0;
    m_setup.m_customWords = nullptr;
    m_setup.m_autoChallenge = 0;
    m_setup.m_loseTurnOnFailedChallenge = 1;
    m_setup.m_timePenalties = 0;
    m_referee = CreateReferee(window);
    m_rules[kStandardOnePlayer].reset(CreateStandardRules());
    m_rules[kStandardMultiPlayer].reset(CreateStandardRulesB());
    m_rules[kSchool3].reset(CreateSchoolRules3());
    m_rules[kSchool4].reset(CreateSchoolRules4());
    m_rules[kSchool6].reset(CreateSchoolRules6());
    m_rules[kSchool5].reset(CreateSchoolRules5());
    m_rules[kSchool7].reset(CreateSchoolRules7());
}

CGameController::~CGameController()
{
    // The referee's threads read the rule sets: they end first.
    m_referee.reset();
}

void CGameController::SeedGenerator(uint32_t seed)
{
    m_referee->SeedGenerator(seed);
}

// KUJM_NEW_GAME goes out on each halt, KUJM_GAME_HALTED only when Halt returns true, and then
// ahead of it.
void CGameController::HaltReferee(bool keepPlayers)
{
    m_halted = true;
    if (m_referee->Halt(keepPlayers))
        m_window->SendGameMessage(KUJM_GAME_HALTED);
    m_window->SendGameMessage(KUJM_NEW_GAME);
}

void CGameController::Resume()
{
    // With createPlayers false the seated players stay, and just the rule fields and the host node
    // are refreshed.
    ConfigureReferee(false, false);
    // A host that left right after its start never sent its game: the new host deals it.
    if (m_referee->IsHost() && !m_referee->IsGameDealt())
    {
        m_referee->SetupMiniGame(m_setup);
        m_referee->PlayNewGame();
    }
    else
        m_referee->ResumeGame();
    m_halted = false;
}

bool CGameController::StartNewGame()
{
    // The halt comes first because ConfigureReferee writes into rule sets that the referee's
    // threads read. If the setup is refused, the controller stays halted.
    HaltReferee(false);
    m_window->CopySetupFromActiveHandler(m_setup);
    if (!ConfigureReferee(false, true))
        return false;
    m_referee->SetupMiniGame(m_setup);
    m_referee->PlayNewGame();
    m_halted = false;
    return true;
}

// The stream holds the setup first and the referee's game after it, in the order SaveGame writes
// them. The setup decides the rules and players, so these are in place before the referee reads
// its part.
bool CGameController::LoadGame(std::istream& stream)
{
    HaltReferee(false);
    if (!m_window->ReadGameSetup(m_setup, stream))
        return false;
    // A saved game is played at this machine alone, even one saved by a network client.
    m_setup.m_hostNode = m_setup.m_localNode;
    if (!ConfigureReferee(true, true) || !m_referee->LoadGame(stream))
        return false;
    m_referee->ResumeGame();
    m_halted = false;
    return true;
}

void CGameController::SaveGame(std::ostream& stream)
{
    m_window->WriteGameSetup(m_setup, stream);
    m_referee->SaveGame(stream);
}

void CGameController::Stop(bool keepPlayers)
{
    HaltReferee(keepPlayers);
}

// The rule sets are shared objects whose fields are rewritten for each setup, so a branch has to
// set again every field that another branch changes: lessons 4 to 11 all use the kSchool3 set.
// Lessons below 3 or above 17 get null, and ConfigureReferee then refuses the setup.
CGameRules* CGameController::SelectRules()
{
    const uint32_t lesson = m_setup.m_lesson;
    if (lesson < 3 || lesson > kHighestLesson)
        return nullptr;
    if (lesson == 3)
    {
        CGameRules* rules = m_setup.m_playerCount == 1 ? m_rules[kStandardOnePlayer].get()
                                                       : m_rules[kStandardMultiPlayer].get();
        // The one-player set keeps the m_autoChallenge it was created with.
        if (m_setup.m_playerCount != 1)
            rules->m_autoChallenge = m_setup.m_autoChallenge;
        rules->m_customWords = m_setup.m_customWords;
        rules->m_loseTurnOnFailedChallenge = m_setup.m_loseTurnOnFailedChallenge;
        rules->m_timePenalties = m_setup.m_timePenalties;
        return rules;
    }
    if (lesson <= 10)
    {
        CGameRules* rules = m_rules[kSchool3].get();
        // Lesson 4 asks for words of exactly 2 letters, lesson 10 for words of 8.
        rules->m_minWordLength = rules->m_maxWordLength = static_cast<int32_t>(lesson) - 2;
        rules->m_tilesDealt = 8;
        return rules;
    }
    switch (lesson)
    {
    case 11:
    {
        CGameRules* rules = m_rules[kSchool3].get();
        rules->m_minWordLength = 2;
        rules->m_maxWordLength = 7;
        rules->m_tilesDealt = 7;
        return rules;
    }
    case 12:
        return m_rules[kSchool6].get();
    case 13:
        m_rules[kSchool5]->m_tilesDealt = 8;
        return m_rules[kSchool5].get();
    case 14:
        m_rules[kSchool4]->m_tilesDealt = 8;
        return m_rules[kSchool4].get();
    // Lessons 15 to 17, as the range was checked above.
    default:
        return m_rules[kSchool7].get();
    }
}

CPlayerPtr CGameController::CreateComputerPlayer(int32_t strength) const
{
    return CPlayerPtr(CreateOrvexPlayer(strength, m_computerDelayMs));
}

CPlayerPtr CGameController::CreateSeatPlayer(int32_t seat, bool keepSeats, bool host) const
{
    const CGameSetupSeat& entry = m_setup.m_seats[seat];
    const bool atThisMachine = entry.m_node == m_setup.m_localNode;
    // In a loaded game, seats that belonged to other machines are taken over by computer players
    // at the strength stored for the seat.
    if (keepSeats)
    {
        if (atThisMachine && entry.m_kind != PT_AI)
            return CreateInterfacePlayer(m_window, m_setup.m_hostNode, m_setup.m_localNode);
        return CreateComputerPlayer(entry.m_strength);
    }
    // A client plays only the seats at its own machine. All others get a remote player, computer
    // seats included, because the host runs those.
    if (!host)
    {
        if (atThisMachine)
            return CreateInterfacePlayer(m_window, m_setup.m_hostNode, m_setup.m_localNode);
        return CreateRemotePlayer(m_window, m_setup.m_hostNode, m_setup.m_localNode, false);
    }
    switch (entry.m_kind)
    {
    case PT_HUMAN:
        return CreateInterfacePlayer(m_window, m_setup.m_hostNode, m_setup.m_localNode);
    case PT_AI:
        return CreateComputerPlayer(entry.m_strength);
    case PT_REMOTE:
        return CreateRemotePlayer(m_window, m_setup.m_hostNode, entry.m_node, true);
    default:
        return nullptr;
    }
}

bool CGameController::ConfigureReferee(bool keepSeats, bool createPlayers)
{
    // m_seats is indexed up to the player count, so a count beyond its kGameSetupSeats entries is
    // refused before anything is changed.
    if (m_setup.m_playerCount < 1 || m_setup.m_playerCount > static_cast<uint32_t>(kGameSetupSeats))
        return false;
    CGameRules* rules = SelectRules();
    if (rules == nullptr)
        return false;
    m_referee->SetHostNode(m_setup.m_hostNode);
    if (!createPlayers)
        return true;
    const bool host = m_setup.m_localNode == m_setup.m_hostNode;
    const int32_t players = static_cast<int32_t>(m_setup.m_playerCount);
    m_referee->Reset(rules, players, host);
    for (int32_t seat = 0; seat < players; ++seat)
        m_referee->SetPlayer(CreateSeatPlayer(seat, keepSeats, host), seat);
    return true;
}

// Tells whether RemovePlayer has already dealt with the old host's seat. If so, the host change
// resumes the game itself. If not, a later RemovePlayer call finds another node in m_hostNode,
// gets past its last early return and resumes there.
bool CGameController::IsOldHostSeatRemoved(uint32_t oldHost) const
{
    for (uint32_t seat = 0; seat < m_setup.m_playerCount && seat < kGameSetupSeats; ++seat)
    {
        if (m_setup.m_seats[seat].m_node == oldHost &&
            m_referee->IsSlotRemoved(static_cast<int32_t>(seat)))
            return true;
    }
    return false;
}

void CGameController::DropMessagesFrom(uint32_t node)
{
    // Records the old host relayed but this machine has not played yet belong to a game that
    // the new host's state replaces: taking one would put this machine out of step.
    std::vector<int32_t> channels = {CHANNEL_STATE};
    for (int32_t seat = 0; seat < kGameSetupSeats; ++seat)
        channels.push_back(MoveChannel(seat));
    for (int32_t channel : channels)
    {
        std::vector<CNetMessagePtr> kept;
        CNetMessagePtr message;
        // The channel is emptied before anything is put back, since a message delivered inside the
        // loop would be taken again without end. The kept ones go back in the order they were
        // taken.
        while (m_window->TakeNetMessage(message, channel))
        {
            if (message->Sender() != node)
                kept.push_back(std::move(message));
        }
        for (CNetMessagePtr& queued : kept)
            m_window->DeliverNetMessage(channel, std::move(queued));
    }
}

void CGameController::RemovePlayer(uint32_t node)
{
    bool seated = false;
    for (uint32_t seat = 0; seat < m_setup.m_playerCount && seat < kGameSetupSeats; ++seat)
        seated = seated || m_setup.m_seats[seat].m_node == node;
    // A machine without a seat leaves the game as it stands: halting would send the whole
    // game again to every seat for nothing.
    if (!seated && node != m_setup.m_hostNode)
        return;
    // The players are kept because Resume does not create new ones.
    if (!m_halted)
        HaltReferee(true);
    // One machine may hold several seats, and each of them is removed.
    for (uint32_t seat = 0; seat < m_setup.m_playerCount && seat < kGameSetupSeats; ++seat)
    {
        if (m_setup.m_seats[seat].m_node == node)
            m_referee->RemovePlayer(static_cast<int32_t>(seat));
    }
    // The host's leaving is followed by the migration, which resumes the game.
    if (node == m_setup.m_hostNode)
        return;
    Resume();
}

void CGameController::MigrateHost()
{
    if (!m_halted)
        HaltReferee(true);
    // The old node is saved before m_hostNode is overwritten, as the steps below still compare
    // against it.
    const uint32_t oldHost = m_setup.m_hostNode;
    const uint32_t newHost = m_setup.m_localNode;
    m_setup.m_hostNode = newHost;
    m_referee->SetHost(true);
    DropMessagesFrom(oldHost);
    uint8_t payload[4];
    PutLe32(payload, newHost);
    std::vector<uint32_t> told;
    for (uint32_t seat = 0; seat < m_setup.m_playerCount && seat < kGameSetupSeats; ++seat)
    {
        const CGameSetupSeat& entry = m_setup.m_seats[seat];
        const int32_t index = static_cast<int32_t>(seat);
        // Computer players run at the host, so this machine now needs its own. The case comes
        // before the removal test because a computer seat on the old host's node may have been
        // marked removed along with it.
        if (entry.m_kind == PT_AI)
        {
            m_referee->SetPlayer(CreateComputerPlayer(entry.m_strength), index);
            continue;
        }
        if (m_referee->IsSlotRemoved(index))
            continue;
        m_referee->SetPlayerNetworkInfo(index, newHost, true, entry.m_node);
        // Each other machine is told once, even if it holds two seats; this machine and the old
        // host are left out.
        if (entry.m_node != newHost && entry.m_node != oldHost)
        {
            bool already = false;
            for (uint32_t node : told)
                already = already || node == entry.m_node;
            if (!already)
            {
                told.push_back(entry.m_node);
                m_window->RemoteMessageSend(newHost, entry.m_node, kNetKindNewHost, payload,
                                            sizeof payload, CHANNEL_REMOTE_MIGRATEHOST);
            }
        }
    }
    if (IsOldHostSeatRemoved(oldHost))
        Resume();
}

// The counterpart of MigrateHost for a machine that does not become the host: it creates no
// players and sends no notice, but points every seat at the new host.
void CGameController::ChangeHost(uint32_t newHost)
{
    if (!m_halted)
        HaltReferee(true);
    const uint32_t oldHost = m_setup.m_hostNode;
    m_setup.m_hostNode = newHost;
    DropMessagesFrom(oldHost);
    // Removed seats too: the old host's computer seats go on at the new host, and the new
    // host's game tells this machine so when it resumes.
    for (uint32_t seat = 0; seat < m_setup.m_playerCount && seat < kGameSetupSeats; ++seat)
        m_referee->SetPlayerNetworkInfo(static_cast<int32_t>(seat), newHost, false, 0);
    if (IsOldHostSeatRemoved(oldHost))
        Resume();
}
