/*
 * Starts a program with its standard input on one end of a socket pair and its standard output on
 * a pipe, and keeps the parent's ends in m_input and m_output. m_pid is positive from a successful
 * Start until Wait or the destructor reaps the child, and Signal and Wait refuse to act outside
 * that span. The output stays open after the child ends, so what it wrote can still be read.
 */
#include "plat/PlatChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

extern char** environ;

CPlatChildProcess::~CPlatChildProcess()
{
    if (m_pid > 0)
    {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    CloseInput();
    if (m_output >= 0)
        close(m_output);
}

bool CPlatChildProcess::Start(const std::string& program, const std::vector<std::string>& arguments)
{
    // m_output stays open until destruction, so an object that has started one child starts no
    // second.
    if (m_pid > 0 || m_input >= 0 || m_output >= 0)
        return false;
    int input[2], output[2];
    // Both pairs are made close-on-exec; the copies that dup2 makes on descriptors 0 and 1 are
    // not, so of these only the copies reach the child.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, input) != 0)
        return false;
    if (pipe2(output, O_CLOEXEC) != 0)
    {
        close(input[0]);
        close(input[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    std::string path = program.empty() ? "/proc/self/exe" : program;
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    int failed = posix_spawnp(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop the child's ends: while it held output[1] itself, the pipe would never
    // report its end.
    close(input[1]);
    close(output[1]);
    if (failed != 0)
    {
        close(input[0]);
        close(output[0]);
        return false;
    }
    m_pid = pid;
    m_input = input[0];
    m_output = output[0];
    m_outputEnded = false;
    // ReadAvailable relies on this: an empty pipe makes read fail at once instead of waiting.
    fcntl(m_output, F_SETFL, O_NONBLOCK);
    return true;
}

size_t CPlatChildProcess::ReadAvailable(std::string* output)
{
    size_t total = 0;
    while (m_output >= 0 && !m_outputEnded)
    {
        char chunk[4096];
        ssize_t count = read(m_output, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            break;
        if (count == 0)
            m_outputEnded = true;
        output->append(chunk, static_cast<size_t>(count));
        total += static_cast<size_t>(count);
    }
    return total;
}

bool CPlatChildProcess::Write(const std::string& text)
{
    size_t sent = 0;
    while (m_input >= 0 && sent < text.size())
    {
        // A full socket makes send wait, so a child that does not read its input holds the caller
        // here.
        ssize_t count = send(m_input, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        sent += static_cast<size_t>(count);
    }
    return m_input >= 0;
}

void CPlatChildProcess::CloseInput()
{
    if (m_input >= 0)
        close(m_input);
    m_input = -1;
}

bool CPlatChildProcess::Signal(EPlatChildSignal signal)
{
    if (m_pid <= 0)
        return false;
    int number = signal == PLAT_CHILD_STOP        ? SIGSTOP
                 : signal == PLAT_CHILD_CONTINUE  ? SIGCONT
                 : signal == PLAT_CHILD_TERMINATE ? SIGTERM
                 : signal == PLAT_CHILD_INTERRUPT ? SIGINT
                                                  : SIGKILL;
    return kill(m_pid, number) == 0;
}

bool CPlatChildProcess::Wait(uint32_t ms, SPlatChildExit* exit)
{
    if (m_pid <= 0)
        return false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;)
    {
        int status = 0;
        // Gives 0 while the child runs. The check comes before the deadline test, so ms of 0 still
        // polls once.
        pid_t done = waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid)
        {
            // The number is free for reuse once reaped; forgetting it keeps Signal from reaching
            // another process.
            m_pid = -1;
            if (exit != nullptr)
            {
                exit->killed = WIFSIGNALED(status);
                exit->code = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
            }
            return true;
        }
        if (done < 0 && errno != EINTR)
            return false;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
