/*
 * Routes a message box to the installed presenter or, without one, writes the text to standard
 * error and to a log and answers OK at once. The presenter pointer is atomic, so one thread can
 * swap it while another shows a box; nothing here takes ownership of it.
 */
#include "plat/PlatMessageBox.h"

#include "plat/PlatDescriptorIo.h"
#include "plat/PlatFile.h"
#include "plat/PlatUserHome.h"

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <unistd.h>

namespace
{
std::atomic<IPlatMessageBoxPresenter*> g_presenter{nullptr};
std::mutex g_logLock;

int32_t ShowHeadless(const char* text, const char* caption)
{
    std::fprintf(stderr, "[%s] %s\n", caption, text);
    // Keeps lines from several threads apart in the log.
    std::lock_guard hold(g_logLock);
    const std::string log = PlatJoinPath(PlatUserHome(), "messages.log");
    const int fd = PlatOpenRegularFile(log, O_WRONLY | O_APPEND | O_CREAT, nullptr);
    // A log that cannot be opened is skipped; the box is still answered OK.
    if (fd >= 0)
    {
        const std::string line = "[" + std::string(caption) + "] " + text + "\n";
        PlatWriteAll(fd, line.data(), line.size());
        close(fd);
    }
    return PLAT_IDOK;
}
} // namespace

int32_t PlatMessageBox(const char* text, const char* caption, uint32_t type)
{
    text = text ? text : "";
    caption = caption ? caption : "";
    if (IPlatMessageBoxPresenter* presenter = g_presenter.load())
        return presenter->Show(text, caption, type);
    return ShowHeadless(text, caption);
}

void PlatSetMessageBoxPresenter(IPlatMessageBoxPresenter* presenter)
{
    g_presenter.store(presenter);
}

int32_t PlatHeadlessMessageBox(const char* text, const char* caption)
{
    return ShowHeadless(text ? text : "", caption ? caption : "");
}
