// The tutor's step-by-step hints and where the board shows them: the marked rows and columns,
// the typing position once they narrow to one square, and the character's letter.

#include "game/AbstractOrvexEventHandler.h"
#include "game/LexavantBoard.h"
#include "game/OrvexCharacter.h"
#include "game/PlaySurface.h"
#include "game/PlayerDatabase.h"
#include "wordgame/GameState.h"
#include "wordgame/Hint.h"
#include "wordgame/HintEngine.h"

namespace
{
// The bits DiffDisplayState sets for the ends of the ranges: 2 and 4 for first and last row, 8 and
// 16 for first and last column. Direction has bit 1 and is left out, so a hint that gives only a
// direction does not redraw the marks.
constexpr int32_t kChangedRanges = 2 | 4 | 8 | 16;
constexpr int32_t kChangedLetter = 32;

CLexavantBoard* BoardOf(const COrvexHandlerContext* context)
{
    CPlaySurface* surface = context ? context->m_playSurface : nullptr;
    return surface ? surface->m_board : nullptr;
}

// An end of a range that no hint has given yet is the edge of the board.
int32_t First(int32_t value)
{
    return value < 0 ? 0 : value;
}

int32_t Last(int32_t value)
{
    return value < 0 ? kBoardCells - 1 : value;
}
} // namespace

// A new turn's hints start from a board that shows nothing of the last turn's.
void CAbstractOrvexEventHandler::ResetMoveSearch()
{
    // The hints and the index go together: StepMoveSearchDisplay dereferences the entries from 0
    // up to m_currentHint, so -1 has to stand for an empty list.
    for (std::unique_ptr<CHint>& hint : m_hints)
        hint.reset();
    m_currentHint = -1;
    m_hintDisplay = CHintDisplay();
}

// Merges one hint's values into m_hintDisplay and returns a bit for each value taken. A -1 in the
// record means the hint says nothing about that value. A bit is set even when the new value equals
// the stored one.
int32_t CAbstractOrvexEventHandler::DiffDisplayState(const CHintDisplayRecord& record)
{
    int32_t changed = 0;
    CHintDisplay& shown = m_hintDisplay;
    // A range value is taken while its range is not yet settled to one square.
    auto takeRange =
        [&changed](int8_t given, int32_t* stored, int32_t first, int32_t last, int32_t bit)
    {
        // The ends are passed by value at each call, so the call for the last end already sees the
        // new first end. With 3 to 9 stored and 7, 7 given, the first end becomes 7, and as 7
        // differs from 9 the last end becomes 7 too. The range is then settled and later values
        // are ignored.
        if (given != -1 && (*stored == -1 || first != last))
        {
            *stored = given;
            changed |= bit;
        }
    };
    takeRange(record.m_firstB, &shown.m_firstB, shown.m_firstB, shown.m_lastB, 8);
    takeRange(record.m_lastB, &shown.m_lastB, shown.m_firstB, shown.m_lastB, 16);
    takeRange(record.m_firstA, &shown.m_firstA, shown.m_firstA, shown.m_lastA, 2);
    takeRange(record.m_lastA, &shown.m_lastA, shown.m_firstA, shown.m_lastA, 4);
    if (record.m_direction != -1)
    {
        shown.m_direction = record.m_direction;
        changed |= 1;
    }
    if (record.m_letter != -1)
    {
        shown.m_letter = static_cast<uint8_t>(record.m_letter);
        changed |= 32;
    }
    return changed;
}

// Draws from the accumulated state in m_hintDisplay, so DiffDisplayState has to run first; the
// bits merely choose which parts are drawn again.
void CAbstractOrvexEventHandler::ShowHintDisplay(int32_t changed)
{
    const CHintDisplay& shown = m_hintDisplay;
    CLexavantBoard* board = BoardOf(m_context);
    if (board && (changed & kChangedRanges))
    {
        // The old marks go first, because a narrowed range would otherwise leave the wider one
        // marked around it.
        board->ClearMarks();
        board->MarkCells({First(shown.m_firstA), First(shown.m_firstB), Last(shown.m_lastA),
                          Last(shown.m_lastB)});
    }
    CPlaySurface* surface = m_context ? m_context->m_playSurface : nullptr;
    if ((changed & kChangedLetter) && surface && surface->m_character)
        surface->m_character->PlayLetterAnimation(static_cast<char>(shown.m_letter));
    // The tests against 0 matter: two ends still at -1 are equal as well, and an unknown range
    // would pass for a single square.
    const bool oneSquare = shown.m_firstA >= 0 && shown.m_firstA == shown.m_lastA &&
                           shown.m_firstB >= 0 && shown.m_firstB == shown.m_lastB;
    // This does not depend on the changed bits, so the cursor also appears when the square was
    // known earlier and the direction arrives last.
    if (board && shown.m_direction >= 0 && oneSquare)
    {
        // A is a row and B a column of the board in either direction: the typing position is
        // the marked square.
        board->ClearMarks();
        board->SetTypingPosition(shown.m_firstA, shown.m_firstB, shown.m_direction == 1 ? 1 : 0);
        board->ShowWordCursor(true);
    }
}

// Gives the next hint, or repeats the last one when there is none left to give. True means the
// whole move was given and stored in m_candidates[0]. False covers both a partial hint, with the
// text filled, and the cases without a hint, where the text is left as it was.
bool CAbstractOrvexEventHandler::StepMoveSearchDisplay(std::string* text)
{
    const CPlayerRequestPtr& request = m_requests[REQUEST_GET_MOVE].m_player;
    if (!request || !request->m_game)
        return false;
    const bool wholeMoveGiven = m_currentHint >= 0 && m_hints[m_currentHint]->m_final;
    if (!wholeMoveGiven && m_currentHint + 1 < kHintCount)
    {
        const int32_t seat = static_cast<int32_t>(request->Seat());
        // A seat outside the setup seats has no database entry and is looked up as player -1.
        const int32_t player = seat < kGameSetupSeats ? m_playerDatabaseIndex[seat] : -1;
        CPlayerDatabase* players = m_context->m_playerDatabase;
        const bool restrict = players ? players->GetFlagB(player) : true;
        // The table lends the engine the earlier hints, which m_hints goes on owning; the new
        // entry alone changes hands below.
        CHint* table[kHintCount + 1] = {};
        for (int32_t index = 0; index <= m_currentHint; ++index)
            table[index] = m_hints[index].get();
        CGameState game(*request->m_game);
        GenerateHint(&game, table, m_currentHint + 1, restrict);
        // The index has not moved yet, so after a failure the next call tries the same step again.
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
    // The arguments are evaluated before the call, so the state is merged before it is drawn.
    ShowHintDisplay(DiffDisplayState(record));
    if (!hint.m_final)
        return false;
    // A final hint that is not a CMoveHint carries no move of its own, so the engine's best move
    // is taken instead.
    const CMoveHint* moveHint = dynamic_cast<const CMoveHint*>(&hint);
    m_candidates[0] = moveHint ? moveHint->GetMove() : GetHintBestMove();
    // The display state is forgotten but the hints and the index stay, so a further call finds the
    // final hint and gives it again.
    m_hintDisplay = CHintDisplay();
    if (CLexavantBoard* board = BoardOf(m_context))
    {
        board->ClearMarks();
        board->ShowWordCursor(false);
    }
    return true;
}
