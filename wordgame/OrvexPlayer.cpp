/*
 * Answers the referee's requests for a computer player: it waits out the delay, challenges an
 * invalid last word, or picks a strategy by strength and tiles unseen and runs that search. The
 * searches share one generator, which holds the candidate list they fill, so Think points it at a
 * list before choosing. SetState must have supplied a game and rules first, since without them
 * Think answers 0 moves. Strength comes either from fixed settings or from a rating that is turned
 * into settings anew for each search.
 */
#include "wordgame/OrvexPlayer.h"

#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/LexiconCursor.h"
#include "wordgame/RackEvaluator.h"
#include "wordgame/StrengthLadder.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace
{
constexpr int32_t kSampleSize = 10;

// The caps that new players start with; set by tools and tests before they make players.
std::atomic<int32_t> g_defaultSimulationIterations{0};
std::atomic<int32_t> g_defaultTreeExpansions{0};

// A plain pass: no tiles, and none of the records that only look like one.
bool IsPlainPass(const CMove& move)
{
    return move.m_line < 0 && move.m_word[0] == 0 && move.m_challenger < 0 && !move.m_noChallenge &&
           !move.m_droppedTurn && move.m_lostTurnOf < 0 && !move.m_adjustment;
}
} // namespace

// With 4 entries, a pick index of 7 becomes 3, and if entry 3 is a plain pass, entry 2 is tried
// next. An empty list gives 0, so the array must still have a first element to read.
int32_t ChooseSampleEntry(const CMove* sample, int32_t count, int32_t pickIndex)
{
    int32_t index = std::min(pickIndex, count - 1);
    while (index > 0 && IsPlainPass(sample[index]))
        --index;
    return std::max(index, 0);
}

COrvexPlayer::COrvexPlayer(uint32_t delayMs) : m_generator(*this), m_delayMs(delayMs)
{
    m_limits.m_simulationIterations = g_defaultSimulationIterations.load();
    m_limits.m_treeExpansions = g_defaultTreeExpansions.load();
}

// Only the two numeric caps carry over to new players; the three on/off switches start as true in
// each of them. Existing players keep their limits.
void COrvexPlayer::SetDefaultSearchLimits(const COrvexSearchLimits& limits)
{
    g_defaultSimulationIterations.store(limits.m_simulationIterations);
    g_defaultTreeExpansions.store(limits.m_treeExpansions);
}

// The result latches: once an event was seen set, every later call returns true until Think clears
// the flag for the next request. Null events are skipped.
bool COrvexPlayer::ShouldStop()
{
    for (CEvent* event : m_stopEvents)
        m_stopped = m_stopped || (event && event->Handle()->IsSet());
    return m_stopped;
}

COrvexPlayer::~COrvexPlayer() = default;

// The caller owns the returned player and has to delete it.
COrvexPlayer* CreateOrvexPlayer(int32_t rating, uint32_t delayMs)
{
    auto* player = new COrvexPlayer(delayMs);
    player->SetRating(rating);
    return player;
}

void COrvexPlayer::SetRating(int32_t rating)
{
    m_rating = std::clamp(rating, kLowestRating, kHighestRating);
    m_useRating = true;
}

void COrvexPlayer::SetState(bool rulesChanged)
{
    m_generator.AttachGame(m_game.get(), m_rules);
    if (!rulesChanged)
        return;
    // The active cursor is a raw pointer into one of the two owned cursors, so it is cleared
    // before they are freed. Without rules all of them and the evaluator stay null, which Think
    // checks for.
    m_generator.m_cursor = nullptr;
    m_generator.m_commonCursor.reset();
    m_generator.m_fullCursor.reset();
    m_generator.m_evaluator.reset();
    if (!m_rules)
        return;
    m_generator.m_fullCursor.reset(m_rules->NewLexiconCursor());
    m_generator.m_commonCursor.reset(m_rules->NewSecondLexiconCursor());
    m_generator.m_cursor = m_generator.m_fullCursor.get();
    m_generator.m_evaluator = std::make_unique<CRackEvaluator>(
        RackTableFileFor(m_rules->m_gameType, m_rules->m_boardSize), m_rules);
}

// The pause before a move ends early when the referee cuts the request short or ends the game:
// the answer is not wanted then.
int32_t COrvexPlayer::GetMove(CMove* answer, CEvent* endOfMove, CEvent* endOfGame)
{
    if (m_delayMs != 0)
    {
        CEvent* events[2] = {};
        int count = 0;
        for (CEvent* event : {endOfMove, endOfGame})
        {
            if (event)
                events[count++] = event;
        }
        // With no event to watch, a local event that nobody sets serves as a plain timer.
        // Otherwise any result but a timeout returns 0 and leaves the answer untouched.
        if (count == 0)
            CEvent(true, false).Wait(m_delayMs);
        else if (WaitForEvents(events, count, m_delayMs) != PLAT_WAIT_TIMEOUT)
            return 0;
    }
    return Think(answer, endOfMove, endOfGame, 1);
}

bool COrvexPlayer::GetChallenge(CEvent*, CEvent*)
{
    return m_game && m_game->LastMoveFormedInvalidWord();
}

// Fixes the strength by hand and switches the rating off until SetRating is called again. A
// keepPer1024 of 0 makes Think play the entry at pickIndex from a sample list.
void COrvexPlayer::SetStrength(bool restrictVocabulary, int32_t keepPer1024, int32_t pickIndex,
                               bool quickEndgame, bool treeEndgame, bool simulate)
{
    m_restrictVocabulary = restrictVocabulary;
    m_generator.m_keepPer1024 = keepPer1024;
    m_generator.m_pickIndex = pickIndex;
    m_quickEndgame = quickEndgame;
    m_treeEndgame = treeEndgame;
    m_simulate = simulate;
    m_useRating = false;
}

// With a rating, each call takes a random number to choose a ladder row, so the same rating can
// play different rows from move to move. The cursor is chosen first for fixed settings, then again
// because the row may change the vocabulary; without a common cursor the full one is used.
void COrvexPlayer::ApplyRating()
{
    auto chooseCursor = [this]
    {
        m_generator.m_cursor = m_restrictVocabulary && m_generator.m_commonCursor
                                   ? m_generator.m_commonCursor.get()
                                   : m_generator.m_fullCursor.get();
    };
    chooseCursor();
    if (!m_useRating)
        return;
    const CStrengthRow& row =
        kStrengthLadder[ChooseStrengthRow(m_rating, m_generator.m_rng.Next())];
    m_restrictVocabulary = row.m_restrictVocabulary != 0;
    m_generator.m_keepPer1024 = row.m_keepPer1024;
    m_generator.m_pickIndex = row.m_pickIndex;
    m_treeEndgame = row.m_treeEndgame != 0;
    m_simulate = row.m_simulate != 0;
    m_quickEndgame = false;
    chooseCursor();
}

// The deeper searches need a standard two-player game with the opponent still in it, every move
// kept and the full vocabulary. Then the unseen count decides: 5 goes to an endgame search, 12 to
// the look-ahead or, if set, the simulation, and 20 to the simulation or else the static search.
EOrvexStrategy COrvexPlayer::ChooseStrategy() const
{
    const bool deeper = m_rules->m_gameType == GAME_STANDARD && m_game->GetPlayerCount() == 2 &&
                        !m_game->GetPlayerRecord(m_otherSeat).m_removed &&
                        m_generator.m_keepPer1024 == 1024 && !m_restrictVocabulary;
    if (!deeper)
        return EOrvexStrategy::Static;
    if (m_generator.m_unseenCount < 8 && !m_limits.m_endgame)
        return EOrvexStrategy::Static;
    // Below 8 unseen tiles the quick setting selects the pre-endgame search, whereas in the cases
    // further down it means the static search.
    if (m_generator.m_unseenCount < 8)
        return m_treeEndgame && !m_quickEndgame ? EOrvexStrategy::TreeEndgame
                                                : EOrvexStrategy::PreEndgame;
    if (m_simulate)
        return m_quickEndgame || !m_limits.m_simulation ? EOrvexStrategy::Static
                                                        : EOrvexStrategy::Simulation;
    if (m_generator.m_unseenCount <= 16)
        return m_quickEndgame || !m_limits.m_lookAhead ? EOrvexStrategy::Static
                                                       : EOrvexStrategy::LookAhead;
    return EOrvexStrategy::Static;
}

int32_t COrvexPlayer::Think(CMove* list, CEvent* endOfMove, CEvent* endOfGame, int32_t capacity)
{
    m_stopEvents[0] = endOfMove;
    m_stopEvents[1] = endOfGame;
    m_stopped = false;
    if (!m_game || !m_rules || !m_generator.m_evaluator || capacity < 1)
        return 0;
    // A challenge takes precedence over any move and is returned as an empty word carrying this
    // seat as challenger, before the generator is touched.
    if (m_game->CanChallenge(m_seat) && GetChallenge(nullptr, nullptr))
    {
        list[0] = CMove("");
        list[0].m_challenger = static_cast<int8_t>(m_seat);
        list[0].m_noChallenge = 0;
        return 1;
    }
    m_generator.m_candidates = list;
    m_generator.PrepareSearch(m_game->GetRack(m_seat), capacity);
    ApplyRating();

    CMove sample[kSampleSize];
    // A keep value of 0 is a marker, not a setting to search with. It is raised to 1024, which
    // ChooseStrategy demands for the deeper searches, and the ten best moves go to a local array
    // instead of the caller's list.
    const bool sampleMode = m_generator.m_keepPer1024 == 0;
    if (sampleMode)
    {
        m_generator.m_keepPer1024 = 1024;
        m_generator.m_candidateCapacity = kSampleSize;
        m_generator.m_candidates = sample;
    }

    const EOrvexStrategy chosen = ChooseStrategy();
    if (m_searchStarted)
        m_searchStarted->Set();
    // Recorded provisionally: the look-ahead and the simulation may fall back to another strategy
    // and then overwrite it.
    m_lastStrategy = chosen;
    switch (chosen)
    {
    case EOrvexStrategy::LookAhead:
        if (!LookAhead())
            m_lastStrategy = EOrvexStrategy::Static;
        break;
    case EOrvexStrategy::TreeEndgame:
        SearchMoveTree(false, 0);
        break;
    case EOrvexStrategy::PreEndgame:
        EndgameFromMover();
        break;
    case EOrvexStrategy::Simulation:
        m_lastStrategy = Simulate();
        break;
    case EOrvexStrategy::Static:
        m_generator.FindStaticBestMove();
        break;
    }

    int32_t filled = m_generator.m_candidateCount;
    if (sampleMode)
    {
        list[0] = sample[ChooseSampleEntry(sample, m_generator.m_candidateCount,
                                           m_generator.m_pickIndex)];
        // The generator must not keep pointing at the local array after the return, and the 0 has
        // to come back so that a fixed strength samples again on the next call.
        m_generator.m_candidates = list;
        m_generator.m_keepPer1024 = 0;
        // Only entry 0 of the caller's list was written.
        filled = 1;
    }
    if (m_rules->m_gameType == GAME_TERRITORY)
    {
        const char* rack = m_game->GetRack(m_seat);
        // Stays true when each rack letter of the letter set also occurs in the played word, and
        // so for a rack that holds none. The draw is then claimed only for a placement while the
        // bag still has such tiles.
        bool holdsRackLetterSet = true;
        for (const char* c = rack; *c; ++c)
            holdsRackLetterSet = holdsRackLetterSet &&
                                 (!m_rules->IsInLetterSet(*c) || std::strchr(list[0].m_word, *c));
        list[0].m_letterSetDraws = m_game->GetLetterSetTilesInBag(m_seat) > 0 &&
                                   !list[0].IsPassOrExchange() && holdsRackLetterSet;
    }
    return filled;
}

// Needs a game and rules already set, as nothing here checks for them. The candidate list is left
// pointing at the player's own single entry, and Think sets its own list again.
void COrvexPlayer::FindQuickMove(AcceptMove accept)
{
    m_generator.m_candidates = &m_quickMove;
    m_generator.PrepareSearch(m_game->GetRack(m_seat), 1);
    ApplyRating();
    m_generator.m_evaluator->EvaluateLeaves(m_generator.m_rackCounts, m_generator.m_unseenCounts);
    m_generator.EvaluatePassAndExchange();
    m_generator.GenerateMoves(accept, nullptr);
}
