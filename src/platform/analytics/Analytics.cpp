#include "platform/analytics/Analytics.h"

#include <mutex>
#include <utility>

namespace {
struct AnalyticsState {
    std::mutex mutex;
    std::shared_ptr<AnalyticsSink> sink;
};

AnalyticsState& State() {
    static AnalyticsState state;
    return state;
}
}  // namespace

void Analytics::Send(const std::string& name, const AnalyticsParams& params) {
    // Deliver outside the lock: a sink may be slow, and may itself send or swap sinks.
    std::shared_ptr<AnalyticsSink> sink = Sink();
    if (sink) sink->CustomEvent(name, params);
}

void Analytics::SetSink(std::shared_ptr<AnalyticsSink> sink) {
    AnalyticsState& s = State();
    std::lock_guard lock(s.mutex);
    s.sink = std::move(sink);
}

std::shared_ptr<AnalyticsSink> Analytics::Sink() {
    AnalyticsState& s = State();
    std::lock_guard lock(s.mutex);
    return s.sink;
}
