// The application's play surface: tile set, background, cursor, board and rack made in the
// second start-up stage in their fixed order, served once a frame and taken down at shutdown.

#include "core/CoreScreen.h"
#include "core/DrawingPipeline.h"
#include "game/Background.h"
#include "game/GameInterface.h"
#include "game/Lexavant2Application.h"
#include "game/LexavantBoard.h"
#include "game/LexavantCursor.h"
#include "game/OrvexGameEventHandler.h"
#include "game/Rack.h"
#include "game/TileSet.h"

#include <new>

// Fills the surface's links and callbacks first, since each object made afterwards receives the
// surface's address in its constructor. The first failure is reported and ends the work; what was
// made until then stays in m_playSurface for DestroyPlaySurface to free.
bool CLexavant2_Application::CreatePlaySurface()
{
    CPlaySurface& surface = m_playSurface;
    surface.m_pipeline = m_pScreen ? m_pScreen->GetPipeline() : nullptr;
    surface.m_handlers = &m_context;
    surface.m_gameHandler = m_pGameHandler;
    // Read through the application at each call, because the school handler can be deleted and
    // replaced while the surface lives on.
    surface.m_schoolHandler = [this] { return m_pSchoolHandler; };
    surface.m_service = [this] { ServiceSubsystems(1, 0, 0, 0); };
    // Takes one snapshot of mouse and keyboard per call, with the button flags reduced to true or
    // false.
    surface.m_input = [this]
    {
        CPlaySurface::CInput input;
        CCoreMouse& mouse = GetMouse();
        input.x = mouse.GetX();
        input.y = mouse.GetY();
        input.leftDown = mouse.GetFlag(CCoreMouse::LEFT_DOWN) != 0;
        input.leftUp = mouse.GetFlag(CCoreMouse::LEFT_UP) != 0;
        input.rightDown = mouse.GetFlag(CCoreMouse::RIGHT_DOWN) != 0;
        input.rightUp = mouse.GetFlag(CCoreMouse::RIGHT_UP) != 0;
        input.character = GetKeyboard().GetLastChar();
        input.scanCode = GetKeyboard().GetLastScanCode();
        return input;
    };
    surface.m_openBlankChooser = [this]
    {
        // The interface is made after this surface in CreateGameObjects, so it can still be
        // missing when the callback is installed. It is looked up at the time of the call.
        if (!m_pGameInterface || !m_playSurface.m_board)
            return;
        // A zero letter means that nothing was chosen, and the board is left as it is.
        if (const char letter = m_pGameInterface->ChooseBlankLetter())
            m_playSurface.m_board->TypeBlankLetter(letter);
    };
    m_context.m_playSurface = &surface;

    surface.m_tileSet = new (std::nothrow) CTileSet(&surface);
    // Fail returns nothing, so the comma shows the error first and then makes false the value
    // returned.
    if (!surface.m_tileSet)
        return Fail("CLexavant2_Application::Initialize FAILED to create Tile Set"), false;
    if (!surface.m_tileSet->Load())
        return Fail("CLexavant2_Application::Initialize FAILED to open the TileSet"), false;
    surface.m_background = new (std::nothrow) CBackground(&surface, m_gameLayer);
    if (!surface.m_background)
        return Fail("CLexavant2_Application::Initialize FAILED to create Background"), false;
    surface.m_cursor = new (std::nothrow) CLexavantCursor(&surface);
    if (!surface.m_cursor)
        return Fail("CLexavant2_Application::Initialize FAILED to create Lexavant Cursor"), false;
    m_context.m_cursorSprite = surface.m_cursor;
    m_context.m_serviceScreen = [this] { ServiceSubsystems(1, 1, 1, 0); };
    // Needs the loaded tile set, from which the board makes its tile pictures. The board keeps the
    // pointer but does not own it.
    surface.m_board = new (std::nothrow) CLexavantBoard(&surface, m_gameLayer, surface.m_tileSet);
    if (!surface.m_board)
        return Fail("CLexavant2_Application::Initialize FAILED to create Lexavant Board"), false;
    // A new board takes no input until other code enables it.
    surface.m_board->SetInputEnabled(false);
    m_context.m_playBoard = surface.m_board;
    surface.m_rack = new (std::nothrow) CRack(&surface, -1);
    if (!surface.m_rack)
        return Fail("CLexavant2_Application::Initialize FAILED to create the Rack"), false;
    // A second pointer to the same rack, not another object. It is set to null at shutdown and
    // never deleted.
    surface.m_tileRack = surface.m_rack;
    return true;
}

// Each object is tested on its own, so a frame served before the surface is made, or after it
// failed halfway, updates just what exists.
void CLexavant2_Application::UpdatePlaySurface()
{
    if (m_playSurface.m_board)
        m_playSurface.m_board->Update();
    if (m_playSurface.m_rack)
        m_playSurface.m_rack->Update();
    if (m_playSurface.m_cursor)
        m_playSurface.m_cursor->Update();
}

void CLexavant2_Application::DestroyPlaySurface()
{
    CPlaySurface& surface = m_playSurface;
    // The shared context lets go first, so that code reaching the surface through it finds null
    // instead of an object being destroyed.
    m_context.m_playSurface = nullptr;
    m_context.m_playBoard = nullptr;
    m_context.m_cursorSprite = nullptr;
    m_context.m_serviceScreen = nullptr;
    surface.m_tileRack = nullptr;
    if (surface.m_background)
        surface.m_background->Unload();
    delete surface.m_background;
    surface.m_background = nullptr;
    delete surface.m_cursor;
    surface.m_cursor = nullptr;
    delete surface.m_board;
    surface.m_board = nullptr;
    delete surface.m_rack;
    surface.m_rack = nullptr;
    // Deleted last, the reverse of its place in creation, because the board holds a pointer to it.
    // Deleting a null pointer does nothing, so a surface made only in part can be taken down too.
    delete surface.m_tileSet;
    surface.m_tileSet = nullptr;
}
