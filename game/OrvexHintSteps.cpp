#include "game/AbstractOrvexEventHandler.h"
#include "game/PlayerDatabase.h"
#include "wordgame/GameState.h"
#include "wordgame/Hint.h"
#include "wordgame/HintEngine.h"

void CAbstractOrvexEventHandler::ResetMoveSearch()
{
    for (std::unique_ptr<CHint>& hint : m_hints)
        hint.reset();
    m_currentHint = -1;
}

bool CAbstractOrvexEventHandler::StepMoveSearchDisplay(std::string* text)
{
    const CPlayerRequestPtr& request = m_requests[REQUEST_GET_MOVE].m_player;
    if (!request || !request->m_game)
        return false;
    const bool wholeMoveGiven = m_currentHint >= 0 && m_hints[m_currentHint]->m_final;
    if (!wholeMoveGiven && m_currentHint + 1 < kHintCount)
    {
        const int32_t seat = static_cast<int32_t>(request->Seat());
        const int32_t player = seat < kGameSetupSeats ? m_playerDatabaseIndex[seat] : -1;
        CPlayerDatabase* players = m_context->m_playerDatabase;
        const bool restrict = players ? players->GetFlagB(player) : true;
        CHint* table[kHintCount + 1] = {};
        for (int32_t index = 0; index <= m_currentHint; ++index)
            table[index] = m_hints[index].get();
        CGameState game(*request->m_game);
        GenerateHint(&game, table, m_currentHint + 1, restrict);
        if (!table[m_currentHint + 1])
            return false;
        ++m_currentHint;
        m_hints[m_currentHint].reset(table[m_currentHint]);
    }
    if (m_currentHint < 0)
        return false;
    const CHint& hint = *m_hints[m_currentHint];
    char sentence[kHintTextSize] = {};
    hint.GetText(sentence);
    *text = sentence;
    CHintDisplayRecord record;
    record.m_firstB = hint.m_highlight[HINT_FIRST_COLUMN];
    record.m_firstA = hint.m_highlight[HINT_FIRST_ROW];
    record.m_lastB = hint.m_highlight[HINT_LAST_COLUMN];
    record.m_lastA = hint.m_highlight[HINT_LAST_ROW];
    record.m_direction = hint.m_highlight[HINT_DIRECTION];
    record.m_letter = hint.m_highlight[HINT_RACK_LETTER];
    DiffDisplayState(record);
    if (!hint.m_final)
        return false;
    const CMoveHint* moveHint = dynamic_cast<const CMoveHint*>(&hint);
    m_candidates[0] = moveHint ? moveHint->GetMove() : GetHintBestMove();
    m_hintDisplay = CHintDisplay();
    return true;
}
