#pragma once

// The program folder the build makes, with the real word lists and rack table, is the process's
// installation while the object lives. The tutor's players hold cursors on its word graphs, so
// they are freed with it.
class CRealInstallation
{
public:
    CRealInstallation();
    ~CRealInstallation();
    CRealInstallation(const CRealInstallation&) = delete;
    CRealInstallation& operator=(const CRealInstallation&) = delete;
};
