// Lexavant: the game's program. Until the screens exist it starts on the developer table, where
// a game of the player against the computer plays itself, moves made by the automatic player;
// Escape ends it. The command line belongs to the network engine's lobby launch.

#include "game/DeveloperScreens.h"
#include "game/Lexavant2Application.h"
#include "game/OrvexGameEventHandler.h"
#include "game/PlayerDatabase.h"

#include <cstdint>

namespace
{
constexpr const char* kPlayerName = "Player";
constexpr int32_t kComputerRating = 1500;

CLexavant2_Application g_application;

void StartDeveloperGame()
{
    COrvexGameEventHandler* handler = g_application.GetGameHandler();
    if (!handler)
        return;
    CPlayerDatabase* players = g_application.GetPlayerDatabase();
    int32_t id = players ? players->FindByName(kPlayerName) : -1;
    if (id < 0 && players)
        id = players->AddPlayer(kPlayerName);
    handler->ResetPlayerList();
    handler->AddPlayerToList(kPlayerName, PT_HUMAN, 0, id, UINT32_MAX, 0, 0, 0,
                             players && id >= 0 ? players->GetRating(id) : 0);
    handler->AddPlayerToList("Orvex", PT_AI, kComputerRating, -3, UINT32_MAX, 0, 0, 0, 0);
    handler->StartGame();
    handler->SetAutoCommit(1);
}
} // namespace

int main(int, char**)
{
    RegisterGameScreens(DeveloperGameScreens());
    SetDeveloperTableStart(StartDeveloperGame);
    return RunLexavant(g_application, LexavantInitRecord());
}
