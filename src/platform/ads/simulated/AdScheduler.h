// Where the simulated SDK's delayed work runs (loads that finish later, events after a
// card closed): a timeline of tasks run off the game's main thread, like a real SDK's
// callbacks. ThreadAdScheduler runs them on a worker thread of its own in real time;
// ManualAdScheduler runs them when a test advances its clock, on whatever thread the test
// chooses, so a test decides exactly when and where every event happens.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

class AdScheduler {
public:
    using Task = std::function<void()>;
    using Owner = std::uint64_t;  // the ad object a task belongs to

    virtual ~AdScheduler() = default;
    AdScheduler(const AdScheduler&) = delete;
    AdScheduler& operator=(const AdScheduler&) = delete;

    // A fresh owner id, never 0.
    Owner NewOwner();
    // Runs task after delaySeconds (0 or less: as soon as possible) of the scheduler's
    // clock. Tasks due at the same moment run in the order they were scheduled. Any thread.
    void Schedule(Owner owner, double delaySeconds, Task task);
    // Drops the owner's pending tasks. When one of them is running on another thread this
    // waits until it has returned, so afterwards nothing of the owner runs any more; from
    // inside the owner's own task it only drops the pending ones.
    void CancelAll(Owner owner);
    // Seconds on the scheduler's clock.
    double Now() const;
    std::size_t PendingCount() const;
    // Threads inside CancelAll waiting for a running task (tests use it to line threads up).
    std::size_t CancelsWaiting() const;

protected:
    AdScheduler() = default;
    virtual double NowLocked() const = 0;  // the mutex is held
    virtual void OnScheduled() {}          // the mutex is held
    // Runs the earliest task if it is due, with the lock released while it runs; false
    // when none is due.
    bool RunNextDue(std::unique_lock<std::mutex>& lock);
    // The earliest due time; only when PendingCount() > 0.
    double NextDueLocked() const { return queue_.begin()->first.first; }
    bool EmptyLocked() const { return queue_.empty(); }

    mutable std::mutex mutex_;
    bool stopping_ = false;

private:
    struct Entry {
        Owner owner;
        Task task;
    };
    std::map<std::pair<double, std::uint64_t>, Entry> queue_;  // (due, order) -> task
    std::uint64_t order_ = 0;
    Owner nextOwner_ = 1;
    Owner runningOwner_ = 0;  // 0: none running
    std::thread::id runningThread_;
    std::size_t cancelsWaiting_ = 0;
    std::condition_variable taskEnded_;
};

// A worker thread on the steady clock. The destructor stops it and joins it; tasks still
// pending are dropped. It must not be destroyed from one of its own tasks.
class ThreadAdScheduler : public AdScheduler {
public:
    ThreadAdScheduler();
    ~ThreadAdScheduler() override;

protected:
    double NowLocked() const override;
    void OnScheduled() override { wake_.notify_all(); }

private:
    void Run();

    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::condition_variable wake_;
    std::thread worker_;
};

// A clock that stands still until AdvanceBy: the due tasks then run on the calling thread.
// One thread at a time may advance it.
class ManualAdScheduler : public AdScheduler {
public:
    // Moves the clock on and runs every task due by then (also those that the tasks
    // schedule for that span). AdvanceBy(0) runs what is due now.
    void AdvanceBy(double seconds);

protected:
    double NowLocked() const override { return now_; }

private:
    double now_ = 0;
};
