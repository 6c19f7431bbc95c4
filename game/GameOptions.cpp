#include "game/GameOptions.h"

const char* GameOptionName(EGameOption option)
{
    static const char* const names[GAME_OPTION_COUNT] = {
        "ShowOrvexsTiles", "AutoChallenge", "ChallengePenalty",    "Timers",        "TimerPenalty",
        "Hints",           "Guides",        "UseCustomDictionary", "TournamentMode"};
    return option >= 0 && option < GAME_OPTION_COUNT ? names[option] : "";
}

bool IsPlainFileName(const std::string& name)
{
    return !name.empty() && name.size() < kCustomDictionaryNameSize &&
           name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
}
