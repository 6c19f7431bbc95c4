#pragma once

#include <string>

// Keeps a second copy of the program from starting: an exclusive lock on "<name>.lock" in the
// user home, so that copies with different homes can run side by side. The system drops the
// lock when the process ends, however it ends.
class CPlatInstanceLock
{
public:
    CPlatInstanceLock() = default;
    ~CPlatInstanceLock() { Release(); }
    CPlatInstanceLock(const CPlatInstanceLock&) = delete;
    CPlatInstanceLock& operator=(const CPlatInstanceLock&) = delete;

    // False when another holder has the lock or the lock file cannot be made.
    bool Acquire(const char* name);
    // After a failed Acquire: whether the lock file could not be made (the user home cannot be
    // written), rather than held by another copy.
    bool CouldNotCreate() const { return m_couldNotCreate; }
    void Release();
    bool IsHeld() const { return m_file >= 0; }

private:
    int m_file = -1;
    bool m_couldNotCreate = false;
};
