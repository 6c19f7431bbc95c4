/*
 * Sets up one training round and prints its racks, fixed letters, limits, moves and, for most
 * kinds of round, the answers. The lesson number picks the rule set, and SetUpSchoolRound then
 * works on both the rules and the game, drawing on the seed. All that is printed is read back from
 * those two objects, so the printing and the search for answers must come after the setup.
 */
#include "tools/lexa/LexaCommands.h"

#include "wordgame/GameRules.h"
#include "wordgame/GameSetup.h"
#include "wordgame/GameState.h"
#include "wordgame/Move.h"
#include "wordgame/StartingPositions.h"
#include "wordgame/SubtractiveRng.h"
#include "wordgame/TrainingRounds.h"
#include "wordgame/WordFinder.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr const char* kUsage = "usage: lexa lesson N [--seed S] [--player NAME]\n"
                               "  N: a training lesson, 4 to 17\n";

bool ParseNumber(std::string_view text, uint32_t* out)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *out);
    return error == std::errc() && end == text.data() + text.size();
}

// The rule set the game controller picks for the lesson.
CGameRulesPtr LessonRules(uint32_t lesson)
{
    CGameRulesPtr rules;
    if (lesson <= 11)
    {
        rules.reset(CreateSchoolRules3());
        if (!rules)
            return rules;
        // Lessons 4 to 10 ask for words of a single length, two less than the lesson number:
        // lesson 4 gives 2 to 2 and lesson 10 gives 8 to 8. Lesson 11 allows 2 to 7 letters and
        // deals 7 tiles instead of 8.
        rules->m_minWordLength = lesson == 11 ? 2 : static_cast<int32_t>(lesson) - 2;
        rules->m_maxWordLength = lesson == 11 ? 7 : static_cast<int32_t>(lesson) - 2;
        rules->m_tilesDealt = lesson == 11 ? 7 : 8;
        return rules;
    }
    switch (lesson)
    {
    case 12:
        rules.reset(CreateSchoolRules6());
        break;
    case 13:
        rules.reset(CreateSchoolRules5());
        if (rules)
            rules->m_tilesDealt = 8;
        break;
    case 14:
        rules.reset(CreateSchoolRules4());
        if (rules)
            rules->m_tilesDealt = 8;
        break;
    // RunLesson has bounded the number, so these are lessons 15 to 17, the ones it seats two
    // players for.
    default:
        rules.reset(CreateSchoolRules7());
        break;
    }
    return rules;
}

// Prints the words that answer the round. A hook round is searched by the fixed letters of the
// rules and ignores the rack; the other kinds search the rack and have room for m_targetWords
// answers.
void PrintAnswers(const CGameRules& rules, const char* rack)
{
    // A negative target would turn into a huge size_t, so it counts as 0.
    std::vector<FinderAnswer> answers(
        static_cast<size_t>(rules.m_targetWords > 0 ? rules.m_targetWords : 0));
    int32_t count = 0;
    if (rules.m_gameType == GAME_SCHOOL_HOOK)
    {
        // Each search keeps room for all the answers: back hooks first, then front hooks.
        FinderAnswer hooks[64];
        // An answer is the fixed letters and one more: a prefix of 4 letters makes both searches
        // look for words of exactly 5. The suffix search takes its length from the prefix too.
        const int32_t length = static_cast<int32_t>(std::strlen(rules.m_prefix)) + 1;
        // One added letter gives at most 26 words a search, so both together fill at most 52 of
        // the 64 places and the second can start right behind the first.
        count = FindWords("?", "", rules.m_prefix, "", length, length, hooks, 26);
        count += FindWords("?", "", "", rules.m_suffix, length, length, hooks + count, 26);
        for (int32_t index = 0; index < count; ++index)
            std::printf("answer %s\n", hooks[index]);
        return;
    }
    // The fixed letters join the rack so that they count as tiles to spell with, and the search
    // then demands them at the start or end. The rack "adings" with the prefix "re" is searched as
    // "adingsre" for words that begin with "re".
    std::string letters = rack;
    if (rules.m_gameType == GAME_SCHOOL_PREFIX)
        letters += rules.m_prefix;
    if (rules.m_gameType == GAME_SCHOOL_SUFFIX)
        letters += rules.m_suffix;
    const char* start = rules.m_gameType == GAME_SCHOOL_PREFIX ? rules.m_prefix : "";
    const char* end = rules.m_gameType == GAME_SCHOOL_SUFFIX ? rules.m_suffix : "";
    count = FindWords(letters.c_str(), "", start, end, rules.m_minWordLength, rules.m_maxWordLength,
                      answers.data(), static_cast<int32_t>(answers.size()));
    for (int32_t index = 0; index < count; ++index)
        std::printf("answer %s\n", answers[static_cast<size_t>(index)]);
}
} // namespace

int RunLesson(LexaArguments arguments)
{
    uint32_t lesson = 0;
    uint32_t seed = 1;
    std::string player;
    if (arguments.empty() || !ParseNumber(arguments[0], &lesson) || lesson < 4 || lesson > 17)
    {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // A missing value, an unknown option or a seed that is not wholly a number falls through to
    // the usage text.
    for (size_t index = 1; index < arguments.size(); index += 2)
    {
        const bool hasValue = index + 1 < arguments.size();
        if (arguments[index] == "--seed" && hasValue && ParseNumber(arguments[index + 1], &seed))
            continue;
        if (arguments[index] == "--player" && hasValue)
        {
            player = std::string(arguments[index + 1]);
            continue;
        }
        std::fputs(kUsage, stderr);
        return 2;
    }

    CGameRulesPtr rules = LessonRules(lesson);
    if (!rules)
    {
        std::fputs("lexa lesson: the rule set cannot be made\n", stderr);
        return 1;
    }
    CGameSetup setup;
    setup.m_lesson = lesson;
    setup.m_playerCount = lesson >= 15 ? 2 : 1;
    // std::string::copy writes no terminator, so the last byte of the field is left alone and a
    // longer name is cut.
    player.copy(setup.m_seats[0].m_name, sizeof setup.m_seats[0].m_name - 1);
    CGameState game;
    game.Init(rules.get(), static_cast<int32_t>(setup.m_playerCount));
    CSubtractiveRng rng(seed);
    SetUpSchoolRound(rules.get(), &game, setup, &rng);

    std::printf("lesson %u type %d\n", lesson, rules->m_gameType);
    for (int32_t seat = 0; seat < game.GetPlayerCount(); ++seat)
        std::printf("rack %d %s\n", seat, game.GetRack(seat));
    std::printf("prefix %s\nsuffix %s\nlengths %d-%d\n", rules->m_prefix, rules->m_suffix,
                rules->m_minWordLength, rules->m_maxWordLength);
    std::printf("required %s\nbingos %d\ntargets %d\nmove limit %d\n", rules->m_requiredWord,
                rules->m_bingosOnly, rules->m_targetWords, game.GetMoveLimit());
    char text[kMoveTextSize];
    for (int32_t index = 0; index < game.GetMoveCount(); ++index)
        std::printf("move %d %s\n", index, FormatMove(text, *game.GetMove(index), false));
    // A move-limit round prints no answers. In the others the rack handed over is that of seat 0,
    // also when two seats hold tiles.
    if (rules->m_gameType != GAME_MOVE_LIMIT)
        PrintAnswers(*rules, game.GetRack(0));
    ReleaseTrainingRoundPlayer();
    return 0;
}
