/*
 * Answers readiness questions from one flag and keeps each show's callback in a queue until Finish
 * takes the oldest one out and calls it; one mutex guards the flag, the records and the queue.
 */
#include "platform/ads/fake/FakeFallbackService.h"

#include <utility>

void FakeFallbackService::SetReady(bool ready) {
    std::lock_guard lock(mutex_);
    ready_ = ready;
}

bool FakeFallbackService::IsReady(const std::string& placement) {
    std::lock_guard lock(mutex_);
    queries_.push_back(placement);
    return ready_;
}

void FakeFallbackService::Show(const std::string& placement, ResultCallback onResult) {
    // Accepted whatever ready_ says, so showing a video that was not ready waits as well.
    std::lock_guard lock(mutex_);
    shows_.push_back(placement);
    waiting_.push_back(std::move(onResult));
}

bool FakeFallbackService::Finish(AdShowResult result) {
    ResultCallback callback;
    {
        std::lock_guard lock(mutex_);
        if (waiting_.empty()) return false;
        // Leaves the queue before it is called, so a callback that calls Finish ends the next
        // show.
        callback = std::move(waiting_.front());
        waiting_.pop_front();
    }
    if (callback) callback(result);  // without the lock: the callback may ask again
    return true;
}

std::vector<std::string> FakeFallbackService::ReadyQueries() const {
    std::lock_guard lock(mutex_);
    return queries_;
}

std::vector<std::string> FakeFallbackService::Shows() const {
    std::lock_guard lock(mutex_);
    return shows_;
}

std::size_t FakeFallbackService::Waiting() const {
    std::lock_guard lock(mutex_);
    return waiting_.size();
}
