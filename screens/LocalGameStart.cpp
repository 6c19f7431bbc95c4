/*
 * Seats one person and one computer player in an emptied player list, starts the game and then
 * requests the game screen. The handler, machine and name are checked before anything changes, so
 * a false result leaves the old player list intact.
 */
#include "screens/LocalGameStart.h"

#include "core/CoreStateMachine.h"
#include "game/Lexavant2Application.h"
#include "game/OrvexGameEventHandler.h"
#include "game/PlayerDatabase.h"
#include "screens/InterfaceStateIds.h"
#include "screens/ScreenServices.h"
#include "wordgame/GameSetup.h"

namespace
{
constexpr int32_t kComputerOfCustomStrength = -3;
constexpr uint32_t kNoNode = UINT32_MAX;
} // namespace

bool StartLocalGameAgainstComputer(CCoreStateMachine* machine, const char* personName,
                                   int32_t computerStrength)
{
    CLexavant2_Application* application = ScreenApplication();
    COrvexGameEventHandler* handler = application ? application->GetGameHandler() : nullptr;
    if (!handler || !machine || !personName)
        return false;
    CPlayerDatabase* players = application->GetPlayerDatabase();
    // Without a database the id stays -1 and the game still starts, with zeros for the person's
    // figures.
    int32_t id = players ? players->FindByName(personName) : -1;
    if (id < 0 && players)
        id = players->AddPlayer(personName);
    handler->ResetPlayerList();
    // An id of 0 or more can only have come from a non-null database, so the test on id also
    // covers the use of players in these arguments.
    handler->AddPlayerToList(
        personName, int32_t(PT_HUMAN), 0, id, kNoNode,
        id >= 0 ? players->GetBestGameScoreAll(id) : 0, id >= 0 ? players->GetFirstPlaces(id) : 0,
        id >= 0 ? players->GetBestMoveScore(id) : 0, id >= 0 ? players->GetRating(id) : 0);
    handler->AddPlayerToList("Orvex", int32_t(PT_AI), computerStrength, kComputerOfCustomStrength,
                             kNoNode, 0, 0, 0, 0);
    handler->StartGame();
    machine->RequestTransition(INTERFACE_GAME, CORE_TRANSITION_CHANGE);
    return true;
}
