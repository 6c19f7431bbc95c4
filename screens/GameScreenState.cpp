#include "screens/GameScreenState.h"

#include "core/CoreStateMachine.h"
#include "core/DrawingPipeline.h"
#include "game/Background.h"
#include "game/FormatTime.h"
#include "game/Lexavant2Application.h"
#include "game/LexavantBoard.h"
#include "game/LexavantCursor.h"
#include "game/OrvexCharacter.h"
#include "game/OrvexGameEventHandler.h"
#include "game/OrvexHandlerContext.h"
#include "game/PlaySurfaceFiles.h"
#include "game/Rack.h"
#include "guisys/GuiSysDrawStack.h"
#include "guisys/GuiSysItemCalls.h"
#include "guisys/GuiSysLifeCycle.h"
#include "guisys/GuiSysProcessMenus.h"
#include "screens/BoardMenuFile.h"
#include "screens/GameInterface.h"
#include "screens/InterfaceStateIds.h"
#include "screens/ScreenServices.h"
#include "wordgame/GameController.h"
#include "wordgame/GameState.h"
#include "wordgame/Referee.h"

namespace
{
constexpr int16_t kHoverTicks = 50;
constexpr uint32_t kDefaultCaret = 0xFFFFFFFF;

// Whether some rack of the running game is empty: the last play was made and only a challenge
// or a pass remains. Read under the referee's lock.
bool SomeRackEmpty(const COrvexGameEventHandler& game)
{
    const CGameController* controller = game.GetGameController();
    if (!controller)
        return false;
    auto lock = controller->GetReferee().LockGame();
    return controller->GetReferee().GetGameState().HasEmptyRack();
}

// The saved picture behind the board; the first entry of the run, when none was set yet, sets it
// too (restoring only replaces the training screen's picture).
void ShowBackground(CBackground& background)
{
    if (background.GetIndex() >= 0)
    {
        background.RestoreSavedBackground();
        return;
    }
    const int32_t saved = background.ReadSavedIndex();
    background.SetBackground(saved >= 0 && saved < background.GetPictureCount() - 1 ? saved : 0);
}

void ShowScoreboard(CGameInterface& ui, COrvexGameEventHandler& game)
{
    for (int32_t seat = 0; seat < CGameInterface::kRows; ++seat)
    {
        if (game.GetPlayerType(seat, false) == 0)
            continue;
        ui.SetPlayerName(seat, game.GetPlayerName(seat));
        ui.SetPlayerScore(seat, game.GetPlayerScore(seat));
        if (game.GetLastMoveScore(seat) < 0)
            ui.SetPlayerNote(seat, "Challenged");
        else
            ui.SetPlayerNumber(seat, game.GetLastMoveScore(seat));
        ui.SetPlayerTime(
            seat, game.GetOption(OPTION_TIMERS) ? FormatTime(game.GetClock(seat)).c_str() : "");
    }
    ui.RedrawScoreboard();
}
} // namespace

CInterfaceGameState::CInterfaceGameState() : CCoreState(INTERFACE_GAME) {}

void CInterfaceGameState::Enter(CCoreStateTransition*)
{
    CLexavant2_Application* application = ScreenApplication();
    CGameInterface* ui = ScreenGameInterface();
    if (!application || !ui)
        return;
    ChooseBoardMenuFile();
    BuildDrawStack();
    SetHoverDelay(kHoverTicks);
    SetHoverDuration(kHoverTicks);
    CPlaySurface& surface = application->GetPlaySurface();
    COrvexGameEventHandler* game = application->GetGameHandler();
    if (surface.m_background)
        ShowBackground(*surface.m_background);
    // The menu file was loaded again, so a panel still marked open from before is opened afresh.
    ui->EnableChat(false);
    ui->EnableChat(game && game->GetGameType() == kGameTypeNetwork);
    if (surface.m_board)
    {
        surface.m_board->SetInputEnabled(true);
        surface.m_board->SetVisible(true);
        surface.m_board->Redraw();
    }
    if (surface.m_rack)
    {
        surface.m_rack->SetEnabled(true);
        surface.m_rack->SetHidden(false);
        surface.m_rack->RedrawAll();
    }
    const bool inProgress = game && game->IsGameInProgress();
    if (game && !inProgress)
    {
        game->LoadOptions();
        if (surface.m_rack)
            surface.m_rack->SetEnabled(false);
    }
    const CGameController* controller = game ? game->GetGameController() : nullptr;
    ui->ShowPlayerRows(controller ? int32_t(controller->GetSetup().m_playerCount) : 0);
    ui->SetBagCount(-1);
    ui->GetGameBar().Refresh();
    SetCaretColor(kDefaultCaret);
    ui->RedrawStatusText();
    if (inProgress)
    {
        ui->HighlightCurrentPlayer(game->GetCurrentPlayer());
        if (SomeRackEmpty(*game))
        {
            if (surface.m_board)
                surface.m_board->SetInputEnabled(false);
            if (surface.m_rack)
                surface.m_rack->SetEnabled(false);
        }
    }
    else
    {
        if (surface.m_board)
            surface.m_board->SetInputEnabled(false);
        if (game)
            game->SetClockPaused(true);
    }
    if (game)
        ShowScoreboard(*ui, *game);
    if (surface.m_board)
    {
        // The opening effect plays with the animation layer off; the board shows the layer
        // again once its animations are over.
        if (surface.m_board->GetBoardAnimations())
        {
            if (surface.m_pipeline && surface.m_board->GetAnimationLayer() >= 0)
                surface.m_pipeline->SetLayerActive(uint32_t(surface.m_board->GetAnimationLayer()),
                                                   0);
            surface.m_board->StartEffectAnimation();
            surface.m_board->SetOpeningFlag(true);
        }
        surface.m_board->SkipInputOnce();
    }
    if (surface.m_character)
    {
        // The character's option is on unless a person or the first run on a slow machine
        // turned it off: a missing value takes the display options' default before it is read.
        if (surface.m_handlers)
            ReadOptionBool(surface.m_handlers->m_registryKeyPath, "OrvexCharacter", true);
        surface.m_character->SetCharacterEnabled(true,
                                                 game && game->GetGameType() == kGameTypeNetwork);
    }
    if (game)
        game->SetLastClockUpdate(surface.Now());
    ::ProcessMenus(&m_menuId, &m_itemId);
}

void CInterfaceGameState::Process(CCoreStateMachine* machine)
{
    ::ProcessMenus(&m_menuId, &m_itemId);
    if (CGameInterface* ui = ScreenGameInterface())
        ui->OnControlEvent(&m_menuId, &m_itemId, machine);
}

void CInterfaceGameState::Exit(CCoreStateMachine*)
{
    ExitBoardScreen();
}

void ExitBoardScreen()
{
    UnloadMenus();
    CLexavant2_Application* application = ScreenApplication();
    if (!application)
        return;
    CPlaySurface& surface = application->GetPlaySurface();
    if (surface.m_board)
    {
        surface.m_board->SetInputEnabled(false);
        surface.m_board->SetVisible(false);
    }
    if (surface.m_cursor)
    {
        surface.m_cursor->ReturnTileToRack();
        surface.m_cursor->SetHeldTile(0);
    }
    if (surface.m_rack)
    {
        surface.m_rack->SetHidden(true);
        surface.m_rack->SetEnabled(false);
    }
    if (surface.m_character)
        surface.m_character->SetCharacterEnabled(false, false);
}
