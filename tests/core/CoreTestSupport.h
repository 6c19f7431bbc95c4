/*
 * Test doubles that each take over a process-wide hook in the constructor and give it up in the
 * destructor: the debug sink, the application pointer and the allocation limit. Destruction resets
 * the hook to null or -1 and does not restore an earlier value, so two objects of one kind must
 * not overlap. What the code under test sends is kept in public members for the test to read.
 */
#pragma once

#include "core/CoreAlloc.h"
#include "core/CoreApplicationServices.h"

#include "plat/PlatDebugOutput.h"

#include "tests/support/RecordingMessageBoxes.h"

#include <string>
#include <vector>

// Captures the debugger output while it lives.
class CCapturedDebugOutput : public IPlatDebugSink
{
public:
    CCapturedDebugOutput() { PlatSetDebugSink(this); }
    ~CCapturedDebugOutput() override { PlatSetDebugSink(nullptr); }
    void Write(const char* text) override { m_text += text; }

    std::string m_text;
};

// The application object as the foundation sees it, installed while it lives.
class CFakeApplication : public ICoreApplicationServices
{
public:
    explicit CFakeApplication(std::string keyPath = "Software\\Lexavant Tests")
        : m_keyPath(std::move(keyPath))
    {
        g_pApplication = this;
    }
    ~CFakeApplication() override { g_pApplication = nullptr; }

    // Switches nothing; each call is appended, so a test can check the flags and the order of the
    // calls.
    void ServiceSubsystems(uint8_t sound, uint8_t video, uint8_t screen, uint8_t mouse) override
    {
        m_services.push_back({sound, video, screen, mouse});
    }
    CCoreString GetRegistryKeyPath() override { return CCoreString(m_keyPath.c_str()); }
    intptr_t PumpMessage(uint32_t, uint32_t) override { return 0; }
    void SetQuit(uint8_t) override {}
    uint8_t IsSuspended() const override { return 0; }

    struct SService
    {
        uint8_t sound, video, screen, mouse;
    };
    std::string m_keyPath;
    std::vector<SService> m_services;
};

// Makes CoreAlloc fail after a number of blocks while it lives.
class CAllocationFailure
{
public:
    // With 2, two blocks are granted and the third fails; the destructor's -1 lifts the limit
    // again.
    explicit CAllocationFailure(int32_t successes) { CoreFailAllocationsAfter(successes); }
    ~CAllocationFailure() { CoreFailAllocationsAfter(-1); }
};
