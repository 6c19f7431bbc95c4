/*
 * Applies one move to the game state and answers with a result code; a code other than
 * MOVE_APPLIED leaves the board, racks, last words and move list as they were. DoMove picks the
 * handler by kind of move. A placement is checked against the board, laid tile by tile, scored
 * from the laid board and only then paid for from the rack, so a late refusal has to roll the
 * squares back. The words it forms are collected in m_lastWords, main word first, and a later
 * challenge judges those. A challenge that succeeds withdraws the play and rebuilds the state by
 * replaying the move list.
 */
#include "wordgame/GameState.h"

#include <algorithm>
#include <cstring>
#include <limits>

// The sums of one placement as its tiles are laid.
struct CGameState::CPlacement
{
    // Product of the word multipliers under newly laid tiles, so it starts at 1 and not 0. It
    // applies to the main word; a cross word takes just the multiplier of its own new square.
    int32_t m_wordMultiplier = 1;
    int32_t m_mainSum = 0;
    // Cross words are added here already multiplied, which is why DoPlacement adds this sum after
    // multiplying the main word.
    int32_t m_crossTotal = 0;
    // Tile heights along the main word, counting old and new tiles. The stacking game scores by
    // these instead of letter values.
    int32_t m_heightSum = 0;
    int32_t m_bonusCount = 0;
    int32_t m_laid = 0;
    bool m_touches = false;
    // True while no square of the main word is more than one tile high; the stacking game then
    // doubles the score.
    bool m_singleTiles = true;
    // Tiles the play takes from the rack, indexed by tile code. A blank is counted as kBlankTile
    // and not as the letter it shows, because the rack holds it as a blank.
    uint16_t m_used[kTileCodes] = {};
    // The squares as they were before each tile was laid, for RestoreSquares when the play is
    // refused.
    std::vector<CSquareBackup> m_squares;
};

namespace
{
// Words that take a final s without being plurals of the word before it.
constexpr const char* kPluralExceptions[] = {"ers", "his", "its", "yes", "alas", "odds"};

bool IsLetter(char c)
{
    return c >= 'a' && c <= 'z';
}

bool IsTileByte(char c)
{
    // The cast matters where char is signed: a byte of 128 or more would be negative and slip
    // under kTileCodes. Zero is excluded because it ends the text.
    return c != 0 && static_cast<unsigned char>(c) < kTileCodes;
}

unsigned char Code(char c)
{
    return static_cast<unsigned char>(c);
}

void AppendBounded(char* text, size_t size, char c)
{
    // A full buffer drops the character and stays terminated: a size of 4 holds three characters
    // and the closing zero. A buffer without a zero gives length equal to size and is left alone.
    const size_t length = ::strnlen(text, size);
    if (length + 1 < size)
    {
        text[length] = c;
        text[length + 1] = 0;
    }
}

// Limits a score to what m_score can hold: 40000 becomes 32767, where a plain cast would give
// -25536.
int16_t ClampScore(int32_t score)
{
    return static_cast<int16_t>(std::clamp<int32_t>(score, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}
} // namespace

int32_t CGameState::DoMove(CMove* move, CUndoRecord* undo)
{
    if (move->IsAdjustment())
    {
        AppendMove(*move);
        return MOVE_APPLIED;
    }
    if (move->IsChallenge())
        return DoChallenge(*move);
    // A cleared game has no seat to play.
    if (m_rules == nullptr || m_playerCount <= 0)
        return MOVE_TILES_NOT_ON_RACK;
    // Turns pass round by move count, so in a game of two the fifth record (count 4) belongs to
    // seat 0. This works because lost and dropped turns are appended as records too.
    const int32_t seat = m_moveCount % m_playerCount;
    char lastWords[kMaxLastWords][kMoveWordSize];
    // The handlers overwrite m_lastWords before they know whether the move stands. This copy lets
    // a refused move leave the previous play open to challenge.
    std::memcpy(lastWords, m_lastWords, sizeof lastWords);
    const int32_t lastWordCount = m_lastWordCount;
    // Dropped and lost turns keep the words, since the play before them may still be challenged.
    if (!move->IsDroppedTurn() && !move->IsLostTurn())
        m_lastWordCount = 0;
    // A withdrawn play comes here when the list is replayed. It keeps its place in the turn order
    // but lays nothing and takes no tiles.
    if (move->m_withdrawn)
    {
        AppendMove(*move);
        return MOVE_APPLIED;
    }
    if (move->IsLostTurn())
    {
        CPlayerRecord& player = m_players[seat];
        move->SetLeave(player.m_rack);
        // Serving a lost turn removes the newest pending entry. A lost turn with none pending is
        // still recorded.
        if (player.m_pendingLostTurnCount > 0)
            --player.m_pendingLostTurnCount;
        AppendMove(*move);
        return MOVE_APPLIED;
    }
    int32_t result;
    if (m_rules->IsSchoolRound())
        result = DoTrainingWord(move);
    else if (!move->IsPlacement() && !move->IsNoChallenge())
    {
        // An empty word is a pass: no tiles are counted, so TakeTiles changes no tile in the rack
        // but still records the move and adds any drawn tiles.
        const int32_t given = move->GetWordLength();
        const bool oneTileOnly =
            m_rules->m_gameType == GAME_STACKING || m_rules->m_gameType == GAME_TERRITORY;
        if (oneTileOnly && given > 1)
            result = MOVE_EXCHANGE_TOO_LARGE;
        else if (!std::all_of(move->m_word, move->m_word + given, IsTileByte))
            result = MOVE_TILES_NOT_ON_RACK;
        else
        {
            // This table has kTileCodes entries, hence the refusal of bytes outside that range
            // before the letters are counted.
            uint16_t tiles[kTileCodes] = {};
            AddLetters(tiles, move->m_word, false);
            result = TakeTiles(move, undo, seat, tiles);
        }
    }
    else
        result = DoPlacement(move, undo, seat);
    if (result != MOVE_APPLIED)
    {
        std::memcpy(m_lastWords, lastWords, sizeof lastWords);
        m_lastWordCount = lastWordCount;
    }
    return result;
}

int32_t CGameState::DoChallenge(const CMove& challenge)
{
    if (m_moveCount == 0 || m_rules == nullptr)
        return MOVE_NOTHING_TO_CHALLENGE;
    const int32_t played = FindLastTurn();
    if (played < 0)
        return MOVE_NOTHING_TO_CHALLENGE;
    CMove& play = *m_moves[played];
    // A play that formed no words, or whose challenge is already settled, cannot be challenged:
    // a second failed challenge would cost a turn for nothing.
    if (m_lastWordCount == 0 || play.m_withdrawn || play.m_challengedBy >= 0)
        return MOVE_NOTHING_TO_CHALLENGE;
    bool refused = false;
    // One refused word is enough to bring the whole play down. The search starts with the cross
    // words found last and reaches the main word at index 0 at the end.
    for (int32_t index = m_lastWordCount - 1; index >= 0 && !refused; --index)
        refused = !m_rules->IsWordAccepted(m_lastWords[index]);
    if (!refused)
    {
        // Marking the play settles it against a second challenge, and also lets DoPlacement charge
        // the lost turn again when the list is replayed.
        play.m_challengedBy = challenge.m_challenger;
        if (m_rules->m_loseTurnOnFailedChallenge)
            AddPendingLostTurn(challenge.m_challenger, played);
        return MOVE_APPLIED;
    }
    // Rebuilt by replaying the whole list: the withdrawn play is appended unchanged, and the lost
    // and dropped turns after it are served again, so nobody loses a turn twice.
    play.MarkWithdrawn();
    ReplayTo(m_moveCount);
    m_lastWordCount = 0;
    return MOVE_APPLIED;
}

void CGameState::AddPendingLostTurn(int32_t seat, int32_t playIndex)
{
    // The referee's own challenges name the seat after the last; it loses no turns.
    if (seat < 0 || seat >= m_playerCount)
        return;
    CPlayerRecord& player = m_players[seat];
    // Lost turns beyond kMaxPendingLostTurns are not recorded, which keeps the count within the
    // array.
    if (player.m_pendingLostTurnCount < kMaxPendingLostTurns)
        player.m_pendingLostTurns[player.m_pendingLostTurnCount++] =
            static_cast<uint32_t>(playIndex);
}

int32_t CGameState::DoPlacement(CMove* move, CUndoRecord* undo, int32_t seat)
{
    const int32_t size = GetBoardSize();
    const int32_t length = move->GetWordLength();
    const int32_t line = move->m_line;
    const int32_t start = move->m_start;
    const bool across = move->m_across != 0;
    // The main word takes slot 0 before any tile is laid, because ScoreCrossWord appends cross
    // words from slot 1 on while LayTiles runs.
    std::memcpy(m_lastWords[0], move->m_word, kMoveWordSize);
    m_lastWordCount = 1;
    const bool territory = m_rules->m_gameType == GAME_TERRITORY;
    // Must be read before LayTiles changes the owners: the score of a territory play is the change
    // in balance, so going from 3 ahead to 10 ahead scores 7.
    const int32_t balanceBefore = territory ? TerritoryBalance(seat) : 0;
    // Line and start come from the move unchecked, so they are tested before anything looks at the
    // board. An empty word gets its own answer even with a position off the board.
    if (line < 0 || line >= size || start < 0 || start >= size)
        return length == 0 ? MOVE_LAYS_NO_TILE : MOVE_OFF_BOARD;
    // The word must start where the run of tiles starts; otherwise the board would read a longer
    // word than the one given.
    if (IsOccupied(line, start - 1, across))
        return MOVE_SQUARE_BEFORE_OCCUPIED;
    if (ContradictsBoard(move->m_word, line, start, across))
        return MOVE_CONTRADICTS_LINE;
    // CheckPluralRule can also answer PLURAL_DOWN_BESIDE, which does not refuse a play here.
    if (CheckPluralRule(move->m_word, line, start, across) == MOVE_ONLY_PLURAL)
        return MOVE_ONLY_PLURAL;
    if (length == 0)
        return MOVE_LAYS_NO_TILE;
    if (!std::all_of(move->m_word, move->m_word + length, IsLetter))
        return MOVE_TILES_NOT_ON_RACK;

    CPlacement placement;
    // From here the board changes. The old lengths are enough to undo the tile texts, since
    // LayTiles only appends to them.
    const uint32_t undoEntries = undo ? undo->m_entryCount : 0;
    const size_t boardTiles = std::strlen(m_boardTiles);
    const size_t placedTiles = ::strnlen(m_players[seat].m_placedTiles, kPlacedTilesSize);
    int32_t result = LayTiles(move, undo, seat, &placement);
    if (result == MOVE_APPLIED && placement.m_laid == 0)
        result = MOVE_LAYS_NO_TILE;
    if (result == MOVE_APPLIED && IsOccupied(line, start + length, across))
        result = MOVE_SQUARE_AFTER_OCCUPIED;
    // A play that touches a tile skips the first-play rules. One that touches none is allowed only
    // as the opening play.
    if (result == MOVE_APPLIED && !placement.m_touches)
        result = CheckFirstPlay(*move, placement.m_laid);
    if (result == MOVE_APPLIED)
    {
        int32_t base = placement.m_mainSum;
        if (m_rules->m_gameType == GAME_STACKING)
        {
            // Five squares of height 1 with one bonus letter give (5 + 1) * 2 = 12. If one of them
            // has height 2, the base is the plain sum of heights, 6, and the bonus letter counts
            // for nothing.
            base = placement.m_heightSum;
            if (placement.m_singleTiles)
                base = (placement.m_heightSum + placement.m_bonusCount) * 2;
        }
        int32_t score = placement.m_wordMultiplier * base + placement.m_crossTotal;
        // Counts tiles laid, not word length: an eight-letter word using two tiles already on the
        // board lays 6 and earns no bonus.
        if (placement.m_laid >= 7)
            score += m_rules->m_bingoBonus;
        if (territory)
            score = TerritoryBalance(seat) - balanceBefore;
        move->m_score = ClampScore(score);
        // The rack is charged last because LayTiles has to find out first which letters are
        // already on the board and cost nothing.
        result = TakeTiles(move, undo, seat, placement.m_used);
    }
    if (result != MOVE_APPLIED)
    {
        RestoreSquares(placement.m_squares);
        m_boardTiles[boardTiles] = 0;
        m_players[seat].m_placedTiles[placedTiles] = 0;
        if (undo)
        {
            // Entries written by this attempt are dropped, so a caller's undo record never
            // describes squares that were put back.
            undo->m_entryCount = undoEntries;
            undo->m_rackChanged = 0;
        }
        return result;
    }
    // A replayed play whose challenge failed costs its challenger a turn again.
    if (m_rules->m_loseTurnOnFailedChallenge && move->m_challengedBy >= 0)
        AddPendingLostTurn(move->m_challengedBy, m_moveCount - 1);
    return MOVE_APPLIED;
}

// Lays the word from its start and gathers the sums in placement. It may return with part of the
// word on the board; DoPlacement then puts the squares back.
int32_t CGameState::LayTiles(CMove* move, CUndoRecord* undo, int32_t seat, CPlacement* placement)
{
    const int32_t size = GetBoardSize();
    const int32_t line = move->m_line;
    const bool across = move->m_across != 0;
    const bool territory = m_rules->m_gameType == GAME_TERRITORY;
    const bool addsOwnScore =
        m_rules->m_gameType == GAME_STANDARD || m_rules->m_gameType == GAME_MOVE_LIMIT;
    if (undo)
    {
        undo->m_line = static_cast<uint32_t>(line);
        undo->m_across = across ? 1 : 0;
    }
    for (int32_t index = 0; move->m_word[index] != 0; ++index)
    {
        const int32_t position = move->m_start + index;
        if (position >= size)
            return MOVE_OFF_BOARD;
        const int32_t row = across ? line : position;
        const int32_t column = across ? position : line;
        const char letter = move->m_word[index];
        const int32_t value = m_rules->m_letterValue[Code(letter)];
        // The same letter is already there, so no tile is used. It scores its face value, or
        // nothing if it is a blank, and its square's multipliers do not count again.
        if (m_letters[row][column] == Code(letter))
        {
            placement->m_touches = true;
            if (!m_blank[row][column])
                placement->m_mainSum += value;
            placement->m_heightSum += m_height[row][column];
            placement->m_singleTiles = placement->m_singleTiles && m_height[row][column] == 1;
            continue;
        }
        const bool covers = m_letters[row][column] != 0;
        placement->m_touches = placement->m_touches || covers;
        // With a limit of 1 this refuses any different letter on an occupied square; higher limits
        // allow covering until the stack is full.
        if (m_height[row][column] >= m_rules->m_stackLimit)
            return MOVE_SQUARE_FULL;
        if (std::strchr(m_rules->m_bonusLetters, letter))
            ++placement->m_bonusCount;
        // Multipliers count for the first tile on a square, so a tile that covers another gets 1
        // for both.
        const int32_t wordMultiplier = covers ? 1 : m_rules->m_wordMultiplier[row][column];
        const int32_t letterMultiplier = covers ? 1 : m_rules->m_letterMultiplier[row][column];
        placement->m_wordMultiplier *= wordMultiplier;
        // Has to come before the writes below, or the backup would hold the new tile.
        placement->m_squares.push_back({row, column, m_letters[row][column], m_blank[row][column],
                                        m_height[row][column], m_owner[row][column]});
        if (undo && undo->m_entryCount < kMaxUndoEntries)
            undo->m_entries[undo->m_entryCount++] = {static_cast<uint32_t>(position),
                                                     m_letters[row][column]};
        m_letters[row][column] = Code(letter);
        ++m_height[row][column];
        // Letters in the rules' letter set belong to nobody: owner -1 matches no seat in
        // TerritoryCount.
        m_owner[row][column] = static_cast<int16_t>(m_rules->IsInLetterSet(letter) ? -1 : seat);
        int32_t tileScore = 0;
        if (index == move->m_blank1 || index == move->m_blank2)
        {
            m_blank[row][column] = 1;
            ++placement->m_used[Code(kBlankTile)];
            AppendBounded(m_boardTiles, kBoardTilesSize, kBlankTile);
        }
        else
        {
            m_blank[row][column] = 0;
            ++placement->m_used[Code(letter)];
            tileScore = value * letterMultiplier;
            placement->m_mainSum += tileScore;
            if (territory)
                AppendBounded(m_players[seat].m_placedTiles, kPlacedTilesSize, letter);
            else
                AppendBounded(m_boardTiles, kBoardTilesSize, letter);
        }
        ++placement->m_laid;
        // The tile must be on the board by now, as ScoreCrossWord reads the new letter and height
        // from it.
        if (HasTileBeside(line, position, across))
        {
            placement->m_touches = true;
            int32_t cross = ScoreCrossWord(line, position, across);
            // ScoreCrossWord leaves out the new tile's value, which is added here with its letter
            // multiplier. Neighbours worth 4 and a tile worth 3 on a doubled letter give 4 + 6 =
            // 10.
            if (addsOwnScore)
                cross += tileScore;
            placement->m_crossTotal += cross * wordMultiplier;
        }
        placement->m_heightSum += m_height[row][column];
        placement->m_singleTiles = placement->m_singleTiles && m_height[row][column] == 1;
    }
    return MOVE_APPLIED;
}

void CGameState::RestoreSquares(const std::vector<CSquareBackup>& squares)
{
    // Newest first, so that a square listed twice would end with its earliest state.
    for (auto square = squares.rbegin(); square != squares.rend(); ++square)
    {
        m_letters[square->m_row][square->m_column] = square->m_letter;
        m_blank[square->m_row][square->m_column] = square->m_blank;
        m_height[square->m_row][square->m_column] = square->m_height;
        m_owner[square->m_row][square->m_column] = square->m_owner;
    }
}

int32_t CGameState::CheckFirstPlay(const CMove& move, int32_t laid) const
{
    // Passes, exchanges, withdrawn plays and dropped turns leave the board open for a first play;
    // any other record means this one should have touched a tile.
    for (int32_t index = 0; index < m_moveCount; ++index)
    {
        const CMove& record = *m_moves[index];
        if (!record.IsPassOrExchange() && !record.m_withdrawn && !record.IsDroppedTurn())
            return MOVE_TOUCHES_NOTHING;
    }
    if (laid == 1)
        return MOVE_ONE_TILE_FIRST;
    const int32_t centre = GetBoardSize() / 2;
    const bool strict =
        m_rules->m_gameType == GAME_STANDARD || m_rules->m_gameType == GAME_MOVE_LIMIT;
    const int32_t end = move.m_start + move.GetWordLength();
    const bool onLine = move.m_line == centre || (!strict && move.m_line == centre - 1);
    if (!onLine || move.m_start > centre || (strict ? end <= centre : end < centre))
        return MOVE_MISSES_CENTRE;
    return MOVE_APPLIED;
}

// Takes the used tiles from the rack, notes what is left, adds the drawn tiles and records the
// move. It works on counts until the tiles are known to suffice, so a refusal changes nothing.
int32_t CGameState::TakeTiles(CMove* move, CUndoRecord* undo, int32_t seat, const uint16_t* used)
{
    CPlayerRecord& player = m_players[seat];
    int32_t rack[kTileCodes] = {};
    for (const char* tile = player.m_rack; *tile; ++tile)
    {
        if (Code(*tile) < kTileCodes)
            ++rack[Code(*tile)];
    }
    // Tiles whose letter the holder cannot know stand in for whatever the rack lacks.
    int32_t& unknown = rack[Code(kUnknownTile)];
    for (int32_t code = kTileCodes - 1; code >= 0; --code)
    {
        if (used[code] <= rack[code])
        {
            rack[code] -= used[code];
            continue;
        }
        // With one s on the rack and two needed, the shortfall is 1 and is taken from the unknown
        // tiles; if too few of those remain, the move is refused.
        const int32_t shortfall = used[code] - rack[code];
        rack[code] = 0;
        if (unknown < shortfall)
            return MOVE_TILES_NOT_ON_RACK;
        unknown -= shortfall;
    }
    if (undo)
        undo->m_rackChanged = 1;
    uint16_t left[kTileCodes];
    for (int32_t code = 0; code < kTileCodes; ++code)
        left[code] = static_cast<uint16_t>(rack[code]);
    char leave[kRackSize];
    LettersToString(left, leave, sizeof leave);
    // The leave is stored before the drawn tiles go on the rack, so it shows what the player kept.
    move->SetLeave(leave);
    std::memcpy(player.m_rack, leave, sizeof leave);
    if (move->m_drawnValid)
    {
        for (int32_t index = 0; index < move->GetDrawnCount(); ++index)
            AppendBounded(player.m_rack, kRackSize, move->m_drawn[index]);
    }
    AppendMove(*move);
    return MOVE_APPLIED;
}

void CGameState::UndoPlacement(const CUndoRecord& undo)
{
    if (m_rules == nullptr || m_playerCount <= 0)
        return;
    // Stepping the count back first makes GetSeatOnTurn name the player whose play is being
    // undone.
    if (undo.m_rackChanged && m_moveCount > 0)
        --m_moveCount;
    const int32_t seat = GetSeatOnTurn();
    const int32_t line = static_cast<int32_t>(undo.m_line);
    const bool across = undo.m_across != 0;
    const uint32_t entries = std::min<uint32_t>(undo.m_entryCount, kMaxUndoEntries);
    for (uint32_t entry = entries; entry-- > 0;)
    {
        const int32_t position = static_cast<int32_t>(undo.m_entries[entry].m_position);
        const int32_t row = across ? line : position;
        const int32_t column = across ? position : line;
        if (!IsOnBoard(row, column))
            continue;
        // Read before the square is overwritten. A blank goes back to the rack as a blank, not as
        // the letter it stood for.
        const char tile =
            m_blank[row][column] ? kBlankTile : static_cast<char>(m_letters[row][column]);
        m_letters[row][column] = undo.m_entries[entry].m_letter;
        m_blank[row][column] = 0;
        if (m_height[row][column] > 0)
            --m_height[row][column];
        const size_t length = std::strlen(m_boardTiles);
        if (length > 0)
            m_boardTiles[length - 1] = 0;
        if (undo.m_rackChanged)
            AppendBounded(m_players[seat].m_rack, kRackSize, tile);
    }
}

// Looks for a run of two or more occupied squares under the word where no letter agrees. Laying
// "cones" over "at" at its third and fourth letters compares n with a and e with t, so it
// contradicts; one agreeing letter would let it pass.
bool CGameState::ContradictsBoard(const char* word, int32_t line, int32_t start, bool across) const
{
    const int32_t size = GetBoardSize();
    const int32_t length = static_cast<int32_t>(::strnlen(word, kMoveWordSize));
    int32_t index = 0;
    while (index < length && start + index < size)
    {
        if (!IsOccupied(line, start + index, across))
        {
            ++index;
            continue;
        }
        int32_t end = index;
        bool matches = false;
        while (end < length && start + end < size && IsOccupied(line, start + end, across))
        {
            matches = matches || LetterAt(line, start + end, across) == Code(word[end]);
            ++end;
        }
        // A single mismatching tile is left to the stack-limit check.
        if (end - index >= 2 && !matches)
            return true;
        index = end;
    }
    return false;
}

int32_t CGameState::CheckPluralRule(const char* word, int32_t line, int32_t start,
                                    bool across) const
{
    const int32_t length = static_cast<int32_t>(::strnlen(word, kMoveWordSize));
    int32_t index = 0;
    // Skips the letters already on the board, so index stops at the first square the play would
    // change.
    while (index < length && LetterAt(line, start + index, across) == Code(word[index]))
        ++index;
    if (index == length)
        return 0;
    const int32_t position = start + index;
    const bool finalS = word[index] == 's' && index == length - 1;
    // The play only adds an s to a word that is there, as in "cats" on "cat". Length above 2 also
    // ensures that word[index - 1] exists. A tile beside the s lifts the rule, since it then forms
    // a cross word as well.
    if (finalS && m_rules && !m_rules->m_pluralsAllowed && !IsOccupied(line, position, across) &&
        length > 2 && !std::strchr("sxzj", word[index - 1]) &&
        !HasTileBeside(line, position, across) &&
        std::none_of(std::begin(kPluralExceptions), std::end(kPluralExceptions),
                     [word](const char* exception) { return std::strcmp(word, exception) == 0; }))
        return MOVE_ONLY_PLURAL;
    if (!across && HasTileBeside(line, position, across))
        return PLURAL_DOWN_BESIDE;
    return 0;
}

// Finds the cross word through the new tile, stores it for a challenge and returns its score
// without the square's word multiplier.
int32_t CGameState::ScoreCrossWord(int32_t line, int32_t position, bool across)
{
    // The cross word runs the other way, on the line of the new tile's position.
    const int32_t crossLine = position;
    const bool crossAcross = !across;
    int32_t first = line;
    // Both walks end at the first square IsOccupied denies, so it must also deny squares off the
    // board.
    while (IsOccupied(crossLine, first - 1, crossAcross))
        --first;
    int32_t last = line;
    while (IsOccupied(crossLine, last + 1, crossAcross))
        ++last;
    char word[kMoveWordSize] = {};
    int32_t sum = 0;
    int32_t heights = 0;
    bool singleTiles = true;
    for (int32_t square = first; square <= last; ++square)
    {
        const int32_t row = crossAcross ? crossLine : square;
        const int32_t column = crossAcross ? square : crossLine;
        word[square - first] = static_cast<char>(m_letters[row][column]);
        heights += m_height[row][column];
        singleTiles = singleTiles && m_height[row][column] == 1;
        if (square != line && !m_blank[row][column])
            sum += m_rules->m_letterValue[m_letters[row][column] & 127];
    }
    if (m_lastWordCount < kMaxLastWords)
        std::memcpy(m_lastWords[m_lastWordCount++], word, sizeof word);
    if (m_rules->m_gameType != GAME_STACKING)
        return sum;
    const int32_t newRow = across ? line : position;
    const int32_t newColumn = across ? position : line;
    // Heights include the new tile: three single tiles with a new q give 3 * 2 + 2 = 8.
    return heights * (singleTiles ? 2 : 1) + (m_letters[newRow][newColumn] == 'q' ? 2 : 0);
}

int32_t CGameState::TerritoryCount(int32_t seat) const
{
    if (seat < 0)
        return 0;
    const int32_t size = GetBoardSize();
    int32_t count = 0;
    for (int32_t row = 0; row < size; ++row)
    {
        for (int32_t column = 0; column < size; ++column)
        {
            if (m_owner[row][column] != seat)
                continue;
            const bool vertical = GetLetter(row - 1, column) || GetLetter(row + 1, column);
            const bool horizontal = GetLetter(row, column - 1) || GetLetter(row, column + 1);
            // An owned square counts double when it has neighbours in both directions, that is,
            // where two words cross.
            count += vertical && horizontal ? 2 : 1;
        }
    }
    return count;
}

int32_t CGameState::TerritoryBalance(int32_t seat) const
{
    // The other seat is 1 - seat, so this holds for two players, seats 0 and 1.
    return TerritoryCount(seat) - TerritoryCount(1 - seat);
}
