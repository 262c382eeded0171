// The second rewarded-video service, asked when the SDK has no video loaded. It keeps
// its own videos loaded per placement (the game asks only for "rewardedVideo").
//
// Threads: calls may come from any thread; the result callback may be called on a thread
// that is not the main thread. Once the service's destructor has returned no callback runs.
#pragma once

#include <functional>
#include <string>

// How a show ended; the values are the stored and logged ones.
enum class AdShowResult { Failed = 0, Skipped = 1, Finished = 2 };

class FallbackRewardedService {
public:
    using ResultCallback = std::function<void(AdShowResult result)>;

    virtual ~FallbackRewardedService() = default;
    FallbackRewardedService(const FallbackRewardedService&) = delete;
    FallbackRewardedService& operator=(const FallbackRewardedService&) = delete;

    // Whether a video of this placement can be shown now.
    virtual bool IsReady(const std::string& placement) = 0;
    // Shows a video of this placement. onResult is called once: Finished when it was
    // watched to the end, Skipped when closed early, Failed when nothing could be shown.
    virtual void Show(const std::string& placement, ResultCallback onResult) = 0;

protected:
    FallbackRewardedService() = default;
};
