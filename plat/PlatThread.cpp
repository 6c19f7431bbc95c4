/*
 * Wraps std::thread so that a new start, an assignment and the destructor first join the thread
 * already held.
 */
#include "plat/PlatThread.h"

#include <system_error>

CPlatThread& CPlatThread::operator=(CPlatThread&& other)
{
    if (this != &other)
    {
        // Assigning over a joinable std::thread would call std::terminate.
        Join();
        m_thread = std::move(other.m_thread);
    }
    return *this;
}

CPlatThread::~CPlatThread()
{
    Join();
}

bool CPlatThread::Start(Procedure procedure, void* argument)
{
    Join();
    try
    {
        m_thread = std::thread([procedure, argument] { procedure(argument); });
    }
    catch (const std::system_error&)
    {
        return false;
    }
    return true;
}

void CPlatThread::Join()
{
    // A thread cannot join itself, so a call from its own procedure returns without waiting.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}
