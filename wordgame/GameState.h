#pragma once

#include "wordgame/GameRules.h"
#include "wordgame/Move.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

class CSubtractiveRng;

constexpr int32_t kMaxPlayers = 4;
constexpr size_t kRackSize = 20;
constexpr size_t kPlacedTilesSize = 104;
constexpr size_t kBoardTilesSize = 101;
constexpr int32_t kMaxLastWords = 16;
constexpr int32_t kMaxPendingLostTurns = 8;
constexpr int32_t kMaxUndoEntries = 15;

// Results of CGameState::DoMove.
constexpr int32_t MOVE_APPLIED = 0;
constexpr int32_t MOVE_NOTHING_TO_CHALLENGE = 1;
constexpr int32_t MOVE_TILES_NOT_ON_RACK = 2;
constexpr int32_t MOVE_SQUARE_BEFORE_OCCUPIED = 3;
constexpr int32_t MOVE_SQUARE_FULL = 4;
constexpr int32_t MOVE_SQUARE_AFTER_OCCUPIED = 5;
constexpr int32_t MOVE_TOUCHES_NOTHING = 6;
constexpr int32_t MOVE_MISSES_CENTRE = 7;
constexpr int32_t MOVE_EXCHANGE_TOO_LARGE = 9;
constexpr int32_t MOVE_CONTRADICTS_LINE = 10;
constexpr int32_t MOVE_ONLY_PLURAL = 11;
constexpr int32_t MOVE_LAYS_NO_TILE = 12;
constexpr int32_t MOVE_ALREADY_PLAYED = 13;
constexpr int32_t MOVE_OFF_BOARD = 14;
constexpr int32_t MOVE_ONE_TILE_FIRST = 16;
constexpr int32_t MOVE_WRONG_LENGTH = 21;
constexpr int32_t MOVE_WRONG_LETTERS = 22;
// CheckPluralRule's answer for a down play whose first laid tile has a tile to its side; only the
// computer player's filter reads it.
constexpr int32_t PLURAL_DOWN_BESIDE = 13;

// What DoMove laid, so that UndoPlacement can take it back. The caller sets the entry count to 0.
struct CUndoRecord
{
    struct Entry
    {
        uint32_t m_position;
        uint8_t m_letter;
    };

    uint32_t m_entryCount = 0;
    uint32_t m_line = 0;
    uint8_t m_across = 0;
    uint8_t m_rackChanged = 0;
    Entry m_entries[kMaxUndoEntries] = {};
};

struct CPlayerRecord
{
    char m_initialRack[kRackSize];
    char m_rack[kRackSize];
    char m_placedTiles[kPlacedTilesSize];
    uint32_t m_pendingLostTurns[kMaxPendingLostTurns];
    uint32_t m_pendingLostTurnCount;
    uint8_t m_removed;
};

// The position of one game: the rules in force, the racks, the board and every record played.
// It changes only through DoMove. Coordinates of records and board queries are (line, position,
// across): across, row = line and column = position; down, row = position and column = line.
class CGameState
{
public:
    // The board, racks and turn of a position, without the records: what a search takes back
    // to instead of replaying every record from the start.
    struct CPosition
    {
        CPlayerRecord m_players[kMaxPlayers];
        uint8_t m_letters[kMaxBoardSize][kMaxBoardSize];
        uint8_t m_blank[kMaxBoardSize][kMaxBoardSize];
        int16_t m_height[kMaxBoardSize][kMaxBoardSize];
        int16_t m_owner[kMaxBoardSize][kMaxBoardSize];
        char m_boardTiles[kBoardTilesSize];
        char m_lastWords[kMaxLastWords][kMoveWordSize];
        int32_t m_lastWordCount;
        int32_t m_moveCount;
    };

    CGameState();
    CGameState(const CGameState& other);
    CGameState& operator=(const CGameState& other);
    ~CGameState();

    // Set-up and reset.
    void Init(CGameRules* rules, int32_t playerCount);
    void SetInitialRack(int32_t seat, const char* tiles);
    void SetRack(int32_t seat, const char* tiles);
    void SetPlayerRemoved(int32_t seat, bool removed);
    void SetMoveLimit(int32_t limit) { m_moveLimit = limit; }
    void Clear();
    void ResetBoard();
    void RestoreInitialRacks();
    // Replays the first n records; stops at a record that is refused and returns its code.
    int32_t ReplayTo(int32_t n);
    // Only for a position of this game whose records have not changed since it was saved.
    void SavePosition(CPosition* position) const;
    void RestorePosition(const CPosition& position);
    void AppendMove(const CMove& record);

    // Applies one record; 0 or a MOVE_ code. A refused record leaves the state as it was (and an
    // undo record empty). The record keeps what DoMove writes into it (score, leave).
    int32_t DoMove(CMove* move, CUndoRecord* undo);
    int32_t PlayMove(CMove* move) { return DoMove(move, nullptr); }
    void UndoPlacement(const CUndoRecord& undo);
    bool ContradictsBoard(const char* word, int32_t line, int32_t start, bool across) const;
    int32_t CheckPluralRule(const char* word, int32_t line, int32_t start, bool across) const;
    // The cross word through a newly laid tile: recorded in the last words; returns its score.
    int32_t ScoreCrossWord(int32_t line, int32_t position, bool across);

    // Board queries of the move generator.
    bool HasTileBeside(int32_t line, int32_t position, bool across) const;
    bool IsAnchor(int32_t line, int32_t position, bool across) const;
    int32_t FindAnchorFrom(const CMove& move) const;
    int32_t FindWordStart(int32_t line, int32_t position, bool across) const;
    // A down play that lays one tile beside other tiles becomes the across play through that tile,
    // the form the computer player lists it in; true when the record was rewritten.
    bool ToAcrossForm(CMove* move) const;
    // out: kMaxBoardSize + 1 bytes.
    void GetLine(char* out, int32_t line, bool across) const;
    // out: 2 * kMaxBoardSize bytes.
    void GetCrossPattern(char* out, int32_t line, int32_t position, bool across) const;
    int32_t GetCrossLetterSum(int32_t line, int32_t position, bool across) const;
    int32_t GetSquareHeuristic(int32_t line, int32_t position, bool across, int32_t weight) const;
    bool IsBoardEmpty() const;
    // The squares as stored, rows of kMaxBoardSize: what the move generator's board cache
    // compares with its copy before each generation.
    const uint8_t* GetLetterSquares() const { return &m_letters[0][0]; }
    const uint8_t* GetBlankSquares() const { return &m_blank[0][0]; }
    const int16_t* GetHeightSquares() const { return &m_height[0][0]; }

    // Turns.
    int32_t GetSeatOnTurn() const;
    int32_t GetLastMover(bool skipDroppedTurns) const;
    int32_t FindLastTurn() const;
    bool CanChallenge(int32_t seat) const;
    bool LastMoveWasPass() const;
    bool LastMoveFormedInvalidWord() const;
    bool HasEmptyRack() const;
    const CMove* GetMove(int32_t index) const;
    int16_t GetMoveScore(int32_t index) const;
    const char* GetRack(int32_t seat) const;
    const CPlayerRecord& GetPlayerRecord(int32_t seat) const;
    int32_t GetBoardSize() const;
    int32_t GetMoveCount() const { return m_moveCount; }
    int32_t GetMoveLimit() const { return m_moveLimit; }
    int32_t GetPlayerCount() const { return m_playerCount; }
    const CGameRules* GetRules() const { return m_rules; }
    uint8_t GetLetter(int32_t row, int32_t column) const;
    bool IsBlank(int32_t row, int32_t column) const;
    int16_t GetHeight(int32_t row, int32_t column) const;
    int16_t GetOwner(int32_t row, int32_t column) const;
    const char* GetBoardTiles() const { return m_boardTiles; }
    int32_t GetLastWordCount() const { return m_lastWordCount; }
    const char* GetLastWord(int32_t index) const;

    // Tiles.
    int32_t GetUnseenTiles(int32_t seat, uint16_t* counts) const;
    bool CanExchangeNow() const;
    bool IsEndgame() const;
    int32_t GetLetterSetTilesInBag(int32_t seat) const;
    // Draws up to count tiles for the seat into out (capacity bytes, terminated); returns the
    // number drawn, fewer when the bag runs out.
    int32_t DrawTiles(char* out, size_t capacity, int32_t count, int32_t letterSetCount,
                      CSubtractiveRng& rng, int32_t seat) const;
    void RefillRack(CSubtractiveRng& rng);

    // End of game and scores.
    bool IsGameOver() const;
    int32_t GetPlayerScore(int32_t seat) const;
    int32_t GetEndRackAdjustment(int32_t seat) const;
    int32_t GetPenaltyScore(int32_t seat) const;

    uint32_t ComputeChecksum(int32_t n, bool mask) const;
    void Save(std::ostream& stream) const;
    // Checks the whole text first: bad text gives false and leaves the game (and the rules'
    // letter set) as they were.
    bool Load(std::istream& stream);

private:
    // What a refused play must put back: a square as it was before the play wrote it.
    struct CSquareBackup
    {
        int32_t m_row;
        int32_t m_column;
        uint8_t m_letter;
        uint8_t m_blank;
        int16_t m_height;
        int16_t m_owner;
    };
    struct CPlacement;

    // Copies the position's fields between a game and a saved position, either way.
    template <typename To, typename From> static void CopyPosition(To* to, const From& from);

    bool IsOnBoard(int32_t row, int32_t column) const;
    bool IsOccupied(int32_t line, int32_t position, bool across) const;
    uint8_t LetterAt(int32_t line, int32_t position, bool across) const;
    int32_t SeatOf(int32_t moveIndex) const;
    int32_t DoChallenge(const CMove& challenge);
    int32_t DoTrainingWord(CMove* move);
    int32_t DoPlacement(CMove* move, CUndoRecord* undo, int32_t seat);
    int32_t LayTiles(CMove* move, CUndoRecord* undo, int32_t seat, CPlacement* placement);
    int32_t CheckFirstPlay(const CMove& move, int32_t laid) const;
    int32_t TakeTiles(CMove* move, CUndoRecord* undo, int32_t seat, const uint16_t* used);
    void RestoreSquares(const std::vector<CSquareBackup>& squares);
    void AddPendingLostTurn(int32_t seat, int32_t playIndex);
    int32_t TerritoryCount(int32_t seat) const;
    int32_t TerritoryBalance(int32_t seat) const;
    int32_t SumOfScores() const;
    bool HoldsMoreThanTheBag() const;
    bool LoadFrom(std::istream& stream);

    CGameRules* m_rules;
    CPlayerRecord m_players[kMaxPlayers];
    int32_t m_playerCount;
    uint8_t m_letters[kMaxBoardSize][kMaxBoardSize];
    uint8_t m_blank[kMaxBoardSize][kMaxBoardSize];
    int16_t m_height[kMaxBoardSize][kMaxBoardSize];
    int16_t m_owner[kMaxBoardSize][kMaxBoardSize];
    char m_boardTiles[kBoardTilesSize];
    char m_lastWords[kMaxLastWords][kMoveWordSize];
    int32_t m_lastWordCount;
    // Every record played, and beyond m_moveCount those a replay may append again.
    std::vector<std::unique_ptr<CMove>> m_moves;
    int32_t m_moveCount;
    int32_t m_moveLimit;
};

// The board look-ups the move generator makes by the million, inline.
inline int32_t CGameState::GetBoardSize() const
{
    return m_rules ? m_rules->m_boardSize : kMaxBoardSize;
}

inline bool CGameState::IsOnBoard(int32_t row, int32_t column) const
{
    const int32_t size = GetBoardSize();
    return row >= 0 && column >= 0 && row < size && column < size;
}

inline uint8_t CGameState::GetLetter(int32_t row, int32_t column) const
{
    return IsOnBoard(row, column) ? m_letters[row][column] : 0;
}

inline bool CGameState::IsBlank(int32_t row, int32_t column) const
{
    return IsOnBoard(row, column) && m_blank[row][column] != 0;
}

inline uint8_t CGameState::LetterAt(int32_t line, int32_t position, bool across) const
{
    return across ? GetLetter(line, position) : GetLetter(position, line);
}

inline bool CGameState::IsOccupied(int32_t line, int32_t position, bool across) const
{
    return LetterAt(line, position, across) != 0;
}
