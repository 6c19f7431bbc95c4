/*
 * Plays whole games of self-play from fixed seeds, collects the positions late in them, and sets
 * up players on those positions for the look-ahead tests. LateMiddleGames gathers the positions
 * through a callback during play; LookAheadPlayer places a player on one, and SearchingPlayer
 * builds on that to make its generator ready to search.
 */
#include "tests/wordgame/LookAheadFixture.h"

#include "tools/selfplay/SelfPlayGame.h"
#include "wordgame/SubRacks.h"

#include <fstream>

namespace LookAheadTests
{
std::vector<std::string> FixtureWords()
{
    std::ifstream in(LEXAVANT_SOURCE_DIR "/data/lexicon/common.txt");
    std::vector<std::string> words;
    for (std::string word; std::getline(in, word);)
    {
        if (word.size() >= 2 && word.size() <= 5)
            words.push_back(word);
    }
    return words;
}

std::vector<CPosition> LateMiddleGames(CGameRules* rules, uint32_t firstSeed, uint32_t seeds)
{
    std::vector<CPosition> positions;
    const int32_t ratings[2] = {1945, 1945};
    for (uint32_t seed = firstSeed; seed < firstSeed + seeds; ++seed)
    {
        CSelfPlayGame game;
        PlaySelfPlayGame(
            ratings, seed, &game,
            [&](const CGameState& position, int32_t seat)
            {
                uint16_t counts[kTileCodes];
                const int32_t unseen = position.GetUnseenTiles(seat, counts);
                // Both ends count: positions with 8 and with 16 unseen tiles are kept.
                if (unseen < 8 || unseen > 16)
                    return;
                char pool[kTileCodes];
                LettersToString(counts, pool, sizeof pool);
                // The position is copied, since the callback only gets a reference to a game that
                // is still being played.
                positions.push_back({position, seat, unseen, pool});
            },
            rules);
        EXPECT_EQ(game.m_error, "");
    }
    return positions;
}

std::unique_ptr<COrvexPlayer> LookAheadPlayer(const CPosition& position, const CGameRules* rules)
{
    std::unique_ptr<COrvexPlayer> player(CreateOrvexPlayer(2140, 0));
    player->SetStrength(false, 1024, -1, false, true, false);
    player->SetGameState(position.game, rules, position.seat);
    return player;
}

std::unique_ptr<COrvexPlayer> SearchingPlayer(const CPosition& position, const CGameRules* rules,
                                              CMove (&list)[10])
{
    std::unique_ptr<COrvexPlayer> player = LookAheadPlayer(position, rules);
    // The rating is applied and the candidate list set before the search is prepared; the 10
    // passed in both calls matches the array size fixed by the parameter's type.
    player->ApplyRating();
    player->Generator().SetCandidateList(list, 10);
    player->Generator().PrepareSearch(position.game.GetRack(position.seat), 10);
    return player;
}

// Null until SetUpTestSuite fills them, once for all the tests of a suite, so tests should leave
// the shared objects unchanged.
std::vector<std::string>* CLookAheadFixture::s_words = nullptr;
CTestLexicon* CLookAheadFixture::s_lexicon = nullptr;
CGameRules* CLookAheadFixture::s_rules = nullptr;
std::vector<CPosition>* CLookAheadFixture::s_positions = nullptr;
} // namespace LookAheadTests
