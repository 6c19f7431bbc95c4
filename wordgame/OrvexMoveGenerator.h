#pragma once

#include "wordgame/Move.h"
#include "wordgame/SubtractiveRng.h"
#include "wordgame/TileCounts.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

class CBingoTable;
class CGameRules;
class CGameState;
class CLexiconCursor;
class COrvexBoardCache;
class COrvexPlayer;
class CRackEvaluator;

// The computer player's move generator: it finds every legal placement of a rack on the game it
// is attached to, scores it without applying it, adds the value of the tiles kept and keeps the
// best moves in a fixed-capacity list sorted best first. Each legal move passes the strength
// draw its owner sets (kept with the chance keep/1024, or drawn into a sample), then the accept
// callback of the search in progress.
//
// With every move kept and the best played, the static search prunes exactly: anchors whose bound
// cannot beat the worst listed move are not walked, and the list equals the exhaustive one.
class COrvexMoveGenerator
{
public:
    // Consulted for every scored move with the player the generator works for; may set the
    // evaluation and may refuse the move.
    using AcceptMove = bool (*)(COrvexPlayer* player, const char* word, int32_t start);

    // The working state of one deeper search: owned by the call that runs it, handed down to its
    // helpers as a parameter and to its accept callbacks with each generation. When the call ends
    // the generator holds no pointer to it.
    class CSearchContext
    {
    public:
        explicit CSearchContext(COrvexMoveGenerator& generator, bool heedsHaltEachLine = false)
            : m_generator(generator), m_heedsHaltEachLine(heedsHaltEachLine)
        {
        }
        ~CSearchContext()
        {
            if (m_generator.m_acceptContext == this)
                m_generator.m_acceptContext = nullptr;
        }
        CSearchContext(const CSearchContext&) = delete;
        CSearchContext& operator=(const CSearchContext&) = delete;

        // The generator stops between lines once the player should stop.
        bool HeedsHaltEachLine() const { return m_heedsHaltEachLine; }

    private:
        COrvexMoveGenerator& m_generator;
        bool m_heedsHaltEachLine;
    };

    explicit COrvexMoveGenerator(COrvexPlayer& player);
    ~COrvexMoveGenerator();
    COrvexMoveGenerator(const COrvexMoveGenerator&) = delete;
    COrvexMoveGenerator& operator=(const COrvexMoveGenerator&) = delete;

    // The game whose side on turn is searched, and its rules; both outlive the generator's use.
    void AttachGame(CGameState* game, const CGameRules* rules);

    // --- The static search ---
    // With every move kept and the best played (keep 1024, no sample), the search skips the
    // anchors whose bound cannot beat the worst listed move; otherwise it walks every move.
    void FindStaticBestMove();
    // The static search walking every move, as keep 1024 would without the pruning: the yardstick
    // the pruned search is held to.
    void FindEveryStaticMove();
    uint16_t GetCurrentSubset() const;
    void GetSubsetLetters(char* out, uint32_t mask) const;
    void GetSearchStats(uint32_t* out) const;
    CRackEvaluator* GetEvaluator() const { return m_evaluator.get(); }

    // --- Move generation and the candidate list ---
    void PrepareSearch(const char* rack, int32_t capacity);
    void EvaluatePassAndExchange();
    // The context, when given, is the working state of the search the callback belongs to.
    void GenerateMoves(AcceptMove accept, const uint32_t* lineMasks,
                       CSearchContext* context = nullptr);
    void GenerateRepliesAfter(const CMove& move, AcceptMove accept, bool apply,
                              CSearchContext* context = nullptr);
    void RecordMove(const char* word, int32_t start);
    bool RejectMove(const char* word, int32_t start, bool across);
    // A generation done again finds the same moves only while the strength draw keeps every
    // move. A caller that reads the moves an earlier generation found instead steps the draw and
    // the count as that generation, having weighed `considered` moves, would have.
    bool DrawKeepsEveryMove() const { return m_keepPer1024 >= 1024; }
    void StepDrawAsGeneration(int32_t considered);
    void InsertCandidate(const char* word, int32_t start);
    void InsertMoveRecord(const CMove& move);
    // The move being recorded as a record: for accept callbacks that keep moves of their own.
    CMove CurrentMoveRecord(const char* word, int32_t start) const;
    // Values a given move as the generator would, through the accept callback of the search in
    // progress (the leave value when there is none).
    void EvaluateMove(CMove* move);
    static bool AddLeaveValue(COrvexPlayer* player, const char* word, int32_t start);
    static bool AcceptFirstMove(COrvexPlayer* player, const char* word, int32_t start);
    int32_t GetCandidateCount() const { return m_candidateCount; }
    int32_t GetMovesConsidered() const { return m_movesConsidered; }
    void SetCandidateList(CMove* list, int32_t capacity);

private:
    // The player's strength ladder, strategies and searches read and set the work area, the
    // strength draw and the word lists directly.
    friend class COrvexPlayer;

    // The move being recorded, as the generator scores it.
    struct CCurrentMove
    {
        uint8_t m_across;
        int32_t m_line;
        int32_t m_score;
        float m_evaluation;
        uint32_t m_search[3];
        int32_t m_blank1;
        int32_t m_blank2;
        int32_t m_tilesPlaced;
        uint8_t m_wholeRack;
    };

    float LeaveValue() const;
    // Insertion into a given list: the candidate list or one of the look-ahead's extra lists.
    void InsertCandidateInto(CMove* list, int32_t* count, int32_t capacity, const char* word,
                             int32_t start, float evaluation);
    static void InsertMoveRecordInto(CMove* list, int32_t* count, int32_t capacity,
                                     const CMove& move);
    // Sets the callback that EvaluateMove and RecordMove consult, with its search's state.
    void SetAcceptMove(AcceptMove accept, CSearchContext* context)
    {
        m_acceptMove = accept;
        m_acceptContext = context;
    }
    // The state of the search whose accept callback is running.
    template <class TSearch> static TSearch& AcceptContext(COrvexMoveGenerator* generator)
    {
        return static_cast<TSearch&>(*generator->m_acceptContext);
    }

    // --- The work area: the rack searched, the move being recorded, the list ---
    char m_rack[20] = {};
    char m_unseenText[20] = {};
    TileCounts m_workCounts = {};
    TileCounts m_rackCounts = {};
    TileCounts m_usedCounts = {};
    TileCounts m_unseenCounts = {};
    int32_t m_unseenCount = 0;
    int32_t m_rackLength = 0;
    uint32_t m_rackLetterMask = 0;
    CCurrentMove m_current = {};
    int32_t m_candidateCount = 0;
    int32_t m_candidateCapacity = 0;
    CMove* m_candidates = nullptr;
    float m_exchangeBias = 0;
    int32_t m_movesConsidered = 0;

    // --- The strength draw, as the owner sets it ---
    int32_t m_keepPer1024 = 1024;
    int32_t m_pickIndex = -1;
    CSubtractiveRng m_rng{0};

    // --- Word lists and rack values ---
    std::unique_ptr<CRackEvaluator> m_evaluator;
    std::unique_ptr<CLexiconCursor> m_fullCursor;
    std::unique_ptr<CLexiconCursor> m_commonCursor;
    CLexiconCursor* m_cursor = nullptr;

    AcceptMove m_acceptMove = nullptr;
    // The working state of the search m_acceptMove belongs to; null outside the deeper searches.
    CSearchContext* m_acceptContext = nullptr;

    // What scoring reads of each square of one line: read once for the line being generated
    // (while m_valid), since a line's walk offers many words over the same squares.
    struct CLineSquares
    {
        bool m_valid;
        uint8_t m_across;
        int32_t m_line;
        char m_letter[16];
        bool m_blank[16];
        bool m_beside[16];
        int32_t m_crossSum[16];
        int32_t m_letterMultiplier[16];
        int32_t m_wordMultiplier[16];
    };

    // The blanks a scored word lays, before they go to the squares where they cost least, and
    // the word's factor that weighs those squares.
    struct CLaidBlanks
    {
        char m_letters[2];
        int32_t m_count;
        int32_t m_wordFactor;
    };

    // Which squares hold a tile, read once per generation: bit p of each row (index 1) and
    // column (index 0).
    struct CBoardTiles
    {
        uint32_t m_lines[2][16];

        // Bit p: a square beside square p of the line holds a tile.
        uint32_t Beside(int32_t line, bool across) const;
    };

    // One line of the board as the pruned search reads it before walking any anchor.
    struct CPrunedLine
    {
        uint32_t m_masks[16];
        CLineSquares m_squares;
        char m_pattern[20];
        // The highest value a rack tile can score on each square: of the rack letters the square
        // allows; and of them without the blanks.
        int32_t m_highestValue[16];
        int32_t m_highestLetterValue[16];
        // The board's tiles before each square.
        int32_t m_tilesBefore[17];
        // The bound of the words from each start square to each last square, as the anchors'
        // bounds found it; infinite where they found none.
        float m_endBounds[16][16];
    };

    // What bounds the moves of one kind: those that keep every blank, or those that lay one.
    struct CTileBound
    {
        // The tiles such a move may lay, their values highest first, the letters among them
        // and the best leave of each size.
        int32_t m_mostTiles;
        int32_t m_tileValues[8];
        uint32_t m_letters;
        float m_bestLeave[8];
        // The squares' highest values count a blank; a blank laid at no value takes the least
        // weighed square.
        bool m_mayLayBlanks;
        bool m_blankOnLeast;
        // The whole rack, for plays of all its tiles: the key of its letters and its blanks.
        uint64_t m_rackKey;
        int32_t m_rackBlanks;
    };

    // An anchor of the pruned search: the best total a move through it can reach, and its place
    // in the exhaustive walk's order. A rough bound (never below the exact one) is settled, made
    // exact, before the anchor is walked, unless it stands as it is.
    struct CAnchorBound
    {
        float m_bound;
        uint32_t m_order;
        uint8_t m_line;
        uint8_t m_position;
        // Where the words start: on the anchor, or on the run of tiles before it; or, with left
        // parts, up to that many squares before it, and the bound of each length.
        uint8_t m_start;
        uint8_t m_leftParts;
        bool m_settled;
        float m_leftBounds[7];
    };

    // A set of rack tiles a move may lay: the key of its letters, its blanks, its values highest
    // first and the value of the leave it keeps.
    struct CTilesLaid
    {
        uint64_t m_key;
        int32_t m_blanks;
        int32_t m_values[7];
        float m_leave;
    };

    // What the score of the words from a start square to one last square is made of: the tiles
    // they lay and the board letters they pass (with their key), the word factor, the board
    // letters' sum, the board letters' and cross words' part, the squares' weights highest first,
    // and the best rack letters on them by letter multiplier and by cross word (without blanks,
    // with them).
    struct CWordEnd
    {
        int32_t m_count;
        int32_t m_boardTiles;
        uint64_t m_boardKey;
        int32_t m_wordFactor;
        int32_t m_boardSum;
        int32_t m_fixed;
        int32_t m_weights[7];
        int32_t m_byLetter[2];
        int32_t m_byCross[2];
        bool m_narrowFits;
    };

    // The word ends from one start square, by the number of tiles laid.
    struct CWordEnds
    {
        CWordEnd m_ends[7];
        int32_t m_count;
    };

    // A letter of the rack and what it scores.
    struct CRackLetter
    {
        uint32_t m_bit;
        int32_t m_value;
    };

    // The pruned search's work area, made on its first use.
    struct CPrunedSearch
    {
        CPrunedLine m_lines[2 * 16];
        CAnchorBound m_anchors[2 * 2 * 16 * 16];
        int32_t m_anchorCount;
        // The bounds of the moves that keep every blank (all moves of a rack without one) and
        // of those that lay one; a blank at what it can add.
        CTileBound m_keepBlanks;
        CTileBound m_layBlank;
        int32_t m_blankValue;
        // For the rough bounds: the sum of the n highest tile values, and the best leave of n
        // tiles of either kind.
        int32_t m_valueSums[8];
        float m_bestLeave[8];
        // The rack's letters (blanks apart), highest value first.
        CRackLetter m_lettersByValue[8];
        int32_t m_letterCount;
        // The table of the graph searched, while the search runs; null without one.
        const CBingoTable* m_bingoTable;
        // Every set of tiles the rack may lay, by the number of tiles: those of n tiles from
        // m_laidFrom[n] on.
        CTilesLaid m_laid[128];
        int32_t m_laidFrom[9];
        // The word ends of each left part's length of the anchor bounded exactly last (by its
        // place in the walk's order, bit n for length n), kept where the tile-set bounds walk
        // the same ends.
        CWordEnds m_leftEnds[7];
        uint32_t m_leftEndsOrder;
        uint32_t m_leftEndsKept;
        bool m_endsServeTilesLaid;
        // The filters' answers of this search, by key: the letter sets of many word ends
        // repeat, and the filters are too large to stay in the cache.
        struct CWordAnswer
        {
            uint64_t m_key;
            uint32_t m_search;
            int32_t m_blanks;
            bool m_mayMakeWord;
        };
        CWordAnswer m_answers[64];
        uint32_t m_search;
    };

    // --- The generator's steps ---
    static int32_t OnLineWord(const char* word, int32_t start, void* argument);
    static int32_t OnPrunedWord(const char* word, int32_t start, void* argument);
    static int32_t OnFirstMoveWord(const char* word, void* argument);
    int32_t SeatOnTurn() const;
    // Brings the board cache up to the game, as scoring a move off the line being walked does
    // too: BuildLineMasks, ReadLineSquares and GenerateLine read the board as the cache last
    // found it. It also notes the letters the rack can lay.
    CBoardTiles ReadBoardTiles();
    uint32_t AnchorsOf(const CBoardTiles& board, int32_t line, bool across) const;
    void GenerateLine(const CBoardTiles& board, int32_t line, bool across, uint32_t squareMask);
    // Every move through one anchor of the line whose masks, squares and letters are current.
    void WalkAnchor(const char* pattern, int32_t line, bool across, int32_t position,
                    int32_t leftParts);
    // beside: bit p set when a square beside square p of the line holds a tile.
    void BuildLineMasks(int32_t line, bool across, uint32_t beside);
    void ReadLineSquares(CLineSquares* squares, int32_t line, bool across, uint32_t beside) const;
    bool TakeRackTile(char letter);
    void ScoreMove(const char* word, int32_t start);
    void ScoreStandard(const char* word, int32_t start);
    // The score with every blank laid at its letter's value: blanks only lower it.
    void ScoreOnSquares(const CLineSquares& squares, const char* word, int32_t start,
                        CLaidBlanks* blanks);
    void ScoreStacking(const char* word, int32_t start);
    void PlaceBlanks(const CLineSquares& squares, const char* word, int32_t start,
                     const CLaidBlanks& blanks);
    bool CanPruneStaticSearch() const;
    void GenerateBestMoves();
    void ReadPrunedLine(CPrunedLine* read, int32_t line, bool across, uint32_t beside);
    void PrepareBounds();
    void PrepareTilesLaid();
    // The table's answer through the search's own answers.
    bool MayMakeWord(uint64_t key, int32_t blanks) const;
    // Whether the tiles laid may make a word with the board letters of the word end.
    bool MaySpell(const CTilesLaid& laid, const CWordEnd& word) const;
    template <class TOnEnd>
    // Word ends of up to mostTiles tiles on squares allowing some of the letters; each says
    // whether all its squares allow some of the narrower letters too.
    void ForEachWordEnd(const CPrunedLine& read, int32_t start, int32_t position, int32_t mostTiles,
                        uint32_t letters, uint32_t narrowLetters, TOnEnd&& onEnd) const;
    int32_t ScoreBound(const CWordEnd& word, const int32_t* values, int32_t valued,
                       bool blanks) const;
    // Of both kinds of move at once; also the bound of each last square of the words, and the
    // word ends met where asked.
    float BoundWordsFrom(const CPrunedLine& read, int32_t start, int32_t position, float* endBounds,
                         CWordEnds* ends = nullptr) const;
    // The line's bounds of the words from the start square, none found yet.
    static float* ClearedEndBounds(CPrunedLine* read, int32_t start);
    // Over the word ends given, or over those the line shows.
    void BoundByTilesLaid(const CPrunedLine& read, int32_t start, int32_t position, float reach,
                          float* keepingBlanks, float* layingBlank,
                          const CWordEnds* ends = nullptr) const;
    // Rough bounds of the words with a left part of each length up to leftParts, from the ends
    // of the words that start on the anchor; the line's bounds of their last squares too.
    void RoughLeftBounds(CPrunedLine* read, int32_t position, int32_t leftParts,
                         const CWordEnds& ends, float* bounds) const;
    // The exact bounds of the left parts whose rough bound reaches the total given; the others
    // are passed over either way.
    void BoundExactly(CAnchorBound* anchor, float reach);
    // Every anchor of the board with its first bound, in the exhaustive walk's order.
    void AddEveryAnchorBound();
    void WalkPrunedAnchor(const CAnchorBound& anchor, float worst);
    void AddAnchorBounds(CPrunedLine& read, int32_t lineIndex, int32_t position, int32_t leftParts,
                         uint32_t order);
    // Records a move the pruned walk finds, valued by its leave; one that cannot enter the list
    // is not finished.
    void RecordPrunedMove(const char* word, int32_t start);
    // Whether a move of the total, found now, would be listed: the list has room, or its worst
    // move ranks below it.
    bool MayEnterWalkOrder(float total) const
    {
        return m_candidateCount < m_candidateCapacity ||
               !RanksAboveInWalkOrder(m_candidateCount - 1, total);
    }
    bool RanksAboveInWalkOrder(int32_t index, float total) const
    {
        const CMove& move = m_candidates[index];
        const float listed = static_cast<float>(move.m_score) + move.m_value;
        return listed > total ||
               (listed == total && m_candidateOrders[static_cast<size_t>(index)] < m_walkOrder);
    }
    // The total a move must reach to enter the list; none while the list has room.
    float WorstListedTotal() const
    {
        if (m_candidateCount < m_candidateCapacity)
            return -std::numeric_limits<float>::infinity();
        const CMove& worst = m_candidates[m_candidateCount - 1];
        return static_cast<float>(worst.m_score) + worst.m_value;
    }
    // Inserts the move being recorded where the exhaustive walk would have left it: by total,
    // then by its place in that walk.
    void InsertInWalkOrder(const char* word, int32_t start);

    COrvexPlayer& m_player;
    CGameState* m_gameState = nullptr;
    const CGameRules* m_gameRules = nullptr;
    uint32_t m_lineMasks[16] = {};
    // The letters the rack can lay, as the last ReadBoardTiles found them: any with a blank.
    uint32_t m_layableLetters = 0;
    CLineSquares m_lineSquares = {};
    // While the pruned search runs: the exhaustive walk's order of the move being recorded, and
    // of each listed move.
    bool m_pruning = false;
    uint32_t m_walkOrder = 0;
    // The line being walked, and whether the rules refuse only moves of one tile.
    const CPrunedLine* m_walkedLine = nullptr;
    bool m_countsUnscored = false;
    std::vector<uint32_t> m_candidateOrders;
    std::unique_ptr<CPrunedSearch> m_pruned;
    // The board as the last generation read it, kept up to date move by move.
    std::unique_ptr<COrvexBoardCache> m_board;
};
