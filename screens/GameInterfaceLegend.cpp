/*
 * Shows the legend of premium squares and marks on the board the squares of the kind under the
 * pointer. ShowLegend opens it, HoverLegend is polled and changes the marks only when the pointer
 * moves to another kind, and CloseLegend removes both legend and marks. The open flag and the
 * highlighted item, 0 for none, carry the state between calls.
 */
#include "core/CoreApplication.h"
#include "game/LexavantBoard.h"
#include "game/PlaySurface.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysHitTests.h"
#include "screens/GameInterface.h"
#include "screens/ScreenServices.h"

namespace
{
constexpr int16_t kLegendMenu = 7;
constexpr int16_t kLegendClose = 1;
constexpr int16_t kFirstKindItem = 2;
constexpr int16_t kLastKindItem = 6;
constexpr int16_t kShown = 0;
constexpr int32_t kBoardCells = 15;

// The premium kind each legend item stands for, from item 2: centre, double letter, triple
// letter, double word, triple word.
constexpr int32_t kKindOfItem[] = {3, 1, 2, 4, 5};

CLexavantBoard* Board()
{
    CPlaySurface* surface = ScreenPlaySurface();
    return surface ? surface->m_board : nullptr;
}

// Adds marks without removing old ones, so the caller clears the board's marks first.
void MarkKind(CLexavantBoard& board, int32_t kind)
{
    for (int32_t row = 0; row < kBoardCells; ++row)
        for (int32_t col = 0; col < kBoardCells; ++col)
            if (GetPremiumSquareType(row, col) == kind)
                board.MarkCells({row, col, row, col});
}
} // namespace

void CGameInterface::ShowLegend()
{
    // This also runs CloseLegend, which resets the open flag, so the flag must be set after it.
    CloseAllPopups();
    SetMenuAttribute(kLegendMenu, 0, kShown, 1);
    m_legendOpen = 1;
}

void CGameInterface::CloseLegend(int16_t item)
{
    if (item != kLegendClose && item != -1)
        return;
    if (item == kLegendClose)
        PlayScreenSound("PopupButton");
    SetMenuAttribute(kLegendMenu, 0, kShown, 0);
    if (CLexavantBoard* board = Board())
        board->ClearMarks();
    m_legendOpen = 0;
    m_legendHighlight = 0;
}

void CGameInterface::HoverLegend()
{
    CCoreApplication* shell = ScreenCoreApplication();
    CLexavantBoard* board = Board();
    if (!m_legendOpen || !shell || !board)
        return;
    int16_t menu = 0, item = 0;
    FindMenuItemAt(shell->GetMouse().GetX(), shell->GetMouse().GetY(), &menu, &item);
    if (menu == kLegendMenu && item >= kFirstKindItem && item <= kLastKindItem)
    {
        if (item == m_legendHighlight)
            return;
        m_legendHighlight = item;
        board->ClearMarks();
        // Item 4, for example, gives index 2 and so kind 2, the triple letter squares.
        MarkKind(*board, kKindOfItem[item - kFirstKindItem]);
        return;
    }
    // Over the rest of the legend the last marks stay; they go once the pointer leaves it.
    if (menu == kLegendMenu || !m_legendHighlight)
        return;
    m_legendHighlight = 0;
    board->ClearMarks();
}
