/*
 * Prepares a game before its first move. SetUpSchoolRound picks by game type, and either deals
 * racks here or passes the game to the set-up of a training round. Both dealing functions share
 * the Deal template and differ only in the function that tells how many of a seat's tiles are
 * letter-set draws. Seats draw from one generator in seat order, so changing that order changes
 * what a given seed deals.
 */
#include "wordgame/StartingPositions.h"

#include "wordgame/GameSetup.h"
#include "wordgame/GameState.h"
#include "wordgame/TrainingRounds.h"

namespace
{
// The lesson whose setup gives each seat's letter-set draws.
constexpr uint32_t kLessonSeatTileCounts = 2;
constexpr int32_t kDefaultLetterSetDraws = 7;

template <typename F> void Deal(CGameRules* rules, CGameState* game, CSubtractiveRng* rng, F draws)
{
    game->ReplayTo(0);
    for (int32_t seat = 0; seat < game->GetPlayerCount(); ++seat)
    {
        char rack[kRackSize];
        game->DrawTiles(rack, sizeof rack, rules->m_tilesDealt, draws(seat), *rng, seat);
        game->SetInitialRack(seat, rack);
    }
    // A plain deal sets no word target or move limit, so both go back to 0 in case the same
    // objects served another kind of round.
    rules->m_targetWords = 0;
    game->SetMoveLimit(0);
}
} // namespace

void SetUpSchoolRound(CGameRules* rules, CGameState* game, const CGameSetup& setup,
                      CSubtractiveRng* rng)
{
    switch (rules->m_gameType)
    {
    case GAME_STANDARD:
    case GAME_STACKING:
        DealRacks(rules, game, rng);
        break;
    case GAME_TERRITORY:
        DealRacksBySeat(rules, game, setup, rng);
        break;
    case GAME_SCHOOL_ANAGRAM:
        SetUpAnagramRound(rules, game, setup, rng);
        break;
    case GAME_SCHOOL_PREFIX:
        SetUpPrefixRound(rules, game, setup, rng);
        break;
    case GAME_SCHOOL_SUFFIX:
        SetUpSuffixRound(rules, game, setup, rng);
        break;
    case GAME_SCHOOL_HOOK:
        SetUpHookRound(rules, game, setup, rng);
        break;
    case GAME_MOVE_LIMIT:
        SetUpBestPlayRound(rules, game, setup, rng);
        break;
    // A game type without a case leaves the rules, the game and the generator untouched.
    default:
        break;
    }
}

void DealRacks(CGameRules* rules, CGameState* game, CSubtractiveRng* rng)
{
    Deal(rules, game, rng, [rules](int32_t) { return rules->m_tilesDealt; });
}

void DealRacksBySeat(CGameRules* rules, CGameState* game, const CGameSetup& setup,
                     CSubtractiveRng* rng)
{
    Deal(rules, game, rng,
         [&setup](int32_t seat)
         {
             return setup.m_lesson == kLessonSeatTileCounts ? setup.m_seats[seat].m_tileCount
                                                            : kDefaultLetterSetDraws;
         });
}
