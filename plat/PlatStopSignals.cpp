/*
 * Lets SIGINT and SIGTERM close the program in the ordinary way first. The handler records the
 * number and writes a byte to a pipe; a detached thread blocked on the other end posts WM_CLOSE,
 * which a handler may not do. If there is no window, the post fails or the grace period runs out,
 * the thread ends the process.
 */
#include "plat/PlatStopSignals.h"

#include "plat/PlatMessageQueue.h"
#include "plat/PlatMessages.h"
#include "plat/PlatWindow.h"

#include <SDL.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace
{
constexpr auto kGracePeriod = std::chrono::seconds(10);

int g_wakeUp[2] = {-1, -1};
std::atomic<int> g_signal{0};

void EndBySignal(int number)
{
    std::signal(number, SIG_DFL);
    std::raise(number);
    _exit(128 + number);
}

// Only what is safe in a signal handler: the watcher does the rest.
void OnStopSignal(int number)
{
    if (g_signal.exchange(number) != 0)
        EndBySignal(number);
    // write may change errno, which the interrupted code could be about to read.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(g_wakeUp[1], &byte, 1);
    errno = saved;
}

void WatchForStopSignals()
{
    char byte = 0;
    while (read(g_wakeUp[0], &byte, 1) < 0 && errno == EINTR)
        continue;
    const int number = g_signal.load();
    const PlatWindowHandle window = PlatFirstWindow();
    if (!window || !PlatPostMessage(window, WM_CLOSE, 0, 0))
        EndBySignal(number);
    std::this_thread::sleep_for(kGracePeriod);
    EndBySignal(number);
}
} // namespace

void PlatInstallStopSignals()
{
    static std::atomic<bool> s_installed{false};
    // When the pipe cannot be made, both signals keep their former handling.
    if (s_installed.exchange(true) || pipe2(g_wakeUp, O_CLOEXEC) != 0)
        return;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    std::thread(WatchForStopSignals).detach();
    struct sigaction action
    {
    };
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}
