/*
 * Keeps delayed tasks sorted by due time and runs them one at a time with the mutex released. Both
 * clocks take their tasks through RunNextDue, which notes the running owner and thread; CancelAll
 * reads those notes to decide whether it has to wait.
 */
#include "platform/ads/simulated/AdScheduler.h"

#include <cassert>
#include <vector>

AdScheduler::Owner AdScheduler::NewOwner() {
    std::lock_guard lock(mutex_);
    return nextOwner_++;
}

void AdScheduler::Schedule(Owner owner, double delaySeconds, Task task) {
    std::lock_guard lock(mutex_);
    const double due = NowLocked() + (delaySeconds > 0 ? delaySeconds : 0);
    // The counter breaks ties: tasks due at 2.0 with keys (2.0, 5) and (2.0, 6) run in that
    // sequence.
    queue_.emplace(std::make_pair(due, order_++), Entry{owner, std::move(task)});
    OnScheduled();
}

void AdScheduler::CancelAll(Owner owner) {
    // Destroying a task can run destructors that call the scheduler again, which would deadlock on
    // the held mutex.
    std::vector<Task> dropped;  // destroyed once the lock is released
    std::unique_lock lock(mutex_);
    for (;;) {
        for (auto it = queue_.begin(); it != queue_.end();) {
            if (it->second.owner == owner) {
                dropped.push_back(std::move(it->second.task));
                it = queue_.erase(it);
            } else {
                ++it;
            }
        }
        if (runningOwner_ != owner || runningThread_ == std::this_thread::get_id()) break;
        // The running task may schedule more for this owner: drop those too once it is done.
        ++cancelsWaiting_;
        taskEnded_.wait(lock, [&] { return runningOwner_ != owner; });
        --cancelsWaiting_;
    }
    lock.unlock();
    dropped.clear();
}

std::size_t AdScheduler::CancelsWaiting() const {
    std::lock_guard lock(mutex_);
    return cancelsWaiting_;
}

double AdScheduler::Now() const {
    std::lock_guard lock(mutex_);
    return NowLocked();
}

std::size_t AdScheduler::PendingCount() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

bool AdScheduler::RunNextDue(std::unique_lock<std::mutex>& lock) {
    if (stopping_ || queue_.empty() || queue_.begin()->first.first > NowLocked()) return false;
    auto node = queue_.extract(queue_.begin());
    Task task = std::move(node.mapped().task);
    runningOwner_ = node.mapped().owner;
    runningThread_ = std::this_thread::get_id();
    lock.unlock();
    task();
    // Also done while runningOwner_ is still set, so a waiting CancelAll outlasts the destruction
    // of the captures.
    task = nullptr;  // what it holds goes before the lock is taken again
    lock.lock();
    runningOwner_ = 0;
    runningThread_ = {};
    taskEnded_.notify_all();
    return true;
}

ThreadAdScheduler::ThreadAdScheduler() : worker_([this] { Run(); }) {}

ThreadAdScheduler::~ThreadAdScheduler() {
    assert(std::this_thread::get_id() != worker_.get_id() && "the ad worker cannot join itself");
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so the worker cannot test the flag and then fall asleep after the
        // wake-up has passed.
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

double ThreadAdScheduler::NowLocked() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void ThreadAdScheduler::Run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (EmptyLocked()) {
            wake_.wait(lock);
        } else if (const double due = NextDueLocked(); due > NowLocked()) {
            const auto until = start_ +
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(due));
            // A new task may be due sooner; OnScheduled ends this wait and the loop works out the
            // time afresh.
            wake_.wait_until(lock, until);
        } else {
            while (RunNextDue(lock)) {}
        }
    }
}

void ManualAdScheduler::AdvanceBy(double seconds) {
    std::unique_lock lock(mutex_);
    const double target = now_ + (seconds > 0 ? seconds : 0);
    // Each task runs with the clock at its own due time, so a delay it schedules counts
    // from there, as it would in real time.
    while (!stopping_ && !EmptyLocked() && NextDueLocked() <= target) {
        // AdvanceBy(5) from 0 with tasks due at 2 and 4 sets the clock to 2, 4 and then 5; if the
        // first schedules a delay of 1, that task runs at 3.
        if (NextDueLocked() > now_) now_ = NextDueLocked();
        RunNextDue(lock);
    }
    now_ = target;
}
