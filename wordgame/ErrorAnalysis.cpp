/*
 * Measures a player's moves against the computer's best ones and writes three text pages about the
 * losses. Page 0 clears the shared totals and replays the recent games through AnalyzeGame, which
 * gets each move's loss from MoveLoss and adds it to g_totalLoss and to a row of g_categories.
 * Pages 1 and 2 only read these globals, so page 0 has to come first. The analysis game and player
 * are created on first use and kept until ReleaseErrorAnalysis.
 */
#include "wordgame/ErrorAnalysis.h"

#include "wordgame/GameRules.h"
#include "wordgame/GameServices.h"
#include "wordgame/GameState.h"
#include "wordgame/Move.h"
#include "wordgame/OrvexPlayer.h"
#include "wordgame/ReviewText.h"

#include <cstring>
#include <iterator>
#include <memory>

namespace
{
constexpr int32_t kGamesAnalysed = 10;
constexpr int32_t kPlayoutMoveCap = 200;
constexpr double kChampionshipLoss = 15.0;

// m_words acts as the category's size: FindErrorCategory prefers the smallest and
// RecommendationPage divides by it, so it must not be 0. The three numbers after it are running
// totals.
struct CErrorCategory
{
    bool (*m_accepts)(const char* word);
    const char* m_name;
    const char* m_round;
    uint32_t m_words;
    double m_pointsLost;
    double m_errors;
    double m_opportunities;
};

bool IsVowel(char c)
{
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

// A vowel counts 1 and any other character -1, so "tea" (2 - 1) passes and "oven" (2 - 2) does
// not. Capital vowels would count as consonants.
bool VowelHeavy(const char* word)
{
    int32_t balance = 0;
    for (const char* c = word; *c; ++c)
        balance += IsVowel(*c) ? 1 : -1;
    return balance > 0;
}

template <size_t N> bool HasLength(const char* word)
{
    return std::strlen(word) == N;
}

bool VeryLong(const char* word)
{
    return std::strlen(word) > 8;
}

template <char L> bool Contains(const char* word)
{
    return std::strchr(word, L) != nullptr;
}

CErrorCategory g_categories[] = {
    {VowelHeavy, "Vowel Dumps", "Anagrams", 5907, 0, 0, 0},
    {HasLength<2>, "2-Letter Words", "2-Letter Anagrams", 96, 0, 0, 0},
    {HasLength<3>, "3-Letter Words", "3-Letter Anagrams", 964, 0, 0, 0},
    {HasLength<4>, "4-Letter Words", "Anagrams", 3876, 0, 0, 0},
    {HasLength<5>, "5-Letter Words", "Anagrams", 8598, 0, 0, 0},
    {HasLength<6>, "6-Letter Words", "Anagrams", 15190, 0, 0, 0},
    {HasLength<7>, "7-Letter Words", "Find Bingo", 23061, 0, 0, 0},
    {HasLength<8>, "8-Letter Words", "Find Bingo", 28387, 0, 0, 0},
    {VeryLong, "Very Long Words", "Find Bingo", 40833, 0, 0, 0},
    {Contains<'j'>, "J-Words", "Anagrams", 600, 0, 0, 0},
    {Contains<'q'>, "Q-Words", "Anagrams", 600, 0, 0, 0},
    {Contains<'x'>, "X-Words", "3-Letter Anagrams", 1000, 0, 0, 0},
    {Contains<'z'>, "Z-Words", "Anagrams", 1500, 0, 0, 0},
};

// Also takes in losses of 1 point or less and those of best moves without a category, so it need
// not equal the sum over the categories.
double g_totalLoss = 0;

// Members are destroyed in reverse order, so the rules outlive the game that was initialised with
// a pointer to them.
struct CAnalysis
{
    CGameRulesPtr m_rules;
    CGameState m_game;
    COrvexPlayer m_player{0};
};

std::unique_ptr<CAnalysis> g_analysis;

CAnalysis& Analysis()
{
    // If no rule set is created, m_rules stays null and the game uninitialised; SummaryPage checks
    // for this before loading a game.
    if (!g_analysis)
    {
        g_analysis = std::make_unique<CAnalysis>();
        g_analysis->m_rules.reset(CreateStandardRulesB());
        if (g_analysis->m_rules)
            g_analysis->m_game.Init(g_analysis->m_rules.get(), 2);
    }
    return *g_analysis;
}

// The seat's lead at the end of the game, both sides played by the analysis player.
int32_t PlayedOutSpread(COrvexPlayer& player, CGameState game, CMove first, int32_t seat)
{
    const CGameRules* rules = game.GetRules();
    if (game.PlayMove(&first) == MOVE_APPLIED)
    {
        // The cap ends games that would go on without finishing. A playout that stops early is
        // judged by the scores so far. The other seat is 1 - seat only with two players, which
        // MoveLoss checks.
        for (int32_t moves = 0; moves < kPlayoutMoveCap && !game.IsGameOver(); ++moves)
        {
            player.SetGameState(game, rules, game.GetSeatOnTurn());
            CMove next;
            if (player.Think(&next, nullptr, nullptr, 1) <= 0 ||
                game.PlayMove(&next) != MOVE_APPLIED)
                break;
        }
    }
    return game.GetPlayerScore(seat) - game.GetPlayerScore(1 - seat);
}

// Leaves the computer's choice in best and returns the points lost against it. A missed challenge
// costs the score of the move before. A two-player endgame compares two playouts and never gives
// less than 0. Elsewhere score plus value of the two moves is compared, which can come out
// negative.
double MoveLoss(COrvexPlayer& player, CGameState* game, int32_t index, int32_t seat, CMove* best)
{
    const CGameRules* rules = game->GetRules();
    game->ReplayTo(index);
    player.SetGameState(*game, rules, seat);
    *best = CMove();
    player.GetMove(best, nullptr, nullptr);
    if (best->IsChallenge())
        return index > 0 ? game->GetMoveScore(index - 1) : 0;
    CMove played = *game->GetMove(index);
    if (game->IsEndgame() && game->GetPlayerCount() == 2)
    {
        const int32_t loss = PlayedOutSpread(player, *game, *best, seat) -
                             PlayedOutSpread(player, *game, played, seat);
        return loss > 0 ? loss : 0;
    }
    // A withdrawn play that scored nothing is valued as a move without tiles.
    if (played.m_withdrawn && played.m_score == 0)
        played.InitTiles("");
    // The player's own move is valued as the generator would list it, with no strength filter
    // and no candidate list.
    game->ToAcrossForm(&played);
    played.m_value = 0;
    player.Generator().EvaluateMove(&played);
    return (best->m_score + static_cast<double>(best->m_value)) -
           (played.m_score + static_cast<double>(played.m_value));
}

void ClearCategories()
{
    for (CErrorCategory& category : g_categories)
        category.m_pointsLost = category.m_errors = category.m_opportunities = 0;
}

int32_t SummaryPage(IGameServices* services, const char* name, char* position, uint32_t remaining)
{
    CAnalysis& analysis = Analysis();
    ClearCategories();
    g_totalLoss = 0;
    double weight = 0;
    int32_t games = 0;
    const int32_t player = services ? services->FindPlayerProfile(name) : -1;
    const int32_t count = player >= 0 ? services->GetPlayerGameCount(player) : 0;
    // With 14 recorded games this covers games 4 to 13.
    for (int32_t k = count > kGamesAnalysed ? count - kGamesAnalysed : 0; k < count; ++k)
    {
        int32_t seat = 0;
        if (!analysis.m_rules || !services->LoadProfileGame(player, k, &analysis.m_game, &seat))
            continue;
        AnalyzeGame(&analysis.m_game, seat);
        ++games;
        const int32_t players = analysis.m_game.GetPlayerCount();
        // Weighs a game by the player's share of the moves, 1 with two players and 0.5 with four,
        // so that games of different sizes give comparable losses.
        if (players >= 1 && players <= 4)
            weight += 2.0 / players;
    }
    if (weight == 0)
    {
        AppendText(&position, &remaining,
                   "You haven't played any games yet, so there is nothing to analyze.\n\nPlay a "
                   "game, then try again.\n");
        return FinishPage(position, remaining, 0);
    }
    AppendText(&position, &remaining, "Your play in ");
    if (games == 1)
    {
        AppendText(&position, &remaining, "your first game ");
    }
    else
    {
        AppendText(&position, &remaining, "the last ");
        AppendNumber(&position, &remaining, games);
        AppendText(&position, &remaining, " games ");
    }
    const double loss = g_totalLoss / weight;
    if (loss < kChampionshipLoss)
    {
        AppendText(&position, &remaining, "is of National Championship caliber.\n");
    }
    else
    {
        AppendText(&position, &remaining, "is of about ");
        // A loss of 40 points per weighted game gives 2100 - 25 * 4 = 2000.
        AppendNumber(&position, &remaining,
                     static_cast<int32_t>(2100.0 - (loss - kChampionshipLoss) * 4.0));
        AppendText(&position, &remaining,
                   " caliber on the National Lexavant Association rating scale.\n");
    }
    AppendText(&position, &remaining, "\nClick \"Next\" for a detailed error analysis.\n");
    return FinishPage(position, remaining, 1);
}

int32_t CategoryPage(char* position, uint32_t remaining)
{
    for (const CErrorCategory& category : g_categories)
    {
        // Anything smaller would be rounded to 0 points lost in the lines below.
        if (category.m_pointsLost < 0.5)
            continue;
        const int32_t points = static_cast<int32_t>(category.m_pointsLost + 0.5);
        const int32_t errors = static_cast<int32_t>(category.m_errors);
        const int32_t chances = static_cast<int32_t>(category.m_opportunities);
        AppendText(&position, &remaining, category.m_name);
        AppendText(&position, &remaining, ": ");
        AppendNumber(&position, &remaining, points);
        AppendText(&position, &remaining, points == 1 ? " point lost on " : " points lost on ");
        AppendNumber(&position, &remaining, errors);
        AppendText(&position, &remaining, errors == 1 ? " error out of " : " errors out of ");
        AppendNumber(&position, &remaining, chances);
        AppendText(&position, &remaining,
                   chances == 1 ? " opportunity.\n\n" : " opportunities.\n\n");
    }
    AppendText(&position, &remaining, "\nClick \"Next\" for a mini-game recommendation.\n");
    return FinishPage(position, remaining, 2);
}

int32_t RecommendationPage(char* position, uint32_t remaining)
{
    const CErrorCategory* chosen = &g_categories[0];
    for (const CErrorCategory& category : g_categories)
    {
        // Points lost per word decide: 30 points on the 96 two-letter words (0.31) outrank 300 on
        // the 23061 seven-letter words (0.013). With no losses at all the first row stays chosen.
        if (category.m_pointsLost / category.m_words > chosen->m_pointsLost / chosen->m_words)
            chosen = &category;
    }
    AppendText(&position, &remaining, "The easiest errors to correct are those in the ");
    AppendText(&position, &remaining, chosen->m_name);
    AppendText(&position, &remaining, " category.\n");
    AppendText(&position, &remaining, "\nThe mini-game that best addresses these errors is ");
    AppendText(&position, &remaining, chosen->m_round);
    AppendText(&position, &remaining, ".\n");
    return FinishPage(position, remaining, 0);
}
} // namespace

// "quiz" fits the rows for 4 letters (3876), Q (600) and Z (1500) and is filed under Q. On equal
// sizes the earlier row wins, so a longer word with both j and q counts as a J-word.
int32_t FindErrorCategory(const char* word)
{
    int32_t found = -1;
    if (word[0] == 0)
        return found;
    for (int32_t row = 0; row < static_cast<int32_t>(std::size(g_categories)); ++row)
    {
        if (g_categories[row].m_accepts(word) &&
            (found < 0 || g_categories[row].m_words < g_categories[found].m_words))
            found = row;
    }
    return found;
}

void AnalyzeGame(CGameState* game, int32_t seat)
{
    const int32_t players = game->GetPlayerCount();
    if (players <= 0 || seat < 0)
        return;
    COrvexPlayer& player = Analysis().m_player;
    player.SetStrength(false, 1024, -1, true, false, false);
    const int32_t moves = game->GetMoveCount();
    // Relies on the seats moving in strict rotation: with three players, seat 1 owns moves 1, 4
    // and 7.
    for (int32_t index = seat; index < moves; index += players)
    {
        CMove best;
        const double loss = MoveLoss(player, game, index, seat, &best);
        if (best.IsPassOrExchange())
            continue;
        g_totalLoss += loss;
        // The row follows the best move's word, not the word played. Each such move counts as an
        // opportunity, but only a loss above 1 point counts as an error.
        const int32_t row = FindErrorCategory(best.m_word);
        if (row < 0)
            continue;
        CErrorCategory& category = g_categories[row];
        category.m_opportunities += 1;
        if (loss > 1.0)
        {
            category.m_pointsLost += loss;
            category.m_errors += 1;
        }
    }
    // MoveLoss left the game at an earlier position; this brings it back to its end.
    game->ReplayTo(moves);
}

int32_t AnalyzePlay(IGameServices* services, const char* name, int32_t page, char* buffer,
                    uint32_t bufferSize)
{
    switch (page)
    {
    case 0:
        return SummaryPage(services, name, buffer, bufferSize);
    case 1:
        return CategoryPage(buffer, bufferSize);
    case 2:
        return RecommendationPage(buffer, bufferSize);
    default:
        return page + 1;
    }
}

void ReleaseErrorAnalysis()
{
    g_analysis.reset();
}
