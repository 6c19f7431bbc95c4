#pragma once

#include "wordgame/Event.h"
#include "wordgame/Move.h"
#include "wordgame/OrvexMoveGenerator.h"
#include "wordgame/Player.h"
#include "wordgame/SubtractiveRng.h"
#include "wordgame/TileCounts.h"

#include <cstdint>
#include <memory>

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
    bool m_endgame = true;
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
// unacceptable word, else a move chosen by its strength ladder, which sets the draw of the
// generator it owns.
//
// Deeper strategies build on the generator: a two-ply look-ahead over reply tables, a
// simulation of sampled play-outs, and with the bag empty an endgame tree search or a
// pre-endgame search. Each keeps its working state in a search context that its call owns and
// hands down; the player itself keeps only the strength and what the last search did.
class COrvexPlayer : public CPlayer
{
public:
    using AcceptMove = COrvexMoveGenerator::AcceptMove;
    using CSearchContext = COrvexMoveGenerator::CSearchContext;

    explicit COrvexPlayer(uint32_t delayMs);
    ~COrvexPlayer() override;

    // The generator searching this player's private copy of the game.
    COrvexMoveGenerator& Generator() { return m_generator; }

    // --- Answering the referee ---
    int32_t GetMove(CMove* answer, CEvent* endOfMove, CEvent* endOfGame) override;
    bool GetChallenge(CEvent* endOfMove, CEvent* endOfGame) override;
    void SetState(bool rulesChanged) override;
    // Fills the list with up to capacity candidates, best first; entry 0 is the move to play.
    int32_t Think(CMove* list, CEvent* endOfMove, CEvent* endOfGame, int32_t capacity);
    // The strategy whose answer the last Think played.
    EOrvexStrategy GetLastStrategy() const { return m_lastStrategy; }

    // --- Strength ---
    void SetStrength(bool restrictVocabulary, int32_t keepPer1024, int32_t pickIndex,
                     bool quickEndgame, bool treeEndgame, bool simulate);
    void SetRating(int32_t rating);
    void ApplyRating();
    int32_t GetRating() const { return m_rating; }

    // --- Halts, limits and statistics of the deeper searches ---
    // True once either event of the request being answered is set (the move was cut short or
    // the game ended): the referee ignores the answer then, so the delay and every long search
    // stop as soon as they see it. Tutor calls lend no events and never stop.
    bool ShouldStop();
    void SetSearchLimits(const COrvexSearchLimits& limits) { m_limits = limits; }
    // The limits that players made from now on start with.
    static void SetDefaultSearchLimits(const COrvexSearchLimits& limits);
    const COrvexSearchStats& GetLastSearchStats() const { return m_stats; }
    // Set once Think has chosen its strategy and started it, for tests that halt a running
    // search; null for none.
    void SetSearchStartedEvent(CEvent* started) { m_searchStarted = started; }
    // Called with the root of every finished tree search before the tree is freed, for tools
    // that hold its bounds against exact values; null for none.
    using TreeInspector = void (*)(const CSearchNode& root, void* context);
    void SetTreeInspector(TreeInspector inspector, void* context)
    {
        m_treeInspector = inspector;
        m_treeInspectorContext = context;
    }

    // --- The static search, for the tutor and the tools ---
    // The static search with a one-entry list of the player's own (GetQuickMove).
    void FindQuickMove(AcceptMove accept);
    const CMove& GetQuickMove() const { return m_quickMove; }

    // --- Endgame tree search (bag empty) ---
    // For the side to move in the private copy: fills the candidate list ranked by pessimistic
    // value. In bounded mode it only settles whether the side can reach more than the target
    // spread.
    void SearchMoveTree(bool bounded, int32_t targetSpread);

    // --- Pre-endgame search (bag empty) ---
    // For the side to move in the private copy: one move in entry 0 of the candidate list, with
    // its chance of winning in m_wins. The search keeps the mover's seat in its own state; the
    // player's seat stays as it is.
    void EndgameFromMover();
    void EndgameSearch(int32_t mover);

    // --- Simulation (8 or more tiles unseen) ---
    // Candidates played out against sampled opponent racks and draws, ranked by their mean
    // outcome. Returns the strategy that made the move: the simulation falls back to the static
    // search and to the endgame tree.
    EOrvexStrategy Simulate();
    int32_t GatherSimulationCandidates(CMove* candidates);
    // Ranks the candidates into the candidate list, at most capacity of them.
    void RunSimulation(CMove* candidates, int32_t count, int32_t capacity);
    float Rollout(CMove* candidate, const char* opponentRack, const char* ownDraw, int32_t plyLimit,
                  bool exact, float weight, CSubtractiveRng& rng);
    static bool OnOpponentRack(const char* rack, int32_t multiplicity, void* context);
    // Whether b is to be dropped in favour of a after that many iterations; b's source tag
    // then names the rule.
    static bool IsDominated(const CMove& a, CMove* b, int32_t iterations, double standardError);

    // --- Two-ply look-ahead (8 to 16 tiles unseen) ---
    // Fills the candidate list, best first, valuing each own move by the opponent replies that
    // the unseen pool allows. The extra lists, when given, receive the simulation's further
    // candidates. False when no reply was possible and the static search made the move instead.
    bool LookAhead(CLookAheadExtraLists* extra = nullptr);
    static bool TwoPlyValue(COrvexPlayer* player, const char* word, int32_t start);

    // --- The look-ahead's tables outside a search, for tests ---
    // A scope opens look-ahead tables of its own for a search prepared for the own rack; the
    // calls below work on the innermost open scope. A look-ahead run meanwhile keeps its own
    // tables, so the open ones stay as they were.
    class CLookAheadScope;
    void ComputeTileEvaluations();
    void SelectKeyLetters();
    void ComputeUnseenLetters();
    int32_t CountDrawsForMask(uint16_t mask) const;
    // Leaves the search prepared for the pool as the rack. With a move, only the replies that it
    // makes possible.
    void BuildReplyTable(CReplyTable* table, const CMove* move);
    void WeightAndLinkReplies(CReplyTable* table) const;
    // 0 outside a scope.
    float GetTileEvaluation(char letter) const;
    float GetTileEvaluationSum() const;
    char GetKeyLetter(int32_t index) const;
    float GetQPenalty() const;

private:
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

    // The search contexts: one tree search, one pre-endgame search, one reply-table build.
    struct CMoveTreeSearch;
    struct CPreEndgameSearch;
    struct CReplyTableBuild;

    // The working state of one look-ahead: tile evaluations and key letters of the pool, its
    // slots, the reply tables with their rack classes and square map, and what valuing the own
    // moves keeps (the fallbacks per kind of move, the lowest reply value weighed).
    struct CLookAheadState : CSearchContext
    {
        explicit CLookAheadState(COrvexPlayer& player);

        float m_tileEval[kTileCodes] = {};
        float m_tileEvalSum = 0;
        float m_quValue = 0;
        float m_blankValue = 0;
        char m_keyLetters[4] = {};
        float m_qPenalty = 0;
        uint16_t m_letterSlots[kTileCodes] = {};
        uint16_t m_singleSlots = 0;
        uint16_t m_poolSlots = 0;
        CReplyTable* m_first = nullptr;
        CReplyTable* m_second = nullptr;
        CRackClasses* m_classes = nullptr;
        CSquareMoveMap* m_squareMap = nullptr;
        // One bit per reply and set of pool slots: the sets counted for the reply; null when
        // there was no memory for it.
        std::unique_ptr<uint64_t[]> m_seenSetStore;
        uint64_t* m_seenSets = nullptr;
        CLookAheadExtraLists* m_extra = nullptr;
        float m_fallback[16] = {};
        float m_lowestReplyValue = 0;
        int32_t m_totalRacks = 0;
        int32_t m_bag = 0;
    };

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

    // One line of the pre-endgame's three-ply look: the own move, its answers and what the
    // replies showed.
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

    EOrvexStrategy ChooseStrategy() const;
    // The state of the search whose accept callback is running on the player's generator.
    template <class TSearch> static TSearch& AcceptContext(COrvexPlayer* player)
    {
        return COrvexMoveGenerator::AcceptContext<TSearch>(&player->m_generator);
    }

    // --- Shared by the endgame searches ---
    // Bounds one own move (recorded in the current-move state, its leave the evaluator's
    // current subset) by the opponent's best reply that does not conflict with it; true on a
    // cut-off (both bounds below the thresholds).
    bool EvaluateReplies(CEndgameReplies& replies, const char* word, int32_t line, int32_t start,
                         bool across, int32_t score, int32_t ownLeavePoints, int32_t hiThreshold,
                         int32_t loThreshold, int32_t* hi, int32_t* lo);
    int32_t RackPoints(const char* rack) const;
    // The letter points of the rack tiles the move being recorded does not use.
    int32_t CurrentLeavePoints() const;
    // Whether a pass now ends the game: it completes the run of scoreless turns.
    bool PassEndsGame();

    // --- The tree search's steps ---
    static bool CountMove(COrvexPlayer* player, const char* word, int32_t start);
    static bool KeepOpponentMove(COrvexPlayer* player, const char* word, int32_t start);
    static bool KeepOwnMove(COrvexPlayer* player, const char* word, int32_t start);
    static bool EvaluateAndAddChild(COrvexPlayer* player, const char* word, int32_t start);
    static bool TightenWithReply(COrvexPlayer* player, const char* word, int32_t start);
    static bool RecordReplyScore(COrvexPlayer* player, const char* word, int32_t start);
    // False when a halt came while the tables were built.
    bool BuildCandidateTables(CMoveTreeSearch& tree);
    void ExpandRoot(CMoveTreeSearch& tree, CSearchNode* leaf);
    void AddOwnMove(CMoveTreeSearch& tree, const CMove& move, int32_t leavePoints);
    void AddBoundedChild(CMoveTreeSearch& tree, const CMove& move, int32_t leavePoints);
    void TightenChildren(CMoveTreeSearch& tree, CSearchNode* leaf);
    void SecondLook(CMoveTreeSearch& tree, CSearchNode* leaf);
    CSearchNode* ChooseNextExpansion(CSearchNode* root, CSearchNode* from);
    bool TimeIsUp(uint32_t startMs, uint32_t limitMs) const;

    // --- The pre-endgame search's steps ---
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
    bool TryReply(const CPreEndgameSearch& search, CLine* line, const CMove& reply, bool relocate);
    int32_t SearchEndgame(const CPreEndgameSearch& search, int32_t beta, const CMove& own,
                          const CMove& reply, const CMove* answers, int32_t answerCount,
                          int32_t* bestAnswer);
    int32_t SearchRelocatedGoOut(const CPreEndgameSearch& search, int32_t beta, const CMove& own,
                                 const CMove& reply, const CMove* answers, int32_t answerCount,
                                 int32_t value, int32_t* bestAnswer);
    bool IsPlayableHere(const CMove& move);

    // --- The look-ahead's steps: tile evaluations, reply tables, valuing own moves ---
    void ComputeTileEvaluations(CLookAheadState& state);
    void SelectKeyLetters(CLookAheadState& state);
    void ComputeUnseenLetters(CLookAheadState& state);
    int32_t CountDrawsForMask(const CLookAheadState& state, uint16_t mask) const;
    int32_t CountDraws(const int32_t* copies, const int32_t* required, int32_t letters,
                       int32_t taken, int32_t others) const;
    void PreparePoolSearch(CLookAheadState& state);
    void BuildReplyTable(CLookAheadState& state, CReplyTable* table, const CMove* move);
    static bool InsertReply(COrvexPlayer* player, const char* word, int32_t start);
    static bool AddReplyRacks(COrvexPlayer* player, const char* word, int32_t start);
    bool EstimateReply(const CReplyTableBuild& build, float* estimate, float* leftover) const;
    CReplyEntry* FindReplyEntry(CReplyTableBuild& build, int32_t start);
    int32_t CountReplyRacks(CLookAheadState& state, const char* word, int32_t start, int32_t tag);
    // Marks the set of pool slots as counted for the reply; false when it was already.
    bool MarkSetCounted(CLookAheadState& state, int32_t tag, uint16_t slots);
    void WeightAndLinkReplies(const CLookAheadState& state, CReplyTable* table) const;
    int32_t BuildRackClasses(const CLookAheadState& state, CRackClasses* classes,
                             CReplyTable* first, CReplyTable* second) const;
    void AddRackClass(const CLookAheadState& state, CRackClasses* classes, uint16_t mask) const;
    void SetReplyClasses(CRackClasses* classes, CReplyTable* table) const;
    COwnMove DescribeOwnMove(const char* word, int32_t start, bool placement, uint16_t leave) const;
    void RunSimulation(CMove* candidates, int32_t count, CMove* answer, int32_t capacity);
    void ValueOwnMove(CLookAheadState& state, const COwnMove& move, float* value,
                      float* expectedReply, float* risk);
    float ReplyValue(const CLookAheadState& state, const COwnMove& move,
                     const CReplyEntry& reply) const;
    void AddToExtraLists(CLookAheadExtraLists* extra, const char* word, int32_t start,
                         const CMove* record, float expectedReply, float risk);

    COrvexMoveGenerator m_generator;

    // --- Strength ---
    int32_t m_rating = kDefaultRating;
    bool m_restrictVocabulary = false;
    bool m_quickEndgame = false;
    bool m_treeEndgame = false;
    bool m_simulate = false;
    bool m_useRating = false;

    // --- The request being answered: its two events (either may be null), whether one was
    // seen set, the delay, the search limits and what the last search did ---
    CEvent* m_stopEvents[2] = {};
    bool m_stopped = false;
    uint32_t m_delayMs;
    COrvexSearchLimits m_limits;
    COrvexSearchStats m_stats;
    EOrvexStrategy m_lastStrategy = EOrvexStrategy::Static;
    CEvent* m_searchStarted = nullptr;
    TreeInspector m_treeInspector = nullptr;
    void* m_treeInspectorContext = nullptr;
    CMove m_quickMove;

    // The look-ahead tables of the innermost open scope (tests); the searches never use it.
    CLookAheadState* m_openLookAhead = nullptr;

    static constexpr int32_t kDefaultRating = 2140;
};

// Opens look-ahead tables of its own on the player for the scope's life (see above).
class COrvexPlayer::CLookAheadScope
{
public:
    explicit CLookAheadScope(COrvexPlayer& player);
    ~CLookAheadScope();
    CLookAheadScope(const CLookAheadScope&) = delete;
    CLookAheadScope& operator=(const CLookAheadScope&) = delete;

private:
    COrvexPlayer& m_player;
    CLookAheadState m_state;
    CLookAheadState* m_outer;
};

// A computer player of the given rating (clamped to the ladder), pausing before each move.
COrvexPlayer* CreateOrvexPlayer(int32_t rating, uint32_t delayMs);

// The entry of a sample list (sorted best first) that a pick index plays: lowered to the last
// entry, then past plain passes towards the first.
int32_t ChooseSampleEntry(const CMove* sample, int32_t count, int32_t pickIndex);
