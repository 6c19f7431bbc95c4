/*
 * Copies a fixed set of settings between the application's record, m_settings, and the registry.
 * Tables pair each registry value name with a pointer to the record's member, so ReadSettings and
 * WriteSettings loop over the same rows and cannot disagree on a name or a field. ReadSettings
 * expects a record that is already filled and treats its contents as the defaults; WriteSettings
 * stores whatever the record holds by then. SetFullScreen changes one flag while the program runs
 * and saves it at once. The three share m_pRegistry, and each opens the key for itself and closes
 * it when done.
 */
#include "core/CoreApplication.h"

#include "core/CoreDebug.h"
#include "core/CoreFormat.h"
#include "core/CoreRegistry.h"
#include "core/CoreScreen.h"

#include <cstdio>
#include <cstring>

namespace
{
// The settings kept in the registry, with where each lives in the record and, for a number the
// screen is made from, the values it may take.
struct SNumberSetting
{
    const char* name;
    // A pointer to member: m_settings.*setting.field reads or writes it, so one loop serves all
    // rows.
    uint32_t CCoreAppInitRecord::*field;
    // Null in the rows of s_versions, whose loops do not call it. A row in s_numbers must have
    // one, since ReadSettings calls it without a test.
    bool (*usable)(uint32_t value);
};

struct SFlagSetting
{
    const char* name;
    uint8_t CCoreAppInitRecord::*field;
};

// Far beyond any display, and small enough that sums and products of sizes cannot overflow.
constexpr uint32_t kLargestSide = 16384;

bool IsUsableSide(uint32_t value)
{
    // Both ends count: 1 and 16384 pass, 0 and 16385 do not.
    return value >= 1 && value <= kLargestSide;
}

bool IsUsableDepth(uint32_t value)
{
    return value == 8 || value == 16 || value == 24 || value == 32;
}

const SNumberSetting s_numbers[] = {
    {"Window Width", &CCoreAppInitRecord::m_windowWidth, IsUsableSide},
    {"Window Height", &CCoreAppInitRecord::m_windowHeight, IsUsableSide},
    {"Window Bit Depth", &CCoreAppInitRecord::m_bitDepth, IsUsableDepth},
    {"Screen Width", &CCoreAppInitRecord::m_screenWidth, IsUsableSide},
    {"Screen Height", &CCoreAppInitRecord::m_screenHeight, IsUsableSide},
};

const SFlagSetting s_flags[] = {
    {"Window FullScreen", &CCoreAppInitRecord::m_fullScreen},
    {"Use Direct Draw", &CCoreAppInitRecord::m_useDirectDraw},
};

// Kept apart from s_numbers because no range applies to them and their check is null.
const SNumberSetting s_versions[] = {
    {"Major Version", &CCoreAppInitRecord::m_majorVersion, nullptr},
    {"Minor Version", &CCoreAppInitRecord::m_minorVersion, nullptr},
    {"Zone Version", &CCoreAppInitRecord::m_zoneVersion, nullptr},
};

constexpr const char* kFontArchiveValue = "Default Font Archive";
constexpr uint32_t kFontArchiveBytes = 260;
} // namespace

// Returns false only when there is no registry key to read; a single value that cannot be read is
// no failure. The registry object is kept afterwards, because Shutdown saves the settings only if
// it exists.
bool CCoreApplication::ReadSettings()
{
    if (!m_pRegistry)
    {
        m_pRegistry = new CCoreRegistry;
        if (!m_pRegistry)
            return false;
    }
    if (m_pRegistry->Open(m_settings.m_registryKeyPath.GetAnsi(), true) != CORE_REGISTRY_OK)
    {
        char text[400];
        CoreFormat(text, sizeof text,
                   "Failed to find and then failed to create the registry key %S",
                   m_settings.m_registryKeyPath.GetText());
        ErrorBox(text, __FILE__, __LINE__);
        return false;
    }
    // A value that is missing, unreadable or that no screen can take leaves the record's.
    for (const SNumberSetting& setting : s_numbers)
    {
        // Read into a local first, so that an unusable number never reaches the record.
        uint32_t value = m_settings.*setting.field;
        if (m_pRegistry->GetDword(setting.name, &value) != CORE_REGISTRY_OK)
            continue;
        if (setting.usable(value))
            m_settings.*setting.field = value;
        else
        {
            char text[160];
            // The record is still unchanged here, so the message can name both numbers: the
            // refused one and the one that stays.
            std::snprintf(text, sizeof text,
                          "The registry's \"%s\" of %u is out of range: %u is used instead.",
                          setting.name, value, m_settings.*setting.field);
            CoreDebugPrint(text);
        }
    }
    for (const SFlagSetting& setting : s_flags)
        m_pRegistry->GetBool(setting.name, &(m_settings.*setting.field));
    for (const SNumberSetting& setting : s_versions)
        m_pRegistry->GetDword(setting.name, &(m_settings.*setting.field));
    if (m_settings.m_defaultFontArchiveFlag)
    {
        char name[kFontArchiveBytes];
        // The buffer starts uninitialised and is copied into the record only after a successful
        // read.
        if (m_pRegistry->GetString(kFontArchiveValue, name, sizeof name) == CORE_REGISTRY_OK)
            m_settings.m_defaultFontArchive = name;
    }
    m_pRegistry->Close();
    return true;
}

bool CCoreApplication::WriteSettings()
{
    if (!m_pRegistry ||
        m_pRegistry->Open(m_settings.m_registryKeyPath.GetAnsi(), true) != CORE_REGISTRY_OK)
        return false;
    bool written = true;
    // The call stands before "&& written" on purpose: the other way round, the first failure would
    // short-circuit all later writes. As it is, every value is tried and one failure still makes
    // the result false.
    for (const SNumberSetting& setting : s_numbers)
        written =
            m_pRegistry->SetDword(setting.name, m_settings.*setting.field) == CORE_REGISTRY_OK &&
            written;
    for (const SFlagSetting& setting : s_flags)
        written = m_pRegistry->SetBool(setting.name, m_settings.*setting.field ? 1 : 0) ==
                      CORE_REGISTRY_OK &&
                  written;
    for (const SNumberSetting& setting : s_versions)
        written =
            m_pRegistry->SetDword(setting.name, m_settings.*setting.field) == CORE_REGISTRY_OK &&
            written;
    if (m_settings.m_defaultFontArchiveFlag)
        written =
            m_pRegistry->SetString(kFontArchiveValue, m_settings.m_defaultFontArchive.GetAnsi()) ==
                CORE_REGISTRY_OK &&
            written;
    m_pRegistry->Close();
    if (!written)
        CoreDebugPrint("The settings could not all be saved in the registry.");
    return written;
}

// Any non-zero argument counts as 1, so a call with 5 equals a call with 1 and the comparison
// below works.
void CCoreApplication::SetFullScreen(uint8_t full)
{
    full = full ? 1 : 0;
    if (full == m_settings.m_fullScreen)
        return;
    // Recorded before the registry is touched: if the key cannot be opened, the screen has still
    // switched and WriteSettings can save the flag later.
    m_settings.m_fullScreen = full;
    if (m_pScreen)
        m_pScreen->SetFullScreen(full);
    if (!m_pRegistry)
        m_pRegistry = new CCoreRegistry;
    if (!m_pRegistry ||
        m_pRegistry->Open(m_settings.m_registryKeyPath.GetAnsi(), true) != CORE_REGISTRY_OK)
        return;
    m_pRegistry->SetBool("Window FullScreen", full);
    m_pRegistry->Close();
}
