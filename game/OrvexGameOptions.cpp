/*
 * Keeps the game's on/off switches and the custom dictionary name in memory, with a copy in the
 * registry under the application's own key. LoadOptions prepares the controller, word list and
 * clock state before it touches the registry, so a registry that cannot be opened costs just the
 * stored settings. SetOption and SetCustomDictionaryFile change memory first and then the
 * registry, while StoreOption leaves the registry alone.
 */
#include "core/CoreRegistry.h"
#include "game/GenericData.h"
#include "game/OrvexGameEventHandler.h"
#include "plat/PlatClock.h"
#include "wordgame/GameController.h"
#include "wordgame/OrvexPlayer.h"

#include <string>

namespace
{
// The computer player of the hints and the automatic player thinks without delay.
constexpr int32_t kHintPlayerRating = 1800;

std::string OptionsKey(const std::string& applicationKey)
{
    return applicationKey + "\\Options";
}
} // namespace

void COrvexGameEventHandler::LoadOptions()
{
    // An existing controller is kept, so a second call reloads the options without replacing the
    // controller or the computer player.
    if (!m_controller)
    {
        m_ownedController = std::make_unique<CGameController>(m_context->m_services);
        // A negative delay is raised to 0 before the cast; -5 would otherwise become 4294967291
        // milliseconds.
        m_ownedController->SetComputerDelay(
            static_cast<uint32_t>(std::max(g_GenericData.m_computerDelayMs, 0)));
        m_controller = m_ownedController.get();
        m_computerPlayer.reset(CreateOrvexPlayer(kHintPlayerRating, 0));
    }
    ResetWordList();
    m_clockPaused = 0;
    m_lastClockUpdate = PlatTickCount();
    CCoreRegistry registry;
    if (registry.Open(OptionsKey(m_context->m_registryKeyPath).c_str(), true) != CORE_REGISTRY_OK)
        return;
    for (int32_t index = 0; index < GAME_OPTION_COUNT; ++index)
    {
        const EGameOption option = static_cast<EGameOption>(index);
        const char* name = GameOptionName(option);
        uint8_t value = option == OPTION_TOURNAMENT_MODE ? DefaultTournamentMode() : 0;
        // A switch that is missing or unreadable is written back at once, so a later load can find
        // it.
        if (registry.GetValueSize(name) < 0 || registry.GetBool(name, &value) != CORE_REGISTRY_OK)
            registry.SetBool(name, value);
        m_options.m_switches[index] = value ? 1 : 0;
    }
    char name[kCustomDictionaryNameSize + 1] = {};
    if (registry.GetValueSize("CustomDictionaryFile") < 0 ||
        registry.GetString("CustomDictionaryFile", name, sizeof name) != CORE_REGISTRY_OK)
    {
        // A failed read may have left something in the buffer, so it is emptied before it becomes
        // the option.
        name[0] = 0;
        registry.SetString("CustomDictionaryFile", "");
    }
    m_options.m_customDictionaryFile = name;
    registry.Close();
}

void COrvexGameEventHandler::SetOption(EGameOption option, uint8_t on)
{
    if (option < 0 || option >= GAME_OPTION_COUNT)
        return;
    m_options.m_switches[option] = on ? 1 : 0;
    CCoreRegistry registry;
    if (registry.Open(OptionsKey(m_context->m_registryKeyPath).c_str(), true) != CORE_REGISTRY_OK)
        return;
    registry.SetBool(GameOptionName(option), m_options.m_switches[option]);
    registry.Close();
}

void COrvexGameEventHandler::StoreOption(EGameOption option, uint8_t on)
{
    // The change lasts until the next LoadOptions that can open the registry, which replaces it
    // with the stored value.
    if (option >= 0 && option < GAME_OPTION_COUNT)
        m_options.m_switches[option] = on ? 1 : 0;
}

void COrvexGameEventHandler::SetCustomDictionaryFile(const char* name)
{
    // The name must not be null. It is cut so that it fits, with its terminator, into the buffer
    // LoadOptions reads it back into.
    m_options.m_customDictionaryFile = std::string(name).substr(0, kCustomDictionaryNameSize - 1);
    CCoreRegistry registry;
    if (registry.Open(OptionsKey(m_context->m_registryKeyPath).c_str(), true) != CORE_REGISTRY_OK)
        return;
    registry.SetString("CustomDictionaryFile", m_options.m_customDictionaryFile.c_str());
    registry.Close();
}
