// One engine run with the scripted ad SDK in the host and helpers to make ad controllers,
// step simulated time and record what the callbacks received (and where, and when).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "ads/MarletController.h"
#include "platform/ads/fake/FakeAdsSdk.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/host/Host.h"

namespace adstest {

constexpr double kDt = 1.0 / 60;

// What a rewarded callback received, with the frame it came in and whether it ran after
// the frame's drawing (the end of the frame) and on the test's own thread.
struct Outcome {
    Ads::ShowResult result;
    std::uint64_t frame;
    bool afterDraw;
    bool onMainThread;
};

class AdsHarness {
public:
    explicit AdsHarness(bool loadsAtOnce = true) {
        sdk.SetLoadsCompleteAtOnce(loadsAtOnce);
        Host::Get().ads = &sdk;
        hooks_.push_back(engine.AddFrameHook(FramePhase::AfterEvents, [this] { drawn_ = false; }));
        hooks_.push_back(engine.AddFrameHook(FramePhase::Draw, [this] { drawn_ = true; }));
    }

    // A controller on a root object of the scene being built (or the active one).
    static Ads::MarletController* MakeController(const std::string& name = "Ads") {
        GameObject* o = GameObject::Create(name);
        return o->AddComponent<Ads::MarletController>();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(kDt);
    }
    // Steps until `seconds` of unscaled time have gone by since now.
    void StepFor(double seconds) { Step(static_cast<int>(seconds / kDt + 0.5)); }

    // A callback that records into `into`.
    Ads::MarletController::Callback Recorder(std::vector<Outcome>& into) {
        const std::thread::id main = std::this_thread::get_id();
        return [this, &into, main](Ads::ShowResult r) {
            into.push_back({r, engine.clock.frameCount, drawn_, std::this_thread::get_id() == main});
        };
    }

    static std::vector<Ads::ShowResult> Results(const std::vector<Outcome>& outcomes) {
        std::vector<Ads::ShowResult> out;
        for (const Outcome& o : outcomes) out.push_back(o.result);
        return out;
    }

    // Shows of every interstitial made so far.
    int InterstitialShows() const {
        int n = 0;
        for (const auto& rec : sdk.Interstitials()) n += rec->ShowCount();
        return n;
    }

    FakeAdsSdk sdk;  // outlives the engine run and its ad objects
    Engine engine{EngineOptions{1}};

private:
    bool drawn_ = false;
    std::vector<Subscription> hooks_;  // ended before the engine goes
};

}  // namespace adstest

namespace Ads {
inline std::ostream& operator<<(std::ostream& os, ShowResult r) { return os << ToString(r); }
}  // namespace Ads
