/*
 * Gives the registry name of an option switch and decides whether a custom dictionary's name may
 * stand as a plain file name.
 */
#include "game/GameOptions.h"

#include <algorithm>

const char* GameOptionName(EGameOption option)
{
    static const char* const names[GAME_OPTION_COUNT] = {
        "ShowOrvexsTiles", "AutoChallenge", "ChallengePenalty",    "Timers",        "TimerPenalty",
        "Hints",           "Guides",        "UseCustomDictionary", "TournamentMode"};
    // An option outside the enum's range gives an empty string, not null.
    return option >= 0 && option < GAME_OPTION_COUNT ? names[option] : "";
}

bool IsPlainFileName(const std::string& name)
{
    const auto isControl = [](unsigned char c) { return c < 0x20 || c == 0x7F; };
    // At most 259 characters pass, and ".." is refused anywhere, so "a..b" fails too.
    return !name.empty() && name.size() < kCustomDictionaryNameSize &&
           name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos &&
           std::none_of(name.begin(), name.end(), isControl);
}
