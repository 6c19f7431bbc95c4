/*
 * Builds a position in the caller's game from one of three forms of argument: a game file, a
 * one-line position, or racks with a seed and moves that are played out. The number of words and
 * the leading "--" decide which form applies, and the first that fits is final. The played-out
 * form takes the same steps as RunPlay but uses the rules it is given. On failure the reason is in
 * error, and the game may be left partly set up.
 */
#include "tools/lexa/LexaPosition.h"
#include "tools/lexa/LexaMoveNotation.h"
#include "tools/selfplay/CgpPosition.h"

#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/Move.h"
#include "wordgame/SubtractiveRng.h"

#include <charconv>
#include <fstream>
#include <vector>

namespace
{
bool ReadGameFile(std::string_view name, CGameRules* rules, CGameState* game, std::string* error)
{
    std::ifstream stream{std::string(name), std::ios::binary};
    // Load needs a game that already has its rules. As this comes before the test of the stream,
    // the game is reset even when the file cannot be opened.
    game->Init(rules, 2);
    if (!stream || !game->Load(stream))
    {
        *error = "cannot read a game from " + std::string(name);
        return false;
    }
    return true;
}
} // namespace

bool ReadLexaPosition(LexaArguments arguments, CGameRules* rules, CGameState* game,
                      std::string* error)
{
    if (arguments.size() == 1 && !arguments[0].starts_with("--"))
        return ReadGameFile(arguments[0], rules, game, error);
    // Takes exactly two words. With a third, "--cgp" reaches the loop below and is reported as an
    // unknown option.
    if (arguments.size() == 2 && arguments[0] == "--cgp")
        return ReadCgpPosition(arguments[1], rules, game, error);
    std::vector<std::string> racks;
    uint32_t seed = 1;
    size_t index = 0;
    // An option without a value ends the loop and stays among the moves: after "--racks AB
    // --seed", the word "--seed" is refused as an unreadable move.
    for (; index + 1 < arguments.size() && arguments[index].starts_with("--"); index += 2)
    {
        const std::string_view value = arguments[index + 1];
        if (arguments[index] == "--racks")
        {
            if (!ParseRacks(value, &racks))
            {
                *error = "racks are 1 to 4 strings of at most 19 tiles a-z or ?";
                return false;
            }
        }
        else if (arguments[index] == "--seed")
        {
            const auto [stop, failure] =
                std::from_chars(value.data(), value.data() + value.size(), seed);
            if (failure != std::errc() || stop != value.data() + value.size())
            {
                *error = "the seed is a number";
                return false;
            }
        }
        else
        {
            *error = "unknown option " + std::string(arguments[index]);
            return false;
        }
    }
    if (racks.empty() || !RacksFitTheBag(*rules, racks))
    {
        *error = racks.empty() ? "no game file and no --racks" : "the racks hold more than the bag";
        return false;
    }
    game->Init(rules, static_cast<int32_t>(racks.size()));
    for (size_t seat = 0; seat < racks.size(); ++seat)
        game->SetInitialRack(static_cast<int32_t>(seat), racks[seat].c_str());
    game->ReplayTo(0);
    // One generator serves the whole game, so each draw carries on from the last and depends on
    // all the moves before it.
    CSubtractiveRng rng(seed);
    const LexaArguments moves = arguments.subspan(index);
    for (size_t move = 0; move < moves.size(); ++move)
    {
        CMove record;
        if (!ParseMove(*game, moves, &move, &record))
        {
            *error = "cannot read the move \"" + std::string(moves[move]) + "\"";
            return false;
        }
        const int32_t result = game->PlayMove(&record);
        // The message counts moves from 1, hence the added one: a refusal after two applied moves
        // names move 3.
        if (result != MOVE_APPLIED)
        {
            *error = "the game refuses move " + std::to_string(game->GetMoveCount() + 1) +
                     " (code " + std::to_string(result) + ")";
            return false;
        }
        // The rack must be filled before its player's next move is parsed, because ParsePlacement
        // compares the tiles laid with the rack's length to tell whether the move empties it.
        game->RefillRack(rng);
    }
    return true;
}
