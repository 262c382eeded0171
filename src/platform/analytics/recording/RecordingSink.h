// Porting template of the analytics seam: a new platform's backend starts as a copy of this one.
// The test backend: keeps every event in memory, in the order it arrived.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/analytics/Analytics.h"

struct RecordedEvent {
    std::string name;
    AnalyticsParams params;

    bool operator==(const RecordedEvent&) const = default;
};

class RecordingSink : public AnalyticsSink {
public:
    void CustomEvent(const std::string& name, const AnalyticsParams& params) override;

    // Every event since the sink was made (or last cleared), taken ones included.
    std::vector<RecordedEvent> Events() const;
    // The events that arrived since the previous TakeEvents (the script driver's dumps
    // show "what was sent since the last dump"); Events() still lists them afterwards.
    std::vector<RecordedEvent> TakeEvents();
    void Clear();
    // Keeps at most `limit` events, the newest (the program's copy for its dumps, over a run
    // of any length); what TakeEvents handed out is then let go too, and Events() lists the
    // kept ones only. Unlimited unless called.
    void KeepAtMost(std::size_t limit);

private:
    void Trim();  // with the mutex held

    mutable std::mutex mutex_;
    std::deque<RecordedEvent> events_;
    std::size_t taken_ = 0;  // events_[0, taken_) were handed out by TakeEvents
    std::size_t limit_ = 0;  // 0: keep everything
};
