#include "core/CoreApplication.h"

#include "core/CoreFormat.h"
#include "core/CoreRegistry.h"
#include "core/CoreScreen.h"

#include <cstring>

namespace
{
// The settings kept in the registry, with where each lives in the record.
struct SNumberSetting
{
    const char* name;
    uint32_t CCoreAppInitRecord::*field;
};

struct SFlagSetting
{
    const char* name;
    uint8_t CCoreAppInitRecord::*field;
};

const SNumberSetting s_numbers[] = {
    {"Window Width", &CCoreAppInitRecord::m_windowWidth},
    {"Window Height", &CCoreAppInitRecord::m_windowHeight},
    {"Window Bit Depth", &CCoreAppInitRecord::m_bitDepth},
    {"Screen Width", &CCoreAppInitRecord::m_screenWidth},
    {"Screen Height", &CCoreAppInitRecord::m_screenHeight},
};

const SFlagSetting s_flags[] = {
    {"Window FullScreen", &CCoreAppInitRecord::m_fullScreen},
    {"Use Direct Draw", &CCoreAppInitRecord::m_useDirectDraw},
};

const SNumberSetting s_versions[] = {
    {"Major Version", &CCoreAppInitRecord::m_majorVersion},
    {"Minor Version", &CCoreAppInitRecord::m_minorVersion},
    {"Zone Version", &CCoreAppInitRecord::m_zoneVersion},
};

constexpr const char* kFontArchiveValue = "Default Font Archive";
constexpr uint32_t kFontArchiveBytes = 260;
} // namespace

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
    // A value that is missing or unreadable leaves the record's.
    for (const SNumberSetting& setting : s_numbers)
        m_pRegistry->GetDword(setting.name, &(m_settings.*setting.field));
    for (const SFlagSetting& setting : s_flags)
        m_pRegistry->GetBool(setting.name, &(m_settings.*setting.field));
    for (const SNumberSetting& setting : s_versions)
        m_pRegistry->GetDword(setting.name, &(m_settings.*setting.field));
    if (m_settings.m_defaultFontArchiveFlag)
    {
        char name[kFontArchiveBytes];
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
    for (const SNumberSetting& setting : s_numbers)
        m_pRegistry->SetDword(setting.name, m_settings.*setting.field);
    for (const SFlagSetting& setting : s_flags)
        m_pRegistry->SetBool(setting.name, m_settings.*setting.field ? 1 : 0);
    for (const SNumberSetting& setting : s_versions)
        m_pRegistry->SetDword(setting.name, m_settings.*setting.field);
    if (m_settings.m_defaultFontArchiveFlag)
        m_pRegistry->SetString(kFontArchiveValue, m_settings.m_defaultFontArchive.GetAnsi());
    m_pRegistry->Close();
    return true;
}

void CCoreApplication::SetFullScreen(uint8_t full)
{
    full = full ? 1 : 0;
    if (full == m_settings.m_fullScreen)
        return;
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
