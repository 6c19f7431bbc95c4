/*
 * Checks both kinds of event, waiting on several at once, and waking across threads. A wait of 0
 * only polls, so the single-threaded tests read the state without blocking.
 */
#include "plat/PlatEvent.h"

#include "plat/PlatThread.h"

#include <gtest/gtest.h>

TEST(PlatEvent, ManualResetStaysSetUntilReset)
{
    CPlatEvent event(true, false);
    EXPECT_FALSE(event.Wait(0));
    event.Set();
    EXPECT_TRUE(event.Wait(0));
    EXPECT_TRUE(event.Wait(0));
    event.Reset();
    EXPECT_FALSE(event.Wait(10));
}

TEST(PlatEvent, AutomaticResetIsTakenByOneWait)
{
    CPlatEvent event(false, true);
    EXPECT_TRUE(event.Wait(0));
    EXPECT_FALSE(event.Wait(0));
    // Sets are not counted: two in a row still satisfy only one wait.
    event.Set();
    event.Set();
    EXPECT_TRUE(event.Wait(0));
    EXPECT_FALSE(event.Wait(0));
}

TEST(PlatEvent, WaitForAnyReturnsLowestSignalledIndexAndTakesOnlyIt)
{
    CPlatEvent first(false, false), second(false, true), third(false, true);
    CPlatEvent* events[] = {&first, &second, &third};
    EXPECT_EQ(PlatWaitForAny(events, 3, 0), 1);
    // The second and third were both set; the wait took the second and left this one for the next
    // call.
    EXPECT_TRUE(third.IsSet());
    EXPECT_EQ(PlatWaitForAny(events, 3, 0), 2);
    EXPECT_EQ(PlatWaitForAny(events, 3, 5), PLAT_WAIT_TIMEOUT);
}

TEST(PlatEvent, WaitWakesWhenAnotherThreadSets)
{
    CPlatEvent ready(true, false), answer(false, false);
    struct Pair
    {
        CPlatEvent* ready;
        CPlatEvent* answer;
    } pair{&ready, &answer};
    CPlatThread thread;
    ASSERT_TRUE(thread.Start(
        [](void* argument) -> uint32_t
        {
            auto* events = static_cast<Pair*>(argument);
            events->ready->Wait(PLAT_INFINITE);
            events->answer->Set();
            return 0;
        },
        &pair));
    ready.Set();
    EXPECT_TRUE(answer.Wait(10000));
    // The thread uses the pair and events on this stack, so it must end before they go.
    thread.Join();
}
