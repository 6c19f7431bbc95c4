#pragma once

// Another program run as a child of this one, for tests and tools that need a second process:
// its standard input and output are connected to this object, its standard error is shared.
// Output is read without waiting; input is written whole. Writing to a child that has gone
// reports failure rather than raising SIGPIPE (the input is a socket pair). The destructor
// kills the child if it still runs and reaps it, so no test leaves a process behind.

#include <cstdint>
#include <string>
#include <vector>

enum EPlatChildSignal
{
    PLAT_CHILD_STOP,      // freeze it, as a machine that stops answering
    PLAT_CHILD_CONTINUE,  // let a stopped child run again
    PLAT_CHILD_KILL,      // end it at once, as a machine that crashes
    PLAT_CHILD_TERMINATE, // ask it to end (SIGTERM)
    PLAT_CHILD_INTERRUPT, // as Ctrl+C in its terminal (SIGINT)
};

// How a child ended.
struct SPlatChildExit
{
    bool killed = false; // ended by a signal rather than by exiting
    int code = 0;        // its exit code when it exited
};

class CPlatChildProcess
{
public:
    CPlatChildProcess() = default;
    ~CPlatChildProcess();
    CPlatChildProcess(const CPlatChildProcess&) = delete;
    CPlatChildProcess& operator=(const CPlatChildProcess&) = delete;

    // Starts program (an empty program runs this program again) with arguments, which
    // exclude the program's own name (argv[0] is program). False when it could not start or
    // a child already runs.
    bool Start(const std::string& program, const std::vector<std::string>& arguments);
    bool IsStarted() const { return m_pid > 0; }
    int32_t ProcessId() const { return m_pid; }

    // Appends to output whatever the child has written so far, without waiting; the number
    // of bytes appended.
    size_t ReadAvailable(std::string* output);
    // True once the child has closed its output and all of it has been read.
    bool OutputEnded() const { return m_outputEnded; }

    // Writes all of text to the child's input; false when the child's input is gone.
    bool Write(const std::string& text);
    // The child then reads the end of its input.
    void CloseInput();

    bool Signal(EPlatChildSignal signal);

    // Waits at most ms for the child to end and reaps it; false while it still runs.
    bool Wait(uint32_t ms, SPlatChildExit* exit = nullptr);

private:
    int32_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    bool m_outputEnded = false;
};
