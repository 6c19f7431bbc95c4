/*
 * Reads and updates the figures of a player's two statistics blocks, one for tournament games and
 * one for the others. The current mode picks the block for reading and updating alike, so it must
 * be set before either. A finished game is applied in two passes over the seats, first turns and
 * best scores, then totals, places and rating, and is then saved. Reads go through one helper that
 * holds the lock and supplies a fallback for an unknown player.
 */
#include "game/PlayerDatabase.h"

#include "wordgame/Probability.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace
{
using CLock = std::lock_guard<CPlatCriticalSection>;

// Provisional ratings cover a player's first 25 two-player games; the step doubles after 100.
constexpr int32_t kProvisionalGames = 25;
// The step depends on the count with the new game included: game 100 still uses 4, game 101 uses
// 8.
constexpr int32_t kSmallStepGames = 100;
constexpr double kSmallStep = 4.0;
constexpr double kLargeStep = 8.0;
constexpr double kHighestProvisional = 2200.0;

// Figures from a file may be anything: sums saturate rather than overflow.
int32_t Saturate(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The sum is formed in 64 bits, so it cannot overflow before Saturate cuts it back to the range of
// the word.
void Add(int32_t& word, int64_t amount)
{
    word = Saturate(word + amount);
}

// Drops the fraction: 1499.9 gives 1499. NaN is caught first because it would pass through the
// clamp, and converting it or an out-of-range value to an integer is undefined.
int32_t TruncateRating(float rating)
{
    if (std::isnan(rating))
        return 0;
    return Saturate(
        static_cast<int64_t>(std::clamp<double>(std::trunc(rating), INT32_MIN, INT32_MAX)));
}

int64_t SumOfClasses(const int32_t (&perClass)[PLAYER_CLASS_COUNT])
{
    return int64_t(perClass[0]) + perClass[1] + perClass[2];
}

int32_t BestOfClasses(const PlayerStatistics& block)
{
    return *std::max_element(std::begin(block.m_bestGameScores), std::end(block.m_bestGameScores));
}

// Points and turns are both totals over all three classes, as m_turns is not kept by class. No
// turns gives 0 instead of a division by zero.
double PointsPerTurn(const PlayerStatistics& block)
{
    if (block.m_turns == 0)
        return 0.0;
    return static_cast<double>(SumOfClasses(block.m_totalScores)) / block.m_turns;
}

// The first 25 games rate the points a turn: 34.5 gives 2100, 20 gives 1460.55.
double ProvisionalRating(const PlayerStatistics& block)
{
    if (block.m_turns == 0)
        return 0.0;
    // The lower bound matters for weak averages: 0 points a turn makes x 34.5 and the formula
    // about -663, which becomes 0. An average of 10 gives 578.55.
    const double x = 34.5 - PointsPerTurn(block);
    return std::clamp(2100.0 - (1.8 * x + 18.0) * x, 0.0, kHighestProvisional);
}
} // namespace

// Takes no lock, and the pointer leads into the live record, so the caller must hold m_lock for as
// long as it uses the result.
const PlayerStatistics* CPlayerDatabase::Statistics(int32_t id)
{
    const PlayerRecord* record = Find(id);
    return record ? &record->m_statistics[m_statsMode] : nullptr;
}

void CPlayerDatabase::SetStatsMode(bool tournament)
{
    CLock lock(m_lock);
    m_statsMode = tournament ? STATS_TOURNAMENT : STATS_OTHER_GAMES;
}

bool CPlayerDatabase::GetStatsMode()
{
    CLock lock(m_lock);
    return m_statsMode == STATS_TOURNAMENT;
}

// The figure is copied out while the lock is held, so no pointer into a record leaves this method.
// The value passed as missing comes back when Find has no record for the id.
template <typename TFigure, typename TRead>
TFigure CPlayerDatabase::ReadFigure(int32_t id, TFigure missing, TRead read)
{
    CLock lock(m_lock);
    const PlayerStatistics* block = Statistics(id);
    return block ? read(*block) : missing;
}

int32_t CPlayerDatabase::GetRating(int32_t id)
{
    return ReadFigure(id, 0,
                      [](const PlayerStatistics& block) { return TruncateRating(block.m_rating); });
}

int32_t CPlayerDatabase::GetFirstPlaces(int32_t id)
{
    return ReadFigure(id, 0, [](const PlayerStatistics& block) { return block.m_firstPlaces; });
}

// Tells two failures apart: 0 when the database is not open, -1 when it is open but has no such
// player. ReadFigure takes the lock a second time here, so m_lock must allow the same thread to
// enter it again.
int32_t CPlayerDatabase::LookupFirstPlaces(int32_t id)
{
    CLock lock(m_lock);
    if (!m_open)
        return 0;
    return ReadFigure(id, -1, [](const PlayerStatistics& block) { return block.m_firstPlaces; });
}

int32_t CPlayerDatabase::GetBestMoveScore(int32_t id)
{
    return ReadFigure(id, -1, [](const PlayerStatistics& block) { return block.m_bestMoveScore; });
}

int32_t CPlayerDatabase::GetBestGameScoreAll(int32_t id)
{
    return ReadFigure(id, -1, BestOfClasses);
}

int32_t CPlayerDatabase::GetBestGameScore(int32_t id, int32_t gameClass)
{
    if (gameClass < 0 || gameClass >= PLAYER_CLASS_COUNT)
        return 0;
    return ReadFigure(id, 0,
                      [gameClass](const PlayerStatistics& block)
                      { return block.m_bestGameScores[gameClass]; });
}

int32_t CPlayerDatabase::GetAverageGameScore(int32_t id, int32_t gameClass)
{
    if (gameClass < 0 || gameClass >= PLAYER_CLASS_COUNT)
        return 0;
    return ReadFigure(
        id, 0,
        [gameClass](const PlayerStatistics& block)
        {
            // Adding half the divisor rounds to the nearest whole score: 701 points in 2 games
            // give (701 + 1) / 2 = 351. A class without games gives 0.
            const int64_t games = block.m_gamesPlayed[gameClass];
            return games == 0 ? 0 : Saturate((block.m_totalScores[gameClass] + games / 2) / games);
        });
}

double CPlayerDatabase::GetAveragePointsPerMove(int32_t id)
{
    return ReadFigure(id, 0.0, PointsPerTurn);
}

int32_t CPlayerDatabase::GetGamesPlayed(int32_t id)
{
    return ReadFigure(id, 0,
                      [](const PlayerStatistics& block)
                      { return Saturate(SumOfClasses(block.m_gamesPlayed)); });
}

int32_t CPlayerDatabase::GetOpponentsBeaten(int32_t id)
{
    return ReadFigure(id, 0,
                      [](const PlayerStatistics& block)
                      { return Saturate(SumOfClasses(block.m_opponentsBeaten)); });
}

int32_t CPlayerDatabase::GetTies(int32_t id)
{
    return ReadFigure(
        id, 0, [](const PlayerStatistics& block) { return Saturate(SumOfClasses(block.m_ties)); });
}

int32_t CPlayerDatabase::GetOpponentsFaced(int32_t id)
{
    return ReadFigure(id, 0,
                      [](const PlayerStatistics& block)
                      {
                          // Each game counts its other players: 10 games for two, 4 for three and
                          // 2 for four give 10 + 8 + 6 = 24.
                          const int32_t(&games)[PLAYER_CLASS_COUNT] = block.m_gamesPlayed;
                          return Saturate(int64_t(games[0]) + 2 * int64_t(games[1]) +
                                          3 * int64_t(games[2]));
                      });
}

// Changes the record in memory only; unlike UpdateAfterGame it does not call Save.
bool CPlayerDatabase::AddBingos(int32_t id, int32_t count)
{
    CLock lock(m_lock);
    PlayerRecord* record = Find(id);
    if (!record)
        return false;
    Add(record->m_statistics[m_statsMode].m_bingos, count);
    return true;
}

bool CPlayerDatabase::UpdateAfterGame(const GameResultsRecord& results)
{
    CLock lock(m_lock);
    if (!m_open)
        return false;
    // Computer seats, with id -2, count as players here although they have no record. One person
    // against two computers is a three-player game, class 1.
    const int32_t playerCount =
        static_cast<int32_t>(std::count_if(std::begin(results.m_ids), std::end(results.m_ids),
                                           [](int32_t id) { return id != PLAYER_ID_NONE; }));
    if (playerCount < 2 || playerCount > PLAYER_SEATS)
        return false;
    const int32_t gameClass = playerCount - 2;
    // This pass has to come before UpdateSeat: a provisional rating divides by m_turns, which must
    // already include this game's turns.
    for (int32_t seat = 0; seat < PLAYER_SEATS; ++seat)
    {
        PlayerRecord* record = results.m_ids[seat] >= 0 ? Find(results.m_ids[seat]) : nullptr;
        if (!record)
            continue;
        PlayerStatistics& block = record->m_statistics[m_statsMode];
        Add(block.m_turns, results.m_turns[seat]);
        block.m_bestGameScores[gameClass] =
            std::max(block.m_bestGameScores[gameClass], results.m_scores[seat]);
        block.m_bestMoveScore = std::max(block.m_bestMoveScore, results.m_bestMoves[seat]);
    }
    for (int32_t seat = 0; seat < PLAYER_SEATS; ++seat)
    {
        if (results.m_ids[seat] >= 0)
            UpdateSeat(results, seat, playerCount);
    }
    return Save();
}

// Expects UpdateAfterGame to hold the lock and to have added the turns. The seat is compared with
// each other occupied seat by final score, computers included.
void CPlayerDatabase::UpdateSeat(const GameResultsRecord& results, int32_t seat,
                                 int32_t playerCount)
{
    PlayerRecord* record = Find(results.m_ids[seat]);
    if (!record)
        return;
    PlayerStatistics& block = record->m_statistics[m_statsMode];
    const int32_t gameClass = playerCount - 2;
    int32_t beaten = 0, ties = 0, opponent = -1;
    for (int32_t other = 0; other < PLAYER_SEATS; ++other)
    {
        if (other == seat || results.m_ids[other] == PLAYER_ID_NONE)
            continue;
        opponent = other;
        beaten += results.m_scores[other] < results.m_scores[seat] ? 1 : 0;
        ties += results.m_scores[other] == results.m_scores[seat] ? 1 : 0;
    }
    Add(block.m_gamesPlayed[gameClass], 1);
    Add(block.m_opponentsBeaten[gameClass], beaten);
    Add(block.m_ties[gameClass], ties);
    Add(block.m_totalScores[gameClass], results.m_scores[seat]);
    // Only an outright win is a first place: in a four-player game, beating two and tying with the
    // third leaves beaten at 2, not 3.
    if (beaten == playerCount - 1)
        Add(block.m_firstPlaces, 1);
    // Only two-player games touch the rating. With exactly two occupied seats, the loop above has
    // also left opponent at the one other seat.
    if (playerCount != 2)
        return;

    // The game just counted is included, so the 25th game is still provisional. That rating is
    // worked out afresh from the points a turn and ignores the previous one.
    const int32_t games = block.m_gamesPlayed[0];
    if (games <= kProvisionalGames)
    {
        block.m_rating = static_cast<float>(ProvisionalRating(block));
        return;
    }
    // The seat that moves first carries the 40-point edge, seen from either side.
    const double own = block.m_rating;
    // The lower seat is passed first to WinProbability. The opponent's rating comes from the
    // results, not from its record, so the order in which the seats are updated does not change
    // the outcome.
    const double expected = seat < opponent
                                ? WinProbability(own, results.m_ratings[opponent])
                                : 1.0 - WinProbability(results.m_ratings[opponent], own);
    // A tie counts as half a win. With an expectation of 0.5 and a step of 4, a win adds 2 points,
    // a loss takes 2 and a tie changes nothing.
    const double result = beaten > 0 ? 1.0 : ties > 0 ? 0.5 : 0.0;
    const double step = games <= kSmallStepGames ? kSmallStep : kLargeStep;
    block.m_rating = static_cast<float>(own + step * (result - expected));
}

// Fills ids with the players ranked from the highest figure down, and count with how many were
// written. A null ids still sets count to 0, and a negative capacity counts as 0.
void CPlayerDatabase::SortPlayerIds(int32_t criterion, int32_t* ids, int32_t* count,
                                    int32_t capacity)
{
    CLock lock(m_lock);
    if (!count)
        return;
    *count = 0;
    if (!ids)
        return;
    auto key = [this, criterion](int32_t id) -> int32_t
    {
        // The ids come from the active records under the same lock, so the lookup is expected to
        // succeed and is not checked.
        const PlayerStatistics& block = *Statistics(id);
        switch (criterion)
        {
        case 0:
            return TruncateRating(block.m_rating);
        case 1:
            return block.m_firstPlaces;
        case 2:
            return BestOfClasses(block);
        default:
            return block.m_bestMoveScore;
        }
    };
    std::vector<int32_t> sorted;
    for (int32_t index = 0; index < m_activeCount; ++index)
        sorted.push_back(m_records[index].m_id);
    // The sort is stable, so equal players keep their record order; ratings of 1500.9 and 1500.2
    // are equal here. A criterion outside 0 to 3 leaves the record order as it is.
    if (criterion >= 0 && criterion <= 3)
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&key](int32_t a, int32_t b) { return key(a) > key(b); });
    *count = std::min(static_cast<int32_t>(sorted.size()), std::max(capacity, 0));
    std::copy_n(sorted.begin(), *count, ids);
}
