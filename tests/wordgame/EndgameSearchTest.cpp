#include "plat/PlatClock.h"
#include "tests/wordgame/EndgameCorpus.h"
#include "tests/wordgame/EndgameTreeExplainer.h"
#include "tests/wordgame/ExactEndgameSolver.h"
#include "tests/wordgame/SearchTestSupport.h"
#include "wordgame/SearchNode.h"
#include "wordgame/WinProbabilityTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int32_t kWholeList = 60;
// A safety net only: every search of the fixed set settles long before it.
constexpr int32_t kMostExpansions = 3000;

std::vector<CEndgameCase> FixedEndgames(CGameRules* rules)
{
    std::ifstream in(LEXAVANT_SOURCE_DIR "/tests/fixtures/wordgame/endgames.txt");
    std::vector<CEndgameCase> cases;
    EXPECT_TRUE(in && ReadEndgameCorpus(in, rules, &cases));
    return cases;
}

const CEndgameCase* FixedEndgame(const std::vector<CEndgameCase>& cases, const std::string& name)
{
    const auto found =
        std::find_if(cases.begin(), cases.end(),
                     [&](const CEndgameCase& endgame) { return endgame.m_name == name; });
    return found == cases.end() ? nullptr : &*found;
}

CSearchNode* Node(int16_t score, int32_t lower, int32_t upper)
{
    CMove move;
    move.Set("ab", 7, 7, true, -1, -1, false, 2);
    move.m_score = score;
    return CSearchNode::New(move, lower, upper);
}

// A clock whose every reading is eleven seconds after the one before.
class CRacingClock : public IPlatClock
{
public:
    uint32_t Milliseconds() override { return m_now += 11000; }

private:
    uint32_t m_now = 0;
};

// Endgames (bag empty, both racks two to seven tiles) of seeded static games.
std::vector<CGameState> SelfPlayEndgames(CGameRules* rules, uint32_t firstSeed, uint32_t seeds)
{
    std::vector<CGameState> endgames;
    for (uint32_t seed = firstSeed; seed < firstSeed + seeds; ++seed)
    {
        for (const CGameState& game :
             StaticGamePositions(rules, seed,
                                 [](const CGameState& g)
                                 {
                                     const int32_t seat = g.GetSeatOnTurn();
                                     const size_t own = std::strlen(g.GetRack(seat));
                                     const size_t other = std::strlen(g.GetRack(1 - seat));
                                     return own >= 2 && other >= 2 &&
                                            UnseenBy(g, seat) == static_cast<int32_t>(other);
                                 }))
            endgames.push_back(game);
    }
    return endgames;
}

int32_t RackPoints(const CGameRules* rules, const char* rack)
{
    return rules->GetTilesValue(rack);
}
} // namespace

TEST(SearchNode, BacksUpTheBoundsAndChoosesChildrenByValueThenLeafThenWidth)
{
    CMove rootMove("ROOT");
    CSearchNode* root =
        CSearchNode::New(rootMove, -CSearchNode::kUnbounded, CSearchNode::kUnbounded);
    CSearchNode* a = Node(10, 0, 6);
    CSearchNode* b = Node(8, -5, -1);
    CSearchNode* c = Node(0, 3, 7);
    for (CSearchNode* child : {a, b, c})
        root->AddChild(child);
    b->AddChild(Node(5, 2, 4));
    b->AddChild(Node(2, -4, 0));
    root->BackUp();
    // b: upper = max(5 - 2, 2 + 4) = 6, lower = max(5 - 4, 2 - 0) = 2.
    EXPECT_EQ(b->m_upper, 6);
    EXPECT_EQ(b->m_lower, 2);
    EXPECT_EQ(root->m_upper, 10);
    EXPECT_EQ(root->m_lower, 4);
    EXPECT_EQ(root->BestChild(), a);
    EXPECT_EQ(root->SecondBestChild(a), b);
    EXPECT_EQ(root->BestPessimisticChild(), a);

    // Equal optimistic values: a leaf before the expanded child, then the wider bounds.
    CSearchNode* tie = Node(8, 2, 6);
    root->AddChild(tie);
    EXPECT_EQ(root->SecondBestChild(a), tie);
    CSearchNode* wider = Node(8, 2, 9);
    root->AddChild(wider);
    EXPECT_EQ(root->SecondBestChild(a), wider);

    // The unexpanded child to search next: never b (expanded) nor a move that empties the rack,
    // whose value is exact however high it is.
    EXPECT_EQ(root->BestUnexpandedChild(), a);
    CSearchNode* out = Node(30, -4, -4);
    out->m_move.m_emptiesRack = 1;
    root->AddChild(out);
    EXPECT_EQ(root->BestUnexpandedChild(), a);
    EXPECT_EQ(b->BestUnexpandedChild(), b->m_firstChild->m_nextSibling);
    EXPECT_EQ(a->BestUnexpandedChild(), nullptr);

    // Settled: a move that ends the game, or an expanded node whose bounds met; a leaf whose
    // bounds meet is not (they are the tables' estimate), so the search still expands it.
    EXPECT_TRUE(out->IsSettled());
    CSearchNode* met = Node(8, 3, 3);
    root->AddChild(met);
    EXPECT_FALSE(met->IsSettled());
    met->AddChild(Node(5, 2, 2));
    met->BackUp();
    EXPECT_TRUE(met->IsSettled());
    CSearchNode::DeleteTree(root);
}

// The fixed set of endgames with their exact values (tests/fixtures/wordgame/endgames.txt, made by
// endgame_corpus): the tree search plays an optimal move almost always and loses little
// otherwise; where a move plays out for the best value, or where only one placement exists,
// it is always right. The value it gives its move is the exact one almost always too.
TEST(EndgameTree, ChoosesOptimalMovesOnTheFixedEndgames)
{
    CSearchInstallation installation;
    const std::vector<CEndgameCase> cases = FixedEndgames(installation.Rules());
    ASSERT_GE(cases.size(), 60u);
    CPlatFakeClock clock;
    CClockOverride frozen(&clock);
    int32_t optimal = 0;
    int32_t valued = 0;
    int64_t loss = 0;
    int32_t playsOut = 0;
    int32_t single = 0;
    for (const CEndgameCase& endgame : cases)
    {
        CExactEndgameSolver solver(endgame.m_game, installation.Rules());
        const std::vector<CMove> legal = solver.LegalMoves();
        ASSERT_EQ(FingerprintMoves(legal), endgame.m_fingerprint)
            << endgame.m_name << ": the word list or the generator changed; make the set again";
        auto player = SearchingPlayer(endgame.m_game, installation.Rules(), false, true, false);
        player->SetSearchLimits({0, kMostExpansions});
        CMove move;
        ASSERT_EQ(player->Think(&move, nullptr, nullptr, 1), 1);
        EXPECT_EQ(player->GetLastStrategy(), EOrvexStrategy::TreeEndgame);
        EXPECT_TRUE(player->GetLastSearchStats().m_treeDecided) << endgame.m_name;
        int32_t value = 0;
        char text[kMoveTextSize];
        ASSERT_TRUE(endgame.ValueOf(move, &value))
            << endgame.m_name << ": " << FormatMove(text, move, false) << " loses more than "
            << endgame.m_window;
        optimal += value == endgame.m_value;
        loss += endgame.m_value - value;
        // The search's own value of its move: its pessimistic bound.
        valued += move.m_score + static_cast<int32_t>(move.m_value) == value;

        bool bestPlaysOut = false;
        for (const auto& [listed, listedValue] : endgame.m_moves)
            bestPlaysOut = bestPlaysOut || (listed.m_emptiesRack && listedValue == endgame.m_value);
        if (bestPlaysOut || legal.size() == 1)
        {
            playsOut += bestPlaysOut;
            single += legal.size() == 1;
            EXPECT_EQ(value, endgame.m_value)
                << endgame.m_name << ": " << FormatMove(text, move, false);
        }
    }
    const double share = static_cast<double>(optimal) / static_cast<double>(cases.size());
    const double meanLoss = static_cast<double>(loss) / static_cast<double>(cases.size());
    EXPECT_GE(share, 0.9);
    EXPECT_LE(meanLoss, 1.0);
    EXPECT_GE(static_cast<double>(valued) / static_cast<double>(cases.size()), 0.9);
    EXPECT_GE(playsOut, 10);
    EXPECT_GE(single, 3);
    std::printf("tree search: %d of %zu optimal, %d valued exactly, mean loss %.2f; %d play out, "
                "%d single moves\n",
                optimal, cases.size(), valued, meanLoss, playsOut, single);
}

// The tree search of one endgame of the fixed set, on a frozen clock.
class FixedEndgameTree : public testing::Test
{
protected:
    std::unique_ptr<COrvexPlayer> Searcher(const std::string& name)
    {
        m_cases = FixedEndgames(m_installation.Rules());
        m_case = FixedEndgame(m_cases, name);
        if (!m_case)
            return nullptr;
        auto player = SearchingPlayer(m_case->m_game, m_installation.Rules(), false, true, false);
        player->SetSearchLimits({0, kMostExpansions});
        return player;
    }

    CSearchInstallation m_installation;
    std::vector<CEndgameCase> m_cases;
    const CEndgameCase* m_case = nullptr;
    CPlatFakeClock m_clock;
    CClockOverride m_frozen{&m_clock};
};

// In s185m18 the tables bound the best reply to the best move (JEE after QUEY) at a single
// value, 3 points above its worth; that reply is searched like any other leaf, so the search's
// value of its move is the exact one.
TEST_F(FixedEndgameTree, SearchesALeafWhoseTableBoundsMeet)
{
    auto player = Searcher("s185m18");
    ASSERT_NE(player, nullptr);
    CMove move;
    ASSERT_EQ(player->Think(&move, nullptr, nullptr, 1), 1);
    int32_t value = 0;
    ASSERT_TRUE(m_case->ValueOf(move, &value));
    EXPECT_EQ(value, m_case->m_value);
    EXPECT_EQ(move.m_score + static_cast<int32_t>(move.m_value), value);
}

// The inspector sees the finished tree before it is freed: the root's children are the moves
// the search ranked, with the bounds it ranked them by.
TEST_F(FixedEndgameTree, ShowsItsFinishedTreeToTheInspector)
{
    auto player = Searcher("s73m22");
    ASSERT_NE(player, nullptr);
    CSearchTreeCopy tree;
    player->SetTreeInspector(CopySearchTree, &tree);
    CMove list[kWholeList];
    const int32_t count = player->Think(list, nullptr, nullptr, kWholeList);
    ASSERT_GT(count, 1);
    ASSERT_EQ(tree.m_children.size(), static_cast<size_t>(count));
    for (int32_t index = 0; index < count; ++index)
    {
        const auto child = std::find_if(tree.m_children.begin(), tree.m_children.end(),
                                        [&](const CSearchTreeCopy& node)
                                        { return node.m_move.IsSameMove(list[index]); });
        ASSERT_NE(child, tree.m_children.end());
        EXPECT_EQ(list[index].m_value, static_cast<float>(-child->m_upper));
    }
}

// Every move in the ranked list that plays out is worth exactly its score and twice what the
// other rack holds; the list is ranked by pessimistic value.
TEST(EndgameTree, APlayOutIsWorthItsScoreAndTwiceTheOtherRack)
{
    CSearchInstallation installation;
    int32_t seen = 0;
    for (const CGameState& game : SelfPlayEndgames(installation.Rules(), 1, 10))
    {
        auto player = SearchingPlayer(game, installation.Rules(), false, true, false);
        CMove list[kWholeList];
        const int32_t count = player->Think(list, nullptr, nullptr, kWholeList);
        ASSERT_GT(count, 0);
        const int32_t other =
            RackPoints(installation.Rules(), game.GetRack(1 - game.GetSeatOnTurn()));
        for (int32_t index = 0; index < count; ++index)
        {
            if (index > 0)
            {
                EXPECT_GE(list[index - 1].m_score + list[index - 1].m_value,
                          list[index].m_score + list[index].m_value);
            }
            if (!list[index].m_emptiesRack)
                continue;
            ++seen;
            EXPECT_EQ(list[index].m_value, static_cast<float>(2 * other));
        }
        EXPECT_EQ(PositionText(*player->GetPrivateGame()), PositionText(game));
    }
    EXPECT_GT(seen, 3);
}

TEST(EndgameTree, BoundedModeStopsOnceTheOutcomeAgainstTheTargetIsCertain)
{
    CSearchInstallation installation;
    const std::vector<CGameState> endgames = SelfPlayEndgames(installation.Rules(), 1, 3);
    ASSERT_FALSE(endgames.empty());
    for (int32_t target : {-1000, 1000})
    {
        auto player = SearchingPlayer(endgames.front(), installation.Rules(), false, true, false);
        CMove move;
        player->Generator().SetCandidateList(&move, 1);
        player->ApplyRating();
        player->SearchMoveTree(true, target);
        EXPECT_EQ(player->GetLastSearchStats().m_treeExpansions, 1) << target;
        EXPECT_TRUE(player->GetLastSearchStats().m_treeDecided) << target;
        EXPECT_GT(player->Generator().GetCandidateCount(), 0);
    }
}

// Past ten seconds on its clock the search returns its best pessimistic move undecided; after
// the first expansion it only expands root moves that are still bare leaves.
TEST(EndgameTree, StopsAfterTenSecondsOnItsClock)
{
    CSearchInstallation installation;
    int32_t tried = 0;
    for (const CGameState& game : SelfPlayEndgames(installation.Rules(), 1, 12))
    {
        auto free = SearchingPlayer(game, installation.Rules(), false, true, false);
        CMove move;
        free->Think(&move, nullptr, nullptr, 1);
        const int32_t needed = free->GetLastSearchStats().m_treeExpansions;
        if (needed < 4)
            continue;
        ++tried;
        CRacingClock clock;
        CClockOverride racing(&clock);
        auto hurried = SearchingPlayer(game, installation.Rules(), false, true, false);
        CMove list[kWholeList];
        const int32_t count = hurried->Think(list, nullptr, nullptr, kWholeList);
        EXPECT_FALSE(hurried->GetLastSearchStats().m_treeDecided);
        EXPECT_LE(hurried->GetLastSearchStats().m_treeExpansions, count + 1);
        CGameState copy = game;
        EXPECT_EQ(copy.DoMove(&list[0], nullptr), MOVE_APPLIED);
    }
    EXPECT_GT(tried, 0);
}

// After five scoreless turns in a row a pass ends the game, and each side loses what its own
// rack holds. Here that pass is the best move by far (the other side holds six tiles): both
// endgame searches play it, and the tree values it exactly.
TEST(EndgameSearches, APassThatEndsTheGameIsWorthTheRacksDifference)
{
    CSearchInstallation installation;
    const std::vector<CEndgameCase> cases = FixedEndgames(installation.Rules());
    const CEndgameCase* found = FixedEndgame(cases, "s9m19");
    ASSERT_NE(found, nullptr);
    CGameState game = found->m_game;
    for (int32_t turn = 0; turn < 5; ++turn)
    {
        CMove pass("");
        ASSERT_EQ(game.DoMove(&pass, nullptr), MOVE_APPLIED);
    }
    ASSERT_FALSE(game.IsGameOver());
    const int32_t seat = game.GetSeatOnTurn();
    const int32_t difference = RackPoints(installation.Rules(), game.GetRack(1 - seat)) -
                               RackPoints(installation.Rules(), game.GetRack(seat));
    CExactEndgameSolver solver(game, installation.Rules());
    int32_t exact = 0;
    CMove best;
    ASSERT_TRUE(solver.Solve(5000000, &exact, &best));
    ASSERT_FALSE(best.IsPlacement());
    ASSERT_EQ(exact, difference);

    for (const bool quick : {false, true})
    {
        auto player = SearchingPlayer(game, installation.Rules(), quick, !quick, false);
        player->SetSearchLimits({0, kMostExpansions});
        CMove move;
        ASSERT_EQ(player->Think(&move, nullptr, nullptr, 1), 1);
        EXPECT_FALSE(move.IsPlacement()) << (quick ? "pre-endgame" : "tree");
        if (!quick)
        {
            EXPECT_EQ(move.m_value, static_cast<float>(difference));
        }
        EXPECT_EQ(PositionText(*player->GetPrivateGame()), PositionText(game));
    }
}

TEST(PreEndgame, AnswersWithItsSituationAndChanceOfWinning)
{
    CSearchInstallation installation;
    int32_t goesOut = 0;
    for (const CGameState& game : SelfPlayEndgames(installation.Rules(), 1, 10))
    {
        const int32_t seat = game.GetSeatOnTurn();
        CMove first;
        CMove second;
        for (CMove* move : {&first, &second})
        {
            auto player = SearchingPlayer(game, installation.Rules(), true, false, false);
            ASSERT_EQ(player->Think(move, nullptr, nullptr, 1), 1);
            EXPECT_EQ(player->GetLastStrategy(), EOrvexStrategy::PreEndgame);
            EXPECT_EQ(PositionText(*player->GetPrivateGame()), PositionText(game));
        }
        EXPECT_TRUE(first.IsSameMove(second));
        EXPECT_EQ(first.m_wins, second.m_wins);
        ASSERT_GE(first.m_sourceTag, 0);
        ASSERT_LE(first.m_sourceTag, 5);
        EXPECT_GE(first.m_wins, 0.0f);
        EXPECT_LE(first.m_wins, 1.0f);
        CGameState copy = game;
        EXPECT_EQ(copy.DoMove(&first, nullptr), MOVE_APPLIED);
        if (first.m_sourceTag == 3)
        {
            // Playing out: the answer at once, worth its score and twice the other rack.
            ++goesOut;
            EXPECT_TRUE(first.m_emptiesRack);
            const int32_t other = RackPoints(installation.Rules(), game.GetRack(1 - seat));
            const int32_t spread = game.GetPlayerScore(seat) - game.GetPlayerScore(1 - seat);
            EXPECT_EQ(first.m_wins, GetWinProbability(3, first.m_score + 2 * other + spread));
            EXPECT_EQ(first.m_value, GetWinProbabilityOffset(3, static_cast<float>(2 * other)));
        }
    }
    EXPECT_GT(goesOut, 0);
}
