#pragma once

#include "tests/support/TemporaryFolder.h"

#include <memory>
#include <string>
#include <vector>

class CGameRules;
class CGameState;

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

// Every position of a full-strength computer game before each move, in order.
std::vector<CGameState> SelfPlayPositions(uint32_t seed, CGameRules* rules);
