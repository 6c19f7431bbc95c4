#include "plat/PlatMessageBox.h"

#include "plat/PlatFile.h"
#include "plat/PlatUserHome.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace
{
std::atomic<IPlatMessageBoxPresenter*> g_presenter{nullptr};
std::mutex g_logLock;

int32_t ShowHeadless(const char* text, const char* caption)
{
    std::fprintf(stderr, "[%s] %s\n", caption, text);
    std::lock_guard hold(g_logLock);
    const std::string log = PlatJoinPath(PlatUserHome(), "messages.log");
    if (std::FILE* file = std::fopen(log.c_str(), "a"))
    {
        std::fprintf(file, "[%s] %s\n", caption, text);
        std::fclose(file);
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
