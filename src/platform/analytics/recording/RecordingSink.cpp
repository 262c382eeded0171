#include "platform/analytics/recording/RecordingSink.h"

#include <iterator>

void RecordingSink::CustomEvent(const std::string& name, const AnalyticsParams& params) {
    std::lock_guard lock(mutex_);
    events_.push_back({name, params});
}

std::vector<RecordedEvent> RecordingSink::Events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<RecordedEvent> RecordingSink::TakeEvents() {
    std::lock_guard lock(mutex_);
    std::vector<RecordedEvent> fresh(events_.begin() + static_cast<std::ptrdiff_t>(taken_), events_.end());
    taken_ = events_.size();
    return fresh;
}

void RecordingSink::Clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
    taken_ = 0;
}
