// A reward for watching an ad. A screen asks for a named reward with BtnShowReward(name);
// the outcome comes out on the one grant stream of the engine run, eventReward(), as
// (granted, name). The screens that offered the reward listen for their own name with
// granted = true.
//
// BtnShowReward(name), after the tap sound:
// - it drops whatever an earlier request still waits for: only the newest request's outcome
//   is published;
// - test mode: no ad; the test toast, then (true, name) before the call returns;
// - the ad controller has a video loaded: it is shown; Finished publishes (true, name),
//   Skipped (false, name), Failed nothing;
// - otherwise the fallback service has "rewardedVideo" ready: it is shown; Finished
//   publishes (true, name), Skipped and Failed nothing;
// - otherwise nothing can be shown: the toast "velto_failed" in the device's language and
//   nothing published.
// Every outcome reaches the game on the main thread: the fallback service may call back on
// a thread of its own, and its result is handed over to the next frame.
//
// Every pair published sends the analytics event "ads" with "reward" = name + "_" +
// "True"/"False" (continue_game_True), as long as this component lives.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "ads/MarletController.h"
#include "platform/ads/FallbackRewardedService.h"
#include "platform/engine/Component.h"
#include "platform/rx/Subject.h"

class KAdsReward : public Component {
public:
    using Reward = std::pair<bool, std::string>;  // (granted, reward name)

    static constexpr const char* kPlacement = "rewardedVideo";
    static constexpr const char* kFailedCode = "velto_failed";
    // A developer's mode: the same text on every device.
    static constexpr const char* kTestToast = "Награда за рекламу.\nВ тестовом режиме";
    static constexpr const char* kAnalyticsEvent = "ads";
    static constexpr const char* kAnalyticsKey = "reward";

    // Set by the scene builder: every request is granted at once, without an ad.
    bool isTestMode = false;

    // The stored instance while it lives, else the first active one in the loaded scenes.
    static KAdsReward* Inst();
    // The grant stream of this engine run.
    static rx::Observable<Reward> eventReward();

    void BtnShowReward(const std::string& nameReward);

    std::unique_ptr<Component> Clone() const override { return std::make_unique<KAdsReward>(*this); }

protected:
    void Awake() override;

private:
    void ShowPrimary(const std::string& nameReward);
    void ShowFallback(const std::string& nameReward);
    void GrantForTest(const std::string& nameReward);

    rx::Subject<Ads::ShowResult> getResult;
    rx::Subject<AdShowResult> fallbackResult;
};
