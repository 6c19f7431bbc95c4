/*
 * Turns the state of a normal game or a training round into the looks of the game bar's buttons.
 * The setters store their facts whatever screen is current and then call Refresh, which writes to
 * the menus only on the game or training screen. Refresh gathers the handlers' answers, passes
 * them to Looks and writes the result button by button. Looks changes nothing itself, so the same
 * stored facts and answers give the same looks.
 */
#include "screens/GameBarState.h"

#include "core/CoreApplication.h"
#include "core/CoreStateMachine.h"
#include "game/AbstractOrvexEventHandler.h"
#include "game/Lexavant2Application.h"
#include "game/OrvexGameEventHandler.h"
#include "guisys/GuiSysAttributes.h"
#include "screens/InterfaceStateIds.h"
#include "screens/ScreenServices.h"

namespace
{
constexpr int16_t kShown = 0;
constexpr int16_t kBaseFrame = 7;
constexpr int16_t kInformationMenu = 6;
constexpr int32_t kComputerSeat = 2;
constexpr uint32_t kLessonWithoutShuffle = 12;

// Numbering starts at 3 because events 0 to 2 are the tile phases themselves; 8 is also the value
// stored as kTurnGameOver.
enum ETurnEvent : int32_t
{
    TURN_EVENT_ANSWERED = 3,
    TURN_EVENT_MOVE_REQUEST = 4,
    TURN_EVENT_CHALLENGE_REQUEST = 5,
    TURN_EVENT_MOVE_REQUEST_ENDED = 6,
    TURN_EVENT_CHALLENGE_REQUEST_ENDED = 7,
    TURN_EVENT_GAME_OVER = 8,
};

// Writes two attributes for a look: usable gives shown 1 and base frame 0, unusable gives 0 and 0,
// standby gives 0 and 1.
void SetButton(int16_t button, int16_t look)
{
    if (look == GAMEBAR_LOOK_KEEP)
        return;
    SetMenuAttribute(kGameBarMenu, button, kShown, look == GAMEBAR_LOOK_USABLE ? 1 : 0);
    SetMenuAttribute(kGameBarMenu, button, kBaseFrame, look == GAMEBAR_LOOK_STANDBY ? 1 : 0);
}

// A training handler takes precedence as the active one, but the computer's turn and the exchange
// are always asked of the game handler. Without a handler its answers stay false.
CGameBarAnswers AskHandlers(CLexavant2_Application& application)
{
    CGameBarAnswers answers;
    COrvexGameEventHandler* game = application.GetGameHandler();
    CAbstractOrvexEventHandler* school = application.GetSchoolHandler();
    CAbstractOrvexEventHandler* active = school ? school : game;
    if (game)
    {
        answers.m_computerToMove =
            game->GetPlayerType(game->GetCurrentPlayer(), false) == kComputerSeat;
        answers.m_canExchange = game->CanExchangeNow();
    }
    if (active)
    {
        answers.m_canChallenge = active->CanChallenge();
        answers.m_activeGameInProgress = active->IsGameInProgress();
        answers.m_activeAutoCommit = active->IsAutoCommit();
    }
    if (school)
        answers.m_lesson12 = school->GetNextGameSetup().m_lesson == kLessonWithoutShuffle;
    return answers;
}

// Game over falls to the default. If event 4 follows event 8, the phase is still 8 while a move is
// requested, and buttons 6 and 12 of a normal game keep their looks.
int16_t OfPhase(int32_t phase, int16_t noTiles, int16_t invalid, int16_t valid)
{
    switch (phase)
    {
    case kTurnNoTiles:
        return noTiles;
    case kTurnInvalidTiles:
        return invalid;
    case kTurnValidPlay:
        return valid;
    default:
        return GAMEBAR_LOOK_KEEP;
    }
}
} // namespace

// Starts a normal game with no tiles laid and no request pending; the popup, hints and guides
// flags carry over.
void CGameBarState::Set(int32_t gameType, bool autoChallenge, bool timers)
{
    m_normalGame = 1;
    m_trainingMode = 0;
    m_turnPhase = kTurnNoTiles;
    m_moveRequest = 0;
    m_challengeRequest = 0;
    m_gameType = gameType;
    m_autoChallenge = autoChallenge ? 1 : 0;
    m_timers = timers ? 1 : 0;
    Refresh();
}

// Only the mode changes here: the turn phase, the requests and the switches from the last Set
// still count in Looks.
void CGameBarState::SetMiniGameMode(int32_t mode)
{
    m_normalGame = 0;
    m_trainingMode = mode;
    Refresh();
}

void CGameBarState::SetHints(bool on)
{
    m_hints = on ? 1 : 0;
    Refresh();
}

void CGameBarState::SetGuides(bool on)
{
    m_guides = on ? 1 : 0;
    Refresh();
}

void CGameBarState::SetPopupOpen(bool open)
{
    m_popupOpen = open ? 1 : 0;
    Refresh();
}

// Phase and requests are separate: events 0 to 2 replace the phase, 3 to 7 touch only the
// requests, and 8 does both. After 4, 2, 3 the phase is 2 and no request is left. An unknown event
// changes nothing but still refreshes.
void CGameBarState::SetTurnPhase(int32_t event)
{
    switch (event)
    {
    case kTurnNoTiles:
    case kTurnInvalidTiles:
    case kTurnValidPlay:
        m_turnPhase = event;
        break;
    case TURN_EVENT_ANSWERED:
        m_moveRequest = 0;
        m_challengeRequest = 0;
        break;
    case TURN_EVENT_MOVE_REQUEST:
        m_moveRequest = 1;
        break;
    case TURN_EVENT_CHALLENGE_REQUEST:
        m_challengeRequest = 1;
        break;
    case TURN_EVENT_MOVE_REQUEST_ENDED:
        m_moveRequest = 0;
        break;
    case TURN_EVENT_CHALLENGE_REQUEST_ENDED:
        m_challengeRequest = 0;
        break;
    case TURN_EVENT_GAME_OVER:
        m_turnPhase = kTurnGameOver;
        m_moveRequest = 0;
        m_challengeRequest = 0;
        break;
    default:
        break;
    }
    Refresh();
}

CGameBarLooks CGameBarState::Looks(const CGameBarAnswers& answers) const
{
    const bool normal = m_normalGame != 0;
    const bool popup = m_popupOpen != 0;
    const bool move = m_moveRequest != 0;
    // A popup suspends the request without clearing it, so the buttons come back when the popup
    // closes.
    const bool asked = move && !popup;
    const bool over = m_turnPhase == kTurnGameOver;
    const bool review = m_trainingMode == 5 || m_trainingMode == 6;
    const bool round = m_trainingMode >= 1 && m_trainingMode <= 4;
    // Guides and hints follow their switch during training rounds even without a request; a normal
    // game also needs a move request and no popup.
    const auto helpLook = [&](bool on) -> int16_t
    {
        if (review || over)
            return GAMEBAR_LOOK_UNUSABLE;
        if (!normal || asked)
            return on ? GAMEBAR_LOOK_USABLE : GAMEBAR_LOOK_UNUSABLE;
        return GAMEBAR_LOOK_UNUSABLE;
    };

    CGameBarLooks looks;
    // Buttons 15 to 21 are not set below and keep this look, as do 22 and 23 outside a round.
    looks.fill(GAMEBAR_LOOK_STANDBY);
    auto look = [&looks](int button) -> int16_t& { return looks[size_t(button - 1)]; };

    // The automatic player of a round blocks the bar as a popup does, but never the way out of
    // the round: the game menu and the information stay usable while it plays.
    const bool leavingBlocked = popup && !(round && answers.m_activeAutoCommit);
    // The order decides: a finished game leaves button 1 usable even under a popup, and the
    // computer's turn blocks it only while no move is requested.
    look(1) = over                                ? GAMEBAR_LOOK_USABLE
              : leavingBlocked                    ? GAMEBAR_LOOK_UNUSABLE
              : !move && answers.m_computerToMove ? GAMEBAR_LOOK_UNUSABLE
                                                  : GAMEBAR_LOOK_USABLE;
    look(2) = review || leavingBlocked ? GAMEBAR_LOOK_UNUSABLE : GAMEBAR_LOOK_USABLE;
    look(3) = helpLook(m_guides != 0);
    look(10) = helpLook(m_hints != 0);
    look(4) = over || popup ? GAMEBAR_LOOK_UNUSABLE : GAMEBAR_LOOK_USABLE;
    // Buttons 5 and 11 trade places: without tiles 5 is usable and 11 on standby, with tiles the
    // reverse. Lesson 12 makes 5 unusable in either case.
    if ((round && answers.m_lesson12) || over || popup)
        look(5) = GAMEBAR_LOOK_UNUSABLE;
    else
        look(5) = m_turnPhase == kTurnNoTiles ? GAMEBAR_LOOK_USABLE : GAMEBAR_LOOK_STANDBY;
    look(11) =
        over || popup || m_turnPhase == kTurnNoTiles ? GAMEBAR_LOOK_STANDBY : GAMEBAR_LOOK_USABLE;
    // In a normal game 6 and 12 trade places by phase: at 0, 12 is usable and 6 on standby; at 1,
    // 6 is unusable and 12 on standby; at 2, 6 is usable.
    if (!normal)
        look(6) = m_turnPhase == kTurnValidPlay ? GAMEBAR_LOOK_USABLE : GAMEBAR_LOOK_UNUSABLE;
    else
        look(6) = asked ? OfPhase(m_turnPhase, GAMEBAR_LOOK_STANDBY, GAMEBAR_LOOK_UNUSABLE,
                                  GAMEBAR_LOOK_USABLE)
                        : GAMEBAR_LOOK_STANDBY;
    if (!normal)
        look(12) = GAMEBAR_LOOK_STANDBY;
    else
        look(12) = asked ? OfPhase(m_turnPhase, GAMEBAR_LOOK_USABLE, GAMEBAR_LOOK_STANDBY,
                                   GAMEBAR_LOOK_STANDBY)
                         : GAMEBAR_LOOK_UNUSABLE;
    // In a normal game the exchange needs the handler's consent, a move request, no popup and no
    // tiles laid.
    if (normal && !answers.m_canExchange)
        look(9) = GAMEBAR_LOOK_UNUSABLE;
    else if (asked)
        look(9) =
            OfPhase(m_turnPhase, m_trainingMode == 0 ? GAMEBAR_LOOK_USABLE : GAMEBAR_LOOK_UNUSABLE,
                    GAMEBAR_LOOK_UNUSABLE, GAMEBAR_LOOK_UNUSABLE);
    else
        look(9) = GAMEBAR_LOOK_UNUSABLE;
    look(7) = !popup && m_timers && move && normal ? GAMEBAR_LOOK_USABLE : GAMEBAR_LOOK_UNUSABLE;
    // In a normal game auto-challenge puts 8 on standby and brings out 13; without it 13 is on
    // standby instead.
    look(8) = m_autoChallenge                                ? GAMEBAR_LOOK_STANDBY
              : popup                                        ? GAMEBAR_LOOK_UNUSABLE
              : m_challengeRequest && answers.m_canChallenge ? GAMEBAR_LOOK_USABLE
                                                             : GAMEBAR_LOOK_UNUSABLE;
    look(13) = review            ? GAMEBAR_LOOK_UNUSABLE
               : round           ? GAMEBAR_LOOK_USABLE
               : m_autoChallenge ? (popup ? GAMEBAR_LOOK_UNUSABLE : GAMEBAR_LOOK_USABLE)
                                 : GAMEBAR_LOOK_STANDBY;
    if (round)
    {
        look(22) = answers.m_activeGameInProgress && !answers.m_activeAutoCommit
                       ? GAMEBAR_LOOK_USABLE
                       : GAMEBAR_LOOK_UNUSABLE;
        look(23) = answers.m_activeAutoCommit ? GAMEBAR_LOOK_UNUSABLE : GAMEBAR_LOOK_USABLE;
    }
    // The status line shares the bar's numbering but is no button, so SetButton must skip it.
    look(kStatusLineItem) = GAMEBAR_LOOK_KEEP;
    return looks;
}

void CGameBarState::Refresh()
{
    CLexavant2_Application* application = ScreenApplication();
    if (!application || !IsGameOrTrainingScreenCurrent())
        return;
    const CGameBarLooks looks = Looks(AskHandlers(*application));
    for (int16_t button = 1; button <= kGameBarButtons; ++button)
        SetButton(button, looks[size_t(button - 1)]);
    // The flag is stored as 0 or 1, so it serves directly as the attribute's value.
    SetMenuAttribute(kInformationMenu, 1, kShown, m_normalGame);
    SetMenuAttribute(kInformationMenu, 3, kShown, m_normalGame);
}

bool IsGameOrTrainingScreenCurrent()
{
    CCoreApplication* shell = ScreenCoreApplication();
    CCoreStateMachine* machine = shell ? shell->GetStateMachine() : nullptr;
    const int32_t screen = machine ? machine->GetCurrentStateId() : -1;
    return screen == INTERFACE_GAME || screen == INTERFACE_SCHOOL;
}
