/*
 * Tests the two schedulers that time simulated ads: one whose clock moves only when a test
 * advances it, and one that runs tasks on a thread of its own. Tasks belong to an owner, and
 * cancelling an owner drops its pending tasks and waits for one that is running on another thread.
 * The tests follow due order, cancellation and what happens to the objects a dropped task holds.
 */
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AdsTestSupport.h"
#include "platform/ads/simulated/AdScheduler.h"

TEST(ManualAdSchedulerTest, TasksRunWhenDueInOrderAndChainedDelaysCountFromTheirDueTime) {
    ManualAdScheduler scheduler;
    const auto owner = scheduler.NewOwner();
    std::vector<std::string> ran;
    std::vector<double> at;
    auto note = [&](std::string what) {
        ran.push_back(std::move(what));
        at.push_back(scheduler.Now());
    };
    scheduler.Schedule(owner, 2.0, [&] { note("b"); });
    scheduler.Schedule(owner, 1.0, [&] {
        note("a");
        // Due at 1.5, half a second after the due time of its parent, although a single advance
        // carries the clock from 0.99 to 5.99. Now() reads the due time while a task runs.
        scheduler.Schedule(owner, 0.5, [&] { note("a+0.5"); });
    });
    scheduler.Schedule(owner, 2.0, [&] { note("c"); });  // same due time as b: after it

    scheduler.AdvanceBy(0.99);
    EXPECT_TRUE(ran.empty());
    scheduler.AdvanceBy(5.0);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "a+0.5", "b", "c"}));
    EXPECT_EQ(at, (std::vector<double>{1.0, 1.5, 2.0, 2.0}));
    EXPECT_DOUBLE_EQ(scheduler.Now(), 5.99);
    EXPECT_EQ(scheduler.PendingCount(), 0u);
}

TEST(ManualAdSchedulerTest, CancelDropsOnlyThatOwnersTasksAlsoFromInsideOne) {
    ManualAdScheduler scheduler;
    const auto mine = scheduler.NewOwner();
    const auto other = scheduler.NewOwner();
    EXPECT_NE(mine, other);
    std::vector<std::string> ran;
    scheduler.Schedule(mine, 1, [&] {
        ran.push_back("mine 1");
        // Drops "mine 2" but lets the running task finish; the other owner's task stays queued.
        scheduler.CancelAll(mine);  // from inside: no waiting for itself
    });
    scheduler.Schedule(mine, 2, [&] { ran.push_back("mine 2"); });
    scheduler.Schedule(other, 3, [&] { ran.push_back("other"); });
    scheduler.AdvanceBy(10);
    EXPECT_EQ(ran, (std::vector<std::string>{"mine 1", "other"}));

    auto held = std::make_shared<int>(7);
    scheduler.Schedule(mine, 1, [held] {});
    scheduler.CancelAll(mine);
    EXPECT_EQ(held.use_count(), 1);  // the dropped task let go of what it held
}

TEST(ManualAdSchedulerTest, CancelWaitsForTheOwnersTaskRunningOnAnotherThread) {
    ManualAdScheduler scheduler;
    const auto owner = scheduler.NewOwner();
    EventLog log;
    std::promise<void> started;
    bool cancelSeen = false;
    // The task holds its owner busy until the cancel is seen waiting. If CancelAll returned early,
    // "cancel returned" would be logged first and cancelSeen would end up false.
    scheduler.Schedule(owner, 0, [&] {
        started.set_value();
        // Finish only once the test thread is blocked in CancelAll.
        cancelSeen = SpinUntil([&] { return scheduler.CancelsWaiting() == 1; });
        log.Add("task done");
    });
    std::thread worker([&] { scheduler.AdvanceBy(0); });
    // Cancelling before the task has started would merely drop it, and nothing would be waited
    // for.
    started.get_future().wait();
    scheduler.CancelAll(owner);
    log.Add("cancel returned");
    // The join makes it sound to read cancelSeen, a plain bool written on the worker.
    worker.join();
    EXPECT_TRUE(cancelSeen);
    EXPECT_EQ(log.Entries(), (std::vector<std::string>{"task done", "cancel returned"}));
}

TEST(ThreadAdSchedulerTest, RunsTasksOnItsOwnThread) {
    ThreadAdScheduler scheduler;
    std::promise<std::thread::id> ranOn;
    scheduler.Schedule(scheduler.NewOwner(), 0, [&] { ranOn.set_value(std::this_thread::get_id()); });
    EXPECT_NE(ranOn.get_future().get(), std::this_thread::get_id());
}

TEST(ThreadAdSchedulerTest, DestructionJoinsAtOnceAndDropsWhatIsPending) {
    auto held = std::make_shared<int>(1);
    bool ran = false;
    {
        ThreadAdScheduler scheduler;
        // An hour away: the destructor must not wait for it.
        scheduler.Schedule(scheduler.NewOwner(), 3600, [held, &ran] { ran = true; });
        EXPECT_EQ(scheduler.PendingCount(), 1u);
    }
    EXPECT_FALSE(ran);
    // Only the test's own pointer is left, so the pending task was destroyed along with its
    // captures.
    EXPECT_EQ(held.use_count(), 1);
}
