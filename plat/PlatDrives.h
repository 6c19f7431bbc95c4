#pragma once

#include <string>

// The drives the program's disc could be in, by the Windows drive letters 'A' to 'Z'. This
// system has no drive letters and the game needs no disc, so there are none unless a provider
// is installed (tests install one).
class IPlatDriveProvider
{
public:
    virtual ~IPlatDriveProvider() = default;
    virtual bool IsCdRomDrive(char letter) = 0;
    // False when the drive cannot be read (no disc).
    virtual bool GetVolumeLabel(char letter, std::string* label) = 0;
    // The folder where the drive's files are, ending with "/".
    virtual std::string GetRootFolder(char letter) = 0;
};

bool PlatIsCdRomDrive(char letter);
bool PlatGetVolumeLabel(char letter, std::string* label);
std::string PlatGetDriveRootFolder(char letter);

// Null restores "no drives". The provider must outlive its use.
void PlatSetDriveProvider(IPlatDriveProvider* provider);
