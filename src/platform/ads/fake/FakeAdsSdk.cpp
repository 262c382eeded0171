/*
 * Plays an advertising SDK without real ads: it notes what is asked of it and leaves the outcome
 * to the caller. Each ad object is a thin front on a shared FakeAd record, which holds the loads,
 * show count and state. A load finishes through CompleteLoad, or at once when that switch is set;
 * events come only from the Raise calls. The SDK keeps the records too, so they can be examined
 * after the ad object is gone.
 */
#include "platform/ads/fake/FakeAdsSdk.h"

#include <atomic>
#include <utility>

FakeAd::FakeAd(Kind kind, std::string unitId, AdSize size, AdPosition position)
    : kind(kind), size(size), position(position), unitId_(std::move(unitId)) {}

std::string FakeAd::UnitId() const {
    std::lock_guard lock(mutex_);
    return unitId_;
}

void FakeAd::CompleteLoad() {
    std::lock_guard lock(mutex_);
    if (!destroyed_) loaded_ = true;
}

void FakeAd::Expire() {
    std::lock_guard lock(mutex_);
    loaded_ = false;
}

// Arms a one-time expiry: the next IsLoaded still gives the current answer, then the ad is gone.
// This plays the case where an ad runs out between the check and the show.
void FakeAd::ExpireAfterNextQuery() {
    std::lock_guard lock(mutex_);
    expireAfterQuery_ = true;
}

void FakeAd::RaiseRewarded() { rewarded_.Raise(); }  // no handlers once the object is gone
void FakeAd::RaiseClosed() { closed_.Raise(); }

std::vector<AdRequest> FakeAd::Loads() const {
    std::lock_guard lock(mutex_);
    return loads_;
}

int FakeAd::ShowCount() const {
    std::lock_guard lock(mutex_);
    return shows_;
}

// Not a plain read despite the const: the exchange uses up an armed expiry, so a loaded ad then
// gives true once and false until another load completes.
bool FakeAd::IsLoaded() const {
    std::lock_guard lock(mutex_);
    const bool loaded = loaded_;
    if (std::exchange(expireAfterQuery_, false)) loaded_ = false;
    return loaded;
}

bool FakeAd::Destroyed() const {
    std::lock_guard lock(mutex_);
    return destroyed_;
}

// Destroyed turns true at Destroy or at destruction, this one turns false only at destruction, so
// the pair shows an ad taken down but still held.
bool FakeAd::Alive() const {
    std::lock_guard lock(mutex_);
    return alive_;
}

void FakeAd::RecordLoad(const AdRequest& request, const std::string& unitId, bool completeAtOnce) {
    std::lock_guard lock(mutex_);
    if (destroyed_) return;
    loads_.push_back(request);
    // Banners and interstitials have their unit id from creation and pass an empty one here; only
    // the shared video gets its id with each load.
    if (kind == Kind::RewardedVideo) unitId_ = unitId;
    if (completeAtOnce) loaded_ = true;
}

// Counts the call whether or not an ad is loaded, and raises nothing: the closing is a separate
// RaiseClosed.
void FakeAd::RecordShow() {
    std::lock_guard lock(mutex_);
    ++shows_;
    loaded_ = false;
}

void FakeAd::MarkDestroyed(bool objectGone) {
    {
        std::lock_guard lock(mutex_);
        destroyed_ = true;
        loaded_ = false;
        if (objectGone) alive_ = false;
    }
    // Cleared after mutex_ is released: destroying a handler may run code that asks this record
    // something, and the mutex is not recursive.
    closed_.Clear();
    rewarded_.Clear();
}

// Held by the SDK and its ad objects together, so a changed switch reaches ads already made. The
// mutex guards the two lists; the switch is atomic because loads read it without the lock.
struct FakeAdsSdk::Shared {
    mutable std::mutex mutex;
    std::atomic<bool> loadsAtOnce{false};
    std::vector<std::shared_ptr<FakeAd>> banners;
    std::vector<std::shared_ptr<FakeAd>> interstitials;
};

namespace {
class FakeBanner : public BannerView {
public:
    FakeBanner(std::shared_ptr<FakeAd> record, std::shared_ptr<FakeAdsSdk::Shared> shared)
        : record_(std::move(record)), shared_(std::move(shared)) {}
    ~FakeBanner() override { record_->MarkDestroyed(true); }
    void LoadAd(const AdRequest& request) override { record_->RecordLoad(request, {}, shared_->loadsAtOnce); }
    bool IsLoaded() const override { return record_->IsLoaded(); }
    void Destroy() override { record_->MarkDestroyed(false); }

private:
    std::shared_ptr<FakeAd> record_;
    std::shared_ptr<FakeAdsSdk::Shared> shared_;
};

class FakeInterstitial : public InterstitialAd {
public:
    FakeInterstitial(std::shared_ptr<FakeAd> record, std::shared_ptr<FakeAdsSdk::Shared> shared)
        : record_(std::move(record)), shared_(std::move(shared)) {}
    ~FakeInterstitial() override { record_->MarkDestroyed(true); }
    void LoadAd(const AdRequest& request) override { record_->RecordLoad(request, {}, shared_->loadsAtOnce); }
    bool IsLoaded() const override { return record_->IsLoaded(); }
    void Show() override { record_->RecordShow(); }
    void Destroy() override { record_->MarkDestroyed(false); }
    AdEvent& Closed() override { return record_->Closed(); }

private:
    std::shared_ptr<FakeAd> record_;
    std::shared_ptr<FakeAdsSdk::Shared> shared_;
};

class FakeRewardedVideo : public RewardedVideoAd {
public:
    FakeRewardedVideo(std::shared_ptr<FakeAd> record, std::shared_ptr<FakeAdsSdk::Shared> shared)
        : record_(std::move(record)), shared_(std::move(shared)) {}
    ~FakeRewardedVideo() override { record_->MarkDestroyed(true); }
    void Load(const AdRequest& request, const std::string& unitId) override {
        record_->RecordLoad(request, unitId, shared_->loadsAtOnce);
    }
    bool IsLoaded() const override { return record_->IsLoaded(); }
    void Show() override { record_->RecordShow(); }
    AdEvent& Rewarded() override { return record_->Rewarded(); }
    AdEvent& Closed() override { return record_->Closed(); }

private:
    std::shared_ptr<FakeAd> record_;
    std::shared_ptr<FakeAdsSdk::Shared> shared_;
};
}  // namespace

// The video object is built from the other two members, so they must be declared before it in the
// class.
FakeAdsSdk::FakeAdsSdk()
    : shared_(std::make_shared<Shared>()), rewardedRecord_(std::make_shared<FakeAd>(FakeAd::Kind::RewardedVideo, "")),
      rewarded_(std::make_unique<FakeRewardedVideo>(rewardedRecord_, shared_)) {}

FakeAdsSdk::~FakeAdsSdk() = default;

void FakeAdsSdk::SetLoadsCompleteAtOnce(bool atOnce) { shared_->loadsAtOnce = atOnce; }

std::unique_ptr<BannerView> FakeAdsSdk::CreateBanner(const std::string& unitId, AdSize size, AdPosition position) {
    auto record = std::make_shared<FakeAd>(FakeAd::Kind::Banner, unitId, size, position);
    std::lock_guard lock(shared_->mutex);
    shared_->banners.push_back(record);
    return std::make_unique<FakeBanner>(std::move(record), shared_);
}

std::unique_ptr<InterstitialAd> FakeAdsSdk::CreateInterstitial(const std::string& unitId) {
    auto record = std::make_shared<FakeAd>(FakeAd::Kind::Interstitial, unitId);
    std::lock_guard lock(shared_->mutex);
    shared_->interstitials.push_back(record);
    return std::make_unique<FakeInterstitial>(std::move(record), shared_);
}

RewardedVideoAd& FakeAdsSdk::RewardedVideo() { return *rewarded_; }

std::vector<std::shared_ptr<FakeAd>> FakeAdsSdk::Banners() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->banners;
}

std::vector<std::shared_ptr<FakeAd>> FakeAdsSdk::Interstitials() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->interstitials;
}

std::shared_ptr<FakeAd> FakeAdsSdk::LastInterstitial() const {
    std::lock_guard lock(shared_->mutex);
    // Calling back() on an empty list is undefined, hence the null before the first interstitial
    // is made.
    return shared_->interstitials.empty() ? nullptr : shared_->interstitials.back();
}
