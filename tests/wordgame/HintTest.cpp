/*
 * Checks the hints for a turn: their wording, which moves they accept, and how a run of them
 * closes in on the best move. CHintList asks GenerateHint for one hint after another, handing back
 * the hints so far, until one is final. Candidates searches the same position with a computer
 * player of its own, and CheckSequence recounts from that list how many moves still fit after each
 * hint. The best move and the tie counter live outside the list, so a test sets the counter before
 * generating and reads GetHintBestMove afterwards.
 */
#include "wordgame/Hint.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/HintEngine.h"
#include "wordgame/Move.h"
#include "wordgame/OrvexPlayer.h"

#include "tests/wordgame/RealInstallation.h"
#include "tests/wordgame/TutorTestInstallation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
std::string Text(const CHint& hint)
{
    char text[kHintTextSize];
    // Filled with a visible letter so that a GetText that forgets its terminator cannot be helped
    // by zero bytes already in the buffer.
    std::memset(text, 'x', sizeof text);
    hint.GetText(text);
    EXPECT_LT(std::strlen(text), kHintTextSize);
    return text;
}

CMove Placement(const char* word, int32_t line, int32_t start, bool across, int16_t score,
                uint8_t tiles = 3, uint16_t slots = 0)
{
    return CMove(word, -1, -1, line, start, across, score, slots, false, tiles);
}

// The hints of one turn, freed with it.
struct CHintList
{
    std::vector<CHint*> m_hints;
    // The list owns the hint objects, while the vector frees only its pointers. Copying a list
    // would free the hints twice.
    ~CHintList() { DeleteObjectArray(m_hints.data(), static_cast<int32_t>(m_hints.size())); }

    CHint* Next(CGameState* game, bool restrict = false)
    {
        // Counted before the empty slot is added, so it is both the number of earlier hints and
        // the index of the new one. With two hints given, GenerateHint gets count 2 and fills slot
        // 2. The array address is taken after push_back, which may move the storage.
        const int32_t count = static_cast<int32_t>(m_hints.size());
        m_hints.push_back(nullptr);
        GenerateHint(game, m_hints.data(), count, restrict);
        return m_hints.back();
    }
    // Hints up to the final one, at most limit of them.
    void RunToTheEnd(CGameState* game, bool restrict = false, size_t limit = 40)
    {
        // The limit ends a run that never becomes final; CheckSequence then fails on its last
        // hint. A null hint leaves this method at once, before the loop condition could read
        // m_final through it, but the calling test carries on.
        while ((m_hints.empty() || !m_hints.back()->m_final) && m_hints.size() < limit)
            ASSERT_NE(nullptr, Next(game, restrict));
    }
};

// The search callback has no parameter for a caller's own data, so it finds its list here. It is
// set only while FindQuickMove runs.
std::vector<CMove>* g_candidates = nullptr;

bool CollectCandidate(COrvexPlayer* player, const char* word, int32_t start)
{
    // The generator describes the placement it has just found as raw words, and the callback has
    // to pick them by index: 0 is the direction, 1 the line and 2 the score.
    uint32_t stats[11];
    player->Generator().GetSearchStats(stats);
    CMove move;
    move.Set(word, static_cast<int32_t>(stats[1]), start, stats[0] != 0,
             static_cast<int32_t>(stats[7]), static_cast<int32_t>(stats[8]), stats[10] != 0,
             static_cast<uint8_t>(stats[9]));
    // Set takes neither score nor rack slots, so both are filled in by hand. Score hints and leave
    // hints compare exactly these two fields, and without them the recount in CheckSequence would
    // be wrong.
    move.m_score = static_cast<int16_t>(static_cast<int32_t>(stats[2]));
    move.m_rackSlots = player->Generator().GetCurrentSubset();
    g_candidates->push_back(move);
    return true;
}

// The moves the computer player generates for the seat on turn, each as often as generated;
// on an empty board its listed openings.
std::vector<CMove> Candidates(const CGameState& game, bool restrict)
{
    COrvexPlayer player(0);
    player.SetStrength(restrict, 1024, -1, false, false, false);
    // The seat on turn follows from the moves made: after 5 moves in a game for two it is 5 % 2,
    // seat 1.
    player.Attach(game, game.GetRules(), game.GetMoveCount() % game.GetPlayerCount());
    std::vector<CMove> candidates;
    if (game.IsBoardEmpty())
    {
        // An empty board takes the Think path, which fills a list of at most 4096 moves. That list
        // can also hold moves that lay no tiles, and these are dropped because only placements are
        // counted as candidates.
        std::vector<CMove> list(4096);
        const int32_t count = player.Think(list.data(), nullptr, nullptr, 4096);
        for (int32_t index = 0; index < count; ++index)
        {
            if (list[static_cast<size_t>(index)].IsPlacement())
                candidates.push_back(list[static_cast<size_t>(index)]);
        }
        return candidates;
    }
    // The pointer refers to a local vector, so it is cleared again before the function returns and
    // cannot outlive it.
    g_candidates = &candidates;
    player.FindQuickMove(CollectCandidate);
    g_candidates = nullptr;
    return candidates;
}

// The checks every turn's hints must pass: each agrees with the best move, no count grows, each
// count is what the candidates give, and the last hint is final and reveals the best move.
void CheckSequence(const CHintList& list, const CMove& best, const std::vector<CMove>& candidates)
{
    ASSERT_FALSE(list.m_hints.empty());
    const CHint* last = list.m_hints.back();
    ASSERT_TRUE(last->m_final) << Text(*last);
    for (size_t index = 0; index < list.m_hints.size(); ++index)
    {
        const CHint& hint = *list.m_hints[index];
        SCOPED_TRACE(Text(hint));
        EXPECT_TRUE(hint.Matches(best));
        // Exactly one hint may be final, the last. An earlier final hint would mean the run went
        // on after it should have stopped.
        EXPECT_EQ(index + 1 == list.m_hints.size(), hint.m_final != 0);
        if (index > 0)
        {
            EXPECT_LE(hint.m_count, list.m_hints[index - 1]->m_count);
        }
        // These two kinds give away the answer instead of narrowing by a property, so their count
        // is not compared with the candidates. The checks above still apply to them.
        if (dynamic_cast<const CBestMoveHint*>(&hint) ||
            dynamic_cast<const CAnswerWordHint*>(&hint))
            continue;
        // Hints add up: a candidate counts only if it fits this hint and all those before it. If
        // 10 candidates are horizontal and 4 of these have five letters, a length hint after a
        // direction hint must carry 4. A move listed twice counts twice.
        int32_t consistent = 0;
        for (const CMove& candidate : candidates)
        {
            bool matches = true;
            for (size_t earlier = 0; earlier <= index; ++earlier)
                matches = matches && list.m_hints[earlier]->Matches(candidate);
            consistent += matches;
        }
        EXPECT_EQ(consistent, hint.m_count);
    }
    // A run may also end on an answer word, a challenge or an exchange, which carry no such move
    // to compare.
    if (const auto* reveal = dynamic_cast<const CBestMoveHint*>(last))
    {
        EXPECT_TRUE(reveal->GetMove().IsSameMove(best));
    }
}
} // namespace

TEST(HintTexts, EveryKindOfHint)
{
    const CMove quiz = Placement("quiz", 7, 5, true, 137, 4);
    const CMove down = Placement("zax", 3, 10, false, 22);
    struct Case
    {
        std::unique_ptr<CHint> hint;
        const char* text;
    };
    // A plain array, since the initializer list of a vector would have to copy the unique_ptrs.
    // The rows pin the wording at its turning points: 7 tiles is a bingo, scores above 99 are not
    // told exactly, letter index 14 is the fifteenth, and a move without a word is a pass while
    // letters without a square are an exchange.
    Case cases[] = {
        {std::make_unique<CTileCountHint>(quiz, 4), "The move plays 4 tiles."},
        {std::make_unique<CTileCountHint>(quiz, 7), "You have a bingo."},
        {std::make_unique<CDirectionHint>(quiz, 1), "The move is horizontal."},
        {std::make_unique<CDirectionHint>(down, 0), "The move is vertical."},
        {std::make_unique<CScoreHint>(quiz, 137), "The move scores more than 99."},
        {std::make_unique<CScoreHint>(down, 22), "The move scores 22."},
        {std::make_unique<CWordLengthHint>(quiz, 4), "The word has 4 letters."},
        {std::make_unique<CLetterAtHint>(quiz, 'q', 0), "The first letter is Q."},
        {std::make_unique<CLetterAtHint>(quiz, 'z', 14), "The fifteenth letter is Z."},
        {std::make_unique<CContainsLetterHint>(quiz, 'u'), "The word contains U."},
        {std::make_unique<CLeaveHint>(quiz, 5, "a?e"), "The move keeps A?E."},
        {std::make_unique<CLeaveHint>(quiz, 0, ""), "The move plays all your tiles."},
        {std::make_unique<CLineHint>(down, 0, 3), "The move plays down column D."},
        {std::make_unique<CLineHint>(quiz, 1, 7), "The move plays across row 8."},
        {std::make_unique<CPositionHint>(down, 0, 3, 10), "The move plays at D11 down."},
        {std::make_unique<CPositionHint>(quiz, 1, 7, 5), "The move plays at 8F across."},
        {std::make_unique<CExchangeHint>(CMove("")), "Exchange your bad tiles."},
        {std::make_unique<CChallengeHint>(CMove("")), "Challenge the last play."},
        {std::make_unique<CBestMoveHint>(quiz), "The best move is QUIZ across from 8F."},
        {std::make_unique<CBestMoveHint>(down), "The best move is ZAX down from D11."},
        {std::make_unique<CBestMoveHint>(CMove("")), "The best move is to pass."},
        {std::make_unique<CBestMoveHint>(CMove("qv")), "The best move is to exchange QV."},
        {std::make_unique<CBestMoveHint>(Placement("reconsideration", 14, 0, true, 90)),
         "The best move is RECONSIDERATION across from 15A."},
        {std::make_unique<CAnswerWordHint>(quiz, "quiz"), "The word is QUIZ"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(test.text, Text(*test.hint));
}

TEST(HintTexts, WhatEachHintMatches)
{
    // The three moves differ so that each check below turns on one property: quiz and big share
    // square and tile count but not the slots, while quiz and small share the slots but not the
    // square.
    const CMove quiz = Placement("quiz", 7, 5, true, 137, 4, 7);
    const CMove big = Placement("zax", 7, 5, true, 100, 4, 3);
    const CMove small = Placement("qi", 3, 5, false, 99, 2, 7);
    CMove challenge("");
    challenge.m_challenger = 1;
    // A score above 99 is matched as a group, as its text says: 100 fits a hint made from 137, but
    // 99 does not.
    EXPECT_TRUE(CScoreHint(quiz, 137).Matches(big));
    EXPECT_FALSE(CScoreHint(quiz, 137).Matches(small));
    EXPECT_TRUE(CScoreHint(small, 99).Matches(small));
    EXPECT_TRUE(CTileCountHint(quiz, 4).Matches(big));
    EXPECT_FALSE(CDirectionHint(quiz, 1).Matches(small));
    EXPECT_TRUE(CLetterAtHint(quiz, 'q', 0).Matches(small));
    // "qi" has no letter at index 3, so a position past the end of a word is simply no match.
    EXPECT_FALSE(CLetterAtHint(quiz, 'z', 3).Matches(small));
    EXPECT_TRUE(CContainsLetterHint(quiz, 'z').Matches(big));
    EXPECT_TRUE(CLeaveHint(quiz, 7, "").Matches(small));
    // The leave is compared by rack slots, not by its text: 7 against 3 fails although the text is
    // the same.
    EXPECT_FALSE(CLeaveHint(quiz, 7, "").Matches(big));
    EXPECT_TRUE(CLineHint(quiz, 1, 7).Matches(big));
    // The line number alone is not enough, the direction has to agree as well.
    EXPECT_FALSE(CLineHint(quiz, 0, 7).Matches(big));
    EXPECT_TRUE(CPositionHint(quiz, 1, 7, 5).Matches(big));
    EXPECT_TRUE(CPositionHint(quiz, 1, 7, 5).IsPositionHint());
    EXPECT_FALSE(CLineHint(quiz, 1, 7).IsPositionHint());
    // The hint accepts an exchange of other letters too; the move it was built from plays no part.
    EXPECT_TRUE(CExchangeHint(quiz).Matches(CMove("ab")));
    EXPECT_FALSE(CExchangeHint(quiz).Matches(quiz));
    EXPECT_TRUE(CChallengeHint(quiz).Matches(challenge));
    // The score is not part of a move's identity, so 0 matches 137. One square further along, in
    // the next check, is another move.
    EXPECT_TRUE(CBestMoveHint(quiz).Matches(Placement("quiz", 7, 5, true, 0)));
    EXPECT_FALSE(CBestMoveHint(quiz).Matches(Placement("quiz", 7, 6, true, 137)));
    // Only the word counts here, wherever it lies.
    EXPECT_TRUE(CAnswerWordHint(quiz, "quiz").Matches(Placement("quiz", 1, 1, false, 0)));
}

TEST(Hints, EverySequenceNarrowsDownToTheBestMove)
{
    CRealInstallation installation;
    CGameRulesPtr rules(CreateStandardRulesB());
    const std::vector<CGameState> positions = SelfPlayPositions(5, rules.get());
    ASSERT_GT(positions.size(), 12u);
    // With more than 12 positions, size - 3 is at least 10, so it never repeats one of the fixed
    // indexes.
    for (size_t index : {size_t{0}, size_t{1}, size_t{4}, size_t{9}, positions.size() - 3})
    {
        for (bool restrict : {false, true})
        {
            SCOPED_TRACE("position " + std::to_string(index) + (restrict ? " common words" : ""));
            // A copy for each pass, since GenerateHint takes the game by a pointer it may write
            // through and the same position is used for both word choices.
            CGameState game = positions[index];
            CHintList list;
            list.RunToTheEnd(&game, restrict);
            const CMove best = GetHintBestMove();
            CheckSequence(list, best, Candidates(game, restrict));
            if (index == 0)
            {
                // The openings count on an empty board too.
                EXPECT_GT(list.m_hints.front()->m_count, 1);
            }
        }
    }
}

TEST(Hints, ChallengeAndExchangeComeFirstAndLast)
{
    CTutorTestInstallation installation({"za", "zag", "zo"}, {"za"});
    CGameRulesPtr rules(CreateStandardRulesB());
    CGameState game;
    game.Init(rules.get(), 2);
    game.SetInitialRack(0, "zxqaeio");
    // This rack holds none of z, a, g and o, so once the phony is gone seat 1 can lay no word of
    // the list.
    game.SetInitialRack(1, "vvwwkkj");
    game.ReplayTo(0);
    // An opening with no word of the list: the other seat's best move is to challenge it.
    CMove phony = Placement("zx", 7, 7, true, 0, 2);
    ASSERT_EQ(MOVE_APPLIED, game.PlayMove(&phony));
    {
        // A scope of its own: the hints belong to one turn, and the next turn must start from an
        // empty list.
        CHintList list;
        CHint* hint = list.Next(&game);
        EXPECT_EQ("Challenge the last play.", Text(*hint));
        EXPECT_TRUE(hint->m_final);
    }
    // Nothing the rack can lay: exchange.
    CMove challenge("");
    // The challenging seat is what tells this move from a pass, which has an empty word too.
    challenge.m_challenger = 1;
    ASSERT_EQ(MOVE_APPLIED, game.PlayMove(&challenge));
    CHintList list;
    list.RunToTheEnd(&game);
    // One hint is the whole run, because the exchange hint is final at once.
    ASSERT_EQ(1u, list.m_hints.size());
    EXPECT_EQ("Exchange your bad tiles.", Text(*list.m_hints[0]));
    EXPECT_TRUE(GetHintBestMove().IsPassOrExchange());
}

TEST(Hints, OneCandidateLeftNamesTheWordThenRevealsTheMove)
{
    // "za" fits the opening once (its other square loses the vowel rule), so one candidate.
    CTutorTestInstallation installation({"za"}, {"za"});
    CGameRulesPtr rules(CreateStandardRulesB());
    CGameState game;
    game.Init(rules.get(), 2);
    game.SetInitialRack(0, "zabcdfg");
    game.SetInitialRack(1, "vvwwkkj");
    game.ReplayTo(0);
    for (uint32_t tie : {0u, 1u})
    {
        // Set before each run, because the counter is shared by all hint generation and would
        // otherwise carry over from earlier runs.
        SetHintTieCounter(tie);
        CHintList list;
        list.RunToTheEnd(&game);
        // The three steps are a property of the move, then its word, then the move itself.
        ASSERT_EQ(3u, list.m_hints.size());
        EXPECT_EQ(1u, GetHintCandidateTotal());
        // Every property leaves the one candidate: the ties go alternately, so the first tie keeps
        // the earlier hint and the second takes the later one.
        if (tie == 0)
        {
            EXPECT_NE(nullptr, dynamic_cast<CContainsLetterHint*>(list.m_hints[0]));
        }
        else
        {
            EXPECT_NE(nullptr, dynamic_cast<CLeaveHint*>(list.m_hints[0]));
        }
        EXPECT_EQ(1, list.m_hints[0]->m_count);
        EXPECT_EQ("The word is ZA", Text(*list.m_hints[1]));
        EXPECT_FALSE(list.m_hints[1]->m_final);
        EXPECT_EQ("The best move is ZA across from 8G.", Text(*list.m_hints[2]));
        CheckSequence(list, GetHintBestMove(), Candidates(game, false));
    }
}

TEST(Hints, APositionGivenOrAHintThatNarrowsNothingRevealsTheMove)
{
    CRealInstallation installation;
    CGameRulesPtr rules(CreateStandardRulesB());
    std::vector<CGameState> positions = SelfPlayPositions(7, rules.get());
    ASSERT_GT(positions.size(), 6u);
    CGameState& game = positions[6];

    // A position hint that left one candidate: no word hint, the move at once.
    {
        CHintList list;
        list.Next(&game);
        const CMove best = GetHintBestMove();
        // The generated hint is freed by hand before its slot is reused. The count of 1 must be
        // set too, as a hint made here has not been through the generator.
        delete list.m_hints[0];
        list.m_hints[0] = new CPositionHint(best, best.m_across, best.m_line, best.m_start);
        list.m_hints[0]->m_count = 1;
        CHint* next = list.Next(&game);
        EXPECT_NE(nullptr, dynamic_cast<CBestMoveHint*>(next));
        EXPECT_TRUE(next->m_final);
        EXPECT_EQ(1, next->m_count);
    }

    // A hint whose count equals the one before it is replaced by the move.
    SetHintTieCounter(0);
    CHintList list;
    list.Next(&game);
    SetHintTieCounter(0);
    // The same turn is generated twice to learn the second hint's count. If the hints leave 40 and
    // then 12 moves, the first is relabelled 12, so the second, chosen again under the same tie
    // counter, narrows nothing.
    const int32_t narrowed = list.Next(&game)->m_count;
    ASSERT_FALSE(list.m_hints[1]->m_final);
    // Freed and removed together; a pointer left in the list would be freed again by its
    // destructor.
    delete list.m_hints[1];
    list.m_hints.pop_back();
    list.m_hints[0]->m_count = narrowed;
    SetHintTieCounter(0);
    CHint* same = list.Next(&game);
    EXPECT_NE(nullptr, dynamic_cast<CBestMoveHint*>(same));
    EXPECT_TRUE(same->m_final);
}

TEST(Hints, TrainingRoundsEndOnTheAnswer)
{
    CTutorTestInstallation installation(
        {"act", "acts", "cast", "cat", "cats", "eat", "eta", "scat", "sect", "set", "tea", "teas"},
        {"cat"});
    CGameRulesPtr rules(CreateSchoolRules3());
    // The limits are changed before Init, so the game starts with them. All twelve words have 3 or
    // 4 letters and can be spelled from "tecas", so all are candidates.
    rules->m_minWordLength = 3;
    rules->m_maxWordLength = 4;
    rules->m_targetWords = 20;
    CGameState game;
    game.Init(rules.get(), 1);
    game.SetInitialRack(0, "tecas");
    game.ReplayTo(0);
    CHintList list;
    list.RunToTheEnd(&game);
    EXPECT_STREQ("act", GetHintBestMove().m_word);
    // Here the word is the whole answer, so the hint naming it ends the run; in a board game the
    // same wording is followed by the move.
    EXPECT_EQ("The word is ACT", Text(*list.m_hints.back()));
    std::vector<CMove> candidates;
    for (const char* word :
         {"act", "acts", "cast", "cat", "cats", "eat", "eta", "scat", "sect", "set", "tea", "teas"})
    {
        CMove answer;
        // Training answers have no place on a board, so all get the same square and direction and
        // only their words can tell them apart.
        answer.Set(word, 0, 0, true, -1, -1, false, 0);
        candidates.push_back(answer);
    }
    CheckSequence(list, GetHintBestMove(), candidates);
}
