/*
 * Runs the board screen of the training modes. Enter shows the menu, then the background, board
 * and rack, sets the controls for the handler's mode, and starts an exercise only when none is in
 * progress; the panel, status and game bar are brought up to date after that. From then on Process
 * collects menu events into m_menuId and m_itemId and passes them to the game interface. Enter
 * does nothing without an application and a game interface, and the parts of the play surface are
 * each tested, as they may be absent.
 */
#include "screens/SchoolState.h"

#include "game/AbstractOrvexEventHandler.h"
#include "game/Background.h"
#include "game/Lexavant2Application.h"
#include "game/LexavantBoard.h"
#include "game/OrvexCharacter.h"
#include "game/OrvexGameEventHandler.h"
#include "game/OrvexSchoolEventHandler.h"
#include "game/PlaySurfaceFiles.h"
#include "game/Rack.h"
#include "guisys/GuiSysDrawStack.h"
#include "guisys/GuiSysItemCalls.h"
#include "guisys/GuiSysLifeCycle.h"
#include "guisys/GuiSysProcessMenus.h"
#include "screens/GameInterface.h"
#include "screens/GameScreenState.h"
#include "screens/InterfaceStateIds.h"
#include "screens/MenuScreenState.h"
#include "screens/ScreenItems.h"
#include "screens/ScreenServices.h"

#include <cstdio>

namespace
{
constexpr int16_t kHoverTicks = 50;
constexpr int16_t kReviewPageMenu = 59;
constexpr int16_t kProfessorPagesItem = 9;

// An unfinished normal game would come back from its automatic save over the exercise.
void DeleteAutoSave()
{
    // When there is no such file, std::remove merely fails, so its presence need not be tested
    // first.
    std::remove(COrvexGameEventHandler::AutoSavePath().c_str());
}

void ShowTrainingBackground(CBackground& background)
{
    // The training look is the last picture of the background. The test keeps an empty set from
    // asking for index -1.
    if (background.GetPictureCount() > 0)
        background.SetBackground(background.GetPictureCount() - 1);
}

void ShowPlaySurface(CPlaySurface& surface, CGameInterface& ui)
{
    if (surface.m_board)
    {
        surface.m_board->SetInputEnabled(true);
        surface.m_board->SetVisible(true);
    }
    if (surface.m_rack)
        surface.m_rack->SetEnabled(true);
    ui.ShowPlayerRows(1);
    if (surface.m_rack)
        surface.m_rack->SetHidden(false);
}

// The step buttons and pages of the mode: the anagram rounds page the words found, the recap
// steps through its game, the professor pages its analysis.
void ShowModeControls(CAbstractOrvexEventHandler& handler, CPlaySurface& surface,
                      CGameInterface& ui)
{
    switch (handler.GetMiniGameMode())
    {
    // Enter calls this before it starts an exercise, so a fresh entry takes the else branch, and
    // the word pages open at page 0 only on coming back to a running round.
    case 1:
        if (handler.IsGameInProgress() && surface.m_board)
            surface.m_board->ShowWordPage(0, true);
        else
            ui.SetRecapStepButtons(false, false, true);
        break;
    // The recap locks the rack that ShowPlaySurface has just enabled, so this function has to run
    // after that one.
    case 5:
        ui.SetRecapStepButtons(false, true, true);
        if (surface.m_rack)
            surface.m_rack->SetEnabled(false);
        break;
    default:
        ui.SetRecapStepButtons(false, false, false);
        break;
    }
    // Written for whatever mode is on, so that the item shown for mode 6 is hidden again in the
    // others.
    ShowItem(kReviewPageMenu, kProfessorPagesItem, handler.GetMiniGameMode() == 6);
}
} // namespace

CInterfaceSchoolState::CInterfaceSchoolState() : CCoreState(INTERFACE_SCHOOL) {}

void CInterfaceSchoolState::Enter(CCoreStateTransition* transition)
{
    CLexavant2_Application* application = ScreenApplication();
    CGameInterface* ui = ScreenGameInterface();
    if (!application || !ui)
        return;
    application->ShowMenu("Main_School.mnu");
    DeleteAutoSave();
    CPlaySurface& surface = application->GetPlaySurface();
    if (surface.m_background)
        ShowTrainingBackground(*surface.m_background);
    BuildDrawStack();
    SetHoverDelay(kHoverTicks);
    SetHoverDuration(kHoverTicks);
    ShowPlaySurface(surface, *ui);
    CAbstractOrvexEventHandler* handler = application->GetSchoolHandler();
    if (handler)
    {
        ShowModeControls(*handler, surface, *ui);
        // A running exercise keeps its board and rack as they stand; they are cleared only for a
        // new one, before StartMiniGame gets to fill them.
        if (!handler->IsGameInProgress())
        {
            if (surface.m_board)
                surface.m_board->Clear();
            if (surface.m_rack)
                surface.m_rack->Clear();
            // StartMiniGame gets -1 unless ReadScreenParameter puts another id in its place.
            int32_t playerId = -1;
            ReadScreenParameter(transition, &playerId);
            handler->StartMiniGame(playerId);
        }
    }
    if (surface.m_character)
    {
        // As on the game screen: a missing option takes the display options' default first.
        if (surface.m_handlers)
            ReadOptionBool(surface.m_handlers->m_registryKeyPath, "OrvexCharacter", true);
        surface.m_character->SetCharacterEnabled(true, false);
    }
    // The ids outlive a visit to the screen, so they are reset to keep an old event from being
    // taken for a new one.
    m_menuId = 0;
    m_itemId = 0;
    ui->ShowMiniGamePanel();
    // The cast gives null both for a missing handler and for one of another type; the panel then
    // gets an empty text in place of the trainee's name.
    const auto* school = dynamic_cast<COrvexSchoolEventHandler*>(handler);
    ui->SetMiniGamePanelText(school ? school->GetTraineeName().c_str() : "");
    if (CAbstractOrvexEventHandler* active = ScreenActiveHandler())
        active->UpdateStatus();
    if (surface.m_board)
        surface.m_board->Redraw();
    ui->GetGameBar().Refresh();
    ::ProcessMenus(&m_menuId, &m_itemId);
}

void CInterfaceSchoolState::Process(CCoreStateMachine* machine)
{
    ::ProcessMenus(&m_menuId, &m_itemId);
    // Both ids go by address, so whatever OnControlEvent leaves in them is what ProcessMenus is
    // handed in the next frame.
    if (CGameInterface* ui = ScreenGameInterface())
        ui->OnControlEvent(&m_menuId, &m_itemId, machine);
}

void CInterfaceSchoolState::Exit(CCoreStateMachine*)
{
    ExitBoardScreen();
}
