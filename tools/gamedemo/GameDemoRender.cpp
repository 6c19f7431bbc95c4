/*
 * Renders one picture of the play surface to a PNG, chosen by name: the board, the rack, a sheet
 * of tiles or the background, with characters handed on to RenderCharacter. RenderPicture first
 * makes sure that the parts of the surface exist, then changes the live surface to show what was
 * asked for, and last calls WriteScreenPng, which composes the screen and saves all or part of it.
 */
#include "core/CoreGraphic.h"
#include "core/CoreRect.h"
#include "core/DrawingPipeline.h"
#include "game/Background.h"
#include "game/BoardGeometry.h"
#include "game/Lexavant2Application.h"
#include "game/LexavantBoard.h"
#include "game/OrvexGameEventHandler.h"
#include "game/Rack.h"
#include "game/TileSet.h"
#include "tools/gamedemo/GameDemo.h"
#include "tools/gamedemo/GameDemoPicture.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"

#include <cstdio>
#include <fstream>

using namespace BoardGeometry;

namespace
{
constexpr uint32_t kSheetColour = 0x3DEF; // a quiet grey in the game layer's 555 pixels

// The board is updated only after the load succeeds, so a file that does not load leaves it as it
// was. A missing handler or a file that cannot be opened also gives false.
bool LayPosition(CLexavant2_Application& application, const std::string& file)
{
    COrvexGameEventHandler* handler = application.GetGameHandler();
    std::ifstream stream(file, std::ios::binary);
    if (!handler || !stream)
        return false;
    // The game is given a bare pointer to the rules, so they are static and outlive it.
    static const CGameRulesPtr rules{CreateStandardRules()};
    CGameState game;
    game.Init(rules.get(), 2);
    if (!game.Load(stream))
        return false;
    handler->UpdateBoard(game);
    return true;
}

// A code for which make returns null leaves a gap, so a column shows the same code in every row:
// 'c' is k = 2 and is drawn at x = 68.
void DrawTileRow(CDrawingPipeline* pipeline, uint32_t layer, int32_t y,
                 const std::function<std::unique_ptr<CCoreGraphic>(char)>& make)
{
    for (int32_t k = 0; k < kTilePictureCodes; ++k)
        if (std::unique_ptr<CCoreGraphic> tile = make(char('a' + k)))
            pipeline->DrawGraphicTransparent(layer, tile.get(), 10 + 29 * k, y, nullptr);
}

// Rack pictures (normal and carried), per-cell pictures of this turn (light, dark), earlier
// tiles and blanks, and the upright faces, one row each.
void DrawTileSheet(CLexavant2_Application& application)
{
    CPlaySurface& surface = application.GetPlaySurface();
    CDrawingPipeline* pipeline = surface.m_pipeline;
    const uint32_t layer = uint32_t(application.GetGameLayer());
    CCoreRect all;
    CoreSetRect(&all, 0, 0, GAME_LAYER_WIDTH, GAME_LAYER_HEIGHT);
    pipeline->FillRect(layer, &all, kSheetColour);
    CTileSet& tiles = *surface.m_tileSet;
    // The picture number is odd for normal and even for carried: k = 3 gives 7, then 6. Fourteen
    // fit in a row and each state has two rows, so k = 15 carried lands at x = 53, y = 146.
    for (int32_t k = 0; k < kTilePictureCodes; ++k)
        for (int32_t selected = 0; selected < 2; ++selected)
            if (CCoreGraphic* picture = tiles.RackPicture(2 * k + 1 - selected))
                pipeline->DrawGraphic(layer, picture, 10 + 43 * (k % 14),
                                      8 + 46 * (2 * selected + k / 14), nullptr);
    const auto cell = [&](bool earlier, bool blank) {
        return [&, earlier, blank](char c)
        { return tiles.MakeTileGraphic(earlier, blank, c, 7, 7); };
    };
    DrawTileRow(pipeline, layer, 200, cell(false, false));
    DrawTileRow(pipeline, layer, 234, cell(false, true));
    DrawTileRow(pipeline, layer, 268, cell(true, false));
    DrawTileRow(pipeline, layer, 302, cell(true, true));
    // The two switches affect the rows drawn after them, so the order of these calls decides what
    // each row shows. The sheet ends with SetTileSet at true and the upright faces off.
    tiles.SetTileSet(false);
    DrawTileRow(pipeline, layer, 336, cell(false, false));
    DrawTileRow(pipeline, layer, 370, cell(false, true));
    tiles.SetUprightTileSet(true);
    DrawTileRow(pipeline, layer, 404, cell(false, false));
    DrawTileRow(pipeline, layer, 438, cell(true, false));
    tiles.SetTileSet(true);
    DrawTileRow(pipeline, layer, 472, cell(false, false));
    tiles.SetUprightTileSet(false);
}
} // namespace

int32_t RenderPicture(CLexavant2_Application& application, const CDemoOptions& options)
{
    CPlaySurface& surface = application.GetPlaySurface();
    if (!surface.m_board || !surface.m_rack || !surface.m_tileSet || !surface.m_background)
    {
        std::fprintf(stderr, "gamedemo: the play surface could not be made\n");
        return 1;
    }
    const std::string& what = options.m_render;
    if (what == "character")
        return RenderCharacter(application, options);
    // This stays false for a name that matches no branch, which then ends with the same message
    // and code 1 as a failed write.
    bool written = false;
    if (what == "board")
    {
        surface.m_board->SetBoardType(options.m_renderNumber, true);
        if (!options.m_position.empty() && !LayPosition(application, options.m_position))
        {
            std::fprintf(stderr, "gamedemo: %s is not a position\n", options.m_position.c_str());
            return 1;
        }
        written = WriteScreenPng(application, options.m_output);
    }
    else if (what == "rack")
    {
        surface.m_rack->SetTiles(options.m_renderText.c_str());
        // The picture keeps 16 pixels of surroundings on each side of the rack, hence 32 more in
        // width and height.
        written = WriteScreenPng(application, options.m_output, RACK_X - 16, RACK_Y - 16,
                                 RACK_WIDTH + 32, RACK_HEIGHT + 32);
    }
    else if (what == "tiles")
    {
        DrawTileSheet(application);
        written = WriteScreenPng(application, options.m_output, 0, 0, GAME_LAYER_WIDTH,
                                 GAME_LAYER_HEIGHT);
    }
    else if (what == "background")
    {
        // The picture alone: the board, drawn into the same layer, stays out of it.
        IPlayBoard* board = surface.m_handlers->m_playBoard;
        surface.m_handlers->m_playBoard = nullptr;
        surface.m_background->SetBackground(options.m_renderNumber);
        surface.m_handlers->m_playBoard = board;
        written = WriteScreenPng(application, options.m_output);
    }
    if (!written)
    {
        std::fprintf(stderr, "gamedemo: could not write %s\n", options.m_output.c_str());
        return 1;
    }
    return 0;
}
