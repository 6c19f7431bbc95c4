/*
 * Turns a two-player position into one line of text and back. Writing reads the board, racks,
 * scores and trailing scoreless turns straight from the game. Reading has to build a game with a
 * move record: it parses the fields, finds the runs of tiles, lays them on a scratch layout until
 * nothing more fits, then plays the collected moves in the caller's game with racks dealt to suit.
 * Adjustments set the scores at the end. The moves so found need not be those of the game the line
 * came from.
 */
#include "tools/selfplay/CgpPosition.h"

#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/Move.h"
#include "wordgame/TileCounts.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

namespace
{
constexpr int32_t kSeats = 2;
constexpr int32_t kMostRackTiles = 7;

struct CBoardSquare
{
    // 0 marks an empty square; tiles are kept in lower case, with blank telling the two kinds
    // apart.
    char letter = 0;
    bool blank = false;
};

using CgpBoard = std::vector<std::vector<CBoardSquare>>;

// A run of two or more tiles along a line of the board, laid as one move.
struct CTileRun
{
    // The row for an across run and the column for a down run; start counts along it.
    int32_t line;
    int32_t start;
    bool across;
    std::string word;
    // One entry for each letter of word, at the same index.
    std::vector<bool> blanks;
};

// Keeps empty parts, so "a//b" gives three and an empty text gives one. The parts are views into
// text, which must outlive them.
std::vector<std::string_view> SplitOn(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (size_t begin = 0;;)
    {
        const size_t end = text.find(separator, begin);
        parts.push_back(text.substr(begin, end == std::string_view::npos ? end : end - begin));
        if (end == std::string_view::npos)
            return parts;
        begin = end + 1;
    }
}

// Reads rows separated by '/', where a number stands for that many empty squares, an upper-case
// letter for a plain tile and a lower-case one for a blank. On a board of 15, "3CAT9" fills a row:
// 3 + 3 + 9. Too few or too many squares are refused.
bool ReadBoard(std::string_view field, int32_t size, CgpBoard* board, std::string* error)
{
    const std::vector<std::string_view> rows = SplitOn(field, '/');
    if (static_cast<int32_t>(rows.size()) != size)
    {
        *error =
            "the board has " + std::to_string(rows.size()) + " rows, not " + std::to_string(size);
        return false;
    }
    board->assign(static_cast<size_t>(size), std::vector<CBoardSquare>(static_cast<size_t>(size)));
    for (int32_t row = 0; row < size; ++row)
    {
        const std::string_view text = rows[static_cast<size_t>(row)];
        int32_t column = 0;
        for (size_t at = 0; at < text.size();)
        {
            const char c = text[at];
            // The whole number is read at once, so "12" is twelve squares and not one and two. A
            // number too large for the type adds size + 1, which makes the row fail the check at
            // its end.
            if (std::isdigit(static_cast<unsigned char>(c)))
            {
                int32_t empties = 0;
                const auto [stop, failure] =
                    std::from_chars(text.data() + at, text.data() + text.size(), empties);
                at = static_cast<size_t>(stop - text.data());
                column += failure == std::errc() ? empties : size + 1;
                continue;
            }
            const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (letter < 'a' || letter > 'z' || column >= size)
            {
                // size + 1 can never equal size, so the check after the loop reports the bad row.
                column = size + 1;
                break;
            }
            (*board)[static_cast<size_t>(row)][static_cast<size_t>(column++)] = {letter,
                                                                                 c == letter};
            ++at;
        }
        if (column != size)
        {
            *error = "row " + std::to_string(row + 1) + " does not describe " +
                     std::to_string(size) + " squares";
            return false;
        }
    }
    return true;
}

// Collects the across runs first, then the down runs. A single tile is no run of its own: it
// normally belongs to a run in the other direction, and a tile in neither is caught later, when
// ReadCgpPosition compares the layout with the board.
std::vector<CTileRun> FindRuns(const CgpBoard& board, int32_t size)
{
    std::vector<CTileRun> runs;
    for (bool across : {true, false})
    {
        for (int32_t line = 0; line < size; ++line)
        {
            // Lets the same scan serve both directions by swapping row and column for down runs.
            auto at = [&](int32_t position) -> const CBoardSquare&
            {
                return across ? board[static_cast<size_t>(line)][static_cast<size_t>(position)]
                              : board[static_cast<size_t>(position)][static_cast<size_t>(line)];
            };
            for (int32_t position = 0; position < size;)
            {
                int32_t end = position;
                while (end < size && at(end).letter)
                    ++end;
                if (end - position >= 2)
                {
                    CTileRun run{line, position, across, {}, {}};
                    for (int32_t square = position; square < end; ++square)
                    {
                        run.word += at(square).letter;
                        run.blanks.push_back(at(square).blank);
                    }
                    runs.push_back(run);
                }
                // The square at end is empty or past the edge, so the scan can skip it.
                position = end + 1;
            }
        }
    }
    return runs;
}

// A move that builds the position, and the tiles its player lays with it.
struct CMadeMove
{
    CMove move;
    std::string tiles;
};

// 1: laid; 0: nothing left to lay; -1: refused for now (it touches nothing laid yet).
int32_t LayRun(const CTileRun& run, CGameState* layout, std::vector<CMadeMove>* made)
{
    std::string tiles;
    int32_t blanks[2] = {-1, -1};
    int32_t blankCount = 0;
    for (size_t index = 0; index < run.word.size(); ++index)
    {
        const int32_t position = run.start + static_cast<int32_t>(index);
        const int32_t row = run.across ? run.line : position;
        const int32_t column = run.across ? position : run.line;
        // A square filled by a crossing run needs no tile, so tiles holds just what this move
        // adds.
        if (layout->GetLetter(row, column))
            continue;
        // A move can name two blanks. A run that still needs a third is refused for now and can
        // succeed later, once crossing runs have covered some of its squares.
        if (run.blanks[index])
        {
            if (blankCount == 2)
                return -1;
            blanks[blankCount++] = static_cast<int32_t>(index);
        }
        tiles += run.blanks[index] ? kBlankTile : run.word[index];
    }
    if (tiles.empty())
        return 0;
    CMove move;
    move.Set(run.word.c_str(), run.line, run.start, run.across, blanks[0], blanks[1], false,
             static_cast<uint8_t>(tiles.size()));
    // DoMove works on a copy because it may write to the move; the untouched one is kept for
    // playing in the real game.
    CMove laid = move;
    // The seat on turn gets exactly the tiles of this run, so the layout needs no dealing. A
    // refused move does no harm here, as the next attempt sets the rack again.
    layout->SetRack(layout->GetSeatOnTurn(), tiles.c_str());
    if (layout->DoMove(&laid, nullptr) != MOVE_APPLIED)
        return -1;
    made->push_back({move, tiles});
    return 1;
}

// Plays the moves with racks dealt as a game deals them, so that replaying the record rebuilds
// the position: each seat starts with the tiles of its first moves and draws those of its next
// ones after each move (a record's draw at most, the rest carried on the rack); its last move
// draws its rack of the line. False when a move needs more tiles than a rack can carry.
bool PlayMadeMoves(std::vector<CMadeMove>* made, const std::string racks[kSeats], CGameRules* rules,
                   CGameState* game)
{
    constexpr size_t kMostRackHeld = kRackSize - 1;
    std::string queues[kSeats];
    size_t lastMoves[kSeats] = {};
    bool moves[kSeats] = {};
    // Moves alternate between the seats from seat 0, so index % kSeats gives the seat. A queue
    // holds the tiles a seat lays over the whole game, in order.
    for (size_t index = 0; index < made->size(); ++index)
    {
        queues[index % kSeats] += (*made)[index].tiles;
        lastMoves[index % kSeats] = index;
        moves[index % kSeats] = true;
    }
    // loaded counts the queue tiles a seat has been given, taken those it has laid; the difference
    // is what lies on its rack.
    size_t loaded[kSeats] = {};
    size_t taken[kSeats] = {};
    game->Init(rules, kSeats);
    for (int32_t seat = 0; seat < kSeats; ++seat)
    {
        loaded[seat] = std::min(queues[seat].size(), kMostRackHeld);
        // A seat without moves never draws, so it starts with its final rack.
        game->SetInitialRack(seat, moves[seat] ? queues[seat].substr(0, loaded[seat]).c_str()
                                               : racks[seat].c_str());
    }
    for (size_t index = 0; index < made->size(); ++index)
    {
        const size_t seat = index % kSeats;
        CMadeMove& next = (*made)[index];
        if (loaded[seat] - taken[seat] < next.tiles.size())
            return false;
        taken[seat] += next.tiles.size();
        // Limited both by what one move may record as drawn and by the room left on the rack. If a
        // rack could hold 8 and 5 of them were just laid, 3 remain and up to 5 can be drawn.
        const size_t room = std::min(kMoveTilesSize, kMostRackHeld - (loaded[seat] - taken[seat]));
        // By its last move a seat has laid its whole queue, so the rack is empty and drawing the
        // line's rack leaves exactly that. Before then substr gives fewer tiles, or none, once the
        // queue runs out.
        const std::string drawn =
            index == lastMoves[seat] ? racks[seat] : queues[seat].substr(loaded[seat], room);
        loaded[seat] += index == lastMoves[seat] ? 0 : drawn.size();
        next.move.SetDrawnTiles(drawn.c_str());
        if (game->DoMove(&next.move, nullptr) != MOVE_APPLIED)
            return false;
    }
    return true;
}

// Needs exactly one '/'. Either side may be empty, which is how "ABC/" leaves the other player's
// rack unknown.
bool ReadPair(std::string_view field, std::string_view parts[2])
{
    const std::vector<std::string_view> pair = SplitOn(field, '/');
    if (pair.size() != 2)
        return false;
    parts[0] = pair[0];
    parts[1] = pair[1];
    return true;
}

// Appends to rack, so it has to be empty on entry. Letters must be upper case: tolower leaves a
// lower-case one unchanged, and tile == c then refuses it. "AB?" is stored as "ab?".
bool ReadRack(std::string_view text, std::string* rack)
{
    if (text.size() > static_cast<size_t>(kMostRackTiles))
        return false;
    for (const char c : text)
    {
        const char tile = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (tile != kBlankTile && (tile < 'a' || tile > 'z' || tile == c))
            return false;
        *rack += tile;
    }
    return true;
}

// The number must fill the whole text, so "12x" fails. The bounds stay inside the int16_t range,
// the type in which adjustments are made.
bool ReadScore(std::string_view text, int32_t* score)
{
    const auto [stop, failure] = std::from_chars(text.data(), text.data() + text.size(), *score);
    return failure == std::errc() && stop == text.data() + text.size() && *score > -30000 &&
           *score < 30000;
}
} // namespace

// Writes the player on turn first in both racks and scores. Runs of empty squares become one
// number and blanks stay in lower case, the form that ReadCgpPosition takes back.
std::string WriteCgpPosition(const CGameState& game)
{
    std::string line;
    const int32_t size = game.GetBoardSize();
    for (int32_t row = 0; row < size; ++row)
    {
        if (row > 0)
            line += '/';
        int32_t empties = 0;
        for (int32_t column = 0; column < size; ++column)
        {
            const char letter = static_cast<char>(game.GetLetter(row, column));
            if (!letter)
            {
                ++empties;
                continue;
            }
            if (empties)
                line += std::to_string(empties);
            empties = 0;
            line += game.IsBlank(row, column)
                        ? letter
                        : static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
        }
        // Flushes the empty squares at the end of the row, which no letter follows.
        if (empties)
            line += std::to_string(empties);
    }
    const int32_t onTurn = game.GetSeatOnTurn();
    const int32_t seats[2] = {onTurn, (onTurn + 1) % kSeats};
    line += ' ';
    for (int32_t seat : seats)
    {
        for (const char* tile = game.GetRack(seat); *tile; ++tile)
            line += static_cast<char>(std::toupper(static_cast<unsigned char>(*tile)));
        line += seat == onTurn ? "/" : " ";
    }
    line += std::to_string(game.GetPlayerScore(seats[0])) + "/" +
            std::to_string(game.GetPlayerScore(seats[1]));
    // Adjustments are no turns.
    int32_t scoreless = 0;
    // Counts back from the latest move to the first that is neither a pass nor an exchange. A word
    // followed by two passes gives 2, with or without adjustments after them.
    for (int32_t index = game.GetMoveCount() - 1; index >= 0; --index)
    {
        const CMove& record = *game.GetMove(index);
        if (record.IsAdjustment())
            continue;
        if (!record.IsPassOrExchange())
            break;
        ++scoreless;
    }
    return line + " " + std::to_string(scoreless);
}

// Gives false with error set when the line is refused. The caller's game is untouched until
// PlayMadeMoves starts, so a failure from there on leaves it partly built and not fit for use. The
// size of the board and the limit of scoreless turns come from rules, which must not be null.
bool ReadCgpPosition(std::string_view line, CGameRules* rules, CGameState* game, std::string* error)
{
    std::vector<std::string_view> fields;
    // Empty parts are dropped, so extra spaces do no harm; fields after the fourth are ignored.
    for (std::string_view field : SplitOn(line, ' '))
    {
        if (!field.empty())
            fields.push_back(field);
    }
    if (fields.size() < 4)
    {
        *error = "a position is the board, the racks, the scores and the scoreless turns";
        return false;
    }
    const int32_t size = rules->m_boardSize;
    CgpBoard board;
    if (!ReadBoard(fields[0], size, &board, error))
        return false;
    std::string_view rackTexts[2];
    std::string racks[2];
    if (!ReadPair(fields[1], rackTexts) || !ReadRack(rackTexts[0], &racks[0]) ||
        !ReadRack(rackTexts[1], &racks[1]))
    {
        *error = "the racks are two runs of at most 7 tiles A-Z or ? around a /";
        return false;
    }
    std::string_view scoreTexts[2];
    int32_t scores[2] = {};
    int32_t scoreless = 0;
    if (!ReadPair(fields[2], scoreTexts) || !ReadScore(scoreTexts[0], &scores[0]) ||
        !ReadScore(scoreTexts[1], &scores[1]) || !ReadScore(fields[3], &scoreless) ||
        scoreless < 0 || scoreless >= rules->m_scorelessLimit)
    {
        *error = "the scores are two numbers around a /, then the count of scoreless turns "
                 "(fewer than end a game)";
        return false;
    }
    CGameState layout;
    layout.Init(rules, kSeats);
    layout.ReplayTo(0);
    const std::vector<CTileRun> runs = FindRuns(board, size);
    std::vector<bool> laid(runs.size(), false);
    std::vector<CMadeMove> made;
    // The runs come in scan order, which need not be a playable order, so passes repeat as long as
    // one lays something. A run refused in the first pass can touch a word laid later in it and
    // succeed in the second. Each further pass needs a run newly laid, so the loop ends.
    for (bool progress = true; progress;)
    {
        progress = false;
        for (size_t index = 0; index < runs.size(); ++index)
        {
            if (laid[index])
                continue;
            const int32_t result = LayRun(runs[index], &layout, &made);
            // A run already covered by crossing words (0) is done too, but it changed nothing and
            // so gives no reason for another pass.
            laid[index] = result >= 0;
            progress = progress || result > 0;
        }
    }
    for (int32_t row = 0; row < size; ++row)
    {
        for (int32_t column = 0; column < size; ++column)
        {
            if (board[static_cast<size_t>(row)][static_cast<size_t>(column)].letter &&
                !layout.GetLetter(row, column))
            {
                *error = "the board's tiles do not form words joined through the start square";
                return false;
            }
        }
    }
    // Each scoreless turn becomes a move without tiles, which also passes the turn to the other
    // seat.
    for (int32_t turn = 0; turn < scoreless; ++turn)
        made.push_back({CMove(), ""});
    // An empty rack would mean a player who went out: an unknown rack of the other player is
    // dealt from the tiles the player on turn has not seen.
    const int32_t onTurn = static_cast<int32_t>(made.size() % kSeats);
    const int32_t seats[2] = {onTurn, (onTurn + 1) % kSeats};
    if (racks[1].empty())
    {
        // The rack has to be set first, so that its tiles count as seen and are not dealt to the
        // other player as well.
        layout.SetRack(onTurn, racks[0].c_str());
        uint16_t unseen[kTileCodes];
        layout.GetUnseenTiles(onTurn, unseen);
        char tiles[kTileCodes + 1];
        LettersToString(unseen, tiles, sizeof tiles);
        racks[1] = std::string(tiles).substr(0, kMostRackTiles);
    }
    std::string seatRacks[kSeats];
    seatRacks[seats[0]] = racks[0];
    seatRacks[seats[1]] = racks[1];
    // The turn is checked as well, since the racks and scores of the line are assigned by it.
    if (!PlayMadeMoves(&made, seatRacks, rules, game) || game->GetSeatOnTurn() != onTurn)
    {
        *error = "the board's runs of tiles need more tiles at once than a rack holds";
        return false;
    }
    // One adjustment a seat sets the scores and leaves the line's first player on turn.
    for (int32_t index = 0; index < kSeats; ++index)
    {
        CMove adjustment;
        adjustment.InitAdjustment(
            static_cast<int16_t>(scores[index] - game->GetPlayerScore(seats[index])));
        game->DoMove(&adjustment, nullptr);
    }
    // The results of the adjustments are not looked at above, so turn and scores are compared here
    // with what the line asked for.
    if (game->GetSeatOnTurn() != onTurn || game->GetPlayerScore(seats[0]) != scores[0] ||
        game->GetPlayerScore(seats[1]) != scores[1])
    {
        *error = "the scores cannot be set";
        return false;
    }
    return true;
}
