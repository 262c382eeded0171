#include "ads/MarletController.h"

#include <cctype>
#include <mutex>
#include <set>
#include <utility>

#include "platform/ads/AdsSdk.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/host/Host.h"

namespace Ads {

const char* ToString(ShowResult result) {
    switch (result) {
        case ShowResult::Failed: return "Failed";
        case ShowResult::Skipped: return "Skipped";
        case ShowResult::Finished: return "Finished";
    }
    return "?";
}

// What the SDK's handlers may touch, from any thread: the pending rewarded outcome and
// the news that an interstitial was closed. The handlers hold it by shared pointer, so it
// outlives the controller; once the controller closed it, it takes nothing more.
class MarletController::Inbox {
public:
    void OnRewarded() {
        std::lock_guard lock(mutex_);
        if (open_ && awaiting_) pending_ = ShowResult::Finished;  // wins over a close before it
    }
    void OnRewardClosed() {
        std::lock_guard lock(mutex_);
        if (open_ && awaiting_ && !pending_) pending_ = ShowResult::Skipped;  // a reward stays in place
    }
    void OnInterstitialClosed(std::uint64_t generation) {
        std::lock_guard lock(mutex_);
        if (open_) closedInterstitial_ = generation;
    }

    // --- the main thread
    // A new rewarded show: forget what came before; `awaiting` says whether SDK events
    // belong to it, `outcome` is one the main thread already knows.
    void BeginShow(bool awaiting, std::optional<ShowResult> outcome) {
        std::lock_guard lock(mutex_);
        awaiting_ = awaiting;
        pending_ = outcome;
    }
    // The outcome, if one is there; the slot is empty afterwards and later events are
    // dropped until the next show.
    std::optional<ShowResult> Take() {
        std::lock_guard lock(mutex_);
        std::optional<ShowResult> out = std::exchange(pending_, std::nullopt);
        if (out) awaiting_ = false;
        return out;
    }
    bool TakeInterstitialClosed(std::uint64_t generation) {
        std::lock_guard lock(mutex_);
        if (closedInterstitial_ != generation) return false;
        closedInterstitial_ = 0;
        return true;
    }
    void Close() {
        std::lock_guard lock(mutex_);
        open_ = false;
        awaiting_ = false;
        pending_.reset();
    }

private:
    std::mutex mutex_;
    bool open_ = true;
    bool awaiting_ = false;
    std::optional<ShowResult> pending_;
    std::uint64_t closedInterstitial_ = 0;  // generation of the last closed one; 0: none
};

namespace {
struct InstanceSlot {
    Ref<MarletController> live;
};

struct LoggedOnce {
    std::set<std::string, std::less<>> texts;
};

// One warning per text and engine run: a missing piece is said once, not every frame.
void WarnOnce(const std::string& text) {
    auto& logged = Engine::Current().State<LoggedOnce>().texts;
    if (logged.insert(text).second) Log::Warning(text);
}

MarletController* LiveOrWarn(const char* call) {
    MarletController* c = MarletController::Instance();
    if (!c) WarnOnce(std::string("Ads: no ad controller in this run; ") + call + " is skipped");
    return c;
}

bool IsTestDeviceId(const std::string& id) {
    if (id.size() != 32) return false;
    for (char ch : id)
        if (!std::isxdigit(static_cast<unsigned char>(ch)) || std::islower(static_cast<unsigned char>(ch)))
            return false;
    return true;
}
}  // namespace

MarletController::MarletController() : inbox_(std::make_shared<Inbox>()) {}

MarletController::~MarletController() = default;

MarletController* MarletController::Instance() { return Engine::Current().State<InstanceSlot>().live.Get(); }

bool MarletController::isRewardLoaded() {
    MarletController* c = LiveOrWarn("isRewardLoaded");
    return c && c->rewardBasedVideo_ && c->rewardBasedVideo_->IsLoaded();
}

void MarletController::ShowReward(Callback callback) {
    if (MarletController* c = LiveOrWarn("ShowReward")) c->ShowRewardHere(std::move(callback));
}

void MarletController::SceneLoading() {
    MarletController* c = LiveOrWarn("SceneLoading");
    if (c && c->timeout()) c->Show();
}

void MarletController::DisableAds() {
    MarletController* c = LiveOrWarn("DisableAds");
    if (!c) return;
    if (c->bannerView_) {
        c->bannerView_->Destroy();
        c->bannerView_.reset();
    }
    c->DropInterstitial();
    Log::Info("Ads: banner and interstitials are off for this run");
}

bool MarletController::timeout() const { return !cooldownUntil_ || Time::unscaledTimeAsDouble() >= *cooldownUntil_; }

bool MarletController::BannerUp() const { return bannerView_ && bannerView_->IsLoaded(); }

AdRequest MarletController::BuildRequest() const {
    AdRequestBuilder builder;
    builder.AddTestDevice(std::string(AdRequestBuilder::kSimulatorTestDevice));
    if (IsTestDeviceId(testDeviceId))
        builder.AddTestDevice(testDeviceId);
    else
        WarnOnce("Ads: the test device \"" + testDeviceId +
                 "\" is not 32 uppercase hexadecimal digits; requests name only the simulator");
    return builder.Build();
}

// ---------------------------------------------------------------- life cycle

void MarletController::Awake() {
    InstanceSlot& slot = Engine::Current().State<InstanceSlot>();
    if (MarletController* live = slot.live.Get(); live && live != this) {
        duplicate_ = true;
        Log::Info("Ads: an ad controller is already running; the copy in \"" + gameObject()->name +
                  "\" removes itself");
        Engine::Current().Destroy(gameObject());
        return;
    }
    slot.live = this;
    Engine::Current().DontDestroyOnLoad(gameObject());
}

void MarletController::Start() {
    if (duplicate_) return;
    RequestBanner();
    RequestInterstitial();
    TakeRewardedVideo();
    RequestRewarded();
}

void MarletController::Update() {
    if (duplicate_) return;
    if (interstitial_ && inbox_->TakeInterstitialClosed(interGeneration_)) {
        interstitialOnScreen_ = false;
        RequestInterstitial();
    }
}

void MarletController::OnDestroy() {
    if (duplicate_) return;
    ReleaseAds();
    InstanceSlot& slot = Engine::Current().State<InstanceSlot>();
    if (slot.live.Get() == this) slot.live.Reset();
}

void MarletController::OnApplicationQuit() {
    if (!duplicate_) ReleaseAds();
}

// Ends every hand-over and lets go of every ad object, so nothing of the SDK's reaches
// this controller any more and nothing of it outlives the SDK.
void MarletController::ReleaseAds() {
    inbox_->Close();
    StopRoutine(kDispatchRoutine);
    StopRoutine(kDelayedShowRoutine);
    callback_ = nullptr;
    interstitialOnScreen_ = rewardedOnScreen_ = false;
    if (rewardBasedVideo_) {
        rewardBasedVideo_->Rewarded().Remove(rewardedHandler_);
        rewardBasedVideo_->Closed().Remove(rewardClosedHandler_);
        rewardBasedVideo_ = nullptr;
    }
    DropInterstitial();
    if (bannerView_) {
        bannerView_->Destroy();
        bannerView_.reset();
    }
}

// ---------------------------------------------------------------- requests

void MarletController::RequestBanner() {
    bannerView_ = Host::Ads().CreateBanner(bannerId, AdSize::SmartBanner, AdPosition::Bottom);
    if (!bannerView_) {
        WarnOnce("Ads: the SDK made no banner; the game goes on without one");
        return;
    }
    bannerView_->LoadAd(BuildRequest());
}

void MarletController::DropInterstitial() {
    if (!interstitial_) return;
    if (interClosedHandler_) interstitial_->Closed().Remove(interClosedHandler_);
    interClosedHandler_ = 0;
    interstitial_->Destroy();
    interstitial_.reset();
    interstitialOnScreen_ = false;
}

void MarletController::RequestInterstitial() {
    DropInterstitial();
    interstitial_ = Host::Ads().CreateInterstitial(interId);
    ++interGeneration_;
    if (!interstitial_) {
        WarnOnce("Ads: the SDK made no interstitial; none is shown");
        return;
    }
    interstitial_->LoadAd(BuildRequest());
}

void MarletController::TakeRewardedVideo() {
    rewardBasedVideo_ = &Host::Ads().RewardedVideo();
    // The handlers hold the inbox, never the controller: they may run on the SDK's thread
    // at any moment, also while the controller is being destroyed.
    rewardedHandler_ = rewardBasedVideo_->Rewarded().Add([inbox = inbox_] { inbox->OnRewarded(); });
    rewardClosedHandler_ = rewardBasedVideo_->Closed().Add([inbox = inbox_] { inbox->OnRewardClosed(); });
}

void MarletController::RequestRewarded() {
    if (rewardBasedVideo_) rewardBasedVideo_->Load(BuildRequest(), rewardId);
}

// ---------------------------------------------------------------- shows

void MarletController::Show() {
    if (duplicate_ || !interstitial_ || !interstitial_->IsLoaded()) return;
    if (!interClosedHandler_)
        interClosedHandler_ = interstitial_->Closed().Add(
            [inbox = inbox_, generation = interGeneration_] { inbox->OnInterstitialClosed(generation); });
    interstitial_->Show();
    interstitialOnScreen_ = true;
    ++interstitialsShown_;
    cooldownUntil_ = Time::unscaledTimeAsDouble() + static_cast<double>(timeoutAds);
}

void MarletController::Show(float time) {
    if (time > 0)
        StartRoutine(kDelayedShowRoutine, CrtShowAfter(time));
    else
        Show();
}

Routine MarletController::CrtShowAfter(float time) {
    co_await WaitSecondsUnscaled(time);
    Show();
}

void MarletController::ShowRewardHere(Callback callback) {
    if (duplicate_) return;
    if (!isActiveAndEnabled()) {
        WarnOnce("Ads: the ad controller is not active; a rewarded show is skipped");
        return;
    }
    // One dispatch routine at a time: a newer show takes over the waiting one.
    inbox_->BeginShow(false, std::nullopt);
    StopRoutine(kDispatchRoutine);
    StartRoutine(kDispatchRoutine, CrtRewardEvent());  // waits for the end of this frame
    callback_ = std::move(callback);
    if (rewardBasedVideo_ && rewardBasedVideo_->IsLoaded()) {
        inbox_->BeginShow(true, std::nullopt);  // before Show: an SDK may answer inside it
        ++rewardedShown_;
        rewardedOnScreen_ = true;
        rewardBasedVideo_->Show();
    } else {
        inbox_->BeginShow(false, ShowResult::Failed);
    }
}

// Delivers the outcome on the main thread at the end of the first frame that knows it,
// then asks for the next video. The next video is requested before the callback runs, so
// a callback that starts another show finds the routine already done with this one.
Routine MarletController::CrtRewardEvent() {
    while (true) {
        if (std::optional<ShowResult> outcome = inbox_->Take()) {
            Callback receiver = std::exchange(callback_, nullptr);
            rewardedOnScreen_ = false;
            RequestRewarded();
            if (receiver) receiver(*outcome);
            co_return;
        }
        co_await EndOfFrame();
    }
}

}  // namespace Ads
