#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The nine switches of the game options, in their fixed order (the registry's, the saved
// game's and the network options message's), and the custom dictionary's file name.
enum EGameOption : int32_t
{
    OPTION_SHOW_ORVEXS_TILES,
    OPTION_AUTO_CHALLENGE,
    OPTION_CHALLENGE_PENALTY,
    OPTION_TIMERS,
    OPTION_TIMER_PENALTY,
    OPTION_HINTS,
    OPTION_GUIDES,
    OPTION_USE_CUSTOM_DICTIONARY,
    OPTION_TOURNAMENT_MODE,
    GAME_OPTION_COUNT
};

constexpr size_t kCustomDictionaryNameSize = 260;

// The registry value of each switch.
const char* GameOptionName(EGameOption option);

struct CGameOptions
{
    uint8_t m_switches[GAME_OPTION_COUNT] = {};
    std::string m_customDictionaryFile;
};

// A custom dictionary is named by a plain file name in its folder: no folder part, no ".." and
// no control characters (a line end in it would not survive the saved game's text).
bool IsPlainFileName(const std::string& name);
