/*
 * Gathers a child's output into complete lines, so that a test can wait for one of them with a
 * time limit.
 */
#pragma once

// A child program whose output is kept as lines.

#include "plat/PlatChildProcess.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

class CChildLines
{
public:
    // True when the child printed line (now or within ms).
    bool WaitLine(const std::string& line, uint32_t ms)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;)
        {
            process.ReadAvailable(&m_partial);
            // Text after the last newline stays in m_partial until a later read completes it.
            for (size_t end; (end = m_partial.find('\n')) != std::string::npos;
                 m_partial.erase(0, end + 1))
                lines.push_back(m_partial.substr(0, end));
            // Searches all lines since the start, so a line printed before this call matches at
            // once.
            if (std::find(lines.begin(), lines.end(), line) != lines.end())
                return true;
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    CPlatChildProcess process;
    std::vector<std::string> lines;

private:
    std::string m_partial;
};
