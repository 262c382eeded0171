// Helpers for the advertising tests: running scheduler time on a thread of the test's own
// (events then arrive off the test's thread, as from a real SDK), and recording events.
#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/simulated/AdScheduler.h"

// Advances the scheduler on a fresh thread and joins it before returning, so what the
// tasks did is visible to the caller.
inline void AdvanceOnWorker(ManualAdScheduler& scheduler, double seconds) {
    std::thread worker([&] { scheduler.AdvanceBy(seconds); });
    worker.join();
}

// A thread-safe list of what happened, with the thread each entry came from.
class EventLog {
public:
    void Add(std::string what) {
        std::lock_guard lock(mutex_);
        entries_.push_back(std::move(what));
        threads_.push_back(std::this_thread::get_id());
    }
    std::vector<std::string> Entries() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }
    // True when every entry came from a thread other than this one.
    bool AllOffThisThread() const {
        std::lock_guard lock(mutex_);
        for (auto id : threads_) {
            if (id == std::this_thread::get_id()) return false;
        }
        return true;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> entries_;
    std::vector<std::thread::id> threads_;
};

// Waits, without sleeping, until cond holds; false when it never does within a generous
// number of tries (so a broken wait fails the test instead of hanging it).
template <class Cond> bool SpinUntil(Cond cond) {
    for (long i = 0; i < 20'000'000L; ++i) {
        if (cond()) return true;
        std::this_thread::yield();
    }
    return false;
}
