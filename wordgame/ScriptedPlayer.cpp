/*
 * Chooses a move by playing candidate words on a scratch copy of the game and keeping the
 * best-scoring one that is accepted. ChooseScriptedMove goes through the lines across and then
 * down, works out which letters fit each square, and lets the lexicon hand words to TryWord. A
 * CSearch passed through the callback's argument carries the current line in and the best move
 * out. CScriptedPlayer adds the delay and owns the lexicon cursor, which SetState has to create
 * before GetMove uses it.
 */
#include "wordgame/ScriptedPlayer.h"

#include "wordgame/Event.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/LexiconCursor.h"
#include "wordgame/Move.h"
#include "wordgame/TileCounts.h"

#include <cstring>

namespace
{
// The pointers are borrowed: m_line points at a buffer that lives for one line of the search and
// is set anew for the next.
struct CSearch
{
    CGameState* m_work;
    const char* m_line;
    int32_t m_lineIndex;
    bool m_across;
    const char* m_rack;
    CMove m_best;
    bool m_found = false;
};

// Lays the word's new tiles from the rack, real tiles first and blanks for the rest.
bool MakePlacement(const CSearch& search, const char* word, int32_t position, CMove& move)
{
    TileCounts rack = {};
    CountLetters(rack, search.m_rack);
    // Word indexes of the letters played with blanks, -1 for none. With one a and one blank on the
    // rack, "aa" on two empty squares uses the real a first and gives {1, -1}.
    int8_t blanks[2] = {-1, -1};
    int blankCount = 0;
    int32_t laid = 0;
    const int32_t length = static_cast<int32_t>(std::strlen(word));
    for (int32_t index = 0; index < length; ++index)
    {
        // A tile already on the board takes nothing from the rack and does not count as laid.
        if (search.m_line[position + index] != 0)
            continue;
        ++laid;
        const auto letter = static_cast<unsigned char>(word[index]);
        if (rack[letter] > 0)
            --rack[letter];
        else if (rack[static_cast<unsigned char>(kBlankTile)] > 0 && blankCount < 2)
        {
            --rack[static_cast<unsigned char>(kBlankTile)];
            blanks[blankCount++] = static_cast<int8_t>(index);
        }
        else
            return false;
    }
    const bool emptiesRack = laid == static_cast<int32_t>(std::strlen(search.m_rack));
    move.Set(word, search.m_lineIndex, position, search.m_across, blanks[0], blanks[1], emptiesRack,
             laid);
    return true;
}

// Returns 0 for rejected and accepted words alike; the outcome is passed on only through the
// search record.
int32_t TryWord(const char* word, int32_t position, void* argument)
{
    CSearch& search = *static_cast<CSearch*>(argument);
    CMove move("");
    if (!MakePlacement(search, word, position, move))
        return 0;
    CUndoRecord undo;
    undo.m_line = static_cast<uint32_t>(search.m_lineIndex);
    undo.m_across = search.m_across;
    const int32_t result = search.m_work->DoMove(&move, &undo);
    const bool accepted = result == 0 && !search.m_work->LastMoveFormedInvalidWord();
    // A placement that went through must be taken back even if it formed an invalid word, because
    // the next word is tried on the same copy. The validity check has to come before this.
    if (result == 0)
        search.m_work->UndoPlacement(undo);
    // Only a strictly higher score replaces the best, so the order of the search decides ties.
    if (accepted && (!search.m_found || move.m_score > search.m_best.m_score))
    {
        search.m_best = move;
        search.m_found = true;
    }
    return 0;
}

// A word from the start touches the board only if, before its rack tiles run out, it reaches
// a tile or a square beside one; other starts are not worth a walk of the lexicon.
bool CanReachBoard(const CGameState& game, const char* pattern, int32_t line, int32_t start,
                   bool across, int32_t rackLength)
{
    int32_t empties = 0;
    for (int32_t position = start; position < game.GetBoardSize(); ++position)
    {
        // Tested before the square is counted. With 3 rack tiles and the first anchor 3 squares
        // past the start, the third empty square ends the scan with false; with 4 tiles the anchor
        // is reached.
        if (pattern[position] != 0 || game.IsAnchor(line, position, across))
            return true;
        if (++empties >= rackLength)
            return false;
    }
    return false;
}

// The letters each empty square of the line takes so that the word across it is one too.
void CrossCheckMasks(const CGameState& game, CLexiconCursor& lexicon, const char* rack,
                     const char* pattern, int32_t line, bool across, uint32_t* masks)
{
    constexpr uint32_t kEveryLetter = (1u << 26) - 1;
    TileCounts counts = {};
    CountLetters(counts, rack);
    for (int32_t position = 0; position < game.GetBoardSize(); ++position)
    {
        masks[position] = kEveryLetter;
        // Occupied squares and squares with no tile beside them keep the full mask, since no
        // crossing word limits them.
        if (pattern[position] != 0 || !game.HasTileBeside(line, position, across))
            continue;
        char cross[2 * kMaxBoardSize + 2] = {};
        game.GetCrossPattern(cross, line, position, across);
        // Starts from no letters, so a square where nothing fits stays closed. If only a and d
        // fit, bits 0 and 3 give 9.
        masks[position] = 0;
        for (const char* fit = lexicon.WalkPrefix(cross, counts); *fit != 0; ++fit)
        {
            if (*fit >= 'a' && *fit <= 'z')
                masks[position] |= 1u << (*fit - 'a');
        }
    }
}
} // namespace

CScriptedPlayer::CScriptedPlayer(int32_t strength, uint32_t delayMs)
    : m_strength(strength), m_delayMs(delayMs)
{
}

CScriptedPlayer::~CScriptedPlayer() = default;

std::unique_ptr<CScriptedPlayer> CreateScriptedPlayer(int32_t strength, uint32_t delayMs)
{
    return std::make_unique<CScriptedPlayer>(strength, delayMs);
}

void CScriptedPlayer::SetState(bool rulesChanged)
{
    // Without rules a default cursor is made, so that GetMove still has one to dereference.
    if (rulesChanged || !m_lexicon)
        m_lexicon.reset(m_rules != nullptr ? m_rules->NewLexiconCursor() : new CLexiconCursor());
}

int32_t CScriptedPlayer::GetMove(CMove* answer, CEvent* endOfMove, CEvent* endOfGame)
{
    if (m_delayMs > 0)
    {
        CEvent* events[] = {endOfMove, endOfGame};
        // If an event ends the wait before the delay is over, the answer is left untouched. The
        // return value is 0 either way, so it does not tell the caller which happened. With no
        // delay the events are not looked at.
        if (WaitForEvents(events, 2, m_delayMs) != PLAT_WAIT_TIMEOUT)
            return 0;
    }
    *answer = ChooseScriptedMove(*m_game, m_seat, *m_lexicon);
    return 0;
}

bool CScriptedPlayer::GetChallenge(CEvent*, CEvent*)
{
    return false;
}

CMove ChooseScriptedMove(const CGameState& game, int32_t seat, CLexiconCursor& lexicon)
{
    // The game is const, so words are played and undone on this copy, while patterns and anchors
    // are read from the original.
    CGameState work(game);
    const char* rack = game.GetRack(seat);
    CSearch search{&work, nullptr, 0, true, rack, CMove(""), false};
    const int32_t size = game.GetBoardSize();
    const bool boardEmpty = game.IsBoardEmpty();
    const int32_t rackLength = static_cast<int32_t>(std::strlen(rack));
    const CGameRules* rules = game.GetRules();
    // Across is searched first, so it wins a tie against a down move.
    for (const bool across : {true, false})
    {
        for (int32_t line = 0; line < size; ++line)
        {
            // An opening play lies across the start line.
            if (boardEmpty && (!across || line != rules->m_startLine))
                continue;
            char pattern[kLexiconWordBufferSize] = {};
            game.GetLine(pattern, line, across);
            search.m_line = pattern;
            search.m_lineIndex = line;
            search.m_across = across;
            uint32_t masks[kMaxBoardSize];
            CrossCheckMasks(game, lexicon, rack, pattern, line, across, masks);
            for (int32_t start = 0; start < size; ++start)
            {
                // A word starting right after a tile would leave that tile out of the word it
                // forms; the start is covered from the tile's own square or earlier.
                if (start > 0 && pattern[start - 1] != 0)
                    continue;
                // An empty board has no tile to reach, so the test applies only once something has
                // been played.
                if (!boardEmpty && !CanReachBoard(game, pattern, line, start, across, rackLength))
                    continue;
                // Counted afresh for each start, so nothing carries over from the walk before.
                TileCounts counts = {};
                CountLetters(counts, rack);
                lexicon.EnumerateFrom(counts, pattern, TryWord, &search, start, masks, false, size);
            }
        }
    }
    if (search.m_found)
        return search.m_best;
    CMove fallback("");
    fallback.InitTiles(game.CanExchangeNow() ? rack : "");
    return fallback;
}
