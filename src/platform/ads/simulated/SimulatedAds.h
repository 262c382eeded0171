// The desktop's advertising: an SDK and a fallback rewarded service that behave like real
// ones without any network. Ads load after a delay, a shown ad is a card put up by the
// presenter, and every event is raised from the scheduler's thread, as a real SDK raises
// them from its own.
//
// Modes:
// - Simulated: loads take their delay; a rewarded video closed before its countdown ends
//   is a skip (Closed only), watched to the end it gives Rewarded, then Closed.
// - None: nothing ever loads (an offline phone); shows do nothing, the fallback fails.
// - Instant: everything is loaded from the start and stays loaded; a show puts up no card
//   and finishes at once (Rewarded, then Closed; the fallback reports Finished).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/ads/AdsSdk.h"
#include "platform/ads/FallbackRewardedService.h"
#include "platform/ads/simulated/AdPresenter.h"
#include "platform/ads/simulated/AdScheduler.h"

enum class AdsMode { Simulated, None, Instant };

struct SimulatedAdsOptions {
    double bannerLoadSeconds = 1.0;
    double interstitialLoadSeconds = 2.0;
    double rewardedLoadSeconds = 3.0;
    double fallbackLoadSeconds = 4.0;  // the fallback loads again this long after each show
    double interstitialSeconds = 5.0;  // the interstitial card's countdown
    double rewardedSeconds = 15.0;     // how long a rewarded video must be watched
    // true: every load takes exactly its delay. false: each one takes between half and
    // one and a half times it, as a network would.
    bool deterministic = false;
    std::uint32_t seed = 0;  // of that variation; 0: a fresh one every run
};

// Runs a function on the game's main thread (the engine's PostToMainThread).
using MainThreadPoster = std::function<void(std::function<void()>)>;

struct SimulatedAdsSetup {
    SimulatedAdsOptions options;
    std::shared_ptr<AdScheduler> scheduler;  // null: a ThreadAdScheduler of its own
    std::shared_ptr<AdPresenter> presenter;  // null: a HeadlessAdPresenter that watches to the end
    // How news from the scheduler's thread (a banner loaded) reaches the presenter. Null:
    // the presenter is called at once, on the thread the news comes from — fine for the
    // headless presenter, not for one made of UI objects.
    MainThreadPoster toMainThread;
};

class SimulatedAds {
public:
    // The SDK, the fallback service and every ad object made share the scheduler and the
    // presenter; the scheduler's worker stops, and is joined, when the last of them goes.
    static AdsBackend Create(AdsMode mode, SimulatedAdsSetup setup);
    static const char* ModeName(AdsMode mode);
};
