#pragma once

#include "wordgame/Event.h"
#include "wordgame/Move.h"
#include "wordgame/Player.h"
#include "wordgame/SubtractiveRng.h"
#include "wordgame/TileCounts.h"

#include <cstdint>
#include <memory>

class CLexiconCursor;
class CRackEvaluator;
class CSquareMoveMap;
struct CMoveEntry;
struct CSearchNode;

// Caps on the deeper searches for tests, benchmarks and offline matches; 0 leaves a search to
// its own limits (1000 iterations or 1000 seconds, 10 seconds of tree search).
struct COrvexSearchLimits
{
    int32_t m_simulationIterations = 0;
    int32_t m_treeExpansions = 0;
    // Off, the player makes its static move where it would have used the search: offline
    // matches and tests measure each search against that fallback.
    bool m_lookAhead = true;
    bool m_simulation = true;
};

// What the last endgame tree search and simulation did, for tests and benchmarks.
struct COrvexSearchStats
{
    int32_t m_treeExpansions = 0;
    int32_t m_treeNodes = 0;
    // The tree search separated its best move (or answered its bounded question) by itself.
    bool m_treeDecided = false;
    int32_t m_simulationIterations = 0;
    int64_t m_rollouts = 0;
    int32_t m_simulationCandidates = 0;
    bool m_simulationExhaustive = false;
};

struct CRackClasses;
struct CReplyEntry;
struct CReplyTable;

// The strategy a move was chosen by.
enum class EOrvexStrategy
{
    Static,
    LookAhead,
    Simulation,
    TreeEndgame,
    PreEndgame,
};

// The look-ahead's further rankings of the own moves, kept for the simulation: by score less the
// expected reply, and by the chance of allowing a reply over 60 points.
struct CLookAheadExtraLists
{
    static constexpr int32_t kSize = 10;

    CMove m_byReply[kSize];
    int32_t m_byReplyCount = 0;
    CMove m_byRisk[kSize];
    int32_t m_byRiskCount = 0;
};

// The computer opponent. It answers from its private copy of the game: a challenge of every
// unacceptable word, else a move chosen by its strength ladder. Its move generator finds every
// legal placement of the rack, scores it without applying it, adds the value of the tiles kept
// and keeps the best moves in a fixed-capacity list sorted best first.
class COrvexPlayer : public CPlayer
{
public:
    // Consulted for every scored move; may set the evaluation and may refuse the move.
    using AcceptMove = bool (*)(COrvexPlayer* player, const char* word, int32_t start);
    // The working state of one deeper search, owned by the call that runs it.
    class CSearchContext;

    explicit COrvexPlayer(uint32_t delayMs);
    ~COrvexPlayer() override;

    int32_t GetMove(CMove* answer, CEvent* endOfMove, CEvent* endOfGame) override;
    bool GetChallenge(CEvent* endOfMove, CEvent* endOfGame) override;
    void SetState(bool rulesChanged) override;

    // Fills the list with up to capacity candidates, best first; entry 0 is the move to play.
    int32_t Think(CMove* list, CEvent* endOfMove, CEvent* endOfGame, int32_t capacity);
    void SetStrength(bool restrictVocabulary, int32_t keepPer1024, int32_t pickIndex,
                     bool quickEndgame, bool treeEndgame, bool simulate);
    void SetRating(int32_t rating);
    void ApplyRating();
    // The static search with a one-entry list of the player's own (GetQuickMove).
    void FindQuickMove(AcceptMove accept);
    const CMove& GetQuickMove() const { return m_quickMove; }
    void FindStaticBestMove();

    uint16_t GetCurrentSubset() const;
    void GetSubsetLetters(char* out, uint32_t mask) const;
    void GetSearchStats(uint32_t* out) const;
    int32_t GetRating() const { return m_rating; }
    // The strategy whose answer the last Think played.
    EOrvexStrategy GetLastStrategy() const { return m_lastStrategy; }
    // Set once Think has chosen its strategy and started it, for tests that halt a running
    // search; null for none.
    void SetSearchStartedEvent(CEvent* started) { m_searchStarted = started; }
    CRackEvaluator* GetEvaluator() const { return m_evaluator.get(); }

    // Move generation and the candidate list.
    void PrepareSearch(const char* rack, int32_t capacity);
    void EvaluatePassAndExchange();
    // The context, when given, is the working state of the search the callback belongs to.
    void GenerateMoves(AcceptMove accept, const uint32_t* lineMasks,
                       CSearchContext* context = nullptr);
    void GenerateLine(int32_t line, bool across, uint32_t squareMask);
    void GenerateRepliesAfter(const CMove& move, AcceptMove accept, bool apply,
                              CSearchContext* context = nullptr);
    void RecordMove(const char* word, int32_t start);
    bool RejectMove(const char* word, int32_t start, bool across);
    void InsertCandidate(const char* word, int32_t start);
    void InsertMoveRecord(const CMove& move);
    // The move being recorded as a record: for accept callbacks that keep moves of their own.
    CMove CurrentMoveRecord(const char* word, int32_t start) const;
    void EvaluateMove(CMove* move);
    static bool AddLeaveValue(COrvexPlayer* player, const char* word, int32_t start);
    static bool AcceptFirstMove(COrvexPlayer* player, const char* word, int32_t start);

    int32_t GetCandidateCount() const { return m_candidateCount; }
    int32_t GetMovesConsidered() const { return m_movesConsidered; }
    void SetCandidateList(CMove* list, int32_t capacity);

    // True once either event of the request being answered is set (the move was cut short or
    // the game ended): the referee ignores the answer then, so the delay and every long search
    // stop as soon as they see it. Tutor calls lend no events and never stop.
    bool ShouldStop();
    void SetSearchLimits(const COrvexSearchLimits& limits) { m_limits = limits; }
    // The limits that players made from now on start with.
    static void SetDefaultSearchLimits(const COrvexSearchLimits& limits);
    const COrvexSearchStats& GetLastSearchStats() const { return m_stats; }

    // Endgame move-tree search for the side to move in the private copy, whose bag is empty:
    // fills the candidate list ranked by pessimistic value. In bounded mode it only settles
    // whether the side can reach more than the target spread.
    void SearchMoveTree(bool bounded, int32_t targetSpread);

    // Pre-endgame search (bag empty) for the side to move in the private copy: one move in
    // entry 0 of the candidate list, with its chance of winning in m_wins. The search keeps the
    // mover's seat in its own state; the player's seat stays as it is.
    void EndgameFromMover();
    void EndgameSearch(int32_t mover);

    // Simulation (8 or more tiles unseen): candidates played out against sampled opponent
    // racks and draws, ranked by their mean outcome.
    // Returns the strategy that made the move: the simulation falls back to the static search
    // and to the endgame tree.
    EOrvexStrategy Simulate();
    int32_t GatherSimulationCandidates(CMove* candidates);
    void RunSimulation(CMove* candidates, int32_t count, int32_t capacity);
    float Rollout(CMove* candidate, const char* opponentRack, const char* ownDraw, int32_t plyLimit,
                  bool exact, float weight, CSubtractiveRng& rng);
    static bool OnOpponentRack(const char* rack, int32_t multiplicity, void* context);
    // Whether b is to be dropped in favour of a after that many iterations; b's source tag
    // then names the rule.
    static bool IsDominated(const CMove& a, CMove* b, int32_t iterations, double standardError);

    // Two-ply look-ahead: fills the candidate list, best first, valuing each own move by the
    // opponent replies that the unseen pool allows. The extra lists, when given, receive the
    // simulation's further candidates.
    // False when no reply was possible and the static search made the move instead.
    bool LookAhead(CLookAheadExtraLists* extra = nullptr);
    static bool TwoPlyValue(COrvexPlayer* player, const char* word, int32_t start);

    // Tile evaluations and the reply table, for a search prepared for the own rack with 8 to 16
    // tiles unseen. They keep their tables on the player only within a look-ahead scope.
    void ComputeTileEvaluations();
    void SelectKeyLetters();
    void ComputeUnseenLetters();
    int32_t CountDrawsForMask(uint16_t mask) const;
    // Leaves the search prepared for the pool as the rack. With a move, only the replies that it
    // makes possible.
    void BuildReplyTable(CReplyTable* table, const CMove* move);
    static bool InsertReply(COrvexPlayer* player, const char* word, int32_t start);
    static bool AddReplyRacks(COrvexPlayer* player, const char* word, int32_t start);
    int32_t CountReplyRacks(const char* word, int32_t start, int32_t tag);
    // Marks the set of pool slots as counted for the reply; false when it was already.
    bool MarkSetCounted(int32_t tag, uint16_t slots);
    void WeightAndLinkReplies(CReplyTable* table) const;
    int32_t BuildRackClasses(CRackClasses* classes, CReplyTable* first, CReplyTable* second) const;

    float GetTileEvaluation(char letter) const;
    float GetTileEvaluationSum() const { return m_lookAhead.m_tileEvalSum; }
    char GetKeyLetter(int32_t index) const;
    float GetQPenalty() const { return m_lookAhead.m_qPenalty; }

    // What the look-ahead keeps on the player lives for one scope: the scope saves the
    // player's look-ahead state and gives it a map of counted pool sets of its own, and on leaving
    // puts the saved state back, so that a nested search leaves the outer one's tables in place and
    // no pointer to a table outlives the call that owns it.
    class CLookAheadScope
    {
    public:
        explicit CLookAheadScope(COrvexPlayer& player);
        ~CLookAheadScope();
        CLookAheadScope(const CLookAheadScope&) = delete;
        CLookAheadScope& operator=(const CLookAheadScope&) = delete;

    private:
        struct CSaved;
        COrvexPlayer& m_player;
        std::unique_ptr<CSaved> m_saved;
        std::unique_ptr<uint64_t[]> m_seenSets;
    };

private:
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

    static int32_t OnLineWord(const char* word, int32_t start, void* argument);
    static int32_t OnFirstMoveWord(const char* word, void* argument);
    int32_t SeatOnTurn() const;
    void BuildLineMasks(int32_t line, bool across);
    void ReadLineSquares(CLineSquares* squares, int32_t line, bool across) const;
    bool TakeRackTile(char letter);
    void ScoreMove(const char* word, int32_t start);
    void ScoreStandard(const char* word, int32_t start);
    void ScoreStacking(const char* word, int32_t start);
    void PlaceBlanks(const char* word, int32_t start, const char* blankLetters, int32_t blankCount,
                     int32_t wordFactor);
    float LeaveValue() const;
    EOrvexStrategy ChooseStrategy() const;

    // The opponent's replies that bound the own moves in the endgame searches: a linked list
    // with its square move map, and the pre-endgame search's singled-out opponent letter.
    struct CEndgameReplies
    {
        CMoveEntry* m_first = nullptr;
        CSquareMoveMap* m_map = nullptr;
        char m_letter = 0;
        uint16_t m_withoutLetter = 0;
        // What the last bounding saw: the reply that set the bound, whether any reply could
        // still be played, and whether one of those played out.
        const CMoveEntry* m_refuting = nullptr;
        bool m_compatible = false;
        bool m_goOutSeen = false;
    };
    struct CMoveTreeSearch;
    class CCandidateListScope;

    // Sets the callback that EvaluateMove and RecordMove consult, with its search's state.
    void SetAcceptMove(AcceptMove accept, CSearchContext* context)
    {
        m_acceptMove = accept;
        m_acceptContext = context;
    }
    // The state of the search whose accept callback is running.
    template <class TSearch> static TSearch& AcceptContext(COrvexPlayer* player)
    {
        return static_cast<TSearch&>(*player->m_acceptContext);
    }
    void ExpandRoot(CMoveTreeSearch& tree, CSearchNode* leaf);
    // Bounds one own move (recorded in the current-move state, its leave the evaluator's
    // current subset) by the opponent's best reply that does not conflict with it; true on a
    // cut-off (both bounds below the thresholds).
    bool EvaluateReplies(CEndgameReplies& replies, const char* word, int32_t line, int32_t start,
                         bool across, int32_t score, int32_t ownLeavePoints, int32_t hiThreshold,
                         int32_t loThreshold, int32_t* hi, int32_t* lo);

    static bool CountMove(COrvexPlayer* player, const char* word, int32_t start);
    static bool KeepOpponentMove(COrvexPlayer* player, const char* word, int32_t start);
    static bool KeepOwnMove(COrvexPlayer* player, const char* word, int32_t start);
    static bool EvaluateAndAddChild(COrvexPlayer* player, const char* word, int32_t start);
    static bool TightenWithReply(COrvexPlayer* player, const char* word, int32_t start);
    static bool RecordReplyScore(COrvexPlayer* player, const char* word, int32_t start);
    struct CPreEndgameSearch;

    static bool OnOwnPreEndgameMove(COrvexPlayer* player, const char* word, int32_t start);
    static bool OnOpponentPreEndgameMove(COrvexPlayer* player, const char* word, int32_t start);
    static bool BoundPreEndgameMove(COrvexPlayer* player, const char* word, int32_t start);
    static bool BoundWithLetter(COrvexPlayer* player, const char* word, int32_t start);
    static bool TouchesMove(COrvexPlayer* player, const char* word, int32_t start);
    static bool OnReplyMax(COrvexPlayer* player, const char* word, int32_t start);
    static bool OnLeavePointsMove(COrvexPlayer* player, const char* word, int32_t start);
    bool UpdateSamePlacement(const CMove& move);
    void BoundCurrentMove(CPreEndgameSearch& search, const char* word, int32_t start,
                          bool placement);
    void ChooseSingledOutLetter(CPreEndgameSearch& search, int32_t opponentMoves);
    void RefineCandidates(CPreEndgameSearch& search, CMove* candidates, int32_t count);
    void AddRefutation(CPreEndgameSearch& search, const CMove& reply, CMove* candidates,
                       int32_t count);
    void DeepenCandidates(CPreEndgameSearch& search);
    // One line of the three-ply look: the own move, its answers and what the replies showed.
    struct CLine
    {
        CMove* m_move;
        const CMove* m_answers;
        int32_t m_answerCount;
        int32_t m_beta;
        int32_t m_bestAnswer;
        bool m_refuted;
        bool m_opponentGoesOut;
    };
    bool TryReply(const CPreEndgameSearch& search, CLine* line, const CMove& reply, bool relocate);
    int32_t SearchEndgame(const CPreEndgameSearch& search, int32_t beta, const CMove& own,
                          const CMove& reply, const CMove* answers, int32_t answerCount,
                          int32_t* bestAnswer);
    int32_t SearchRelocatedGoOut(const CPreEndgameSearch& search, int32_t beta, const CMove& own,
                                 const CMove& reply, const CMove* answers, int32_t answerCount,
                                 int32_t value, int32_t* bestAnswer);
    bool IsPlayableHere(const CMove& move);
    int32_t RackPoints(const char* rack) const;
    // False when a halt came while the tables were built.
    bool BuildCandidateTables(CMoveTreeSearch& tree);
    // The letter points of the rack tiles the move being recorded does not use.
    int32_t CurrentLeavePoints() const;
    void AddBoundedChild(CMoveTreeSearch& tree, const CMove& move, int32_t leavePoints);
    void TightenChildren(CMoveTreeSearch& tree, CSearchNode* leaf);
    void SecondLook(CSearchNode* leaf);
    CSearchNode* ChooseNextExpansion(CSearchNode* root, CSearchNode* from);
    bool TimeIsUp(uint32_t startMs, uint32_t limitMs) const;

    // An own move as the look-ahead values it.
    struct COwnMove
    {
        bool m_placement;
        const char* m_word;
        int32_t m_line;
        int32_t m_start;
        bool m_across;
        int32_t m_tiles;
        int32_t m_qPlayed;
        float m_leave;
        int32_t m_leavePoints;
        bool m_keepsBlank;
        bool m_keepsQ;
        bool m_keepsU;
    };
    struct CLookAheadState
    {
        float m_tileEval[kTileCodes];
        float m_tileEvalSum;
        float m_quValue;
        float m_blankValue;
        char m_keyLetters[4];
        float m_qPenalty;
        uint16_t m_letterSlots[kTileCodes];
        uint16_t m_singleSlots;
        uint16_t m_poolSlots;
        CReplyTable* m_building;
        CReplyTable* m_first;
        CReplyTable* m_second;
        CRackClasses* m_classes;
        CSquareMoveMap* m_squareMap;
        // One bit per reply and set of pool slots: the sets counted for the reply.
        uint64_t* m_seenSets;
        CLookAheadExtraLists* m_extra;
        int32_t m_lastFound[16];
        float m_fallback[16];
        float m_lowestReplyValue;
        int32_t m_totalRacks;
        int32_t m_bag;
    };

    COwnMove DescribeOwnMove(const char* word, int32_t start, bool placement, uint16_t leave) const;
    void ValueOwnMove(const COwnMove& move, float* value, float* expectedReply, float* risk);
    void AddToExtraLists(const char* word, int32_t start, const CMove* record, float expectedReply,
                         float risk);
    float ReplyValue(const COwnMove& move, const CReplyEntry& reply) const;
    bool EstimateReply(float* estimate, float* leftover) const;
    CReplyEntry* FindReplyEntry(CReplyTable* table, int32_t start);
    int32_t CountDraws(const int32_t* copies, const int32_t* required, int32_t letters,
                       int32_t taken, int32_t others) const;
    void AddRackClass(CRackClasses* classes, uint16_t mask) const;
    void SetReplyClasses(CRackClasses* classes, CReplyTable* table) const;
    void PreparePoolSearch();

    char m_rack[20] = {};
    char m_unseenText[20] = {};
    std::unique_ptr<CRackEvaluator> m_evaluator;
    std::unique_ptr<CLexiconCursor> m_fullCursor;
    std::unique_ptr<CLexiconCursor> m_commonCursor;
    CLexiconCursor* m_cursor = nullptr;
    TileCounts m_workCounts = {};
    TileCounts m_rackCounts = {};
    TileCounts m_usedCounts = {};
    TileCounts m_unseenCounts = {};
    int32_t m_unseenCount = 0;
    int32_t m_rackLength = 0;
    CCurrentMove m_current = {};
    uint32_t m_lineMasks[16] = {};
    CLineSquares m_lineSquares = {};
    uint32_t m_rackLetterMask = 0;
    int32_t m_candidateCount = 0;
    int32_t m_candidateCapacity = 0;
    CMove* m_candidates = nullptr;
    AcceptMove m_acceptMove = nullptr;
    CSearchContext* m_acceptContext = nullptr;
    float m_exchangeBias = 0;
    int32_t m_movesConsidered = 0;
    int32_t m_rating = kDefaultRating;
    int32_t m_keepPer1024 = 1024;
    int32_t m_pickIndex = -1;
    CSubtractiveRng m_rng{0};
    bool m_restrictVocabulary = false;
    bool m_quickEndgame = false;
    bool m_treeEndgame = false;
    bool m_simulate = false;
    bool m_useRating = false;
    // The two events of the request being answered (either may be null), and whether one was
    // seen set.
    CEvent* m_stopEvents[2] = {};
    bool m_stopped = false;
    uint32_t m_delayMs;
    COrvexSearchLimits m_limits;
    COrvexSearchStats m_stats;
    EOrvexStrategy m_lastStrategy = EOrvexStrategy::Static;
    CEvent* m_searchStarted = nullptr;
    CMove m_quickMove;
    CLookAheadState m_lookAhead = {};

    static constexpr int32_t kDefaultRating = 2140;
};

// A computer player of the given rating (clamped to the ladder), pausing before each move.
COrvexPlayer* CreateOrvexPlayer(int32_t rating, uint32_t delayMs);

// The entry of a sample list (sorted best first) that a pick index plays: lowered to the last
// entry, then past plain passes towards the first.
int32_t ChooseSampleEntry(const CMove* sample, int32_t count, int32_t pickIndex);
