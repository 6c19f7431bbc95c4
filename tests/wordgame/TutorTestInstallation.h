#pragma once

#include "tests/support/TemporaryFolder.h"

#include <string>
#include <vector>

// A temporary installation folder with a full and a common word list made into word graphs; the
// process's installation path points at it while it lives.
class CTutorTestInstallation
{
public:
    CTutorTestInstallation(const std::vector<std::string>& fullList,
                           const std::vector<std::string>& commonList);
    ~CTutorTestInstallation();
    CTutorTestInstallation(const CTutorTestInstallation&) = delete;
    CTutorTestInstallation& operator=(const CTutorTestInstallation&) = delete;

    const CTemporaryFolder& Folder() const { return m_folder; }

private:
    CTemporaryFolder m_folder;
};
