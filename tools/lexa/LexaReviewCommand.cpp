/*
 * Loads a position and prints the review pages of its moves to stdout. GetGameReviewText fills the
 * page buffer and returns the number of the page to ask for next; 0 ends the move and a negative
 * number means that the page did not fit.
 */
#include "tools/lexa/LexaCommands.h"
#include "tools/lexa/LexaPosition.h"

#include "wordgame/GameReview.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t kPageSize = 8192;
constexpr int32_t kLastPage = 5;
} // namespace

// Every review page of every move (or of the one move asked for), in the order the game screen
// shows them; a form feed ends each page.
int RunReview(LexaArguments arguments)
{
    int32_t only = 0;
    if (arguments.size() >= 2 && arguments[0] == "--move")
    {
        const std::string_view text = arguments[1];
        const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), only);
        // Emptying the arguments sends a bad move number to the shared usage message below.
        if (failed != std::errc() || end != text.data() + text.size() || only < 1)
            arguments = {};
        else
            arguments = arguments.subspan(2);
    }
    CGameRulesPtr rules(CreateStandardRulesB());
    CGameState game;
    std::string error;
    // The order matters: the move count is only compared once the game has been read.
    if (arguments.empty() || !ReadLexaPosition(arguments, rules.get(), &game, &error) ||
        only > game.GetMoveCount())
    {
        std::fprintf(stderr, "lexa review: %s\nusage: lexa review [--move N] %s\n",
                     error.empty() ? "no game or move given" : error.c_str(), kLexaPositionUsage);
        return 2;
    }
    std::vector<char> page(kPageSize);
    int result = 0;
    // Turns the one-based N into a half-open range: --move 3 gives first 2 and last 3, so index 2
    // alone is shown.
    const int32_t first = only > 0 ? only - 1 : 0;
    const int32_t last = only > 0 ? only : game.GetMoveCount();
    for (int32_t index = first; index < last && result == 0; ++index)
    {
        std::printf("move %d\n", index + 1);
        int32_t next = 0;
        do
        {
            const int32_t shown = next;
            next = GetGameReviewText("", &game, index, shown, page.data(), kPageSize);
            if (next < 0)
            {
                std::fprintf(stderr, "lexa review: a page of move %d is too long\n", index + 1);
                // The break leaves only the page loop; the nonzero result then ends the move loop,
                // and the release below still runs.
                result = 1;
                break;
            }
            std::fputs(page.data(), stdout);
            std::fputs("\n\f\n", stdout);
            // The last page only leads to itself.
            if (shown == kLastPage)
                break;
        } while (next != 0);
    }
    ReleaseGameReview();
    return result;
}
