#include "wordgame/OrvexMoveGenerator.h"

#include "wordgame/OrvexPlayer.h"

#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/LexiconCursor.h"
#include "wordgame/OrvexBoardCache.h"
#include "wordgame/RackEvaluator.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int32_t kRackTiles = 7;
constexpr uint32_t kAllLetters = 0xFFFFFFFFu;
constexpr int32_t kNoSquareYet = 3000;

unsigned char Code(char c)
{
    return static_cast<unsigned char>(c) & 127;
}

uint32_t LetterBit(char letter)
{
    return letter >= 'a' && letter <= 'z' ? 1u << (letter - 'a') : 0;
}

struct Square
{
    int32_t row;
    int32_t column;
};

Square SquareOf(int32_t line, int32_t position, bool across)
{
    return across ? Square{line, position} : Square{position, line};
}
} // namespace

int32_t COrvexMoveGenerator::SeatOnTurn() const
{
    return m_gameState->GetSeatOnTurn();
}

void COrvexMoveGenerator::PrepareSearch(const char* rack, int32_t capacity)
{
    std::memset(m_rack, 0, sizeof m_rack);
    std::strncpy(m_rack, rack ? rack : "", kRackTiles);
    m_candidateCapacity = capacity;
    CountLetters(m_rackCounts, m_rack);
    std::memcpy(m_workCounts, m_rackCounts, sizeof m_workCounts);
    std::memset(m_usedCounts, 0, sizeof m_usedCounts);
    m_rackLength = static_cast<int32_t>(std::strlen(m_rack));
    m_unseenCount = m_gameState->GetUnseenTiles(SeatOnTurn(), m_unseenCounts);
    m_unseenText[0] = 0;
    if (m_unseenCount <= 16)
        LettersToString(m_unseenCounts, m_unseenText, sizeof m_unseenText);
    m_rackLetterMask = 0;
    for (const char* c = m_rack; *c; ++c)
        m_rackLetterMask |= *c == kBlankTile ? kAllLetters : LetterBit(*c);
    m_candidateCount = 0;
    m_movesConsidered = 0;
}

float COrvexMoveGenerator::LeaveValue() const
{
    const uint16_t subset = m_evaluator->m_currentSubset;
    return subset < CRackEvaluator::kSubsets ? m_evaluator->m_leaveValue[subset] : 0.0f;
}

void COrvexMoveGenerator::EvaluatePassAndExchange()
{
    CMove& seed = m_candidates[0];
    if (m_gameRules->CanExchange(m_unseenCount, m_gameState->GetPlayerCount()))
    {
        char thrown[20];
        const uint16_t kept = m_evaluator->ChooseExchange(m_evaluator->m_rackString, thrown);
        seed.InitTiles(thrown);
        seed.m_value = (kept < CRackEvaluator::kSubsets ? m_evaluator->m_leaveValue[kept] : 0.0f) +
                       m_exchangeBias;
        if (m_gameState->GetPlayerCount() == 2 && m_gameRules->m_gameType != GAME_TERRITORY &&
            m_unseenCount > kRackTiles)
            seed.m_value += -2.0f * m_evaluator->SumOfSingleValues(thrown) /
                            static_cast<float>(m_unseenCount - kRackTiles);
        if (m_gameState->IsBoardEmpty())
            seed.m_value += m_evaluator->m_first[0];
        seed.m_rackSlots = kept;
    }
    else
    {
        seed.InitTiles("");
        m_evaluator->m_currentSubset = static_cast<uint16_t>(m_evaluator->m_fullSubset);
        seed.m_value = LeaveValue();
        seed.m_rackSlots = m_evaluator->m_currentSubset;
    }
    seed.m_score = 0;
    m_movesConsidered = 1;
    m_candidateCount = 1;
    m_current.m_score = 0;
    m_current.m_evaluation = seed.m_value;
    m_current.m_blank1 = m_current.m_blank2 = -1;
    m_current.m_tilesPlaced = static_cast<int32_t>(std::strlen(seed.m_word));
}

int32_t COrvexMoveGenerator::OnLineWord(const char* word, int32_t start, void* argument)
{
    static_cast<COrvexMoveGenerator*>(argument)->RecordMove(word, start);
    return 0;
}

int32_t COrvexMoveGenerator::OnFirstMoveWord(const char* word, void* argument)
{
    auto* generator = static_cast<COrvexMoveGenerator*>(argument);
    const int32_t length = static_cast<int32_t>(std::strlen(word));
    const int32_t size = generator->m_gameRules->m_boardSize;
    const int32_t centre = generator->m_gameRules->m_startColumn;
    for (int32_t start = std::max(centre - length + 1, 0); start <= std::min(centre, size - length);
         ++start)
        generator->RecordMove(word, start);
    return 0;
}

void COrvexMoveGenerator::GenerateMoves(AcceptMove accept, const uint32_t* lineMasks,
                                        CSearchContext* context)
{
    if (!m_cursor)
        return;
    const int32_t size = m_gameRules->m_boardSize;
    if (m_gameState->IsBoardEmpty())
    {
        // The first move lies across the start square; vertical openings mirror these.
        SetAcceptMove(AcceptFirstMove, context);
        m_current.m_across = 1;
        m_current.m_line = m_gameRules->m_startLine;
        m_board->Update(*m_gameState, m_cursor);
        ReadLineSquares(&m_lineSquares, m_current.m_line, true, 0);
        m_cursor->EnumerateAnagrams(m_workCounts, OnFirstMoveWord, this);
        m_lineSquares.m_valid = false;
        return;
    }
    SetAcceptMove(accept, context);
    // A reply table, the longest single generation of a search, heeds a halt line by line; after
    // a halt its replies are not weighed.
    const bool halts = context && context->HeedsHaltEachLine();
    const CBoardTiles board = ReadBoardTiles();
    for (int32_t row = size - 1; row >= 0 && !(halts && m_player.ShouldStop()); --row)
        GenerateLine(board, row, true, lineMasks ? lineMasks[row] : kAllLetters);
    for (int32_t column = size - 1; column >= 0 && !(halts && m_player.ShouldStop()); --column)
        GenerateLine(board, column, false, lineMasks ? lineMasks[size + column] : kAllLetters);
}

COrvexMoveGenerator::CBoardTiles COrvexMoveGenerator::ReadBoardTiles()
{
    m_board->Update(*m_gameState, m_cursor);
    m_layableLetters = 0;
    if (static_cast<int16_t>(m_workCounts[Code(kBlankTile)]) > 0)
        m_layableLetters = kAllLetters;
    else
        for (char letter = 'a'; letter <= 'z'; ++letter)
            m_layableLetters |=
                static_cast<int16_t>(m_workCounts[Code(letter)]) > 0 ? LetterBit(letter) : 0u;
    CBoardTiles tiles = {};
    for (int32_t line = 0; line < kMaxBoardSize; ++line)
        for (const bool across : {false, true})
            tiles.m_lines[across ? 1 : 0][line] = m_board->Tiles(line, across);
    return tiles;
}

uint32_t COrvexMoveGenerator::CBoardTiles::Beside(int32_t line, bool across) const
{
    const uint32_t* lines = m_lines[across ? 1 : 0];
    return (line > 0 ? lines[line - 1] : 0u) | (line + 1 < kMaxBoardSize ? lines[line + 1] : 0u);
}

// Stacking plays may also cover the last tile of a run. Elsewhere the board cache knows the
// anchors: it read the board tiles.
uint32_t COrvexMoveGenerator::AnchorsOf(const CBoardTiles&, int32_t line, bool across) const
{
    const int32_t size = m_gameRules->m_boardSize;
    uint32_t anchors = 0;
    if (m_gameRules->m_gameType == GAME_STACKING || size > kMaxBoardSize)
    {
        for (int32_t position = 0; position < size; ++position)
            anchors |= m_gameState->IsAnchor(line, position, across) ? 1u << position : 0u;
        return anchors;
    }
    return m_board->Anchors(line, across);
}

// Which letters may stand on each square of the line: a full square only its own letter,
// a square with nothing beside it any rack letter, else the letters that complete the
// perpendicular word.
void COrvexMoveGenerator::BuildLineMasks(int32_t line, bool across, uint32_t beside)
{
    const int32_t size = m_gameRules->m_boardSize;
    const COrvexBoardCache::CLine& read = m_board->Line(line, across);
    for (int32_t position = size - 1; position >= 0; --position)
    {
        const char letter = read.m_letters[position];
        if (letter && read.m_heights[position] >= m_gameRules->m_stackLimit)
            m_lineMasks[position] = LetterBit(letter);
        else if (!(beside & (1u << position)))
            m_lineMasks[position] = m_rackLetterMask | LetterBit(letter);
        else
            m_lineMasks[position] =
                LetterBit(letter) | m_board->CrossLetters(line, position, across, m_layableLetters);
    }
}

void COrvexMoveGenerator::ReadLineSquares(CLineSquares* squares, int32_t line, bool across,
                                          uint32_t beside) const
{
    squares->m_valid = true;
    squares->m_across = across ? 1 : 0;
    squares->m_line = line;
    const int32_t size = std::min(m_gameRules->m_boardSize, kMaxBoardSize);
    const COrvexBoardCache::CLine& read = m_board->Line(line, across);
    const int32_t* crossSums = m_board->CrossLetterSums(line, across, beside);
    std::memcpy(squares->m_letter, read.m_letters, sizeof squares->m_letter);
    std::memcpy(squares->m_blank, read.m_blank, sizeof squares->m_blank);
    // The line's squares lie one apart in a row and a row apart in a column.
    const Square first = SquareOf(line, 0, across);
    const int32_t step = across ? 1 : kMaxBoardSize;
    const int32_t firstSquare = first.row * kMaxBoardSize + first.column;
    const int32_t* letterMultipliers = &m_gameRules->m_letterMultiplier[0][0];
    const int32_t* wordMultipliers = &m_gameRules->m_wordMultiplier[0][0];
    for (int32_t position = 0; position < size; ++position)
    {
        const bool besideSquare = (beside & (1u << position)) != 0;
        const int32_t square = firstSquare + position * step;
        squares->m_beside[position] = besideSquare;
        squares->m_crossSum[position] = besideSquare ? crossSums[position] : 0;
        squares->m_letterMultiplier[position] = letterMultipliers[square];
        squares->m_wordMultiplier[position] = wordMultipliers[square];
    }
}

void COrvexMoveGenerator::GenerateLine(const CBoardTiles& board, int32_t line, bool across,
                                       uint32_t squareMask)
{
    if (squareMask == 0)
        return;
    const int32_t size = m_gameRules->m_boardSize;
    const uint32_t anchors = AnchorsOf(board, line, across);
    if (anchors == 0)
        return;
    const uint32_t beside = board.Beside(line, across);
    BuildLineMasks(line, across, beside);
    ReadLineSquares(&m_lineSquares, line, across, beside);
    char pattern[20] = {};
    std::memcpy(pattern, m_board->Line(line, across).m_letters, COrvexBoardCache::CLine::kSquares);
    m_current.m_across = across ? 1 : 0;
    m_current.m_line = line;
    int32_t previousAnchor = -1;
    for (int32_t position = 0; position < size; ++position)
    {
        if (!(anchors & (1u << position)))
            continue;
        if ((squareMask & (1u << position)) && m_lineMasks[position] != 0)
            WalkAnchor(pattern, line, across, position,
                       std::min(position - previousAnchor - 1, kRackTiles));
        previousAnchor = position;
    }
    m_lineSquares.m_valid = false;
}

// Words through an anchor whose square before it holds a tile start at that run of tiles, the
// fixed prefix; else they start at the anchor, or after a left part of up to leftParts rack
// tiles laid before it.
void COrvexMoveGenerator::WalkAnchor(const char* pattern, int32_t line, bool across,
                                     int32_t position, int32_t leftParts)
{
    const int32_t size = m_gameRules->m_boardSize;
    const bool stacking = m_gameRules->m_stackLimit > 1;
    if (position > 0 && pattern[position - 1] != 0)
    {
        const int32_t start = m_gameState->FindWordStart(line, position, across);
        m_cursor->EnumerateFrom(m_workCounts, pattern, OnLineWord, this, start, m_lineMasks,
                                stacking, size);
        return;
    }
    m_cursor->EnumerateFrom(m_workCounts, pattern, OnLineWord, this, position, m_lineMasks,
                            stacking, size);
    if (leftParts > 0)
        m_cursor->EnumeratePattern(m_workCounts, pattern, OnLineWord, this, position, leftParts,
                                   m_lineMasks, stacking, size);
}

void COrvexMoveGenerator::RecordMove(const char* word, int32_t start)
{
    m_current.m_tilesPlaced = 0;
    m_current.m_blank1 = m_current.m_blank2 = -1;
    m_current.m_score = 0;
    m_evaluator->m_currentSubset = static_cast<uint16_t>(m_evaluator->m_fullSubset);
    ScoreMove(word, start);
    m_current.m_wholeRack = m_current.m_tilesPlaced == m_rackLength ? 1 : 0;
    if (m_current.m_tilesPlaced == kRackTiles)
        m_current.m_score += m_gameRules->m_bingoBonus;
    if (!RejectMove(word, start, m_current.m_across != 0) && m_acceptMove(&m_player, word, start))
        InsertCandidate(word, start);
    for (const char* c = word; *c; ++c)
        m_usedCounts[Code(*c)] = 0;
    m_usedCounts[Code(kBlankTile)] = 0;
}

// Takes a new tile of the word from the rack: a real copy while any is left, else a blank. The
// evaluator's current subset loses the tile's slot (the lowest copy first). True for a blank.
bool COrvexMoveGenerator::TakeRackTile(char letter)
{
    const bool blank = m_usedCounts[Code(letter)] >= m_rackCounts[Code(letter)];
    const char tile = blank ? kBlankTile : letter;
    const uint16_t used = m_usedCounts[Code(tile)]++;
    if (used < CRackEvaluator::kMostOccurrences)
        m_evaluator->m_currentSubset &= m_evaluator->m_slotMask[Code(tile)][used];
    return blank;
}

void COrvexMoveGenerator::ScoreMove(const char* word, int32_t start)
{
    if (m_gameRules->m_gameType == GAME_STACKING)
        ScoreStacking(word, start);
    else
        ScoreStandard(word, start);
}

// Scores the word as the game state would, taking its new tiles from the rack: real copies
// first, then blanks, which then move to the squares where they cost least. The territory game
// has no rule set in this system; its own scoring is not built.
void COrvexMoveGenerator::ScoreStandard(const char* word, int32_t start)
{
    const bool across = m_current.m_across != 0;
    const int32_t line = m_current.m_line;
    CLineSquares read;
    const CLineSquares* squares = &m_lineSquares;
    if (!m_lineSquares.m_valid || m_lineSquares.m_line != line ||
        m_lineSquares.m_across != m_current.m_across)
    {
        m_board->Update(*m_gameState, m_cursor);
        ReadLineSquares(&read, line, across, m_board->Beside(line, across));
        squares = &read;
    }
    CLaidBlanks blanks;
    ScoreOnSquares(*squares, word, start, &blanks);
    if (blanks.m_count > 0)
        PlaceBlanks(*squares, word, start, blanks);
}

void COrvexMoveGenerator::ScoreOnSquares(const CLineSquares& squares, const char* word,
                                         int32_t start, CLaidBlanks* blanks)
{
    int32_t wordFactor = 1;
    int32_t crossTotal = 0;
    int32_t score = 0;
    blanks->m_count = 0;
    for (int32_t index = 0; word[index]; ++index)
    {
        const char letter = word[index];
        const int32_t position = start + index;
        const char onBoard = squares.m_letter[position];
        const int32_t value = m_gameRules->m_letterValue[Code(letter)];
        if (onBoard == letter)
        {
            if (!squares.m_blank[position])
                score += value;
            continue;
        }
        ++m_current.m_tilesPlaced;
        if (TakeRackTile(letter) && blanks->m_count < 2)
            blanks->m_letters[blanks->m_count++] = letter;
        const int32_t letterMultiplier = onBoard ? 1 : squares.m_letterMultiplier[position];
        const int32_t wordMultiplier = onBoard ? 1 : squares.m_wordMultiplier[position];
        wordFactor *= wordMultiplier;
        score += value * letterMultiplier;
        if (squares.m_beside[position])
            crossTotal +=
                (squares.m_crossSum[position] + value * letterMultiplier) * wordMultiplier;
    }
    m_current.m_score = score * wordFactor + crossTotal;
    blanks->m_wordFactor = wordFactor;
}

// The stacking game counts heights: the word's stacks, and each cross word's stacks through a
// new tile; words of single tiles count double. A blank scores as its letter there, so it
// stays where the rack ran out of the letter.
void COrvexMoveGenerator::ScoreStacking(const char* word, int32_t start)
{
    const bool across = m_current.m_across != 0;
    const int32_t line = m_current.m_line;
    const int32_t length = static_cast<int32_t>(std::strlen(word));
    int32_t heightsBefore = 0;
    int32_t crossTotal = 0;
    int32_t bonus = 0;
    int32_t blanks[2] = {-1, -1};
    int32_t blankCount = 0;
    for (int32_t index = 0; index < length; ++index)
    {
        const char letter = word[index];
        const int32_t position = start + index;
        const Square square = SquareOf(line, position, across);
        const int32_t height = m_gameState->GetHeight(square.row, square.column);
        heightsBefore += height;
        if (m_gameState->GetLetter(square.row, square.column) == letter)
            continue;
        ++m_current.m_tilesPlaced;
        if (TakeRackTile(letter) && blankCount < 2)
            blanks[blankCount++] = index;
        if (std::strchr(m_gameRules->m_bonusLetters, letter))
            ++bonus;
        if (!m_gameState->HasTileBeside(line, position, across))
            continue;
        int32_t heights = height + 1;
        int32_t squares = 1;
        for (int32_t side : {-1, 1})
        {
            for (int32_t other = line + side; other >= 0 && other < m_gameRules->m_boardSize;
                 other += side)
            {
                const Square beside = SquareOf(other, position, across);
                if (!m_gameState->GetLetter(beside.row, beside.column))
                    break;
                heights += m_gameState->GetHeight(beside.row, beside.column);
                ++squares;
            }
        }
        crossTotal += (heights == squares ? 2 * heights : heights) + (letter == 'q' ? 2 : 0);
    }
    const bool singleTiles = heightsBefore == length - m_current.m_tilesPlaced;
    m_current.m_score =
        (singleTiles ? 2 * length + 2 * bonus : heightsBefore + m_current.m_tilesPlaced) +
        crossTotal;
    m_current.m_blank1 = blanks[0];
    m_current.m_blank2 = blanks[1];
}

// Each blank goes to the new tile of its letter whose square weighs least: its letter multiplier
// times the word's factor, plus the larger multiplier of a cross word it makes.
void COrvexMoveGenerator::PlaceBlanks(const CLineSquares& squares, const char* word, int32_t start,
                                      const CLaidBlanks& blanks)
{
    int32_t chosen[2] = {-1, -1};
    const char* blankLetters = blanks.m_letters;
    const int32_t blankCount = blanks.m_count;
    const int32_t wordFactor = blanks.m_wordFactor;
    for (int32_t blank = 0; blank < blankCount; ++blank)
    {
        int32_t best = kNoSquareYet;
        for (int32_t index = 0; word[index]; ++index)
        {
            const int32_t position = start + index;
            if (word[index] != blankLetters[blank] || index == chosen[0] ||
                squares.m_letter[position] == word[index])
                continue;
            const int32_t letterMultiplier = squares.m_letterMultiplier[position];
            int32_t weight = letterMultiplier * wordFactor;
            if (squares.m_beside[position])
                weight += std::max(letterMultiplier, squares.m_wordMultiplier[position]);
            if (weight < best)
            {
                best = weight;
                chosen[blank] = index;
            }
        }
        if (chosen[blank] >= 0)
            m_current.m_score -= m_gameRules->m_letterValue[Code(blankLetters[blank])] * best;
    }
    if (blankCount == 2 && chosen[0] > chosen[1] && blankLetters[0] == blankLetters[1])
        std::swap(chosen[0], chosen[1]);
    m_current.m_blank1 = chosen[0];
    m_current.m_blank2 = chosen[1];
}

bool COrvexMoveGenerator::RejectMove(const char* word, int32_t start, bool across)
{
    // A record names at most two blanks.
    if (m_current.m_tilesPlaced > kRackTiles || m_usedCounts[Code(kBlankTile)] > 2)
        return true;
    if (m_current.m_tilesPlaced == 1 &&
        m_gameState->CheckPluralRule(word, m_current.m_line, start, across) != 0)
        return true;
    if (m_gameRules->m_stackLimit >= 2 &&
        (m_current.m_tilesPlaced == 0 ||
         m_gameState->ContradictsBoard(word, m_current.m_line, start, across)))
        return true;
    if (m_gameRules->m_requiredWord[0] != 0 && std::strcmp(word, m_gameRules->m_requiredWord) != 0)
        return true;
    if (m_gameRules->m_bingosOnly && m_current.m_tilesPlaced < kRackTiles)
        return true;
    ++m_movesConsidered;
    // The pruned search keeps every move: it draws nothing.
    return !m_pruning && (m_rng.Next() & 1023) >= static_cast<uint32_t>(m_keepPer1024);
}

void COrvexMoveGenerator::StepDrawAsGeneration(int32_t considered)
{
    for (int32_t step = 0; step < considered; ++step)
        m_rng.Next();
    m_movesConsidered += considered;
}

// A move changes what can be played near it: on its own line, on the lines across it and on
// the lines beside it (parallel plays). Every square from which a move of the searched rack
// could reach a square of the word, the squares just before and after it or the squares beside
// it is marked in both its row and its column, and generation runs only at the marked anchors.
void COrvexMoveGenerator::GenerateRepliesAfter(const CMove& move, AcceptMove accept, bool apply,
                                               CSearchContext* context)
{
    const int32_t size = m_gameRules->m_boardSize;
    const int32_t reach = std::min(m_rackLength, kRackTiles);
    uint32_t masks[2 * 16] = {};
    auto mark = [&](int32_t row, int32_t column)
    {
        masks[row] |= 1u << column;
        masks[size + column] |= 1u << row;
    };
    // From the square outwards in the four directions, up to the reach-th empty square.
    auto markReach = [&](int32_t row, int32_t column)
    {
        mark(row, column);
        const int32_t steps[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
        for (const auto& step : steps)
        {
            int32_t empties = 0;
            for (int32_t r = row + step[0], c = column + step[1];
                 r >= 0 && r < size && c >= 0 && c < size && empties < reach;
                 r += step[0], c += step[1])
            {
                if (m_gameState->GetLetter(r, c) == 0)
                    ++empties;
                mark(r, c);
            }
        }
    };
    CUndoRecord undo;
    undo.m_line = static_cast<uint32_t>(move.m_line);
    undo.m_across = move.m_across;
    if (apply)
    {
        CMove applied = move;
        applied.m_drawnValid = 0;
        if (m_gameState->DoMove(&applied, &undo) != 0)
            apply = false;
    }
    const bool across = move.m_across != 0;
    const int32_t length = static_cast<int32_t>(std::strlen(move.m_word));
    for (int32_t index = -1; index <= length; ++index)
    {
        const int32_t position = move.m_start + index;
        if (position < 0 || position >= size)
            continue;
        const Square square = SquareOf(move.m_line, position, across);
        markReach(square.row, square.column);
        // The squares beside the word get new cross words: moves through them from further
        // along their own lines change too.
        for (int32_t side : {-1, 1})
        {
            const int32_t line = move.m_line + side;
            if (line >= 0 && line < size)
            {
                const Square beside = SquareOf(line, position, across);
                markReach(beside.row, beside.column);
            }
        }
    }
    GenerateMoves(accept, masks, context);
    if (apply)
        m_gameState->UndoPlacement(undo);
}
