#include "wordgame/OrvexPlayer.h"

// The computer and tutor checks play many self-play games at the top rating to make their
// positions and to order the ladder; they are about what the player does, not how deep it looks,
// so its simulation and tree search are capped for every player these checks make.
namespace
{
const bool g_quickSearches = []
{
    COrvexPlayer::SetDefaultSearchLimits({4, 50});
    return true;
}();
} // namespace
