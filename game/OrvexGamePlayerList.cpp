/*
 * Keeps the list of players for the next game: the setup's seats and, beside them, an array of
 * player database indexes. New players go into the first empty seat, and a removal closes the gap,
 * because the list is counted from seat 0 up to the first empty seat. Network players are looked
 * up by node instead of seat number. Once a game is running, the departure of a network player
 * goes to the controller and this list stays as it is.
 */
#include "game/GameInterface.h"
#include "game/OrvexGameEventHandler.h"
#include "wordgame/GameController.h"

#include <cstring>

namespace
{
// The kind comes from the defaults of CGameSetupSeat; strength and node are then set to the values
// an unused seat carries here.
void EmptySeat(CGameSetupSeat* seat)
{
    *seat = CGameSetupSeat();
    seat->m_strength = 1;
    seat->m_node = UINT32_MAX;
}

// Seats are filled from the front: the occupied ones are those before the first empty one.
int32_t CountFrontSeats(const CGameSetup& setup)
{
    // Human, computer, empty, human gives 2: a player behind a gap does not count.
    int32_t count = 0;
    while (count < kGameSetupSeats && setup.m_seats[count].m_kind != PT_EMPTY)
        ++count;
    return count;
}
} // namespace

void COrvexGameEventHandler::ResetPlayerList()
{
    for (int32_t seat = 0; seat < kGameSetupSeats; ++seat)
    {
        EmptySeat(&m_NextGameSetup.m_seats[seat]);
        m_nextDatabaseIndex[seat] = -1;
    }
    m_nextPlayerCount = 0;
}

// The pointer leads into the list itself, so its text changes when the seat is refilled, shifted
// or reset.
const char* COrvexGameEventHandler::GetPlayerListEntry(int32_t seat) const
{
    if (seat < 0 || seat >= kGameSetupSeats || m_NextGameSetup.m_seats[seat].m_kind == PT_EMPTY)
        return nullptr;
    return m_NextGameSetup.m_seats[seat].m_name;
}

bool COrvexGameEventHandler::AddPlayerToList(const char* name, int32_t type, int32_t strength,
                                             int32_t databaseIndex, uint32_t node, int32_t bestGame,
                                             int32_t firstPlaces, int32_t bestMove, int32_t rating)
{
    const int32_t seat = CountFrontSeats(m_NextGameSetup);
    if (seat >= kGameSetupSeats)
        return false;
    CGameSetupSeat& entry = m_NextGameSetup.m_seats[seat];
    EmptySeat(&entry);
    entry.m_kind = static_cast<uint32_t>(type);
    entry.m_strength = strength;
    // At most size - 1 characters are copied, so a long name relies on the seat reset above for
    // its terminator.
    std::strncpy(entry.m_name, name ? name : "", sizeof entry.m_name - 1);
    entry.m_node = node;
    // The order matters: RecordGameResults reads the rating back from index 3. Negative figures
    // are stored as 0.
    const int32_t figures[4] = {bestGame, firstPlaces, bestMove, rating};
    for (int32_t index = 0; index < 4; ++index)
        entry.m_statistics[index] = figures[index] < 0 ? 0 : figures[index];
    m_nextDatabaseIndex[seat] = databaseIndex;
    // Everything behind the new player is emptied. With human, empty, human the newcomer takes
    // seat 1, and the old seat 2 would otherwise join the list now that the gap is filled.
    for (int32_t later = seat + 1; later < kGameSetupSeats; ++later)
    {
        EmptySeat(&m_NextGameSetup.m_seats[later]);
        m_nextDatabaseIndex[later] = -1;
    }
    m_nextPlayerCount = seat + 1;
    return true;
}

bool COrvexGameEventHandler::RemovePlayerFromList(int32_t seat)
{
    CGameSetup& setup = m_NextGameSetup;
    const int32_t count = CountFrontSeats(setup);
    if (seat < 0 || seat >= kGameSetupSeats || count == 0)
        return false;
    // Seats and database indexes shift down together: removing seat 1 from A, B, C leaves A, C.
    // The loop ends one seat early because it reads index + 1.
    for (int32_t index = seat; index + 1 < kGameSetupSeats; ++index)
    {
        setup.m_seats[index] = setup.m_seats[index + 1];
        m_nextDatabaseIndex[index] = m_nextDatabaseIndex[index + 1];
    }
    // The last seat has just been copied down, so a full list would show its player twice without
    // this.
    EmptySeat(&setup.m_seats[kGameSetupSeats - 1]);
    m_nextDatabaseIndex[kGameSetupSeats - 1] = -1;
    const int32_t left = CountFrontSeats(setup);
    setup.m_playerCount = static_cast<uint32_t>(left);
    m_nextPlayerCount = left;
    // If a remote player is left, the first seat that is not a computer must be the local human.
    // Removing seat 0 from human, remote, remote leaves remote, remote, which becomes human,
    // remote. Without a remote player the kinds stay as they are.
    bool remote = false;
    for (int32_t index = 0; index < left; ++index)
        remote = remote || setup.m_seats[index].m_kind == PT_REMOTE;
    if (remote)
        for (int32_t index = 0; index < left; ++index)
            if (setup.m_seats[index].m_kind == PT_HUMAN || setup.m_seats[index].m_kind == PT_REMOTE)
            {
                setup.m_seats[index].m_kind = PT_HUMAN;
                break;
            }
    return true;
}

bool COrvexGameEventHandler::RemoveNetworkPlayer(uint32_t node)
{
    int32_t found = -1;
    // The kind is tested too, since an empty seat still carries a node value that could match.
    for (int32_t seat = 0; seat < kGameSetupSeats && found < 0; ++seat)
        if (m_NextGameSetup.m_seats[seat].m_kind != PT_EMPTY &&
            m_NextGameSetup.m_seats[seat].m_node == node)
            found = seat;
    if (found < 0)
        return false;
    if (!m_gameInProgress || !m_controller)
        return RemovePlayerFromList(found);
    m_controller->RemovePlayer(node);
    IGameInterface* ui = m_context->m_interface;
    // The loop runs one row past the player count, up to the seat limit. If the count has dropped
    // from 3 to 2, rows 0 to 2 are rewritten, so the row left behind gets its new name as well.
    if (ui && m_context->GetCurrentScreen() == kGameScreenState)
        for (int32_t seat = 0;
             seat <= static_cast<int32_t>(m_controller->GetSetup().m_playerCount) &&
             seat < kGameSetupSeats;
             ++seat)
            ui->SetScoreboardName(seat, SeatName(seat).c_str());
    return true;
}

bool COrvexGameEventHandler::MovePlayerToFront(uint32_t node)
{
    CGameSetup& setup = m_NextGameSetup;
    // A player already in front counts as success, and no seat's kind is touched.
    if (setup.m_seats[0].m_kind != PT_EMPTY && setup.m_seats[0].m_node == node)
        return true;
    int32_t found = -1;
    for (int32_t seat = 1; seat < kGameSetupSeats && found < 0; ++seat)
        if (setup.m_seats[seat].m_kind != PT_EMPTY && setup.m_seats[seat].m_node == node)
            found = seat;
    if (found < 0)
        return false;
    // The player in front becomes the local human and the one displaced becomes remote, unless it
    // is a computer. Human A and remote B, called with B's node, end as human B and remote A.
    std::swap(setup.m_seats[0], setup.m_seats[found]);
    setup.m_seats[0].m_kind = PT_HUMAN;
    if (setup.m_seats[found].m_kind != PT_AI)
        setup.m_seats[found].m_kind = PT_REMOTE;
    return true;
}

void COrvexGameEventHandler::SetNextDatabaseIndex(int32_t seat, int32_t index)
{
    if (seat >= 0 && seat < kGameSetupSeats)
        m_nextDatabaseIndex[seat] = index;
}

void COrvexGameEventHandler::SetClock(int32_t seat, uint32_t milliseconds)
{
    if (seat >= 0 && seat < kGameSetupSeats)
        m_clocks[seat] = milliseconds;
}
