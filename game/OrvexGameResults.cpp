/*
 * Books a finished game into the player database: per-seat results, bingo counts, a reference to
 * the stored game and the words each known player used. A game with a single seat skips the
 * results and goes straight to the vocabulary. The tournament switch sets the statistics mode
 * before the first update, and the mode is set to false at the end.
 */
#include "game/GameDatabase.h"
#include "game/OrvexGameEventHandler.h"
#include "game/PlayerDatabase.h"
#include "wordgame/GameState.h"
#include "wordgame/Vocabulary.h"

#include <algorithm>

uint8_t COrvexGameEventHandler::DefaultTournamentMode() const
{
    // At start-up the options are read before the player database is open: a new database's
    // statistics mode then.
    CPlayerDatabase* database = m_context->m_playerDatabase;
    return database && database->GetStatsMode() ? 1 : 0;
}

void COrvexGameEventHandler::RecordGameResults(const CGameState& game)
{
    CPlayerDatabase* players = m_context->m_playerDatabase;
    if (!players)
        return;
    players->SetStatsMode(m_options.m_switches[OPTION_TOURNAMENT_MODE] != 0);
    const int32_t count = std::min(game.GetPlayerCount(), kGameSetupSeats);
    if (count > 1)
    {
        // Moves are dealt to seats in strict rotation: with 2 players, move 5 belongs to seat 1.
        int32_t bestMove[kGameSetupSeats] = {};
        for (int32_t index = 0; index < game.GetMoveCount(); ++index)
            bestMove[index % count] =
                std::max<int32_t>(bestMove[index % count], game.GetMoveScore(index));
        GameResultsRecord results;
        const int32_t moves = game.GetMoveCount();
        for (int32_t seat = 0; seat < kGameSetupSeats; ++seat)
        {
            if (seat >= count)
            {
                // An id of -1 marks a seat outside the game, and -2 below marks a seated player
                // without a database entry.
                results.m_ids[seat] = -1;
                continue;
            }
            const int32_t index = m_playerDatabaseIndex[seat];
            results.m_ids[seat] = index >= 0 ? index : -2;
            if (index >= 0)
                players->AddBingos(index, m_bingoCounts[seat]);
            results.m_scores[seat] = game.GetPlayerScore(seat);
            // The leftover turns go to the first seats: 13 moves among 3 players give 5, 4 and 4.
            results.m_turns[seat] = moves / count + (seat < moves % count ? 1 : 0);
            results.m_ratings[seat] = m_NextGameSetup.m_seats[seat].m_statistics[3];
            results.m_bestMoves[seat] = bestMove[seat];
        }
        players->UpdateAfterGame(results);
        // Without a game database, or when the append gives a negative number, no player receives
        // a reference to the game.
        const int32_t recorded =
            m_context->m_gameDatabase ? m_context->m_gameDatabase->AppendGame(game) : -1;
        if (recorded >= 0)
            for (int32_t seat = 0; seat < count; ++seat)
                if (m_playerDatabaseIndex[seat] >= 0)
                    players->AppendGameRef(m_playerDatabaseIndex[seat], recorded, seat);
    }
    for (int32_t seat = 0; seat < count; ++seat)
    {
        const int32_t index = m_playerDatabaseIndex[seat];
        char name[kSetupNameSize] = {};
        if (index >= 0 && players->GetName(index, name, sizeof name))
            RecordGameVocabulary(name, &game, seat, index);
    }
    players->SetStatsMode(false);
}
