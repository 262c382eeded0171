// Porting template of the advertising seam: a new platform's backend starts as a copy of this one.
// The scripted SDK for tests: nothing happens by itself. The test completes loads and
// raises events through the FakeAd records, on whatever thread it calls them from, and
// reads back what the game asked for. A record outlives its ad object, so a test can
// still look at it (and its events then reach nobody).
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ads/AdsSdk.h"

class FakeAd {
public:
    enum class Kind { Banner, Interstitial, RewardedVideo };

    FakeAd(Kind kind, std::string unitId, AdSize size = AdSize::SmartBanner, AdPosition position = AdPosition::Bottom);

    const Kind kind;
    const AdSize size;          // banners: as made
    const AdPosition position;  // banners: as made
    // The ad-unit id it was made with; for the rewarded video, the one of the last load.
    std::string UnitId() const;

    // --- the test's controls (any thread)
    // Completes a load: loaded until the next show. Does nothing once the object is gone.
    void CompleteLoad();
    // Raise the events on the calling thread; nothing once the object is gone.
    void RaiseRewarded();
    void RaiseClosed();
    // A loaded ad runs out: not loaded until the next load completes.
    void Expire();
    // The next is-loaded query answers as things stand, then a loaded ad runs out (its
    // time ends between the game's question and its show).
    void ExpireAfterNextQuery();

    // --- what the game did
    std::vector<AdRequest> Loads() const;  // every load call, in order
    int ShowCount() const;                 // every show call, loaded or not
    bool IsLoaded() const;
    bool Destroyed() const;  // Destroy called or the object deleted
    bool Alive() const;      // the object still exists

    // --- used by the fake's ad objects
    void RecordLoad(const AdRequest& request, const std::string& unitId, bool completeAtOnce);
    void RecordShow();
    void MarkDestroyed(bool objectGone);
    AdEvent& Closed() { return closed_; }
    AdEvent& Rewarded() { return rewarded_; }

private:
    mutable std::mutex mutex_;
    std::string unitId_;
    std::vector<AdRequest> loads_;
    int shows_ = 0;
    mutable bool loaded_ = false;
    mutable bool expireAfterQuery_ = false;
    bool destroyed_ = false;
    bool alive_ = true;
    AdEvent closed_;
    AdEvent rewarded_;
};

class FakeAdsSdk : public AdsSdk {
public:
    FakeAdsSdk();
    ~FakeAdsSdk() override;

    // Every later load completes inside the load call (the common "everything is there").
    void SetLoadsCompleteAtOnce(bool atOnce);

    std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size, AdPosition position) override;
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
    RewardedVideoAd& RewardedVideo() override;
    const char* BackendName() const override { return "fake"; }

    // Records of every object made, in order of creation, live or gone.
    std::vector<std::shared_ptr<FakeAd>> Banners() const;
    std::vector<std::shared_ptr<FakeAd>> Interstitials() const;
    // The last interstitial made; nullptr before the first.
    std::shared_ptr<FakeAd> LastInterstitial() const;
    std::shared_ptr<FakeAd> Rewarded() const { return rewardedRecord_; }

    struct Shared;  // what the objects and the SDK share

private:
    std::shared_ptr<Shared> shared_;
    std::shared_ptr<FakeAd> rewardedRecord_;
    std::unique_ptr<RewardedVideoAd> rewarded_;
};
