/*
 * Implements the ad SDK and the fallback video service on top of a scheduler and a presenter. A
 * load schedules a task that marks the ad's State loaded; a show uses the ad up and puts up a
 * card, and closing the card schedules the events or the result. The objects share one Core, whose
 * cardUp flag keeps a second card off the screen. Instant mode skips the card and leaves the ad
 * loaded, while None mode starts no load.
 */
#include "platform/ads/simulated/SimulatedAds.h"

#include <atomic>
#include <mutex>
#include <random>
#include <string>
#include <utility>

#include "platform/ads/simulated/HeadlessAdPresenter.h"
#include "platform/engine/Log.h"

// Lifetimes. The public objects (SDK, banner, interstitial, rewarded video, fallback) hold
// the shared Core, which holds the scheduler. Work on the scheduler's thread holds only
// weak references to an ad's State (never the Core), so the last reference to the Core —
// and the join of the worker — is always dropped on the thread that destroys the objects.
// An object's teardown clears its events and waits for its running task: afterwards no
// handler of it runs.

namespace {
// Create fills this in before it makes the SDK and the fallback. Apart from cardUp and rng the
// fields are then read without a lock, so they must not change while those objects exist.
struct Core {
    AdsMode mode = AdsMode::Simulated;
    SimulatedAdsOptions options;
    std::shared_ptr<AdScheduler> scheduler;
    std::shared_ptr<AdPresenter> presenter;
    MainThreadPoster post;
    std::atomic<bool> cardUp{false};  // one card on screen at a time

    // Each draw changes the generator's state, so loads started on different threads must take
    // turns.
    std::mutex rngMutex;
    std::mt19937 rng;

    // Spreads a delay from half to one and a half times its base: a base of 2 seconds gives 1 to
    // 3. Deterministic runs and bases of 0 or less keep the base as it is.
    double LoadDelay(double base) {
        if (options.deterministic || base <= 0) return base;
        std::lock_guard lock(rngMutex);
        return base * std::uniform_real_distribution<double>(0.5, 1.5)(rng);
    }
    // Presenter calls go to the main thread and find the presenter only while it lives.
    void ToPresenter(std::function<void(AdPresenter&)> call) {
        auto run = [weak = std::weak_ptr<AdPresenter>(presenter), call = std::move(call)] {
            if (auto p = weak.lock()) call(*p);
        };
        if (post) {
            post(std::move(run));
        } else {
            run();
        }
    }
};

// One ad object as the scheduler's thread sees it.
struct State {
    State(const char* what, AdScheduler::Owner owner) : what(what), owner(owner) {}
    const char* const what;
    const AdScheduler::Owner owner;
    // Guards the four flags below, which both the game's calls and the scheduler's tasks change.
    // Once destroyed is set, it is not taken back.
    mutable std::mutex mutex;
    bool loaded = false;
    bool loading = false;
    bool destroyed = false;
    bool shown = false;  // a banner: a load completed, so the presenter was told to show it
    AdEvent closed;
    AdEvent rewarded;

    bool Alive() const {
        std::lock_guard lock(mutex);
        return !destroyed;
    }
};

std::shared_ptr<State> MakeState(Core& core, const char* what) {
    auto state = std::make_shared<State>(what, core.scheduler->NewOwner());
    // In Instant mode an ad counts as loaded without a load call; SimBanner takes this back in its
    // constructor.
    state->loaded = core.mode == AdsMode::Instant;
    return state;
}

// The order matters: destroyed is set first so that a task starting late sees it and gives up,
// then the events are cleared, and last a task already running is waited for. SimInterstitial
// calls this from both Destroy and its destructor, so it must stand being run twice.
void Teardown(Core& core, State& state) {
    {
        std::lock_guard lock(state.mutex);
        state.destroyed = true;
        state.loaded = false;
        state.loading = false;
    }
    state.closed.Clear();
    state.rewarded.Clear();
    // Called with state.mutex released: the running task may need that mutex to finish, and
    // waiting for it with the mutex held would deadlock.
    core.scheduler->CancelAll(state.owner);
}

bool LoadedNow(const State& state) {
    std::lock_guard lock(state.mutex);
    return state.loaded && !state.destroyed;
}

// Checks for a loaded ad and, when consume is set, uses it up in the same step, so two
// shows at once cannot both take it.
bool TakeLoaded(State& state, bool consume) {
    std::lock_guard lock(state.mutex);
    if (!state.loaded || state.destroyed) return false;
    // Instant mode passes false, so the same ad can be shown again and again; otherwise the next
    // show needs a new load.
    if (consume) state.loaded = false;
    return true;
}

// onLoaded runs where the load completes (the scheduler's thread, or the caller's in
// Instant mode) and must hold no strong reference to the Core.
void StartLoad(Core& core, const std::shared_ptr<State>& state, double baseDelay, std::function<void()> onLoaded = {}) {
    {
        std::lock_guard lock(state->mutex);
        // Calling load again while one is pending or done changes nothing, so an ad has at most
        // one completion task. In None mode each load ends here, and nothing else makes an ad
        // loaded in that mode.
        if (state->destroyed || state->loaded || state->loading || core.mode == AdsMode::None) return;
        if (core.mode == AdsMode::Instant) {
            state->loaded = true;
            state->shown = true;
        } else {
            state->loading = true;
        }
    }
    if (core.mode == AdsMode::Instant) {
        if (onLoaded) onLoaded();
        return;
    }
    // Scheduled under the ad's owner id, which lets Teardown drop the load while it is pending.
    // The weak pointer keeps a queued load from holding the State in memory.
    core.scheduler->Schedule(state->owner, core.LoadDelay(baseDelay),
                             [weak = std::weak_ptr<State>(state), onLoaded = std::move(onLoaded)] {
                                 auto s = weak.lock();
                                 if (!s) return;
                                 {
                                     std::lock_guard lock(s->mutex);
                                     // A load can enter the queue just after Teardown has
                                     // cancelled, between the unlock above and the Schedule call;
                                     // this check stops it.
                                     if (s->destroyed) return;
                                     s->loading = false;
                                     s->loaded = true;
                                     s->shown = true;
                                 }
                                 Log::Info(std::string("Ads (simulated): ") + s->what + " loaded");
                                 if (onLoaded) onLoaded();
                             });
}

// The end of a show, on the scheduler's thread.
void RaiseOutcome(const std::weak_ptr<State>& weak, AdCardKind kind, bool watchedToEnd) {
    auto s = weak.lock();
    if (!s) return;
    // A card closed before its end raises just the closed event. Alive is asked again before the
    // second event because the reward handler may destroy the ad; s keeps the State in memory
    // meanwhile.
    if (kind == AdCardKind::RewardedVideo && watchedToEnd && s->Alive()) s->rewarded.Raise();
    if (s->Alive()) s->closed.Raise();
}

// Puts the card up; onClosed(watchedToEnd) runs on the main thread once the player closed
// it, with the Core still alive. False when another card is up.
bool PutUpCard(const std::shared_ptr<Core>& core, AdCardKind kind, double seconds,
               std::function<void(Core&, bool)> onClosed) {
    // Tests and claims the screen in one step, so of two shows started at once only one goes on.
    if (core->cardUp.exchange(true)) {
        Log::Warning("Ads (simulated): an ad is already on screen; this one is not shown");
        return false;
    }
    // Shared by the copies of onClose, since copying a std::function copies its captures. Without
    // it, a repeated close of an old card could clear cardUp while a newer card is on screen.
    auto once = std::make_shared<std::atomic<bool>>(false);
    auto onClose = [weakCore = std::weak_ptr<Core>(core), once, onClosed = std::move(onClosed)](bool toEnd) {
        if (once->exchange(true)) return;
        // A presenter that stores onClose is itself held by the Core, so a strong pointer in the
        // callback would tie the two in a cycle.
        auto c = weakCore.lock();
        if (!c) return;
        // Cleared before onClosed runs, so whatever that starts can claim the screen.
        c->cardUp = false;
        onClosed(*c, toEnd);
    };
    auto run = [weak = std::weak_ptr<AdPresenter>(core->presenter), kind, seconds, onClose] {
        if (auto p = weak.lock()) {
            p->ShowCard(kind, seconds, onClose);
        } else {
            // This also releases cardUp, which would otherwise stay set and block later cards.
            onClose(false);  // nobody can watch it
        }
    };
    if (core->post) {
        core->post(std::move(run));
    } else {
        run();
    }
    // True means the screen was claimed; with a poster, the card itself may go up later.
    return true;
}

// Shows an interstitial or the rewarded video.
void ShowAd(const std::shared_ptr<Core>& core, const std::shared_ptr<State>& state, AdCardKind kind, double seconds) {
    const bool instant = core->mode == AdsMode::Instant;  // stays loaded
    if (!TakeLoaded(*state, !instant)) {
        Log::Info(std::string("Ads (simulated): no ") + state->what + " is loaded; nothing is shown");
        return;
    }
    std::weak_ptr<State> weak = state;
    if (instant) {
        // Counts as watched to the end, so a rewarded video raises its reward and then closed,
        // from a scheduler task instead of from inside Show.
        core->scheduler->Schedule(state->owner, 0, [weak, kind] { RaiseOutcome(weak, kind, true); });
        return;
    }
    const auto owner = state->owner;
    // If the ad is destroyed while its card is up, closing the card still frees the screen, and
    // RaiseOutcome then finds the ad gone and raises nothing.
    if (!PutUpCard(core, kind, seconds, [weak, kind, owner](Core& c, bool toEnd) {
            c.scheduler->Schedule(owner, 0, [weak, kind, toEnd] { RaiseOutcome(weak, kind, toEnd); });
        })) {
        std::lock_guard lock(state->mutex);
        // TakeLoaded has already used the ad up, so it is put back, unless a Destroy came in
        // between.
        state->loaded = !state->destroyed;  // not shown, so still there
    }
}

class SimBanner : public BannerView {
public:
    explicit SimBanner(std::shared_ptr<Core> core) : core_(std::move(core)), state_(MakeState(*core_, "banner")) {
        // StartLoad returns early for a loaded ad, so without this reset the first LoadAd would
        // never tell the presenter to show the banner.
        if (core_->mode == AdsMode::Instant) state_->loaded = false;  // shown from its first load on
    }
    ~SimBanner() override { Destroy(); }

    void LoadAd(const AdRequest&) override {
        // Core::ToPresenter makes the same hand-over, but using it would put the Core inside the
        // load task, so the poster and a weak presenter pointer are captured instead.
        auto post = core_->post;
        std::weak_ptr<AdPresenter> presenter = core_->presenter;
        StartLoad(*core_, state_, core_->options.bannerLoadSeconds, [post, presenter] {
            auto run = [presenter] {
                if (auto p = presenter.lock()) p->SetBannerVisible(true);
            };
            if (post) {
                post(run);
            } else {
                run();
            }
        });
    }
    bool IsLoaded() const override { return LoadedNow(*state_); }
    void Destroy() override {
        // Stops the destructor from hiding the banner a second time after Destroy. The presenter
        // has one visibility switch for all banners, so a late second call could take down a newer
        // one.
        if (!state_->Alive()) return;
        Teardown(*core_, *state_);
        // Read after Teardown waited for a load finishing right now: its "show" goes first.
        bool shown = false;
        {
            std::lock_guard lock(state_->mutex);
            shown = state_->shown;
        }
        // Teardown leaves shown as it was, so a banner whose load never completed sends no hide
        // call.
        if (shown) core_->ToPresenter([](AdPresenter& p) { p.SetBannerVisible(false); });
    }

private:
    // Must stay declared before state_, because MakeState reads *core_ while the members are being
    // initialised. The other ad classes here depend on the same order.
    std::shared_ptr<Core> core_;
    std::shared_ptr<State> state_;
};

class SimInterstitial : public InterstitialAd {
public:
    SimInterstitial(std::shared_ptr<Core> core, std::string unitId)
        : core_(std::move(core)), state_(MakeState(*core_, "interstitial")), unitId_(std::move(unitId)) {}
    ~SimInterstitial() override { Teardown(*core_, *state_); }

    void LoadAd(const AdRequest&) override {
        if (unitId_.empty()) {
            Log::Warning("Ads (simulated): an interstitial without an ad-unit id never loads");
            return;
        }
        StartLoad(*core_, state_, core_->options.interstitialLoadSeconds);
    }
    bool IsLoaded() const override { return LoadedNow(*state_); }
    void Show() override { ShowAd(core_, state_, AdCardKind::Interstitial, core_->options.interstitialSeconds); }
    // The object can still be called afterwards: state_ lives on with destroyed set, so loads and
    // shows do nothing and IsLoaded answers false.
    void Destroy() override { Teardown(*core_, *state_); }
    AdEvent& Closed() override { return state_->closed; }

private:
    std::shared_ptr<Core> core_;
    std::shared_ptr<State> state_;
    std::string unitId_;
};

class SimRewardedVideo : public RewardedVideoAd {
public:
    explicit SimRewardedVideo(std::shared_ptr<Core> core)
        : core_(std::move(core)), state_(MakeState(*core_, "rewarded video")) {}
    ~SimRewardedVideo() override { Teardown(*core_, *state_); }

    // The id is checked but not kept. One object serves every id, so a load with another id starts
    // nothing while a video is loaded or loading.
    void Load(const AdRequest&, const std::string& unitId) override {
        if (unitId.empty()) {
            Log::Warning("Ads (simulated): a rewarded video without an ad-unit id never loads");
            return;
        }
        StartLoad(*core_, state_, core_->options.rewardedLoadSeconds);
    }
    bool IsLoaded() const override { return LoadedNow(*state_); }
    void Show() override { ShowAd(core_, state_, AdCardKind::RewardedVideo, core_->options.rewardedSeconds); }
    AdEvent& Rewarded() override { return state_->rewarded; }
    AdEvent& Closed() override { return state_->closed; }

private:
    std::shared_ptr<Core> core_;
    std::shared_ptr<State> state_;
};

class SimSdk : public AdsSdk {
public:
    // rewarded_ is built from the member core_, as the parameter has been moved from by then.
    explicit SimSdk(std::shared_ptr<Core> core) : core_(std::move(core)), rewarded_(core_) {}

    // Id, size and position are ignored, since the presenter can only turn its one banner strip on
    // or off.
    std::unique_ptr<BannerView> CreateBanner(const std::string&, AdSize, AdPosition) override {
        return std::make_unique<SimBanner>(core_);
    }
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override {
        return std::make_unique<SimInterstitial>(core_, unitId);
    }
    RewardedVideoAd& RewardedVideo() override { return rewarded_; }
    const char* BackendName() const override { return SimulatedAds::ModeName(core_->mode); }

private:
    std::shared_ptr<Core> core_;
    SimRewardedVideo rewarded_;
};

class SimFallback : public FallbackRewardedService {
public:
    explicit SimFallback(std::shared_ptr<Core> core)
        : core_(std::move(core)), state_(MakeState(*core_, "fallback rewarded video")) {
        // The service starts its own loads, here and after each closed card, so IsReady turns true
        // without a load call from the game.
        StartLoad(*core_, state_, core_->options.fallbackLoadSeconds);
    }
    ~SimFallback() override { Teardown(*core_, *state_); }

    bool IsReady(const std::string& placement) override { return !placement.empty() && LoadedNow(*state_); }

    void Show(const std::string& placement, ResultCallback onResult) override {
        // Calling an empty std::function throws, so a missing callback is replaced by one that
        // does nothing.
        if (!onResult) onResult = [](AdShowResult) {};
        const auto owner = state_->owner;
        // Capturing this is fine because report is used only within this call; the task it
        // schedules holds just the callback and the result. It carries the service's owner id, so
        // Teardown drops a result still pending.
        auto report = [this, owner](ResultCallback cb, AdShowResult result) {
            core_->scheduler->Schedule(owner, 0, [cb = std::move(cb), result] { cb(result); });
        };
        const bool instant = core_->mode == AdsMode::Instant;  // stays ready
        // The placement is tested first, so a show without one does not use up the loaded video.
        if (placement.empty() || !TakeLoaded(*state_, !instant)) {
            Log::Info("Ads (simulated): the fallback has no video for \"" + placement + "\"");
            report(std::move(onResult), AdShowResult::Failed);
            return;
        }
        if (instant) {
            report(std::move(onResult), AdShowResult::Finished);
            return;
        }
        // Shared because the card's callback takes one reference and the failure path below needs
        // the same function when no card goes up.
        auto cb = std::make_shared<ResultCallback>(std::move(onResult));
        std::weak_ptr<State> weak = state_;
        const bool shown = PutUpCard(
            core_, AdCardKind::RewardedVideo, core_->options.rewardedSeconds, [weak, owner, cb](Core& c, bool toEnd) {
                auto s = weak.lock();
                if (!s || !s->Alive()) return;  // the service is gone
                const AdShowResult result = toEnd ? AdShowResult::Finished : AdShowResult::Skipped;
                c.scheduler->Schedule(owner, 0, [cb, result] { (*cb)(result); });
                // The next load starts at the close, so with a card open for 15 seconds and a load
                // of 2, IsReady answers false for about 17.
                StartLoad(c, s, c.options.fallbackLoadSeconds);
            });
        if (!shown) {
            {
                std::lock_guard lock(state_->mutex);
                // Put back before the failure is reported, so a callback that asks IsReady finds
                // the video there and no new load is needed.
                state_->loaded = !state_->destroyed;
            }
            report(std::move(*cb), AdShowResult::Failed);
        }
    }

private:
    std::shared_ptr<Core> core_;
    std::shared_ptr<State> state_;
};
}  // namespace

const char* SimulatedAds::ModeName(AdsMode mode) {
    switch (mode) {
        case AdsMode::Simulated: return "simulated";
        case AdsMode::None: return "none";
        case AdsMode::Instant: return "instant";
    }
    // Reached for a value outside the enumerators, which a cast can produce.
    return "simulated";
}

AdsBackend SimulatedAds::Create(AdsMode mode, SimulatedAdsSetup setup) {
    auto core = std::make_shared<Core>();
    core->mode = mode;
    core->options = setup.options;
    core->scheduler = setup.scheduler ? std::move(setup.scheduler) : std::make_shared<ThreadAdScheduler>();
    core->presenter = setup.presenter ? std::move(setup.presenter) : std::make_shared<HeadlessAdPresenter>();
    core->post = std::move(setup.toMainThread);
    // Seed 0 asks for a random seed; another value repeats the same load delays as long as the
    // loads come in the same order.
    core->rng.seed(setup.options.seed != 0 ? setup.options.seed : std::random_device{}());
    if (mode == AdsMode::None) Log::Info("Ads: advertising is off; no ad will load");
    AdsBackend backend;
    backend.sdk = std::make_unique<SimSdk>(core);
    // Sharing the Core also means a fallback video and an SDK ad cannot be on screen together.
    backend.fallback = std::make_unique<SimFallback>(core);
    return backend;
}
