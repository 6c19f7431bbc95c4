/*
 * Carries messages from the window system and from other threads to window procedures on one
 * user-interface thread. A peek runs the event pump, then the sent messages, and returns one
 * message for the caller to translate and dispatch. Posted messages and sends from other threads
 * share one lock and one condition variable; the input, sent and paint stores have no lock and
 * belong to the user-interface thread alone. Window procedures run with the lock released, so they
 * may post or send themselves.
 */
#include "plat/PlatMessageQueue.h"

#include "plat/PlatClock.h"
#include "plat/PlatWindow.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace
{
// One send from another thread. It lives on the sender's stack, so it may be touched only until
// done is set and the lock is let go.
struct SSentMessage
{
    CPlatMessage message;
    intptr_t result = 0;
    bool done = false;
};

struct SQueue
{
    std::mutex lock;
    std::condition_variable posted_or_answered;
    std::deque<CPlatMessage> posted;      // under lock
    std::deque<SSentMessage*> sentAcross; // under lock: sent by other threads
    std::deque<CPlatMessage> input;       // user-interface thread only
    std::deque<CPlatMessage> sent;        // user-interface thread only
    // One slot, not a queue: repeated requests collapse into one WM_PAINT, and a request for
    // another window replaces the first.
    PlatWindowHandle paint = nullptr;
    std::thread::id uiThread;
    bool uiThreadKnown = false;
    void (*pump)() = nullptr;
};

SQueue& Queue()
{
    static SQueue queue;
    return queue;
}

bool InRange(const CPlatMessage& message, PlatWindowHandle window, uint32_t first, uint32_t last)
{
    if (window && message.window != window)
        return false;
    // Both bounds zero lift the filter; 0x0200 to 0x0209 would pass only the mouse messages.
    if (first == 0 && last == 0)
        return true;
    return message.message >= first && message.message <= last;
}

bool TakeFrom(std::deque<CPlatMessage>& queue, CPlatMessage* out, PlatWindowHandle window,
              uint32_t first, uint32_t last, uint32_t remove)
{
    for (auto it = queue.begin(); it != queue.end(); ++it)
        if (InRange(*it, window, first, last))
        {
            *out = *it;
            if (remove & PM_REMOVE)
                queue.erase(it);
            return true;
        }
    return false;
}

void Stamp(CPlatMessage& message)
{
    message.time = PlatTickCount();
    message.point = PlatCursorPosition();
}

bool OnUiThread(SQueue& queue)
{
    std::lock_guard hold(queue.lock);
    // Until a thread has claimed the queue, any caller counts as the user-interface thread, and
    // its sends run directly instead of waiting for a peek.
    return !queue.uiThreadKnown || queue.uiThread == std::this_thread::get_id();
}

void RunSentMessages(SQueue& queue)
{
    while (!queue.sent.empty())
    {
        // Copied and popped before the call, since the procedure may itself queue or discard sent
        // messages and so change the deque.
        const CPlatMessage message = queue.sent.front();
        queue.sent.pop_front();
        if (PlatIsWindow(message.window))
            message.window->GetProcedure()(message.window, message.message, message.wParam,
                                           message.lParam);
    }
    for (;;)
    {
        SSentMessage* across = nullptr;
        {
            std::lock_guard hold(queue.lock);
            if (queue.sentAcross.empty())
                break;
            across = queue.sentAcross.front();
            // Once popped, the entry is out of reach of PlatDiscardWindowMessages, so a procedure
            // that destroys its own window does not release the sender while the message is still
            // in use here.
            queue.sentAcross.pop_front();
        }
        const CPlatMessage& message = across->message;
        const intptr_t result =
            PlatIsWindow(message.window)
                ? message.window->GetProcedure()(message.window, message.message, message.wParam,
                                                 message.lParam)
                : 0;
        // The result goes in before done, both under the lock; the sender cannot wake and drop its
        // stack entry until the lock is released.
        std::lock_guard hold(queue.lock);
        across->result = result;
        across->done = true;
        queue.posted_or_answered.notify_all();
    }
}
} // namespace

void PlatSetEventPump(void (*pump)())
{
    Queue().pump = pump;
}

void PlatClaimMessageQueue()
{
    SQueue& queue = Queue();
    std::lock_guard hold(queue.lock);
    queue.uiThread = std::this_thread::get_id();
    queue.uiThreadKnown = true;
}

bool PlatPostMessage(PlatWindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (!PlatIsWindow(window))
        return false;
    CPlatMessage posted;
    posted.window = window;
    posted.message = message;
    posted.wParam = wParam;
    posted.lParam = lParam;
    posted.time = PlatTickCount();
    SQueue& queue = Queue();
    std::lock_guard hold(queue.lock);
    queue.posted.push_back(posted);
    queue.posted_or_answered.notify_all();
    return true;
}

intptr_t PlatSendMessage(PlatWindowHandle window, uint32_t message, uintptr_t wParam,
                         intptr_t lParam)
{
    if (!PlatIsWindow(window))
        return 0;
    SQueue& queue = Queue();
    if (OnUiThread(queue))
        return window->GetProcedure()(window, message, wParam, lParam);
    SSentMessage sent;
    sent.message.window = window;
    sent.message.message = message;
    sent.message.wParam = wParam;
    sent.message.lParam = lParam;
    std::unique_lock hold(queue.lock);
    queue.sentAcross.push_back(&sent);
    queue.posted_or_answered.notify_all();
    // The test of done is needed because the same condition variable also signals posts and the
    // answers to other senders.
    queue.posted_or_answered.wait(hold, [&] { return sent.done; });
    return sent.result;
}

bool PlatPeekMessage(CPlatMessage* out, PlatWindowHandle window, uint32_t first, uint32_t last,
                     uint32_t remove)
{
    if (!out)
        return false;
    SQueue& queue = Queue();
    if (!queue.uiThreadKnown)
        PlatClaimMessageQueue();
    if (queue.pump)
        queue.pump();
    RunSentMessages(queue);
    {
        std::lock_guard hold(queue.lock);
        for (auto it = queue.posted.begin(); it != queue.posted.end();)
        {
            // Messages whose window has gone are dropped during the search, even by a peek without
            // PM_REMOVE or for another window.
            if (!PlatIsWindow(it->window))
            {
                it = queue.posted.erase(it);
                continue;
            }
            if (InRange(*it, window, first, last))
            {
                *out = *it;
                if (remove & PM_REMOVE)
                    queue.posted.erase(it);
                return true;
            }
            ++it;
        }
    }
    if (TakeFrom(queue.input, out, window, first, last, remove))
        return true;
    // Reached only when no posted or input message matched, so painting waits for the rest.
    // Without PM_REMOVE the request stays for the next peek.
    if (queue.paint && (!window || window == queue.paint) &&
        ((first == 0 && last == 0) || (WM_PAINT >= first && WM_PAINT <= last)))
    {
        *out = CPlatMessage();
        out->window = queue.paint;
        out->message = WM_PAINT;
        Stamp(*out);
        if (remove & PM_REMOVE)
            queue.paint = nullptr;
        return true;
    }
    return false;
}

bool PlatTranslateMessage(const CPlatMessage* message)
{
    if (!message || message->message != WM_KEYDOWN)
        return false;
    const bool ctrl = message->modifiers & PLAT_MOD_CTRL;
    const bool alt = message->modifiers & PLAT_MOD_ALT;
    int32_t character = -1;
    switch (message->wParam)
    {
    case VK_BACK:
        character = ctrl ? 0x7F : 0x08;
        break;
    case VK_TAB:
        character = ctrl ? -1 : 0x09;
        break;
    case VK_RETURN:
        character = ctrl ? 0x0A : 0x0D;
        break;
    case VK_ESCAPE:
        character = 0x1B;
        break;
    // Ctrl with C arrives as 0x43 and becomes 0x43 - 0x41 + 1 = 3; with Alt held as well, no
    // character is made.
    default:
        // Printable characters come as text from the window system; Ctrl with a letter does not.
        if (ctrl && !alt && message->wParam >= 'A' && message->wParam <= 'Z')
            character = int32_t(message->wParam - 'A' + 1);
        break;
    }
    if (character < 0)
        return false;
    CPlatMessage translated = *message;
    translated.message = WM_CHAR;
    translated.wParam = uintptr_t(character);
    // In front, so the character is read before input that queued up behind its key-down; it keeps
    // the key's time, point and modifiers. Posted messages still go first.
    Queue().input.push_front(translated);
    return true;
}

intptr_t PlatDispatchMessage(const CPlatMessage* message)
{
    if (!message || !PlatIsWindow(message->window))
        return 0;
    return message->window->GetProcedure()(message->window, message->message, message->wParam,
                                           message->lParam);
}

intptr_t PlatDefWindowProc(PlatWindowHandle, uint32_t, uintptr_t, intptr_t)
{
    return 0;
}

void PlatWaitMessage(uint32_t timeoutMs)
{
    SQueue& queue = Queue();
    std::unique_lock hold(queue.lock);
    // Only posts and sends from other threads end the wait early; the input, sent and paint stores
    // are not looked at.
    queue.posted_or_answered.wait_for(
        hold, std::chrono::milliseconds(timeoutMs),
        [&] { return !queue.posted.empty() || !queue.sentAcross.empty(); });
}

void PlatQueueInputMessage(const CPlatMessage& message)
{
    SQueue& queue = Queue();
    CPlatMessage stamped = message;
    Stamp(stamped);
    // As a Windows queue keeps one pointer move, a move right after another replaces it.
    if (stamped.message == WM_MOUSEMOVE && !queue.input.empty() &&
        queue.input.back().message == WM_MOUSEMOVE && queue.input.back().window == stamped.window)
    {
        // Only the last entry is compared: move, button down, move stays three messages, so the
        // press keeps its place between the two positions.
        queue.input.back() = stamped;
        return;
    }
    queue.input.push_back(stamped);
}

void PlatQueueSentMessage(const CPlatMessage& message)
{
    CPlatMessage stamped = message;
    Stamp(stamped);
    Queue().sent.push_back(stamped);
}

void PlatRequestPaint(PlatWindowHandle window)
{
    Queue().paint = window;
}

void PlatDiscardWindowMessages(PlatWindowHandle window)
{
    SQueue& queue = Queue();
    auto drop = [window](std::deque<CPlatMessage>& messages)
    { std::erase_if(messages, [window](const CPlatMessage& m) { return m.window == window; }); };
    drop(queue.input);
    drop(queue.sent);
    if (queue.paint == window)
        queue.paint = nullptr;
    std::lock_guard hold(queue.lock);
    drop(queue.posted);
    // Senders still waiting are released with the default result 0. Their entries leave the deque
    // under the same lock, before a sender can wake and its stack entry vanish.
    for (SSentMessage* across : queue.sentAcross)
        if (across->message.window == window)
            across->done = true;
    std::erase_if(queue.sentAcross, [](const SSentMessage* m) { return m->done; });
    queue.posted_or_answered.notify_all();
}
