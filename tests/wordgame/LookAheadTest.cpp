#include "tests/wordgame/LookAheadFixture.h"
#include "wordgame/Move.h"
#include "wordgame/ReplyTable.h"
#include "wordgame/SubRacks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace LookAheadTests;

namespace
{
// What a game copy shows: its saved text, racks, checksum and the words of the last play.
std::string Snapshot(const CGameState& game)
{
    std::ostringstream text;
    game.Save(text);
    for (int32_t seat = 0; seat < game.GetPlayerCount(); ++seat)
        text << "|" << game.GetRack(seat);
    text << "|" << game.ComputeChecksum(game.GetMoveCount(), false) << "|" << game.GetMoveCount();
    for (int32_t index = 0; index < game.GetLastWordCount(); ++index)
        text << "|" << game.GetLastWord(index);
    return text.str();
}

bool SameMoves(const std::vector<CMove>& a, const std::vector<CMove>& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](const CMove& x, const CMove& y)
                                              { return std::memcmp(&x, &y, sizeof x) == 0; });
}

float Total(const CMove& move)
{
    return static_cast<float>(move.m_score) + move.m_value;
}
} // namespace

// The same position gives the same ranked list every time, the private copy of the game ends as
// it began, and nothing of the search's tables stays behind.
TEST_F(CLookAheadFixture, LookingAheadTwiceGivesTheSameAnswerAndLeavesTheGameAlone)
{
    int compared = 0;
    for (size_t index = 0; index < s_positions->size(); index += 2)
    {
        const CPosition& position = (*s_positions)[index];
        std::unique_ptr<COrvexPlayer> player = LookAheadPlayer(position, s_rules);
        const std::string before = Snapshot(*player->GetPrivateGame());
        std::vector<CMove> lists[2];
        for (std::vector<CMove>& list : lists)
        {
            list.assign(5, CMove(""));
            list.resize(static_cast<size_t>(player->Think(list.data(), nullptr, nullptr, 5)));
            EXPECT_EQ(player->GetLastStrategy(), EOrvexStrategy::LookAhead);
            EXPECT_EQ(Snapshot(*player->GetPrivateGame()), before) << "move " << index;
        }
        ASSERT_FALSE(lists[0].empty());
        EXPECT_TRUE(SameMoves(lists[0], lists[1])) << "position " << index;
        for (size_t at = 1; at < lists[0].size(); ++at)
            EXPECT_GE(Total(lists[0][at - 1]), Total(lists[0][at]));
        // Valuing a move afterwards reads no table of the finished search.
        CMove best = lists[0][0];
        player->Generator().EvaluateMove(&best);
        ++compared;
    }
    EXPECT_GE(compared, 10);
}

// The simulation's further rankings: by score less the expected reply, and by the racks that
// could answer with more than 60 points, fewest first.
TEST_F(CLookAheadFixture, TheExtraListsRankByExpectedReplyAndRisk)
{
    int filled = 0;
    for (size_t index = 1; index < s_positions->size(); index += 5)
    {
        const CPosition& position = (*s_positions)[index];
        CMove list[10];
        std::unique_ptr<COrvexPlayer> player = SearchingPlayer(position, s_rules, list);
        CLookAheadExtraLists extra;
        player->LookAhead(&extra);
        ASSERT_GT(player->Generator().GetCandidateCount(), 0);
        EXPECT_LE(extra.m_byReplyCount, CLookAheadExtraLists::kSize);
        EXPECT_LE(extra.m_byRiskCount, CLookAheadExtraLists::kSize);
        for (int32_t at = 1; at < extra.m_byReplyCount; ++at)
            EXPECT_GE(Total(extra.m_byReply[at - 1]), Total(extra.m_byReply[at]));
        for (int32_t at = 0; at < extra.m_byRiskCount; ++at)
        {
            // The value is a multiple of -4096 by the racks at risk.
            const float racks = extra.m_byRisk[at].m_value / -4096.0f;
            EXPECT_GE(racks, 0.0f);
            EXPECT_LE(racks, static_cast<float>(Binomial(position.unseen, kRackTiles)));
            if (at > 0)
            {
                EXPECT_GE(Total(extra.m_byRisk[at - 1]), Total(extra.m_byRisk[at]));
            }
        }
        filled += extra.m_byReplyCount > 0 && extra.m_byRiskCount > 0;
    }
    EXPECT_GT(filled, 0);
}

// A search within a look-ahead scope finds the outer scope's tables as it left them.
TEST_F(CLookAheadFixture, ANestedLookAheadLeavesTheOuterTablesInPlace)
{
    const CPosition& position = s_positions->front();
    CMove list[10];
    std::unique_ptr<COrvexPlayer> player = SearchingPlayer(position, s_rules, list);
    COrvexPlayer::CLookAheadScope scope(*player);
    player->ComputeTileEvaluations();
    player->SelectKeyLetters();
    std::vector<float> evaluations;
    for (int code = 0; code < kTileCodes; ++code)
        evaluations.push_back(player->GetTileEvaluation(static_cast<char>(code)));
    const std::string keys = {player->GetKeyLetter(0), player->GetKeyLetter(1),
                              player->GetKeyLetter(2), player->GetKeyLetter(3)};
    const float penalty = player->GetQPenalty();
    {
        COrvexPlayer::CLookAheadScope inner(*player);
        EXPECT_EQ(player->GetTileEvaluationSum(), 0.0f);
        player->ComputeTileEvaluations();
    }
    CMove other[5];
    player->Generator().SetCandidateList(other, 5);
    player->Generator().PrepareSearch(position.game.GetRack(position.seat), 5);
    player->LookAhead();
    for (int code = 0; code < kTileCodes; ++code)
        EXPECT_EQ(player->GetTileEvaluation(static_cast<char>(code)), evaluations[code]);
    EXPECT_EQ(std::string({player->GetKeyLetter(0), player->GetKeyLetter(1),
                           player->GetKeyLetter(2), player->GetKeyLetter(3)}),
              keys);
    EXPECT_EQ(player->GetQPenalty(), penalty);
}

namespace
{
// The static strategy's or the look-ahead's list for the seat on turn, without a challenge.
std::vector<CMove> SearchList(const CGameState& game, const CGameRules* rules, bool lookAhead)
{
    const int32_t seat = game.GetSeatOnTurn();
    std::unique_ptr<COrvexPlayer> player(CreateOrvexPlayer(2140, 0));
    player->SetStrength(false, 1024, -1, false, true, false);
    player->SetGameState(game, rules, seat);
    std::vector<CMove> list(5, CMove(""));
    player->ApplyRating();
    COrvexMoveGenerator& generator = player->Generator();
    generator.SetCandidateList(list.data(), 5);
    generator.PrepareSearch(game.GetRack(seat), 5);
    if (lookAhead)
        player->LookAhead();
    else
        generator.FindStaticBestMove();
    list.resize(static_cast<size_t>(generator.GetCandidateCount()));
    return list;
}
} // namespace

// Where the unseen tiles can make no word at all, the look-ahead has no reply to weigh and
// plays as the static strategy does: here every word needs a letter that only the own rack
// holds, and no blank is unseen.
TEST(LookAhead, WithNoReplyPossibleItPlaysTheStaticStrategy)
{
    struct CSaved
    {
        std::string text;
        char letter;
    };
    std::vector<CSaved> saved;
    {
        CTestLexicon lexicon(FixtureWords());
        CGameRulesPtr rules(CreateStandardRulesB());
        for (const CPosition& position : LateMiddleGames(rules.get(), 1, 12))
        {
            for (char letter : std::string("jkqxz"))
            {
                // No blank among them either: it could stand for the letter.
                if (position.pool.find_first_of(std::string{letter, '?'}) == std::string::npos &&
                    std::strchr(position.game.GetRack(position.seat), letter))
                {
                    std::ostringstream text;
                    position.game.Save(text);
                    saved.push_back({text.str(), letter});
                    break;
                }
            }
        }
    }
    ASSERT_GE(saved.size(), 3u);
    int played = 0;
    for (const CSaved& position : saved)
    {
        std::vector<std::string> words;
        for (const std::string& word : FixtureWords())
        {
            if (word.find(position.letter) != std::string::npos)
                words.push_back(word);
        }
        CTestLexicon lexicon(words);
        CGameRulesPtr rules(CreateStandardRulesB());
        CGameState game;
        game.Init(rules.get(), 2);
        std::istringstream text(position.text);
        ASSERT_TRUE(game.Load(text));
        const std::vector<CMove> lookAhead = SearchList(game, rules.get(), true);
        const std::vector<CMove> direct = SearchList(game, rules.get(), false);
        EXPECT_TRUE(SameMoves(lookAhead, direct)) << position.letter;
        played += !lookAhead.empty() && lookAhead[0].IsPlacement();
    }
    EXPECT_GT(played, 0);
}
