/*
 * Events are appended to one deque under the mutex, and taken_ marks how many at its front were
 * already handed out; with a limit set, Trim drops those first.
 */
#include "platform/analytics/recording/RecordingSink.h"

#include <iterator>

void RecordingSink::CustomEvent(const std::string& name, const AnalyticsParams& params) {
    std::lock_guard lock(mutex_);
    events_.push_back({name, params});
    Trim();
}

void RecordingSink::KeepAtMost(std::size_t limit) {
    std::lock_guard lock(mutex_);
    limit_ = limit;
    Trim();
}

void RecordingSink::Trim() {
    if (limit_ == 0) return;
    // With limit 2, five events and three taken, the three go and taken_ returns to 0, leaving
    // two.
    for (; taken_ > 0; --taken_) events_.pop_front();
    while (events_.size() > limit_) events_.pop_front();
}

std::vector<RecordedEvent> RecordingSink::Events() const {
    std::lock_guard lock(mutex_);
    return {events_.begin(), events_.end()};
}

std::vector<RecordedEvent> RecordingSink::TakeEvents() {
    std::lock_guard lock(mutex_);
    std::vector<RecordedEvent> fresh(events_.begin() + static_cast<std::ptrdiff_t>(taken_), events_.end());
    taken_ = events_.size();
    Trim();
    return fresh;
}

void RecordingSink::Clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
    taken_ = 0;
}
