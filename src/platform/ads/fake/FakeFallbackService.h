// The scripted fallback service for tests: the test says whether a video is ready and
// ends each show with the result it picks, on the thread it calls Finish from.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ads/FallbackRewardedService.h"

class FakeFallbackService : public FallbackRewardedService {
public:
    // Every placement is ready (or not) until changed; not ready at first.
    void SetReady(bool ready);

    bool IsReady(const std::string& placement) override;
    // Records the show; its callback waits for Finish.
    void Show(const std::string& placement, ResultCallback onResult) override;

    // Ends the oldest show still waiting, calling its callback on this thread. False when
    // no show waits.
    bool Finish(AdShowResult result);

    std::vector<std::string> ReadyQueries() const;  // placements asked about, in order
    std::vector<std::string> Shows() const;         // placements shown, in order
    std::size_t Waiting() const;

private:
    mutable std::mutex mutex_;
    bool ready_ = false;
    std::vector<std::string> queries_;
    std::vector<std::string> shows_;
    std::deque<ResultCallback> waiting_;
};
