// The review pages of the training screen: the recorded game's review (training mode 5) and the
// professor's analysis (mode 6) shown a page at a time in menu 60, paged with menu 59, and the
// step buttons of menu 50, which move through the recorded game or page the words found.

#include "core/CoreDebug.h"
#include "game/Lexavant2Application.h"
#include "game/LexavantBoard.h"
#include "game/OrvexGameRecapEventHandler.h"
#include "game/OrvexProfessorEventHandler.h"
#include "game/PlaySurface.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysItemCalls.h"
#include "guisys/GuiSysListRows.h"
#include "guisys/GuiSysWrappedRows.h"
#include "screens/GameInterface.h"
#include "screens/ScreenItems.h"
#include "screens/ScreenServices.h"

#include <memory>

namespace
{
constexpr int16_t kStepMenu = 50;
constexpr int16_t kPageMenu = 59;
constexpr int16_t kTextMenu = 60;
constexpr int16_t kTextList = 1;
constexpr uint16_t kTextLines = 23;
constexpr int16_t kPreviousItem = 1;
constexpr int16_t kNextItem = 2;
constexpr int32_t kPageSize = 30000;
// The list line's own text colour and alignment, which its rows take.
constexpr int16_t kListColour = 25;
constexpr int16_t kListAlignment = 26;

// The training handler of the review modes, as one of its two kinds; both null otherwise.
struct CReviewHandler
{
    COrvexGameRecapEventHandler* m_recap = nullptr;
    COrvexProfessorEventHandler* m_professor = nullptr;

    bool Any() const { return m_recap || m_professor; }
    bool IsFirstPage() const
    {
        return m_recap ? m_recap->IsFirstPage() : m_professor->IsFirstPage();
    }
    bool IsLastPage() const { return m_recap ? m_recap->IsLastPage() : m_professor->IsLastPage(); }
};

CReviewHandler FindReviewHandler()
{
    CReviewHandler review;
    CLexavant2_Application* application = ScreenApplication();
    CAbstractOrvexEventHandler* handler = application ? application->GetSchoolHandler() : nullptr;
    if (!handler)
        return review;
    if (handler->GetMiniGameMode() == 5)
        review.m_recap = dynamic_cast<COrvexGameRecapEventHandler*>(handler);
    else if (handler->GetMiniGameMode() == 6)
        review.m_professor = dynamic_cast<COrvexProfessorEventHandler*>(handler);
    return review;
}

// The page replaces the rows of the page list; rows past the list's room are cut, and said so.
void ShowPageRows(const char* page)
{
    uint32_t colour = 0;
    int16_t alignment = 0;
    GetMenuItemValue(kTextMenu, kTextList, kListColour, &colour);
    GetMenuAttribute(kTextMenu, kTextList, kListAlignment, &alignment);
    ClearListRows(kTextMenu, -1);
    if (page[0] && AddWrappedTextRows(kTextMenu, kTextList, kTextLines, colour, uint16_t(alignment),
                                      page, 1) == 0)
        CoreDebugPrint("CGameInterface::ShowReviewText   The page does not fit the list rows");
}

void ShowPageButtons(const CReviewHandler& review)
{
    ShowItem(kPageMenu, kPreviousItem, !review.IsFirstPage());
    ShowItem(kPageMenu, kNextItem, !review.IsLastPage());
}
} // namespace

void CGameInterface::ShowReviewText()
{
    ShowItem(kPageMenu, 0, true);
    ShowItem(kTextMenu, 0, true);
    const CReviewHandler review = FindReviewHandler();
    if (!review.Any())
        return;
    auto page = std::make_unique<char[]>(kPageSize);
    page[0] = 0;
    if (review.m_recap)
        review.m_recap->BuildPage(page.get(), kPageSize);
    else
        review.m_professor->BuildPage(page.get(), kPageSize);
    ShowPageRows(page.get());
    // The buttons agree with the page shown: no previous on the first, no next on the last.
    ShowPageButtons(review);
}

void CGameInterface::ShowRecapOrProfessorPage(int16_t item)
{
    if (item != kPreviousItem && item != kNextItem)
        return;
    const CReviewHandler review = FindReviewHandler();
    if (!review.Any())
        return;
    auto page = std::make_unique<char[]>(kPageSize);
    page[0] = 0;
    if (review.m_recap && item == kPreviousItem)
        review.m_recap->PreviousPage(page.get(), kPageSize);
    else if (review.m_recap)
        review.m_recap->NextPage(page.get(), kPageSize);
    else if (item == kPreviousItem)
        review.m_professor->PreviousPage(page.get(), kPageSize);
    else
        review.m_professor->NextPage(page.get(), kPageSize);
    ShowPageRows(page.get());
    ShowPageButtons(review);
}

void CGameInterface::OnStepButtonsEvent(int16_t item)
{
    const CReviewHandler review = FindReviewHandler();
    if (review.m_recap)
    {
        if (item == kNextItem)
            review.m_recap->StepForward();
        else if (item == kPreviousItem)
            review.m_recap->StepBack();
        ShowItem(kStepMenu, 0, true);
        ShowItem(kStepMenu, kPreviousItem, review.m_recap->GetReplayPosition() > 1);
        ShowItem(kStepMenu, kNextItem,
                 review.m_recap->GetReplayPosition() < review.m_recap->GetRecordedMoveCount());
        ShowPageButtons(review);
        return;
    }
    CPlaySurface* surface = ScreenPlaySurface();
    if (!surface || !surface->m_board)
        return;
    if (item == kNextItem)
        surface->m_board->NextWordPage();
    else if (item == kPreviousItem)
        surface->m_board->PreviousWordPage();
}

void CGameInterface::SetRecapStepButtons(bool back, bool forward, bool shown)
{
    ShowItem(kStepMenu, kPreviousItem, back);
    ShowItem(kStepMenu, kNextItem, forward);
    ShowItem(kStepMenu, 0, shown);
}
