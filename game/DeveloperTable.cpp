/*
 * Shows the referee's position in one of two ways, chosen on each call of Draw. When the play
 * surface has a board, ShowComputersPlays hands over the moves of a game without a local human one
 * by one; otherwise Draw paints the whole 15 by 15 board into the game layer itself. Both ways
 * work on a copy of the game state and share m_drawnMoves, the number of moves already shown,
 * which starts at -1.
 */
#include "game/DeveloperTable.h"

#include "core/CoreRect.h"
#include "core/CoreScreen.h"
#include "core/DrawingPipeline.h"
#include "game/Lexavant2Application.h"
#include "game/OrvexGameEventHandler.h"
#include "wordgame/GameController.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/Referee.h"

#include <algorithm>

namespace
{
// 15 squares of 30 make 450, which the offsets centre in the painted 800 by 506 area: (800 - 450)
// / 2 = 175 and (506 - 450) / 2 = 28.
constexpr int32_t kSquare = 30;
constexpr int32_t kBoardLeft = 175;
constexpr int32_t kBoardTop = 28;

// The game layer's pixels: 5 bits a colour.
constexpr uint32_t Rgb555(uint32_t red, uint32_t green, uint32_t blue)
{
    // Each part must be at most 255, or it would run into its neighbour's bits. 250, 244, 226
    // shrink to 31, 30, 28 and give 31744 + 960 + 28 = 32732.
    return ((red >> 3) << 10) | ((green >> 3) << 5) | (blue >> 3);
}

constexpr uint32_t kTable = Rgb555(122, 78, 44);
constexpr uint32_t kGrid = Rgb555(74, 46, 26);
constexpr uint32_t kPlain = Rgb555(222, 210, 182);
constexpr uint32_t kDoubleLetter = Rgb555(164, 204, 226);
constexpr uint32_t kTripleLetter = Rgb555(72, 128, 196);
constexpr uint32_t kDoubleWord = Rgb555(232, 170, 160);
constexpr uint32_t kTripleWord = Rgb555(192, 62, 52);
constexpr uint32_t kTileColour = Rgb555(250, 244, 226);
constexpr uint32_t kTileEdge = Rgb555(176, 140, 92);
constexpr uint32_t kBlankTileColour = Rgb555(236, 222, 170);

uint32_t SquareColour(const CGameRules* rules, int32_t row, int32_t column)
{
    if (!rules)
        return kPlain;
    // A word premium wins over a letter premium on the same square; other values go on to the
    // letter table.
    switch (rules->m_wordMultiplier[row][column])
    {
    case 2:
        return kDoubleWord;
    case 3:
        return kTripleWord;
    default:
        break;
    }
    switch (rules->m_letterMultiplier[row][column])
    {
    case 2:
        return kDoubleLetter;
    case 3:
        return kTripleLetter;
    default:
        return kPlain;
    }
}

void Fill(CDrawingPipeline* pipeline, uint32_t layer, int32_t x, int32_t y, int32_t width,
          int32_t height, uint32_t colour)
{
    CCoreRect rect;
    CoreSetRect(&rect, x, y, x + width, y + height);
    pipeline->FillRect(layer, &rect, colour);
}
} // namespace

// Once the board view exists it draws the table itself; a game of computers only announces no
// moves to this machine, so their plays are laid on the board from the referee's position.
void CDeveloperTable::ShowComputersPlays(CLexavant2_Application& application)
{
    COrvexGameEventHandler* handler = application.GetGameHandler();
    if (!handler || !handler->GetGameController() ||
        handler->GetGameType() != kGameTypeNoLocalHuman)
        return;
    const CGameState game = handler->GetGameController()->GetReferee().CopyGameState();
    // Fewer moves than already shown, or the starting -1, begins the showing again at move 0.
    if (game.GetMoveCount() < m_drawnMoves || m_drawnMoves < 0)
        m_drawnMoves = 0;
    // One play a frame, so that each is seen with its effects however fast the computers are.
    if (m_drawnMoves < game.GetMoveCount())
    {
        // The player follows from the turn order: with 3 players, move 4 belongs to player 1. max
        // prevents a division by zero, and the counter goes on even when GetMove returns null.
        if (const CMove* move = game.GetMove(m_drawnMoves))
            handler->ShowPlayOnBoard(*move, game,
                                     m_drawnMoves % std::max(game.GetPlayerCount(), 1));
        ++m_drawnMoves;
    }
}

void CDeveloperTable::Draw(CLexavant2_Application& application)
{
    CCoreScreen* screen = application.GetScreen();
    CDrawingPipeline* pipeline = screen ? screen->GetPipeline() : nullptr;
    COrvexGameEventHandler* handler = application.GetGameHandler();
    if (application.GetPlaySurface().m_board)
    {
        ShowComputersPlays(application);
        return;
    }
    // The layer number is tested before the cast below, where a negative one would become a huge
    // unsigned number.
    if (!pipeline || application.GetGameLayer() < 0 || !handler || !handler->GetGameController())
        return;
    const CGameState game = handler->GetGameController()->GetReferee().CopyGameState();
    // The move count stands for the position. The starting -1 matches no count, so the first
    // painting happens even before a move is made.
    if (game.GetMoveCount() == m_drawnMoves)
        return;
    m_drawnMoves = game.GetMoveCount();
    const uint32_t layer = static_cast<uint32_t>(application.GetGameLayer());
    Fill(pipeline, layer, 0, 0, 800, 506, kTable);
    const int32_t size = kSquare * 15;
    Fill(pipeline, layer, kBoardLeft - 4, kBoardTop - 4, size + 8, size + 8, kGrid);
    for (int32_t row = 0; row < 15; ++row)
        for (int32_t column = 0; column < 15; ++column)
        {
            const int32_t x = kBoardLeft + column * kSquare + 1;
            const int32_t y = kBoardTop + row * kSquare + 1;
            if (game.GetPlayerCount() <= 0 || game.GetLetter(row, column) == 0)
            {
                Fill(pipeline, layer, x, y, kSquare - 2, kSquare - 2,
                     SquareColour(game.GetRules(), row, column));
                continue;
            }
            // A tile stands out from the board by its darker lower and right edges.
            Fill(pipeline, layer, x, y, kSquare - 2, kSquare - 2, kTileEdge);
            // The face takes 25 of the tile's 28 each way, which leaves 3 of the edge colour on
            // the right and below.
            Fill(pipeline, layer, x, y, kSquare - 5, kSquare - 5,
                 game.IsBlank(row, column) ? kBlankTileColour : kTileColour);
        }
}
