/*
 * Turns a click on the training menu into a training mode and lesson, and starts the screen that
 * runs it. Enter takes the player id passed in and remembers the screen it came from; Process then
 * sends a released item either to GoBack or to StartExercise, which looks it up in the exercise
 * table. The player id is passed on with the transition.
 */
#include "screens/ChooseSchoolState.h"

#include "core/CoreStateMachine.h"
#include "game/AbstractOrvexEventHandler.h"
#include "game/Lexavant2Application.h"
#include "game/LexavantBoard.h"
#include "game/OrvexGameEventHandler.h"
#include "game/PlayerDatabase.h"
#include "screens/InterfaceStateIds.h"
#include "screens/ScreenItems.h"
#include "screens/ScreenServices.h"

namespace
{
constexpr int16_t kMenu = 2;
constexpr int16_t kProfessorItem = 1;
constexpr int16_t kReviewItem = 6;
constexpr int16_t kBackItem = 11;

struct CSchoolExercise
{
    int16_t m_item;
    int32_t m_mode;
    int32_t m_lesson;
};

// Each entry is item, mode, lesson: item 2 starts mode 1 with lesson 4. Item 11 is absent because
// it is the back button.
constexpr CSchoolExercise kExercises[] = {
    {1, 6, -1}, {2, 1, 4},  {3, 1, 14}, {4, 1, 11},  {5, 3, 15},  {6, 5, -1},
    {7, 1, 5},  {8, 1, 13}, {9, 2, 17}, {10, 4, 16}, {12, 1, 12},
};

bool HasRecordedGames(int32_t playerId)
{
    CLexavant2_Application* application = ScreenApplication();
    CPlayerDatabase* players = application ? application->GetPlayerDatabase() : nullptr;
    return players && playerId >= 0 && players->GetGamesPlayed(playerId) > 0;
}

// The transition is requested first and its parameter set on the machine after it.
void RequestWithParameter(CCoreStateMachine* machine, int32_t state, int32_t kind,
                          int32_t parameter)
{
    machine->RequestTransition(state, kind);
    machine->SetTransitionUserData(parameter);
}
} // namespace

// On false the outputs are left as they were, so a caller should not rely on them.
bool SchoolExercise(int16_t item, int32_t* mode, int32_t* lesson)
{
    for (const CSchoolExercise& exercise : kExercises)
    {
        if (exercise.m_item != item)
            continue;
        *mode = exercise.m_mode;
        *lesson = exercise.m_lesson;
        return true;
    }
    return false;
}

CInterfaceChooseSchoolState::CInterfaceChooseSchoolState()
    : CMenuScreenState(INTERFACE_CHOOSE_SCHOOL, "ChooseSchool.mnu")
{
}

void CInterfaceChooseSchoolState::Enter(CCoreStateTransition* record)
{
    ShowScreenMenu();
    m_playerId = -1;
    ReadScreenParameter(record, &m_playerId);
    m_previousState = PreviousScreen(record);
    const bool recorded = HasRecordedGames(m_playerId);
    // Both items are offered only to a player with at least one game recorded in the database.
    ShowItem(kMenu, kProfessorItem, recorded);
    ShowItem(kMenu, kReviewItem, recorded);
    ProcessMenus();
}

void CInterfaceChooseSchoolState::Process(CCoreStateMachine* machine)
{
    ProcessMenus();
    const int16_t item = ReleasedOwnItem();
    if (item == 0)
        return;
    if (CPlaySurface* surface = ScreenPlaySurface(); surface && surface->m_board)
        surface->m_board->Redraw();
    // A negative item starts nothing, yet is still forgotten below.
    if (item == kBackItem)
        GoBack(machine);
    else if (item > 0)
        StartExercise(item, machine);
    ForgetItem();
}

void CInterfaceChooseSchoolState::StartExercise(int16_t item, CCoreStateMachine* machine) const
{
    int32_t mode = 0;
    int32_t lesson = -1;
    if (!SchoolExercise(item, &mode, &lesson))
        return;
    PlayScreenSound("GameBarButton");
    // The exercise takes over the referee's messages from the normal game.
    if (COrvexGameEventHandler* game = ScreenGameHandler())
    {
        game->SetGameInProgress(false);
        game->SetActive(false);
    }
    // The review's handler is made by the load screen once the recorded game is picked.
    if (item == kReviewItem)
    {
        // Pushed, not changed to, and it returns before any handler is made, so the mode found in
        // the table goes unused for this item.
        RequestWithParameter(machine, INTERFACE_LOAD_GAME, CORE_TRANSITION_PUSH, m_playerId);
        return;
    }
    RequestWithParameter(machine, INTERFACE_SCHOOL, CORE_TRANSITION_CHANGE, m_playerId);
    CLexavant2_Application* application = ScreenApplication();
    if (!application)
        return;
    application->CreateOrvexSchoolHandler(mode);
    CAbstractOrvexEventHandler* handler = application->GetSchoolHandler();
    if (!handler)
        return;
    handler->SetActive(true);
    // A lesson of -1 leaves the setup's lesson alone; cast to unsigned it would become 4294967295.
    if (lesson >= 0)
        handler->GetNextGameSetup().m_lesson = uint32_t(lesson);
}

void CInterfaceChooseSchoolState::GoBack(CCoreStateMachine* machine) const
{
    PlayScreenSound("GameBarButton");
    const bool fromLogin =
        m_previousState == INTERFACE_LOGIN || m_previousState == INTERFACE_LOAD_GAME;
    // Login and the load screen get the number 4 back in place of the player id; any other screen
    // gets the id it passed in.
    RequestWithParameter(machine, -1, CORE_TRANSITION_POP, fromLogin ? 4 : m_playerId);
}

void CInterfaceChooseSchoolState::Exit(CCoreStateMachine* machine)
{
    CloseStateMenu(machine);
}
