/*
 * Plays a game from given racks and prints each move and then the scores. The options come first,
 * the racks are tested against the bag and dealt, and each move is parsed against the current
 * position, played and followed by a draw from the seeded generator. The same racks, seed and
 * moves therefore make the same game. Input that cannot be read returns 2, and a move that the
 * game refuses returns 1.
 */
#include "tools/lexa/LexaCommands.h"
#include "tools/lexa/LexaMoveNotation.h"

#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/SubtractiveRng.h"

#include <charconv>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr const char* kPlayUsage =
    "usage: lexa play --racks R1,R2[,...] [--seed N] MOVE...\n"
    "  MOVE: a placement \"QUIZ 8H\" (across from row 8, column H) or \"QUIZ H8\" (down),\n"
    "  lower-case letters played by blanks; \"Pass\"; \"Exch-QU\"\n";

// Returns the exit code, so that a caller can report and leave in one statement; a null problem
// prints the usage alone.
int Usage(const char* problem)
{
    if (problem)
        std::fprintf(stderr, "lexa play: %s\n", problem);
    std::fputs(kPlayUsage, stderr);
    return 2;
}
} // namespace

int RunPlay(LexaArguments arguments)
{
    std::vector<std::string> racks;
    uint32_t seed = 1;
    size_t index = 0;
    // Ends at the first word without "--". Everything from there on is a move, so options cannot
    // follow the moves.
    for (; index < arguments.size() && arguments[index].starts_with("--"); index += 2)
    {
        if (index + 1 >= arguments.size())
            return Usage("an option lacks its value");
        const std::string_view value = arguments[index + 1];
        if (arguments[index] == "--racks")
        {
            if (!ParseRacks(value, &racks))
                return Usage("racks are 1 to 4 strings of at most 19 tiles a-z or ?");
        }
        else if (arguments[index] == "--seed")
        {
            const auto [stop, error] =
                std::from_chars(value.data(), value.data() + value.size(), seed);
            if (error != std::errc() || stop != value.data() + value.size())
                return Usage("the seed is a number");
        }
        else
            return Usage("unknown option");
    }
    if (racks.empty())
        return Usage("--racks is missing");

    // Declared before the game, which gets the bare pointer, so that the rules are destroyed after
    // it.
    const CGameRulesPtr rules(racks.size() == 1 ? CreateStandardRules() : CreateStandardRulesB());
    if (!RacksFitTheBag(*rules, racks))
        return Usage("the racks hold more tiles than the bag");
    CGameState game;
    game.Init(rules.get(), static_cast<int32_t>(racks.size()));
    for (size_t seat = 0; seat < racks.size(); ++seat)
        game.SetInitialRack(static_cast<int32_t>(seat), racks[seat].c_str());
    game.ReplayTo(0);
    CSubtractiveRng rng(seed);

    const LexaArguments moves = arguments.subspan(index);
    // ParseMove may advance the index itself: "QUIZ" and "8H" as two words take one pass, just
    // like "QUIZ 8H" as one.
    for (size_t move = 0; move < moves.size(); ++move)
    {
        CMove record;
        if (!ParseMove(game, moves, &move, &record))
        {
            std::fprintf(stderr, "lexa play: cannot read the move \"%s\"\n",
                         std::string(moves[move]).c_str());
            return 2;
        }
        const int32_t result = game.PlayMove(&record);
        if (result != MOVE_APPLIED)
        {
            std::printf("refused %d\n", result);
            return 1;
        }
        // Drawn only after an applied move. ReadLexaPosition repeats this order of play and draw
        // to reach the same racks from the same seed, so the two must change together.
        game.RefillRack(rng);
        char text[kMoveTextSize];
        std::printf("%s\n", FormatMove(text, record, false));
    }
    std::printf("scores:");
    for (int32_t seat = 0; seat < game.GetPlayerCount(); ++seat)
        std::printf(" %d", game.GetPlayerScore(seat));
    std::printf("\n");
    return 0;
}
