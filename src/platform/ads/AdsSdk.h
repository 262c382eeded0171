// The advertising SDK seam: a banner, interstitials and the shared rewarded video, as the
// game's ad controller uses them. A backend (the desktop simulation, the test fake, a
// phone's SDK) implements these classes; game code sees nothing else.
//
// Threads. Every call may be made from any thread, also from inside an event handler
// (a closed handler loads the next ad). Events (closed, rewarded) may be raised on a
// thread that is not the game's main thread, as a real SDK does: a handler must only
// hand its news over (store it, post it to the main thread), never touch game objects
// and never wait for the main thread. Once an ad object's destructor has returned, none
// of its handlers runs any more.
#pragma once

#include <memory>
#include <string>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdRequest.h"

class FallbackRewardedService;

enum class AdSize { SmartBanner };  // the full width of the screen, the height the SDK picks
enum class AdPosition { Bottom };   // along the bottom edge of the screen

// A banner view. Once a load succeeds the SDK shows the banner by itself and keeps it up.
class BannerView {
public:
    virtual ~BannerView() = default;
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    virtual void LoadAd(const AdRequest& request) = 0;
    // True from a completed load until Destroy: the banner is on screen.
    virtual bool IsLoaded() const = 0;
    // Takes the banner down for good; later calls do nothing.
    virtual void Destroy() = 0;

protected:
    BannerView() = default;
};

// A full-screen ad between two moments of play. One load gives one show.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    // Starts loading; a load while one is loaded or loading changes nothing. A failed load
    // is not reported: IsLoaded stays false.
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    // Shows the loaded ad; it is used up (IsLoaded is false) from then on. Without a loaded
    // ad nothing happens and no event follows.
    virtual void Show() = 0;
    // Releases the ad: no more loads, shows or events.
    virtual void Destroy() = 0;
    // Raised once when the player has closed a shown ad.
    virtual AdEvent& Closed() = 0;

protected:
    InterstitialAd() = default;
};

// The SDK's one rewarded-video object, shared by the whole process.
class RewardedVideoAd {
public:
    virtual ~RewardedVideoAd() = default;
    RewardedVideoAd(const RewardedVideoAd&) = delete;
    RewardedVideoAd& operator=(const RewardedVideoAd&) = delete;

    // Starts loading a video of this ad unit; changes nothing while one is loaded or loading.
    virtual void Load(const AdRequest& request, const std::string& unitId) = 0;
    virtual bool IsLoaded() const = 0;
    // Shows the loaded video (used up from then on). A show ends with Closed; when the
    // player watched long enough, Rewarded comes first. Without a loaded video nothing
    // happens and no event follows.
    virtual void Show() = 0;
    virtual AdEvent& Rewarded() = 0;
    virtual AdEvent& Closed() = 0;

protected:
    RewardedVideoAd() = default;
};

class AdsSdk {
public:
    virtual ~AdsSdk() = default;
    AdsSdk(const AdsSdk&) = delete;
    AdsSdk& operator=(const AdsSdk&) = delete;

    // Ad objects must be destroyed before the SDK that made them.
    virtual std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size, AdPosition position) = 0;
    virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
    // The shared rewarded-video object; lives as long as the SDK.
    virtual RewardedVideoAd& RewardedVideo() = 0;

    // "simulated", "none", "instant", "fake": for logs and tests.
    virtual const char* BackendName() const = 0;

protected:
    AdsSdk() = default;
};

// The advertising one run uses: the SDK and the fallback rewarded-video service.
struct AdsBackend {
    std::unique_ptr<AdsSdk> sdk;
    std::unique_ptr<FallbackRewardedService> fallback;
};
