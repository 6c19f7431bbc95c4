#pragma once

#include <cstdint>
#include <thread>

// A joinable thread. Threads are always joined, never detached, so that a thread can never
// outlive the objects it works on; the destructor joins a thread still running.
class CPlatThread
{
public:
    using Procedure = uint32_t (*)(void* argument);

    CPlatThread() = default;
    CPlatThread(const CPlatThread&) = delete;
    CPlatThread& operator=(const CPlatThread&) = delete;
    CPlatThread(CPlatThread&&) = default;
    CPlatThread& operator=(CPlatThread&& other);
    ~CPlatThread();

    bool Start(Procedure procedure, void* argument);
    void Join();
    bool IsStarted() const { return m_thread.joinable(); }

private:
    std::thread m_thread;
};
