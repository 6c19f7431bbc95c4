/*
 * Serves a trainee's analysis page by page as plain text written into the caller's buffer.
 * NextPage and PreviousPage move the page number and leave the text to BuildPage, which asks
 * AnalyzePlay and learns from its result whether more pages follow. StartMiniGame comes first, as
 * it seats the trainee whose name the analysis is looked up by.
 */
#include "game/OrvexProfessorEventHandler.h"

#include "game/GameInterface.h"
#include "game/LexavantCursor.h"
#include "game/PlaySurface.h"
#include "wordgame/ErrorAnalysis.h"

#include <cstdio>

COrvexProfessorEventHandler::COrvexProfessorEventHandler(COrvexHandlerContext* context)
    : COrvexSchoolEventHandler(context, "COrvexProfessorEventHandler")
{
    m_miniGameMode = 6;
    m_gameInProgress = 0;
}

void COrvexProfessorEventHandler::StartMiniGame(int32_t playerId)
{
    m_gameInProgress = 0;
    m_page = 0;
    m_lastPage = false;
    SeatTrainee(playerId, false);
    if (CPlaySurface* surface = m_context->m_playSurface; surface && surface->m_cursor)
        surface->m_cursor->SetHeldTile(0);
    if (IGameInterface* ui = m_context->m_interface)
    {
        ui->ShowReviewText();
        ui->SetTrainingGameBar(6);
        ui->SetGameBarPhase(8);
    }
    ShowModeHint();
}

void COrvexProfessorEventHandler::BuildPage(char* buffer, int32_t size)
{
    if (!buffer || size <= 0)
        return;
    buffer[0] = 0;
    // A result of -1 means the text did not fit, and m_lastPage then keeps its value; 0 marks the
    // last page.
    const int32_t next = AnalyzePlay(m_context->m_services, GetTraineeName().c_str(), m_page,
                                     buffer, static_cast<uint32_t>(size));
    if (next == -1)
        std::snprintf(buffer, static_cast<size_t>(size), "%s",
                      "Buffer To Small for Professor Orvex");
    else
        m_lastPage = next == 0;
}

void COrvexProfessorEventHandler::NextPage(char* buffer, int32_t size)
{
    // The analysis has no page after the last.
    if (!m_lastPage)
        ++m_page;
    BuildPage(buffer, size);
}

void COrvexProfessorEventHandler::PreviousPage(char* buffer, int32_t size)
{
    // On page 0 the same page is built again.
    if (m_page > 0)
        --m_page;
    BuildPage(buffer, size);
}
