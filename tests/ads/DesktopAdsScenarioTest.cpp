// The ad controller on the desktop's simulated SDK, run the way the program runs it: each
// frame the engine steps, the SDK's clock advances on a thread of its own (where its
// events are raised) and the ad card counts down. The player asks for a rewarded video
// with a tap on a button, through the real pointer path.
#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "AdsHarness.h"
#include "ads/KAdsReward.h"
#include "platform/ads/simulated/AdScheduler.h"
#include "platform/ads/simulated/HeadlessAdPresenter.h"
#include "platform/ads/simulated/SimulatedAds.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "uikit/KButton.h"

using Ads::MarletController;
using Ads::ShowResult;
using adstest::kDt;

namespace {

// The SDK's thread: advances the scheduler when asked and answers when done, so its
// tasks (loads, events) run there and never on the test's thread.
class SdkThread {
public:
    explicit SdkThread(std::shared_ptr<ManualAdScheduler> clock)
        : clock_(std::move(clock)), worker_([this] { Run(); }) {}
    ~SdkThread() {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        worker_.join();
    }
    void Advance(double seconds) {
        std::unique_lock lock(mutex_);
        request_ = seconds;
        wake_.notify_all();
        wake_.wait(lock, [this] { return !request_; });
    }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return quit_ || request_; });
            if (quit_) return;
            const double seconds = *request_;
            lock.unlock();
            clock_->AdvanceBy(seconds);
            lock.lock();
            request_.reset();
            wake_.notify_all();
        }
    }

    std::shared_ptr<ManualAdScheduler> clock_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<double> request_;
    bool quit_ = false;
    std::thread worker_;
};

struct Case {
    const char* name;
    HeadlessAdBehaviour player;
    double watchedFor;  // seconds until the card closes
    ShowResult expected;
};

class DesktopAds {
public:
    explicit DesktopAds(HeadlessAdBehaviour player) {
        presenter = std::make_shared<HeadlessAdPresenter>(player, 3.0);
        SimulatedAdsSetup setup;
        setup.options.deterministic = true;  // banner 1 s, interstitial 2 s, rewarded 3 s
        setup.scheduler = clock;
        setup.presenter = presenter;
        setup.toMainThread = [this](std::function<void()> fn) { engine.PostToMainThread(std::move(fn)); };
        backend = SimulatedAds::Create(AdsMode::Simulated, setup);
        Host::Get().ads = backend.sdk.get();
        Host::Get().adsFallback = backend.fallback.get();
        engine.SetEventSource(&input);

        GameObject* canvas = RectTransform::Create("Canvas", nullptr);
        canvas->AddComponent<Canvas>();
        watch = RectTransform::Create("Watch", canvas);
        RectTransform::Place(*watch, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 160});
        watch->AddComponent<Image>();
        watch->AddComponent<Button>();
        auto* k = watch->AddComponent<KButton>();
        k->actionName = "watch_ad";
        k->soundName = "-";
        KButton::onClick()
            .Subscribe([this](const KButton::Click& c) {
                if (c.first == "watch_ad")
                    MarletController::ShowReward([this](ShowResult r) {
                        results.push_back(r);
                        onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
                    });
            })
            .Detach();
        controller = adstest::AdsHarness::MakeController();
    }
    ~DesktopAds() {
        engine.SendApplicationQuit();  // as the program: the ads go before the engine
        backend = {};
    }

    // One frame of the program's loop; the SDK's clock advances on its own thread.
    void Frame() {
        engine.Step(kDt);
        sdk.Advance(kDt);
        presenter->Tick(kDt);
    }
    void FramesFor(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5); i < n; ++i) Frame();
    }
    void Tap(const GameObject& o) {
        const Vector2 p = CanvasScaler::CanvasToScreen(RectTransform::WorldRect(o).Center());
        input.PointerDown(p);
        input.PointerUp(p, 0, 1);
        Frame();
        Frame();  // the click
        Frame();  // the card goes up on the main thread
    }

    Engine engine{EngineOptions{1}};
    std::shared_ptr<ManualAdScheduler> clock = std::make_shared<ManualAdScheduler>();
    SdkThread sdk{clock};
    std::shared_ptr<HeadlessAdPresenter> presenter;
    AdsBackend backend;
    ScriptedEventSource input;
    GameObject* watch = nullptr;
    MarletController* controller = nullptr;
    std::vector<ShowResult> results;
    const std::thread::id mainThread = std::this_thread::get_id();
    bool onMainThread = true;
};

TEST(DesktopAdsScenarioTest, ATapOnWatchShowsTheVideoAndTheOutcomeComesBackOnTheMainThread) {
    const std::vector<Case> cases = {
        {"watched to the end", HeadlessAdBehaviour::WatchToEnd, 15, ShowResult::Finished},
        {"closed after 3 s", HeadlessAdBehaviour::CloseEarly, 3, ShowResult::Skipped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesktopAds game(c.player);
        game.Frame();
        EXPECT_FALSE(game.controller->BannerUp());
        EXPECT_FALSE(MarletController::isRewardLoaded());
        game.FramesFor(3.5);  // every ad has loaded by now
        EXPECT_TRUE(game.controller->BannerUp());
        EXPECT_TRUE(game.presenter->BannerVisible());
        ASSERT_TRUE(MarletController::isRewardLoaded());

        game.Tap(*game.watch);
        ASSERT_TRUE(game.presenter->IsShowing()) << "the card is up";
        EXPECT_EQ(game.controller->RewardedShown(), 1);
        game.FramesFor(c.watchedFor - 1);
        EXPECT_TRUE(game.results.empty()) << "still watching";
        game.FramesFor(2);
        EXPECT_FALSE(game.presenter->IsShowing());
        EXPECT_EQ(game.results, std::vector<ShowResult>{c.expected});
        EXPECT_TRUE(game.onMainThread);
        game.FramesFor(3.5);
        EXPECT_TRUE(MarletController::isRewardLoaded()) << "the next video was requested and has loaded";
        game.FramesFor(10);
        EXPECT_EQ(game.results.size(), 1u);
    }
}

TEST(DesktopAdsScenarioTest, ASceneLoadingMomentShowsTheInterstitialCardAndTheNextLoadsAfterItCloses) {
    DesktopAds game(HeadlessAdBehaviour::WatchToEnd);
    game.FramesFor(2.5);
    const double shownAt = game.engine.clock.unscaledTime;
    MarletController::SceneLoading();
    game.Frame();  // the card goes up on the main thread
    ASSERT_TRUE(game.presenter->IsShowing());
    EXPECT_EQ(game.presenter->ShowingKind(), AdCardKind::Interstitial);
    game.FramesFor(5.1);  // the card's countdown; it closes by itself
    EXPECT_FALSE(game.presenter->IsShowing());
    EXPECT_FALSE(game.controller->interstitial()->IsLoaded()) << "a fresh one is loading";
    game.FramesFor(2.1);
    EXPECT_TRUE(game.controller->interstitial()->IsLoaded());
    MarletController::SceneLoading();
    game.Frame();
    EXPECT_FALSE(game.presenter->IsShowing()) << "about 7 s after the first: still cooling down";
    game.FramesFor(20.1 - (game.engine.clock.unscaledTime - shownAt));
    MarletController::SceneLoading();
    game.Frame();
    EXPECT_TRUE(game.presenter->IsShowing());
    EXPECT_EQ(game.presenter->CardsShown(), 2);
}

}  // namespace

namespace {

// The controller's video never loads (no ad-unit id), so a reward comes through the
// desktop's fallback service, whose result is raised on the SDK's thread: the grant still
// reaches the game on the main thread, once the card has counted down.
TEST(DesktopAdsScenarioTest, AFallbackRewardIsGrantedOnTheMainThread) {
    DesktopAds game(HeadlessAdBehaviour::WatchToEnd);
    game.controller->rewardId = "";
    auto* reward = GameObject::Create("Reward")->AddComponent<KAdsReward>();
    GameObject* button = RectTransform::Create("Take", game.watch->Parent());
    RectTransform::Place(*button, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -400}, {400, 160});
    button->AddComponent<Image>();
    button->AddComponent<Button>();
    auto* k = button->AddComponent<KButton>();
    k->actionName = "reward_ads_screen_take";
    k->soundName = "-";
    KButton::onClick()
        .Subscribe([reward](const KButton::Click& c) {
            if (c.first == "reward_ads_screen_take") reward->BtnShowReward("reward_ads");
        })
        .Detach();
    struct Grant {
        KAdsReward::Reward reward;
        bool onMainThread;
    };
    std::vector<Grant> grants;
    KAdsReward::eventReward()
        .Subscribe([&grants, main = game.mainThread](const KAdsReward::Reward& r) {
            grants.push_back({r, std::this_thread::get_id() == main});
        })
        .Detach();

    game.FramesFor(4.5);  // the fallback has loaded; the controller's video never does
    ASSERT_FALSE(MarletController::isRewardLoaded());
    ASSERT_TRUE(Host::AdsFallback().IsReady(KAdsReward::kPlacement));
    game.Tap(*button);
    ASSERT_TRUE(game.presenter->IsShowing()) << "the fallback's card is up";
    game.FramesFor(14);
    EXPECT_TRUE(grants.empty()) << "still watching";
    game.FramesFor(2);
    EXPECT_FALSE(game.presenter->IsShowing());
    ASSERT_EQ(grants.size(), 1u);
    EXPECT_EQ(grants[0].reward, (KAdsReward::Reward{true, "reward_ads"}));
    EXPECT_TRUE(grants[0].onMainThread);
}

}  // namespace
