/*
 * Wraps the platform's critical section under Enter/Leave and the lowercase lock/unlock pair that
 * std::lock_guard and std::unique_lock call.
 */
#pragma once

#include "plat/PlatCriticalSection.h"

#include <memory>

class CCriticalSection
{
public:
    CCriticalSection() : m_section(std::make_unique<CPlatCriticalSection>()) {}

    void Enter() { m_section->Enter(); }
    void Leave() { m_section->Leave(); }
    void lock() { Enter(); }
    void unlock() { Leave(); }

private:
    std::unique_ptr<CPlatCriticalSection> m_section;
};
