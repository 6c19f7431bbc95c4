/*
 * Checks generated moves against two independent authorities: a brute-force search over a small
 * word list, and the game state's own DoMove for legality and score. Positions come from seeded
 * self-play games, copied out through a callback together with the seat to move; GenerateAll runs
 * the static search on such a position with a chosen rack, and the tests compare the list it
 * returns. The word lists are found through an install path override and a shared lexicon table,
 * so a test must release the table and set the path before it creates rules or players.
 */
#include "tests/support/TemporaryFolder.h"
#include "tools/mkdaw/WordGraphBuilder.h"
#include "tools/selfplay/SelfPlayGame.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/Lexicon.h"
#include "wordgame/Move.h"
#include "wordgame/OrvexPlayer.h"
#include "wordgame/RackEvaluator.h"
#include "wordgame/RegistryValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace
{
constexpr int kBoard = 15;
// Capacity of the candidate lists. GenerateAll expects the count to stay below it, because a list
// that filled up could have dropped moves and the comparisons would then mean nothing.
constexpr int kEverything = 20000;

using Placement = std::tuple<std::string, int, int, bool>;

// Reads one word per line from the source tree and keeps the file's order. A file that cannot be
// opened gives an empty list rather than an error.
std::vector<std::string> FixtureWords()
{
    // Short common words: enough for whole games, few enough to try every one everywhere.
    std::ifstream in(LEXAVANT_SOURCE_DIR "/data/lexicon/common.txt");
    std::vector<std::string> words;
    for (std::string word; std::getline(in, word);)
    {
        // The upper bound carries weight elsewhere: with five letters at most, no play of these
        // words can lay seven tiles, which the test of openings relies on.
        if (word.size() >= 2 && word.size() <= 5)
            words.push_back(word);
    }
    return words;
}

// Installs a fixture word graph as both word lists of a temporary installation.
class CFixtureInstallation
{
public:
    // The table is released so that nothing loaded by an earlier test is used in place of these
    // files, and the files are written before the override points at them. Objects that use the
    // lexicon belong after this one in a test, so that they are destroyed first.
    CFixtureInstallation() : m_words(FixtureWords())
    {
        const std::vector<uint8_t> bytes = WordGraphFileBytes(BuildWordGraph(m_words));
        // Built from the iterator range, not from a C string, so that zero bytes in the graph are
        // kept.
        const std::string text(bytes.begin(), bytes.end());
        // With the same graph under both names, it does not matter to the brute force which of the
        // two lists a player consults.
        m_folder.Write("OrvexNA/NAList.daw", text);
        m_folder.Write("OrvexNA/common.daw", text);
        ReleaseLexiconTable();
        SetInstallPathOverride(m_folder.Path());
    }
    // The body runs before the members are destroyed, so the table and the override are gone while
    // m_folder still exists.
    ~CFixtureInstallation()
    {
        ReleaseLexiconTable();
        ClearInstallPathOverride();
    }

    const std::vector<std::string>& Words() const { return m_words; }

private:
    CTemporaryFolder m_folder;
    std::vector<std::string> m_words;
};

char LetterAt(const CGameState& game, int line, int position, bool across)
{
    if (line < 0 || line >= kBoard || position < 0 || position >= kBoard)
        return 0;
    return static_cast<char>(across ? game.GetLetter(line, position)
                                    : game.GetLetter(position, line));
}

// Every legal placement of the rack, found by trying every word on every square: the move set
// the generator must find. A single tile laid down beside a tile across is the across play.
struct CWordLetters
{
    std::string text;
    // Index 0 is 'a', so the words must consist of lower-case letters a to z; another character
    // would index outside the array.
    uint8_t counts[26];
};

// Counts each word once in advance, since the brute force needs the counts again for every line of
// the board in both directions.
std::vector<CWordLetters> CountWordLetters(const std::set<std::string>& words)
{
    std::vector<CWordLetters> counted;
    for (const std::string& word : words)
    {
        CWordLetters entry{word, {}};
        for (char c : word)
            ++entry.counts[c - 'a'];
        counted.push_back(entry);
    }
    return counted;
}

// Tries both directions, all 15 lines, each word that passes a letter count, and each start where
// the word fits. A placement is recorded without its blanks, so one that could be spelled with the
// blank in several places is still a single entry.
std::set<Placement> BruteForceMoves(const CGameState& game, const char* rack,
                                    const std::set<std::string>& words,
                                    const std::vector<CWordLetters>& counted)
{
    std::set<Placement> found;
    const bool empty = game.IsBoardEmpty();
    TileCounts rackCounts{};
    CountLetters(rackCounts, rack);
    for (bool across : {true, false})
    {
        for (int line = 0; line < kBoard; ++line)
        {
            // Only words that the rack and the line's own letters could spell.
            TileCounts available{};
            // Rack and line letters together are an upper bound on what a word here can use, so
            // the filter discards only impossible words; the exact test follows square by square.
            std::memcpy(available, rackCounts, sizeof available);
            for (int position = 0; position < kBoard; ++position)
            {
                if (const char board = LetterAt(game, line, position, across))
                    ++available[static_cast<int>(board)];
            }
            for (const CWordLetters& entry : counted)
            {
                // Adds up the letters that are lacking, each of which needs a blank. For "geese"
                // with two e, one g, no s and one blank available, e lacks 1 and s lacks 1; 2 is
                // more than the 1 blank, so the word is skipped.
                int missing = 0;
                for (int letter = 0; letter < 26; ++letter)
                {
                    const int shortfall = entry.counts[letter] - available['a' + letter];
                    missing += shortfall > 0 ? shortfall : 0;
                }
                if (missing > available['?'])
                    continue;
                const std::string& word = entry.text;
                const int length = static_cast<int>(word.size());
                for (int start = 0; start + length <= kBoard; ++start)
                {
                    // A tile directly before or after would lengthen the word, and the longer word
                    // is tried as an entry of its own.
                    if (LetterAt(game, line, start - 1, across) ||
                        LetterAt(game, line, start + length, across))
                        continue;
                    // Starts afresh from the rack alone for each start: letters already on the
                    // board are matched in place and use up no tile.
                    TileCounts counts{};
                    CountLetters(counts, rack);
                    bool fits = true;
                    bool touches = false;
                    int laid = 0;
                    bool besideAcross = false;
                    for (int index = 0; index < length && fits; ++index)
                    {
                        const char board = LetterAt(game, line, start + index, across);
                        if (board)
                        {
                            // A square that is taken must already hold the word's letter; the
                            // brute force knows no stacking.
                            fits = board == word[index];
                            touches = true;
                            continue;
                        }
                        ++laid;
                        // The real letter is used before a blank. Saving it gains nothing, as it
                        // could serve only for the same letter later, so this greedy choice finds
                        // a fit whenever there is one.
                        if (counts[static_cast<int>(word[index])] > 0)
                            --counts[static_cast<int>(word[index])];
                        else if (counts['?'] > 0)
                            --counts['?'];
                        else
                            fits = false;
                        std::string cross;
                        // Builds the word formed at right angles through the new tile: back to its
                        // first letter, forward to this line, then the new letter and whatever
                        // follows it. The position stays fixed while the line varies.
                        int first = line;
                        while (LetterAt(game, first - 1, start + index, across))
                            --first;
                        for (int at = first; at < line; ++at)
                            cross += LetterAt(game, at, start + index, across);
                        cross += word[index];
                        for (int at = line + 1; LetterAt(game, at, start + index, across); ++at)
                            cross += LetterAt(game, at, start + index, across);
                        // A length of one means that the tile has no neighbour in that direction
                        // and forms no cross word. Otherwise the neighbour connects the play to
                        // the board, and the cross word must be in the list.
                        if (cross.size() > 1)
                        {
                            touches = besideAcross = true;
                            fits = fits && words.count(cross) > 0;
                        }
                    }
                    // Without a new tile the word merely stands on the board already.
                    if (!fits || laid == 0)
                        continue;
                    if (empty)
                    {
                        if (!across || line != 7 || start > 7 || start + length <= 7 || laid < 2)
                            continue;
                    }
                    else if (!touches || (!across && laid == 1 && besideAcross))
                        continue;
                    found.insert({word, line, start, across});
                }
            }
        }
    }
    return found;
}

std::vector<CMove> GenerateAll(const CGameState& game, const CGameRules* rules, int seat,
                               const char* rack)
{
    // The rack is changed in a copy, so the caller can use the same position again with other
    // racks.
    CGameState position = game;
    position.SetRack(seat, rack);
    std::unique_ptr<COrvexPlayer> player(CreateOrvexPlayer(2140, 0));
    player->SetStrength(false, 1024, -1, false, false, false);
    player->SetGameState(position, rules, seat);
    // The static strategy itself: Think would look ahead with 8 to 16 tiles unseen and search
    // the endgame with fewer.
    std::vector<CMove> list(kEverything);
    player->ApplyRating();
    COrvexMoveGenerator& generator = player->Generator();
    generator.SetCandidateList(list.data(), kEverything);
    // Must come after SetGameState and SetCandidateList: the rack is read back from the player's
    // own game, and the search fills the list given above.
    generator.PrepareSearch(player->GetPrivateGame()->GetRack(seat), kEverything);
    generator.FindStaticBestMove();
    const int32_t count = generator.GetCandidateCount();
    list.resize(static_cast<size_t>(count));
    EXPECT_LT(count, kEverything);
    return list;
}

// Every generated placement is applied to a copy of the position; DoMove must take it and give
// it the generator's own score.
void ExpectDoMoveAgrees(const CGameState& game, int seat, const char* rack,
                        const std::vector<CMove>& moves)
{
    // DoMove changes the game and writes to the move, so each move gets a new copy of both, and
    // the untouched original supplies the score to compare.
    for (const CMove& move : moves)
    {
        // A negative line marks an entry that is not a placement.
        if (move.m_line < 0)
            continue;
        CGameState copy = game;
        copy.SetRack(seat, rack);
        CMove applied = move;
        char text[256];
        // ASSERT leaves only this helper, not the test that called it; the callers look at
        // HasFailure() to stop.
        ASSERT_EQ(copy.DoMove(&applied, nullptr), 0)
            << FormatMove(text, move, false) << " rack " << rack;
        ASSERT_EQ(applied.m_score, move.m_score)
            << FormatMove(text, move, false) << " rack " << rack;
    }
}

// Positions stay in playing order, and within one game neighbours are a position and the one after
// its move. The test of replies depends on this and therefore asks for a single game; with more,
// the last position of one game would be followed by the first of the next.
std::vector<std::pair<CGameState, int>> SelfPlayPositions(int games, CGameRules* rules)
{
    std::vector<std::pair<CGameState, int>> positions;
    for (int seed = 1; seed <= games; ++seed)
    {
        const int32_t ratings[2] = {2140, 1800};
        CSelfPlayGame game;
        PlaySelfPlayGame(
            ratings, static_cast<uint32_t>(seed), &game,
            [&](const CGameState& position, int32_t seat)
            { positions.emplace_back(position, seat); },
            rules);
        EXPECT_EQ(game.m_error, "");
    }
    return positions;
}
} // namespace

TEST(MoveGeneration, FindsExactlyTheBruteForceMovesAndScoresThemAsDoMoveDoes)
{
    CFixtureInstallation installation;
    // A set serves the cross-word lookups, which happen for new tiles that have a neighbour.
    const std::set<std::string> words(installation.Words().begin(), installation.Words().end());
    const std::vector<CWordLetters> counted = CountWordLetters(words);
    CGameRulesPtr rules(CreateStandardRulesB());
    const std::vector<std::pair<CGameState, int>> positions = SelfPlayPositions(2, rules.get());
    ASSERT_GT(positions.size(), 20u);
    int compared = 0;
    for (size_t index = 0; index < positions.size(); index += 3)
    {
        const auto& [game, seat] = positions[index];
        const std::string dealt = game.GetRack(seat);
        // The rack as dealt, and with blanks in place of its last tiles.
        std::string letters = dealt;
        // Existing blanks go first, so the second rack holds exactly one blank and at most seven
        // tiles: "adeinrt" becomes "adeinr?". A short rack near the end grows instead, "ab" giving
        // "ab?".
        letters.erase(std::remove(letters.begin(), letters.end(), '?'), letters.end());
        for (std::string rack :
             {dealt, letters.substr(0, std::min<size_t>(letters.size(), 6)) + "?"})
        {
            std::sort(rack.begin(), rack.end());
            const std::vector<CMove> generated = GenerateAll(game, rules.get(), seat, rack.c_str());
            std::set<Placement> found;
            for (const CMove& move : generated)
            {
                if (move.m_line < 0)
                    continue;
                // The insertion fails on a repeat, so a placement listed twice, for instance with
                // its blank on different letters, is reported here before the set hides it.
                EXPECT_TRUE(
                    found.insert({move.m_word, move.m_line, move.m_start, move.m_across != 0})
                        .second)
                    << "listed twice: " << move.m_word;
            }
            const std::set<Placement> expected =
                BruteForceMoves(game, rack.c_str(), words, counted);
            if (game.IsBoardEmpty())
            {
                // An opening keeps only the best square of each word.
                for (const Placement& placement : found)
                    EXPECT_TRUE(expected.count(placement)) << std::get<0>(placement);
                // As other squares are legal too, only the words are compared in both directions:
                // every word that can open must appear somewhere.
                std::set<std::string> foundWords;
                std::set<std::string> expectedWords;
                for (const Placement& placement : found)
                    foundWords.insert(std::get<0>(placement));
                for (const Placement& placement : expected)
                    expectedWords.insert(std::get<0>(placement));
                EXPECT_EQ(foundWords, expectedWords) << "rack " << rack;
            }
            else
            {
                // Both directions are needed: this loop finds legal moves that the generator
                // missed, the next one finds moves it should not have listed.
                for (const Placement& placement : expected)
                    EXPECT_TRUE(found.count(placement))
                        << "missed " << std::get<0>(placement) << " " << std::get<1>(placement)
                        << "," << std::get<2>(placement)
                        << (std::get<3>(placement) ? " across" : " down") << " rack " << rack;
                for (const Placement& placement : found)
                    EXPECT_TRUE(expected.count(placement))
                        << "extra " << std::get<0>(placement) << " rack " << rack;
            }
            ExpectDoMoveAgrees(game, seat, rack.c_str(), generated);
            ++compared;
            // Stops at the first rack that fails, as later ones would mostly repeat the same
            // messages.
            if (HasFailure())
                return;
        }
    }
    // Each sampled position gives two comparisons, so more than 20 needs 11 positions, the last at
    // index 30: the games must supply at least 31.
    EXPECT_GT(compared, 20);
}

TEST(MoveGeneration, TheListIsSortedByTotalAndBlanksGoWhereTheyCostLeast)
{
    CFixtureInstallation installation;
    CGameRulesPtr rules(CreateStandardRulesB());
    const std::vector<std::pair<CGameState, int>> positions = SelfPlayPositions(1, rules.get());
    // Starts at 1 to pass over the game's first position, with its empty board.
    for (size_t index = 1; index < positions.size(); index += 6)
    {
        const auto& [game, seat] = positions[index];
        const std::vector<CMove> moves = GenerateAll(game, rules.get(), seat, "??aerst");
        // Starting at 1 makes an empty or single-entry list pass; equal totals are allowed.
        for (size_t at = 1; at < moves.size(); ++at)
            ASSERT_GE(moves[at - 1].m_score + moves[at - 1].m_value,
                      moves[at].m_score + moves[at].m_value);
        for (const CMove& move : moves)
        {
            // m_blank1 is an index into the word, negative where no blank was used, and then there
            // is nothing to move.
            if (move.m_line < 0 || move.m_blank1 < 0)
                continue;
            // Moving a blank to any other new tile of its letter never scores more.
            for (int other = 0; move.m_word[other]; ++other)
            {
                // Only another occurrence of the same letter will do, as the word must stay the
                // same. In "state" with the blank as the first t, at index 1, the candidate is
                // index 3, unless the second blank is there.
                if (other == move.m_blank1 || other == move.m_blank2 ||
                    move.m_word[other] != move.m_word[move.m_blank1])
                    continue;
                const int position = move.m_start + other;
                // A letter already on the board is not a new tile and cannot become the blank.
                if (LetterAt(game, move.m_line, position, move.m_across != 0))
                    continue;
                CGameState copy = game;
                copy.SetRack(seat, "??aerst");
                CMove moved = move;
                moved.m_blank1 = static_cast<int8_t>(other);
                ASSERT_EQ(copy.DoMove(&moved, nullptr), 0);
                // Equality is fine: two squares may be worth the same to the letter.
                EXPECT_LE(moved.m_score, move.m_score) << move.m_word;
            }
        }
    }
}

TEST(MoveGeneration, OpeningsLieAcrossTheCentreAndSevenTilesEarnTheBonus)
{
    CFixtureInstallation installation;
    CGameRulesPtr rules(CreateStandardRulesB());
    CGameState game;
    game.Init(rules.get(), 2);
    game.SetInitialRack(0, "eorst??");
    game.SetInitialRack(1, "aaaaaaa");
    const std::vector<CMove> moves = GenerateAll(game, rules.get(), 0, "eorst??");
    bool sevenTiles = false;
    for (const CMove& move : moves)
    {
        if (move.m_line < 0)
            continue;
        EXPECT_EQ(move.m_across, 1);
        EXPECT_EQ(move.m_line, 7);
        EXPECT_LE(move.m_start, 7);
        // Together with the line before, this says that the word covers square 7: one of five
        // letters from square 3 ends just beyond it, 3 + 5 = 8.
        EXPECT_GT(move.m_start + static_cast<int>(std::strlen(move.m_word)), 7);
        EXPECT_EQ(move.m_emptiesRack, move.m_tileCount == 7);
        sevenTiles = sevenTiles || move.m_tileCount == 7;
    }
    // The fixture list has no seven-letter words; six tiles empty no rack of seven.
    EXPECT_FALSE(sevenTiles);
}

TEST(MoveGeneration, RealListMovesAreNeverRefused)
{
    ReleaseLexiconTable();
    // Uses the word lists of the program directory instead of the short fixture words, so that
    // plays of seven tiles can occur.
    SetInstallPathOverride(LEXAVANT_PROGRAM_DIR);
    CGameRulesPtr rules(CreateStandardRulesB());
    const std::vector<std::pair<CGameState, int>> positions = SelfPlayPositions(2, rules.get());
    int bingos = 0;
    for (size_t index = 0; index < positions.size(); index += 2)
    {
        const auto& [game, seat] = positions[index];
        const std::vector<CMove> moves = GenerateAll(game, rules.get(), seat, game.GetRack(seat));
        ExpectDoMoveAgrees(game, seat, game.GetRack(seat), moves);
        for (const CMove& move : moves)
        {
            if (move.m_line >= 0 && move.m_tileCount == 7)
            {
                ++bingos;
                EXPECT_TRUE(move.m_emptiesRack);
            }
        }
        // Breaks rather than returns, so that the table and the override are still cleared below;
        // the count uses EXPECT for the same reason.
        if (HasFailure())
            break;
    }
    EXPECT_GT(bingos, 0);
    ReleaseLexiconTable();
    ClearInstallPathOverride();
}

// The replies after a move are the moves it made possible or changed: generating only at the
// squares it can reach finds every one of them.
TEST(MoveGeneration, RepliesAfterAMoveFindEveryMoveItOpenedOrChanged)
{
    ReleaseLexiconTable();
    SetInstallPathOverride(LEXAVANT_PROGRAM_DIR);
    CGameRulesPtr rules(CreateStandardRulesB());
    const std::vector<std::pair<CGameState, int>> positions = SelfPlayPositions(1, rules.get());
    int checked = 0;
    // Each step also needs the following position. Adding 1 on the left avoids subtracting from an
    // unsigned size, which would wrap around for an empty list.
    for (size_t index = 0; index + 1 < positions.size(); index += 3)
    {
        const auto& [game, seat] = positions[index];
        const CGameState& after = positions[index + 1].first;
        // The last move recorded in the following position is the one played from this one.
        const CMove& played = *after.GetMove(after.GetMoveCount() - 1);
        if (played.m_line < 0)
            continue;
        // The opponent's rack, which the move did not touch. The pointer leads into an element of
        // positions, so that vector must not change while it is in use.
        const char* replyRack = after.GetRack(1 - seat);
        auto key = [](const CMove& move)
        {
            // The score is part of the key, so a placement that was possible before but now scores
            // differently counts as a changed move. The leave value is not, so differences in
            // evaluation do not matter here.
            return std::make_tuple(std::string(move.m_word), move.m_line, move.m_start,
                                   move.m_across, move.m_score);
        };
        std::set<std::tuple<std::string, int, int, uint8_t, int16_t>> before;
        // The opponent's rack is put in the seat of the player on turn, to list what it could
        // already play before the move.
        const std::vector<CMove> beforeMoves = GenerateAll(game, rules.get(), seat, replyRack);
        ExpectDoMoveAgrees(game, seat, replyRack, beforeMoves);
        for (const CMove& move : beforeMoves)
            before.insert(key(move));

        std::unique_ptr<COrvexPlayer> player(CreateOrvexPlayer(2140, 0));
        player->SetStrength(false, 1024, -1, false, false, false);
        // The player is given the position before the move; GenerateRepliesAfter receives the move
        // itself as an argument.
        player->SetGameState(game, rules.get(), seat);
        std::vector<CMove> replies(kEverything);
        COrvexMoveGenerator& generator = player->Generator();
        generator.SetCandidateList(replies.data(), kEverything);
        generator.PrepareSearch(replyRack, kEverything);
        TileCounts rackCounts{};
        CountLetters(rackCounts, replyRack);
        TileCounts unseen{};
        game.GetUnseenTiles(seat, unseen);
        generator.GetEvaluator()->EvaluateLeaves(rackCounts, unseen);
        CMove move = played;
        generator.GenerateRepliesAfter(move, COrvexMoveGenerator::AddLeaveValue, true);
        std::set<std::tuple<std::string, int, int, uint8_t, int16_t>> found;
        for (int32_t at = 0; at < generator.GetCandidateCount(); ++at)
            found.insert(key(replies[static_cast<size_t>(at)]));
        // Generating replies must not leave the move behind in the player's own game.
        EXPECT_EQ(player->GetPrivateGame()->GetMoveCount(), game.GetMoveCount());

        CGameState applied = game;
        CMove again = played;
        // The move comes from the game's record and may carry its drawn tiles; clearing the flag
        // replays it without them.
        again.m_drawnValid = 0;
        ASSERT_EQ(applied.DoMove(&again, nullptr), 0);
        // The full search on the new board is the reference. What remains after removing the moves
        // known before must all be in found; found may hold more, which is not an error here.
        for (const CMove& reply : GenerateAll(applied, rules.get(), 1 - seat, replyRack))
        {
            if (reply.m_line < 0 || before.count(key(reply)))
                continue;
            EXPECT_TRUE(found.count(key(reply)))
                << "missed " << reply.m_word << " " << int(reply.m_line) << ","
                << int(reply.m_start) << (reply.m_across ? " across" : " down") << " after "
                << played.m_word << " " << int(played.m_line) << "," << int(played.m_start);
            ++checked;
        }
        if (HasFailure())
            break;
    }
    // Guards against passing without substance, if few positions had yielded any new reply.
    EXPECT_GT(checked, 100);
    ReleaseLexiconTable();
    ClearInstallPathOverride();
}

// The stacking game has no rule set of its own in this system; one built here shows that the
// generator scores stacks as the game state does and that the game takes every move.
TEST(MoveGeneration, StackingMovesScoreAsDoMoveScoresThem)
{
    ReleaseLexiconTable();
    SetInstallPathOverride(LEXAVANT_PROGRAM_DIR);
    CGameRulesPtr rules(NewGameRules(15, 0, 50, true, 7, 7, 700, 3, true, 5, GAME_STACKING,
                                     kStandardDistribution, true, "aes"));
    // Tested before the pointer is dereferenced for the self-play below.
    ASSERT_TRUE(rules);
    int covering = 0;
    for (uint32_t seed = 1; seed <= 2; ++seed)
    {
        std::vector<std::pair<CGameState, int>> positions;
        const int32_t ratings[2] = {2140, 2140};
        CSelfPlayGame game;
        PlaySelfPlayGame(
            ratings, seed, &game,
            [&](const CGameState& position, int32_t seat)
            { positions.emplace_back(position, seat); },
            rules.get());
        ASSERT_EQ(game.m_error, "");
        for (size_t index = 0; index < positions.size(); index += 2)
        {
            const auto& [position, seat] = positions[index];
            const std::vector<CMove> moves =
                GenerateAll(position, rules.get(), seat, position.GetRack(seat));
            ExpectDoMoveAgrees(position, seat, position.GetRack(seat), moves);
            for (const CMove& move : moves)
            {
                // The line is tested in the loop condition, so an entry that is not a placement
                // ends the loop at once.
                for (int at = 0; move.m_line >= 0 && move.m_word[at]; ++at)
                {
                    const char board =
                        LetterAt(position, move.m_line, move.m_start + at, move.m_across != 0);
                    // Counts letters laid over a different one. An equal letter is not counted,
                    // since it may simply be the tile that was there, and an empty square reads as
                    // 0.
                    covering += board && board != move.m_word[at];
                }
            }
            if (HasFailure())
                return;
        }
    }
    // Without at least one covered tile, the score comparisons would have said nothing about
    // stacks.
    EXPECT_GT(covering, 0);
    ReleaseLexiconTable();
    ClearInstallPathOverride();
}
