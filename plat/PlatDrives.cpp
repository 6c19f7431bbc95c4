/*
 * Passes drive questions to one provider held in a process-wide atomic pointer. With none
 * installed the answers are false, false and an empty folder.
 */
#include "plat/PlatDrives.h"

#include <atomic>

namespace
{
std::atomic<IPlatDriveProvider*> g_provider{nullptr};
} // namespace

bool PlatIsCdRomDrive(char letter)
{
    // Loaded once, so the null test and the call see the same pointer.
    IPlatDriveProvider* provider = g_provider.load();
    return provider && provider->IsCdRomDrive(letter);
}

bool PlatGetVolumeLabel(char letter, std::string* label)
{
    IPlatDriveProvider* provider = g_provider.load();
    return provider && label && provider->GetVolumeLabel(letter, label);
}

std::string PlatGetDriveRootFolder(char letter)
{
    IPlatDriveProvider* provider = g_provider.load();
    return provider ? provider->GetRootFolder(letter) : std::string();
}

void PlatSetDriveProvider(IPlatDriveProvider* provider)
{
    g_provider.store(provider);
}
