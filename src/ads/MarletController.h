// The game's one gateway to the advertising SDK. It owns the banner (along the bottom of
// the screen), the current interstitial and the handlers on the SDK's shared rewarded
// video; it requests all three when it first becomes active, shows an interstitial at
// scene-loading moments no more often than its cool-down allows, and shows a rewarded
// video on request, telling the caller how it went.
//
// Promises:
// - One controller per process. The first one marks its object to survive scene changes
//   (put it on a root object); a later copy that comes with another scene removes its
//   object and touches no ad.
// - Every load goes with a fresh request naming the two test devices (the SDK's simulator
//   marker and `testDeviceId`).
// - Interstitials: SceneLoading() shows one when one is loaded and at least `timeoutAds`
//   seconds of unscaled time have passed since the last one was shown (the first moment
//   after launch shows one at once). A moment without a loaded ad shows nothing and starts
//   no cool-down. The next interstitial is requested on the first frame after the player
//   closed one.
// - Rewarded video: ShowReward(callback) calls callback at most once, on the main thread,
//   at the end of the first frame in which the outcome is known: Finished when the SDK
//   said "rewarded" (a close after it changes nothing), Skipped when it only said
//   "closed", Failed when nothing was loaded (at the end of the frame of the call). Then a
//   new video is requested. Events that arrive when no show waits for them are dropped. A
//   newer ShowReward supersedes a waiting one: the older callback is never called.
// - Threads. The SDK may raise its events on any thread. Its handlers hold only a shared
//   inbox (mutex-guarded) and never the controller; the controller closes the inbox when
//   it goes, so a late event reaches nobody. Callbacks run on the main thread only.
// - A missing controller (a static call before one exists or after it went) or an ad
//   object the SDK could not make is logged once per engine run and skipped.
// - Ad objects must go before the SDK that made them: the controller lets go of every ad
//   object and handler when it is destroyed and when the app quits (the program tears its
//   ad backend down before the engine).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdRequest.h"
#include "platform/engine/Component.h"

class BannerView;
class InterstitialAd;
class RewardedVideoAd;

namespace Ads {

enum class ShowResult : std::int32_t { Failed = 0, Skipped = 1, Finished = 2 };
const char* ToString(ShowResult result);

// The placeholder configuration, in one place. A scene builder sets the real ad-unit ids
// and the test device on the controller's fields.
struct AdDefaults {
    static constexpr const char* kBannerId = "mirabloc-placeholder/banner";
    static constexpr const char* kInterstitialId = "mirabloc-placeholder/interstitial";
    static constexpr const char* kRewardedId = "mirabloc-placeholder/rewarded";
    // A physical test device: 32 uppercase hexadecimal digits.
    static constexpr const char* kTestDeviceId = "0123456789ABCDEF0123456789ABCDEF";
    static constexpr float kTimeoutAds = 20;  // seconds of unscaled time between interstitials
};

class MarletController : public Component {
public:
    using Callback = std::function<void(ShowResult)>;
    static constexpr const char* kDispatchRoutine = "CrtRewardEvent";
    static constexpr const char* kDelayedShowRoutine = "CrtShowAfter";

    // --- configuration, set by the scene builder
    std::string bannerId = AdDefaults::kBannerId;
    std::string interId = AdDefaults::kInterstitialId;
    std::string rewardId = AdDefaults::kRewardedId;
    std::string testDeviceId = AdDefaults::kTestDeviceId;
    float timeoutAds = AdDefaults::kTimeoutAds;

    MarletController();
    ~MarletController() override;

    // --- the game's calls
    // The live controller; null before the first one woke and after it went.
    static MarletController* Instance();
    // Whether the SDK reports a rewarded video loaded (false without a controller).
    static bool isRewardLoaded();
    // Shows a rewarded video; see the promises above.
    static void ShowReward(Callback callback);
    // A scene-loading moment: shows the interstitial (as Show()) once the cool-down is over.
    static void SceneLoading();
    // Destroys the banner and the interstitial for good; rewarded video goes on working.
    static void DisableAds();

    // Shows the interstitial if one is loaded and starts the cool-down; otherwise nothing.
    void Show();
    // time > 0: Show() after that many seconds of unscaled time; otherwise Show() now.
    void Show(float time);

    // --- what it holds (for tests and the program's dump)
    bool timeout() const;  // true: an interstitial may be shown at the next moment
    BannerView* bannerView() const { return bannerView_.get(); }
    InterstitialAd* interstitial() const { return interstitial_.get(); }
    RewardedVideoAd* rewardBasedVideo() const { return rewardBasedVideo_; }
    bool BannerUp() const;  // a banner has loaded and is on screen
    // An interstitial or a rewarded video covers the game: from its show until the main
    // thread learns it was closed.
    bool AdOnScreen() const { return interstitialOnScreen_ || rewardedOnScreen_; }
    int InterstitialsShown() const { return interstitialsShown_; }
    int RewardedShown() const { return rewardedShown_; }
    // A fresh request with the two test devices.
    AdRequest BuildRequest() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    class Inbox;  // the hand-over between the SDK's threads and the main thread; see the .cpp

    void RequestBanner();
    void RequestInterstitial();
    void DropInterstitial();
    void TakeRewardedVideo();
    void RequestRewarded();
    void ReleaseAds();
    void ShowRewardHere(Callback callback);
    Routine CrtRewardEvent();
    Routine CrtShowAfter(float time);

    bool duplicate_ = false;  // a later copy: it only removes itself
    std::shared_ptr<Inbox> inbox_;
    std::unique_ptr<BannerView> bannerView_;
    std::unique_ptr<InterstitialAd> interstitial_;
    std::uint64_t interGeneration_ = 0;  // which interstitial object is current
    AdEvent::Id interClosedHandler_ = 0;
    RewardedVideoAd* rewardBasedVideo_ = nullptr;
    AdEvent::Id rewardedHandler_ = 0;
    AdEvent::Id rewardClosedHandler_ = 0;
    Callback callback_;                    // the receiver of the waiting rewarded show
    std::optional<double> cooldownUntil_;  // unscaled time; none: no cool-down running
    int interstitialsShown_ = 0;
    int rewardedShown_ = 0;
    bool interstitialOnScreen_ = false;
    bool rewardedOnScreen_ = false;
};

}  // namespace Ads
