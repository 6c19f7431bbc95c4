/*
 * Offers two kinds of advice on a position read by ReadLexaPosition: RunBest lists plays with
 * their values, RunHint prints a series of hints and then the best move. Both create the rules
 * before the game that uses them and answer a bad position with the error and the usage text. Each
 * ends by releasing the player or engine behind its answers, after the last result has been
 * printed.
 */
#include "tools/lexa/LexaCommands.h"
#include "tools/lexa/LexaPosition.h"

#include "wordgame/BestPlays.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/Hint.h"
#include "wordgame/HintEngine.h"
#include "wordgame/Move.h"

#include <charconv>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr const char* kPositionUsage =
    "  FILE: a saved game text; --cgp \"BOARD RACKS SCORES ZEROS\": a one-line position;\n"
    "  --racks ... MOVE...: the game that lexa play makes, its moves\n"
    "  \"QUIZ 8H\" (across from row 8, column H), \"QUIZ H8\" (down), lower-case letters for\n"
    "  blanks, \"Pass\", \"Exch-QU\", each followed by a draw from the seed\n";
// Ends the hint loop even if no hint is ever marked final.
constexpr size_t kMostHints = 40;

// Returns the exit code for wrong usage, so a caller can write "return Usage(...)".
int Usage(const char* command)
{
    std::fprintf(stderr, "usage: lexa %s %s\n%s", command, kLexaPositionUsage, kPositionUsage);
    return 2;
}

std::string Highlight(const CHint& hint)
{
    const int8_t* value = hint.m_highlight;
    std::string text;
    // Negative numbers mean that a part is not set. Columns 7 to 9 in row 7 give " squares H8-J8",
    // as columns become letters and rows count from 1.
    if (value[HINT_FIRST_COLUMN] >= 0 && value[HINT_FIRST_ROW] >= 0)
    {
        char squares[32];
        std::snprintf(squares, sizeof squares, " squares %c%d-%c%d", 'A' + value[HINT_FIRST_COLUMN],
                      value[HINT_FIRST_ROW] + 1, 'A' + value[HINT_LAST_COLUMN],
                      value[HINT_LAST_ROW] + 1);
        text += squares;
    }
    if (value[HINT_DIRECTION] >= 0)
        text += value[HINT_DIRECTION] ? " across" : " down";
    if (value[HINT_RACK_LETTER] > 0)
        text += std::string(" rack ") + static_cast<char>(value[HINT_RACK_LETTER]);
    return text;
}
} // namespace

int RunBest(LexaArguments arguments)
{
    const char* usage = "best [--count N]";
    int32_t count = 10;
    if (arguments.size() >= 2 && arguments[0] == "--count")
    {
        const std::string_view text = arguments[1];
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
        // The count sizes the buffer for the plays, so it is held to 1 to 1000 before anything is
        // allocated.
        if (error != std::errc() || end != text.data() + text.size() || count < 1 || count > 1000)
            return Usage(usage);
        arguments = arguments.subspan(2);
    }
    CGameRulesPtr rules(CreateStandardRulesB());
    CGameState game;
    std::string error;
    if (!ReadLexaPosition(arguments, rules.get(), &game, &error))
    {
        std::fprintf(stderr, "lexa best: %s\n", error.c_str());
        return Usage(usage);
    }
    std::vector<CMove> plays(static_cast<size_t>(count));
    // The buffer has room for exactly count plays; only the first found entries are printed.
    const int32_t found = FindAllPlays(&game, plays.data(), count);
    for (int32_t index = 0; index < found; ++index)
    {
        const CMove& play = plays[static_cast<size_t>(index)];
        char text[kMoveTextSize];
        // The value is added to the score: a play of 24 points with value 1.50 shows a total of
        // 25.50.
        std::printf("%d. %s value %+.2f total %.2f\n", index + 1, FormatMove(text, play, false),
                    play.m_value, play.m_score + play.m_value);
    }
    ReleaseBestPlaysPlayer();
    return 0;
}

int RunHint(LexaArguments arguments)
{
    const char* usage = "hint [--common]";
    bool restrict = false;
    if (!arguments.empty() && arguments[0] == "--common")
    {
        restrict = true;
        arguments = arguments.subspan(1);
    }
    CGameRulesPtr rules(CreateStandardRulesB());
    CGameState game;
    std::string error;
    if (!ReadLexaPosition(arguments, rules.get(), &game, &error))
    {
        std::fprintf(stderr, "lexa hint: %s\n", error.c_str());
        return Usage(usage);
    }
    std::vector<CHint*> hints;
    // A further hint is asked for only while the last one is not final. The back pointer is never
    // null here, because the loop breaks as soon as a slot stays empty.
    while (hints.size() < kMostHints && (hints.empty() || !hints.back()->m_final))
    {
        const int32_t given = static_cast<int32_t>(hints.size());
        // The slot must exist before the call. hints.data() is fetched anew each time, since
        // growing the vector may move its storage.
        hints.push_back(nullptr);
        GenerateHint(&game, hints.data(), given, restrict);
        if (!hints.back())
            break;
        char text[kHintTextSize];
        hints.back()->GetText(text);
        std::printf("%d. %s [%d candidates%s]\n", given + 1, text, hints.back()->m_count,
                    Highlight(*hints.back()).c_str());
    }
    char move[kMoveTextSize];
    // The best move is taken from the hint engine, so this has to come before ReleaseHintEngine.
    std::printf("best move: %s\n", FormatMove(move, GetHintBestMove(), false));
    // The hints belong to this command, which keeps them until the loop is done because each call
    // is given the earlier ones.
    DeleteObjectArray(hints.data(), static_cast<int32_t>(hints.size()));
    ReleaseHintEngine();
    return 0;
}
