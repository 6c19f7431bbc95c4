/*
 * Plays 150 seeded random games straight on the game model, without player objects or a referee.
 * CRandomGame makes the choices, tries plays that may be legal or not, and tests refusals and undo
 * on the way; the finished game is then audited from its records: tiles, scores and a round trip
 * through the saved text. The counts of record kinds at the end guard against games too tame to
 * prove anything. The choices come from the seed, so a failing game can be played again.
 */
#include "tests/wordgame/GameModelTestSupport.h"
#include "wordgame/GameSetup.h"
#include "wordgame/StartingPositions.h"
#include "wordgame/SubtractiveRng.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// A game may take at most 1999 turns: reaching 2000 ends the loop in Play and fails its assertion
// instead of hanging.
constexpr int32_t kTurnLimit = 2000;

// What a refused record must not change.
std::string Fingerprint(const CGameState& game)
{
    std::string print;
    for (const std::string& row : BoardRows(game))
        print += row;
    print += game.GetBoardTiles();
    std::ostringstream rest;
    for (int32_t seat = 0; seat < game.GetPlayerCount(); ++seat)
        rest << '|' << game.GetRack(seat);
    rest << '|' << game.GetMoveCount() << '|' << game.GetLastWordCount() << '|'
         << game.ComputeChecksum(game.GetMoveCount(), false);
    return print + rest.str();
}

// One whole game played by a referee-like loop in the test: the seat on turn plays a random
// legal placement when it finds one, else exchanges or passes; other seats challenge now and
// then, and whether the words stand is decided by adding them to the custom list or not.
class CRandomGame
{
public:
    CRandomGame(uint32_t seed, int32_t players, bool seatsMayLeave)
        : m_rules(StandardRules()), m_draws(seed), m_choices(seed), m_seatsMayLeave(seatsMayLeave)
    {
        m_rules->m_timePenalties = 1;
        m_custom.push_back({});
        m_rules->m_customWords = m_custom.front().data();
        m_game.Init(m_rules.get(), players);
        CGameSetup setup;
        SetUpSchoolRound(m_rules.get(), &m_game, setup, &m_draws);
    }

    // Runs turns to the end of the game, then has the seats pay time penalties in turn order. A
    // failed ASSERT leaves only the function it stands in, so the loop goes on after one in
    // PlayTurn, and the test has to ask HasFatalFailure after this returns.
    void Play()
    {
        int32_t turns = 0;
        while (!m_game.IsGameOver() && ++turns < kTurnLimit)
            PlayTurn();
        ASSERT_LT(turns, kTurnLimit);
        const int32_t players = m_game.GetPlayerCount();
        const int32_t first = m_game.GetSeatOnTurn();
        for (int32_t k = 0; k < players; ++k)
        {
            ASSERT_EQ(m_game.GetSeatOnTurn(), (first + k) % players);
            CMove penalty;
            penalty.InitAdjustment(static_cast<int16_t>(-10 * Below(3) - 10));
            ASSERT_EQ(m_game.PlayMove(&penalty), MOVE_APPLIED);
        }
        ASSERT_TRUE(m_game.IsGameOver());
    }

    const CGameState& Game() const { return m_game; }
    CGameRules* Rules() const { return m_rules.get(); }
    bool SomeSeatLeft() const { return m_someSeatLeft; }
    int32_t UndoChecks() const { return m_undoChecks; }

private:
    // Gives 0 to bound - 1; bound must be above zero, as it divides. It draws from m_choices
    // alone, so making more or fewer choices does not shift the sequence of m_draws.
    int32_t Below(int32_t bound) { return static_cast<int32_t>(m_choices() % bound); }

    // One step of the game. A challenge uses up the step without a play, so that the next one
    // reads the seat on turn and its debts afresh. Otherwise a removed seat gives a dropped turn,
    // even if it also owes a lost one, and a seat that owes a turn loses it; only the rest choose
    // a play.
    void PlayTurn()
    {
        const int32_t seat = m_game.GetSeatOnTurn();
        if (Below(3) == 0 && TryChallenge(seat))
            return;
        const CPlayerRecord& player = m_game.GetPlayerRecord(seat);
        CMove record;
        if (player.m_removed)
            record.InitDroppedTurn();
        else if (player.m_pendingLostTurnCount > 0)
            record.InitLostTurn(
                static_cast<uint16_t>(player.m_pendingLostTurns[player.m_pendingLostTurnCount - 1]),
                player.m_rack);
        else
        {
            if (Below(10) == 0 || !TryPlacement(seat))
                PassOrExchange(seat);
            m_game.RefillRack(m_draws);
            MaybeLeave();
            return;
        }
        ASSERT_EQ(m_game.PlayMove(&record), MOVE_APPLIED);
    }

    bool TryChallenge(int32_t seatOnTurn)
    {
        const int32_t players = m_game.GetPlayerCount();
        const int32_t challenger = (seatOnTurn + Below(players)) % players;
        if (!m_game.CanChallenge(challenger) || m_game.GetPlayerRecord(challenger).m_removed)
            return false;
        if (Below(2) == 0)
        {
            for (int32_t index = 0; index < m_game.GetLastWordCount(); ++index)
                AddCustomWord(m_game.GetLastWord(index));
        }
        CMove challenge = Challenge(challenger);
        EXPECT_EQ(m_game.PlayMove(&challenge), MOVE_APPLIED);
        return true;
    }

    // Copies at most kCustomWordSize - 1 letters into a zeroed entry, so it ends in a zero even
    // when the word is cut. It goes in before the zero-filled entry made by the constructor, which
    // thus stays at the back. The insertion may move the vector's storage, so the rules' pointer
    // is set anew.
    void AddCustomWord(const char* word)
    {
        std::array<char, kCustomWordSize> entry{};
        std::strncpy(entry.data(), word, kCustomWordSize - 1);
        m_custom.insert(m_custom.end() - 1, entry);
        m_rules->m_customWords = m_custom.front().data();
    }

    // Tries up to 80 random plays and stops at the first that is accepted. MakePlacement checks
    // little, so refusals are expected, and each of them must leave the game's fingerprint as it
    // was.
    bool TryPlacement(int32_t seat)
    {
        const std::string rack = m_game.GetRack(seat);
        if (rack.empty())
            return false;
        std::vector<std::pair<int32_t, int32_t>> occupied;
        for (int32_t row = 0; row < 15; ++row)
        {
            for (int32_t column = 0; column < 15; ++column)
            {
                if (m_game.GetLetter(row, column))
                    occupied.emplace_back(row, column);
            }
        }
        for (int32_t attempt = 0; attempt < 80; ++attempt)
        {
            CMove move;
            if (!MakePlacement(rack, occupied, &move))
                continue;
            const std::string before = Fingerprint(m_game);
            const bool checkUndo = Below(5) == 0;
            const CGameState copy = checkUndo ? m_game : CGameState();
            CMove applied = move;
            const int32_t result = m_game.PlayMove(&applied);
            if (result != MOVE_APPLIED)
            {
                EXPECT_EQ(Fingerprint(m_game), before) << "refused with " << result;
                continue;
            }
            if (checkUndo)
                CheckUndo(copy, move);
            return true;
        }
        return false;
    }

    bool MakePlacement(const std::string& rack,
                       const std::vector<std::pair<int32_t, int32_t>>& occupied, CMove* move)
    {
        // On an empty board the word comes wholly from the rack and needs two tiles; a rack of one
        // would also make Below divide by zero.
        if (occupied.empty() && rack.size() < 2)
            return false;
        const bool across = Below(2) == 0;
        // With letters on the board a word may reach eight squares: seven tiles and one letter
        // already there. For an empty board and seven tiles, length is 2 + Below(6), thus 2 to 7.
        const int32_t longest = occupied.empty() ? static_cast<int32_t>(rack.size()) : 8;
        const int32_t length = 2 + Below(std::min<int32_t>(longest, 8) - 1);
        int32_t line = 7;
        int32_t position = 7;
        if (!occupied.empty())
        {
            const auto [row, column] = occupied[Below(static_cast<int32_t>(occupied.size()))];
            line = across ? row : column;
            position = across ? column : row;
        }
        // Shifts the word so that it still covers the chosen square: for position 7 and length 3
        // it starts at 5, 6 or 7. That square is the centre or an occupied one, so the play covers
        // the centre first and later touches the board.
        const int32_t start = position - Below(length);
        if (start < 0 || start + length > 15)
            return false;
        std::string tiles = rack;
        std::shuffle(tiles.begin(), tiles.end(), m_choices);
        std::string word;
        std::vector<int32_t> blanks;
        int32_t laid = 0;
        for (int32_t index = 0; index < length; ++index)
        {
            const int32_t square = start + index;
            // A letter on the board joins the word and costs no tile. With an a on the second of
            // three squares and c and t taken from the rack, the word is cat with two tiles laid.
            // Letters just before or after the span are not looked at; PlayMove judges them.
            const char letter = static_cast<char>(across ? m_game.GetLetter(line, square)
                                                         : m_game.GetLetter(square, line));
            if (letter)
            {
                word += letter;
                continue;
            }
            if (tiles.empty())
                return false;
            const char tile = tiles.back();
            tiles.pop_back();
            ++laid;
            if (tile == kBlankTile)
            {
                blanks.push_back(index);
                word += static_cast<char>('a' + Below(26));
            }
            else
                word += tile;
        }
        if (laid == 0 || blanks.size() > 2)
            return false;
        // Unused blank places hold -1: a single blank at index 3 gives 3 and -1.
        blanks.resize(2, -1);
        move->Set(word.c_str(), line, start, across, blanks[0], blanks[1],
                  laid == static_cast<int32_t>(rack.size()), static_cast<uint8_t>(laid));
        return true;
    }

    // Laying the same play with an undo record and taking it back gives the position before.
    void CheckUndo(CGameState copy, CMove move)
    {
        const std::vector<std::string> board = BoardRows(copy);
        const int32_t seat = copy.GetSeatOnTurn();
        // Racks are compared sorted, since undoing need not put the tiles back in their old
        // places.
        const std::string rack = SortedTiles(copy.GetRack(seat));
        CUndoRecord undo;
        ASSERT_EQ(copy.DoMove(&move, &undo), MOVE_APPLIED);
        copy.UndoPlacement(undo);
        EXPECT_EQ(BoardRows(copy), board);
        EXPECT_EQ(SortedTiles(copy.GetRack(seat)), rack);
        // m_game has played the move by now, so the undone copy is one record behind.
        EXPECT_EQ(copy.GetMoveCount(), m_game.GetMoveCount() - 1);
        ++m_undoChecks;
    }

    void PassOrExchange(int32_t seat)
    {
        std::string rack = m_game.GetRack(seat);
        CMove record;
        if (!rack.empty() && m_game.CanExchangeNow() && Below(2) == 0)
        {
            std::shuffle(rack.begin(), rack.end(), m_choices);
            record.InitTiles(rack.substr(0, 1 + Below(static_cast<int32_t>(rack.size()))).c_str());
        }
        else
            record.InitTiles("");
        ASSERT_EQ(m_game.PlayMove(&record), MOVE_APPLIED);
    }

    void MaybeLeave()
    {
        if (!m_seatsMayLeave || Below(120) != 0)
            return;
        int32_t active = 0;
        for (int32_t seat = 0; seat < m_game.GetPlayerCount(); ++seat)
            active += m_game.GetPlayerRecord(seat).m_removed ? 0 : 1;
        // Two seats stay in the game, so two-player games lose none. The seat picked below may be
        // one that has left already.
        if (active <= 2)
            return;
        m_game.SetPlayerRemoved(Below(m_game.GetPlayerCount()), true);
        m_someSeatLeft = true;
    }

    CGameRulesPtr m_rules;
    std::vector<std::array<char, kCustomWordSize>> m_custom;
    CGameState m_game;
    CSubtractiveRng m_draws;
    std::mt19937 m_choices;
    bool m_seatsMayLeave;
    bool m_someSeatLeft = false;
    int32_t m_undoChecks = 0;
};

int32_t TilesValue(const CGameRules& rules, const char* tiles)
{
    int32_t value = 0;
    for (const char* tile = tiles; *tile; ++tile)
        value += rules.m_letterValue[static_cast<unsigned char>(*tile)];
    return value;
}

// Tiles leave the bag only by the deal and by draws that stand, and come back only by exchanges.
void CheckTheHundredTiles(const CGameState& game, const CGameRules& rules)
{
    // The bag is worked out from the records and not read from the game: the full set less the
    // deal and the draws, plus what was exchanged.
    int32_t bag[kTileCodes] = {};
    int32_t held[kTileCodes] = {};
    for (const char* tile = kStandardDistribution; *tile; ++tile)
        ++bag[static_cast<unsigned char>(*tile)];
    const int32_t players = game.GetPlayerCount();
    for (int32_t seat = 0; seat < players; ++seat)
    {
        for (const char* tile = game.GetPlayerRecord(seat).m_initialRack; *tile; ++tile)
            --bag[static_cast<unsigned char>(*tile)];
        for (const char* tile = game.GetRack(seat); *tile; ++tile)
            ++held[static_cast<unsigned char>(*tile)];
    }
    for (const char* tile = game.GetBoardTiles(); *tile; ++tile)
        ++held[static_cast<unsigned char>(*tile)];
    for (int32_t index = 0; index < game.GetMoveCount(); ++index)
    {
        const CMove& record = *game.GetMove(index);
        // A withdrawn play's draws went back to the bag, so they do not count.
        if (record.m_withdrawn)
            continue;
        for (int32_t tile = 0; tile < record.GetDrawnCount(); ++tile)
            --bag[static_cast<unsigned char>(record.m_drawn[tile])];
        if (record.IsExchange())
        {
            // An exchange's m_word is what it gave up: giving a and b for x and y takes x and y
            // from the bag and adds a and b.
            for (const char* tile = record.m_word; *tile; ++tile)
                ++bag[static_cast<unsigned char>(*tile)];
        }
    }
    int32_t total = 0;
    for (int32_t code = 0; code < kTileCodes; ++code)
    {
        // The sum alone would miss a tile drawn too often: three held and -1 in the bag still make
        // two.
        EXPECT_GE(bag[code], 0) << static_cast<char>(code);
        EXPECT_EQ(held[code] + bag[code], rules.m_tileCounts[code]) << static_cast<char>(code);
        total += held[code] + bag[code];
    }
    EXPECT_EQ(total, 100);
}

void CheckScores(const CGameState& game, const CGameRules& rules)
{
    const int32_t players = game.GetPlayerCount();
    for (int32_t seat = 0; seat < players; ++seat)
    {
        int32_t sum = 0;
        // Lost and dropped turns take a record too, so a seat's records lie players apart: seat 1
        // of three has 1, 4, 7 and so on.
        for (int32_t index = seat; index < game.GetMoveCount(); index += players)
            sum += game.GetMoveScore(index);
        int32_t adjustment = -TilesValue(rules, game.GetRack(seat));
        // A seat pays for the tiles it holds, and one with none gains the value of the others'.
        // Racks worth 0, 5 and 3 give +8, -5 and -3.
        if (game.GetRack(seat)[0] == 0)
        {
            for (int32_t other = 0; other < players; ++other)
                adjustment += other == seat ? 0 : TilesValue(rules, game.GetRack(other));
        }
        EXPECT_EQ(game.GetEndRackAdjustment(seat), adjustment);
        EXPECT_EQ(game.GetPlayerScore(seat), sum + adjustment);
    }
}

void CheckReplayOfTheSavedText(const CGameState& game, CGameRules* rules)
{
    std::ostringstream saved;
    game.Save(saved);
    CGameState loaded;
    // Set up for two seats whatever the game had, so the comparisons of three- and four-seat games
    // need Load to take the count from the text.
    loaded.Init(rules, 2);
    std::istringstream in(saved.str());
    ASSERT_TRUE(loaded.Load(in));
    const int32_t n = game.GetMoveCount();
    EXPECT_EQ(loaded.ComputeChecksum(n, false), game.ComputeChecksum(n, false));
    EXPECT_EQ(BoardRows(loaded), BoardRows(game));
    for (int32_t seat = 0; seat < game.GetPlayerCount(); ++seat)
        EXPECT_EQ(loaded.GetPlayerScore(seat), game.GetPlayerScore(seat));
    std::ostringstream again;
    loaded.Save(again);
    EXPECT_EQ(again.str(), saved.str());
}
} // namespace

TEST(RandomGames, WholeGamesKeepTilesScoresAndTheirSavedText)
{
    std::map<std::string, int32_t> seen;
    int32_t undoChecks = 0;
    for (uint32_t seed = 1; seed <= 150; ++seed)
    {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        // Seeds 1, 2 and 3 give 3, 4 and 2 seats; every fourth seed lets seats leave.
        const int32_t players = 2 + static_cast<int32_t>(seed % 3);
        CRandomGame random(seed, players, seed % 4 == 0);
        random.Play();
        if (HasFatalFailure())
            return;
        const CGameState& game = random.Game();
        if (random.SomeSeatLeft())
            ++seen["seat left"];
        else
            CheckTheHundredTiles(game, *random.Rules());
        CheckScores(game, *random.Rules());
        CheckReplayOfTheSavedText(game, random.Rules());
        undoChecks += random.UndoChecks();
        for (int32_t index = 0; index < game.GetMoveCount(); ++index)
        {
            const CMove& record = *game.GetMove(index);
            seen["placement"] += record.IsPlacement() && !record.m_withdrawn;
            seen["withdrawn"] += record.m_withdrawn;
            seen["failed challenge"] += record.m_challengedBy >= 0;
            seen["blank"] += record.IsPlacement() && record.m_blank1 >= 0;
            seen["pass"] += record.IsPass() && !record.IsAdjustment();
            seen["exchange"] += record.IsExchange();
            seen["lost turn"] += record.IsLostTurn();
            seen["dropped turn"] += record.IsDroppedTurn();
            seen["adjustment"] += record.IsAdjustment();
        }
    }
    // The games must have met every kind of record for the checks above to mean anything.
    for (const char* kind : {"placement", "withdrawn", "failed challenge", "blank", "pass",
                             "exchange", "lost turn", "dropped turn", "adjustment", "seat left"})
        EXPECT_GT(seen[kind], 0) << kind;
    EXPECT_GT(undoChecks, 0);
}
