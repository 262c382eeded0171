// The simulated SDK on a manual clock: the test moves time on (on a thread of its own,
// so events arrive off the test's thread) and ticks the headless card itself.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "AdsTestSupport.h"
#include "platform/ads/simulated/HeadlessAdPresenter.h"
#include "platform/ads/simulated/SimulatedAds.h"
#include "platform/engine/Log.h"

namespace {
// Default delays: banner 1 s, interstitial 2 s, rewarded 3 s, fallback 4 s; cards: 5 s
// (interstitial) and 15 s (rewarded).
class SimulatedAdsTest : public ::testing::Test {
protected:
    // Builds a backend with fixed delays around a manual clock and a headless presenter that the
    // test keeps hold of. Tests using the fixture's backend call it first, as the pointers below
    // are null until then.
    void Make(AdsMode mode, HeadlessAdBehaviour behaviour = HeadlessAdBehaviour::WatchToEnd, double closeAfter = 1.0) {
        scheduler = std::make_shared<ManualAdScheduler>();
        presenter = std::make_shared<HeadlessAdPresenter>(behaviour, closeAfter);
        SimulatedAdsOptions options;
        options.deterministic = true;
        backend = SimulatedAds::Create(mode, {options, scheduler, presenter, nullptr});
    }
    RewardedVideoAd& Video() { return backend.sdk->RewardedVideo(); }
    void Watch(RewardedVideoAd& video) {
        video.Rewarded().Add([this] { events.Add("rewarded"); });
        video.Closed().Add([this] { events.Add("closed"); });
    }
    // Returns after the worker has been joined, so events raised by the tasks are in the log when
    // the next line runs.
    void Advance(double seconds) { AdvanceOnWorker(*scheduler, seconds); }
    // Shows through the fallback and records its result.
    void ShowFallback() {
        backend.fallback->Show("rewardedVideo", [this](AdShowResult r) {
            events.Add(r == AdShowResult::Finished ? "finished" : r == AdShowResult::Skipped ? "skipped" : "failed");
        });
    }

    EventLog events;  // outlives the backend: handlers point at it
    // Shared with the backend, so a test can destroy the backend and still move the clock to see
    // whether anything arrives late.
    std::shared_ptr<ManualAdScheduler> scheduler;
    std::shared_ptr<HeadlessAdPresenter> presenter;
    AdsBackend backend;
    AdRequest request = AdRequestBuilder().AddTestDevice("SIMULATOR").Build();
};

using Entries = std::vector<std::string>;
}  // namespace

TEST_F(SimulatedAdsTest, AdsLoadAfterTheirDelays) {
    Make(AdsMode::Simulated);
    auto interstitial = backend.sdk->CreateInterstitial("inter-unit");
    interstitial->LoadAd(request);
    Video().Load(request, "reward-unit");
    Advance(1.0);
    // The clock stands at 1 s here. The load still ends at 2 s; starting over would have moved it
    // to 3 s.
    interstitial->LoadAd(request);  // already loading: does not start over
    Advance(0.9);
    EXPECT_FALSE(interstitial->IsLoaded());
    Advance(0.1);
    EXPECT_TRUE(interstitial->IsLoaded());
    EXPECT_FALSE(Video().IsLoaded());
    EXPECT_FALSE(backend.fallback->IsReady("rewardedVideo"));
    Advance(1.0);
    EXPECT_TRUE(Video().IsLoaded());
    Advance(1.0);
    // The fallback became ready at 4 s without being asked to load, since it starts its own load
    // when the backend is created.
    EXPECT_TRUE(backend.fallback->IsReady("rewardedVideo"));
    EXPECT_FALSE(backend.fallback->IsReady(""));
    // Nothing is left over, so the repeated LoadAd did not queue a second task.
    EXPECT_EQ(scheduler->PendingCount(), 0u);
}

TEST_F(SimulatedAdsTest, ARewardedVideoWatchedToTheEndGivesRewardedThenClosedFromTheWorker) {
    Make(AdsMode::Simulated);
    Watch(Video());
    Video().Load(request, "reward-unit");
    Advance(3);
    Video().Show();
    EXPECT_EQ(presenter->ShowingKind(), AdCardKind::RewardedVideo);
    EXPECT_FALSE(Video().IsLoaded());  // used up by the show
    // The countdown of the card follows the ticks of the presenter and not the scheduler's clock,
    // so a test has to move the two separately.
    presenter->Tick(14.9);
    EXPECT_TRUE(presenter->IsShowing());
    presenter->Tick(0.1);
    EXPECT_FALSE(presenter->IsShowing());
    EXPECT_TRUE(events.Entries().empty());  // raised by the worker, not by the card
    // Advancing by zero runs what is already due, here the events queued when the card closed.
    Advance(0);
    EXPECT_EQ(events.Entries(), (Entries{"rewarded", "closed"}));
    EXPECT_TRUE(events.AllOffThisThread());

    Video().Load(request, "reward-unit");  // the next one
    Advance(3);
    EXPECT_TRUE(Video().IsLoaded());
}

TEST_F(SimulatedAdsTest, ClosingARewardedVideoEarlyIsClosedWithoutReward) {
    Make(AdsMode::Simulated, HeadlessAdBehaviour::CloseEarly, 3.0);
    Watch(Video());
    Video().Load(request, "reward-unit");
    Advance(3);
    Video().Show();
    // Three of the 15 seconds are watched, which closes the card without earning the reward.
    presenter->Tick(3);
    Advance(0);
    EXPECT_EQ(events.Entries(), Entries{"closed"});
}

TEST_F(SimulatedAdsTest, AnInterstitialShowsOncePerLoadAndThenCloses) {
    Make(AdsMode::Simulated);
    auto interstitial = backend.sdk->CreateInterstitial("inter-unit");
    interstitial->Closed().Add([this] { events.Add("closed"); });
    interstitial->Show();  // nothing loaded yet
    EXPECT_EQ(presenter->CardsShown(), 0);
    interstitial->LoadAd(request);
    Advance(2);
    interstitial->Show();
    EXPECT_EQ(presenter->ShowingKind(), AdCardKind::Interstitial);
    presenter->Tick(5);
    Advance(0);
    EXPECT_EQ(events.Entries(), Entries{"closed"});
    EXPECT_TRUE(events.AllOffThisThread());
    interstitial->Show();  // used up
    // Leaves time for a late card or event, so the counts below show that the second show did
    // nothing at all.
    Advance(10);
    EXPECT_EQ(presenter->CardsShown(), 1);
    EXPECT_EQ(events.Entries().size(), 1u);
}

TEST_F(SimulatedAdsTest, OnlyOneCardIsUpAtATime) {
    Make(AdsMode::Simulated);
    auto interstitial = backend.sdk->CreateInterstitial("inter-unit");
    interstitial->LoadAd(request);
    Video().Load(request, "reward-unit");
    Advance(3);
    Video().Show();
    // Created after the first show, so the warning it finds comes from the refused one.
    LogCapture log;
    interstitial->Show();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "already on screen"));
    EXPECT_TRUE(interstitial->IsLoaded());  // not shown, so still there
    EXPECT_EQ(presenter->CardsShown(), 1);
    // Closing the card frees the screen at once: the interstitial can be shown before the worker
    // has delivered the events of the video.
    presenter->Tick(15);
    interstitial->Show();
    EXPECT_EQ(presenter->ShowingKind(), AdCardKind::Interstitial);
}

TEST_F(SimulatedAdsTest, ModeNoneNeverLoadsAndTheFallbackFails) {
    Make(AdsMode::None);
    Watch(Video());
    auto interstitial = backend.sdk->CreateInterstitial("inter-unit");
    auto banner = backend.sdk->CreateBanner("banner-unit", AdSize::SmartBanner, AdPosition::Bottom);
    interstitial->LoadAd(request);
    Video().Load(request, "reward-unit");
    banner->LoadAd(request);
    // Far beyond the longest default delay of 4 s, so the ads are not merely slow to load.
    Advance(1000);
    EXPECT_FALSE(interstitial->IsLoaded());
    EXPECT_FALSE(Video().IsLoaded());
    EXPECT_FALSE(presenter->BannerVisible());
    EXPECT_FALSE(backend.fallback->IsReady("rewardedVideo"));
    Video().Show();
    interstitial->Show();
    EXPECT_EQ(presenter->CardsShown(), 0);
    ShowFallback();
    Advance(0);
    // The refused video and interstitial raise no event; the fallback still answers its caller,
    // and does so from the worker.
    EXPECT_EQ(events.Entries(), Entries{"failed"});
    EXPECT_TRUE(events.AllOffThisThread());
    EXPECT_STREQ(backend.sdk->BackendName(), "none");
}

TEST_F(SimulatedAdsTest, ModeInstantIsAlwaysLoadedAndFinishesAtOnce) {
    Make(AdsMode::Instant);
    Watch(Video());
    auto interstitial = backend.sdk->CreateInterstitial("inter-unit");
    interstitial->Closed().Add([this] { events.Add("interstitial closed"); });
    EXPECT_TRUE(Video().IsLoaded());  // before any load
    EXPECT_TRUE(interstitial->IsLoaded());
    EXPECT_TRUE(backend.fallback->IsReady("rewardedVideo"));
    auto banner = backend.sdk->CreateBanner("banner-unit", AdSize::SmartBanner, AdPosition::Bottom);
    banner->LoadAd(request);
    // Visible straight after LoadAd, with no advance of the clock in between.
    EXPECT_TRUE(presenter->BannerVisible());

    Video().Show();
    interstitial->Show();
    ShowFallback();
    EXPECT_EQ(presenter->CardsShown(), 0);
    // The three shows put up no card but queued their results, which now arrive in the order of
    // the shows.
    Advance(0);
    EXPECT_EQ(events.Entries(), (Entries{"rewarded", "closed", "interstitial closed", "finished"}));
    EXPECT_TRUE(events.AllOffThisThread());
    EXPECT_TRUE(Video().IsLoaded());  // and still loaded
}

TEST_F(SimulatedAdsTest, TheFallbackFailsUntilReadyFinishesOrSkipsAndLoadsAgain) {
    Make(AdsMode::Simulated);
    ShowFallback();  // not ready yet
    Advance(0);
    EXPECT_EQ(events.Entries(), Entries{"failed"});
    Advance(4);
    ASSERT_TRUE(backend.fallback->IsReady("rewardedVideo"));
    ShowFallback();
    EXPECT_EQ(presenter->ShowingKind(), AdCardKind::RewardedVideo);
    // The show uses up the loaded ad, as it does for the other kinds.
    EXPECT_FALSE(backend.fallback->IsReady("rewardedVideo"));
    presenter->Tick(15);
    Advance(0);
    EXPECT_EQ(events.Entries(), (Entries{"failed", "finished"}));
    EXPECT_TRUE(events.AllOffThisThread());

    // Showing and closing took no scheduler time, so the clock still reads 4 s. The next load
    // takes the full delay: not ready at 7.9 s, ready at 8 s.
    Advance(3.9);
    EXPECT_FALSE(backend.fallback->IsReady("rewardedVideo"));
    Advance(0.1);
    ASSERT_TRUE(backend.fallback->IsReady("rewardedVideo"));
    // The same backend now closes its cards after 2 of 15 seconds, which the fallback reports as
    // skipped.
    presenter->SetBehaviour(HeadlessAdBehaviour::CloseEarly, 2);
    ShowFallback();
    presenter->Tick(2);
    Advance(0);
    EXPECT_EQ(events.Entries(), (Entries{"failed", "finished", "skipped"}));
}

TEST_F(SimulatedAdsTest, TheBannerAppearsOnceLoadedAndGoesWithDestroy) {
    Make(AdsMode::Simulated);
    auto banner = backend.sdk->CreateBanner("banner-unit", AdSize::SmartBanner, AdPosition::Bottom);
    banner->LoadAd(request);
    Advance(0.9);
    EXPECT_FALSE(presenter->BannerVisible());
    Advance(0.1);
    EXPECT_TRUE(presenter->BannerVisible());
    banner->Destroy();
    EXPECT_FALSE(presenter->BannerVisible());
    // Destroy is final for this banner: a further load is ignored even after ten times its delay.
    banner->LoadAd(request);
    Advance(10);
    EXPECT_FALSE(presenter->BannerVisible());
}

TEST_F(SimulatedAdsTest, LoadTimesVaryWithinHalfToOneAndAHalfTimesUnlessDeterministic) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        // Builds its own backend instead of calling Make, which would switch the variation off. It
        // needs no presenter, as nothing is shown.
        auto manual = std::make_shared<ManualAdScheduler>();
        SimulatedAdsOptions options;
        options.seed = seed;
        AdsBackend ads = SimulatedAds::Create(AdsMode::Simulated, {options, manual, nullptr, nullptr});
        auto interstitial = ads.sdk->CreateInterstitial("inter-unit");
        interstitial->LoadAd(request);
        manual->AdvanceBy(0.99);  // 2 s × 0.5 = 1 s at the earliest
        EXPECT_FALSE(interstitial->IsLoaded());
        manual->AdvanceBy(2.01);  // 2 s × 1.5 = 3 s at the latest
        EXPECT_TRUE(interstitial->IsLoaded());
    }
}

TEST_F(SimulatedAdsTest, AnAdDestroyedWhileLoadingOrOnScreenRaisesNothing) {
    Make(AdsMode::Simulated);
    auto loading = backend.sdk->CreateInterstitial("inter-unit");
    loading->Closed().Add([this] { events.Add("closed"); });
    const auto before = scheduler->PendingCount();  // the fallback's own load
    loading->LoadAd(request);
    // One load is one pending task, and destroying the ad must take exactly that one away.
    EXPECT_EQ(scheduler->PendingCount(), before + 1);
    loading.reset();
    EXPECT_EQ(scheduler->PendingCount(), before);

    auto shown = backend.sdk->CreateInterstitial("inter-unit");
    shown->Closed().Add([this] { events.Add("closed"); });
    shown->LoadAd(request);
    Advance(2);
    shown->Show();
    // The card itself stays up, so its close callback fires later for an ad that no longer exists
    // and must find nothing to notify.
    shown.reset();
    presenter->Tick(5);  // the card closes after its ad is gone
    Advance(10);
    EXPECT_TRUE(events.Entries().empty());

    // The whole advertising gone while a card is up.
    Video().Load(request, "reward-unit");
    Advance(3);
    Video().Show();
    // Destroys the SDK and the fallback while the fixture keeps the scheduler and presenter, so
    // the card can still end and the clock still move. Video() must not be called from here on.
    backend = {};
    presenter->Tick(15);
    Advance(10);
    EXPECT_TRUE(events.Entries().empty());
}

TEST_F(SimulatedAdsTest, DestroyingAnAdWaitsForItsHandlerRunningOnTheWorker) {
    Make(AdsMode::Simulated);
    auto interstitial = backend.sdk->CreateInterstitial("inter-unit");
    std::promise<void> started;
    bool destroyerWaited = false;
    // Runs on the worker and stays inside until the destructor is seen waiting for it. That fixes
    // the order: a destructor that did not wait would log "destroyed" first.
    interstitial->Closed().Add([&] {
        started.set_value();
        destroyerWaited = SpinUntil([&] { return scheduler->CancelsWaiting() == 1; });
        events.Add("first handler done");
    });
    interstitial->Closed().Add([&] { events.Add("second handler"); });  // cleared by the destructor
    interstitial->LoadAd(request);
    Advance(2);
    interstitial->Show();
    presenter->Tick(5);
    // Advance would join the worker before the test thread could reach the reset, and the handler
    // would then wait in vain.
    std::thread worker([&] { scheduler->AdvanceBy(0); });
    // Without this wait the reset could drop the queued event before its handler had begun.
    started.get_future().wait();
    interstitial.reset();
    events.Add("destroyed");
    // The flag is a plain bool written by the worker, so it is read after the join.
    worker.join();
    EXPECT_TRUE(destroyerWaited);
    EXPECT_EQ(events.Entries(), (Entries{"first handler done", "destroyed"}));
}

TEST_F(SimulatedAdsTest, AClosedHandlerMayLoadTheNextAdOrDestroyItsOwnAd) {
    Make(AdsMode::Simulated);
    auto interstitial = backend.sdk->CreateInterstitial("inter-unit");
    // Captures the pointer by reference, so the handler works on the ad the test currently holds.
    // The new load takes its usual 2 s from the moment of closing.
    interstitial->Closed().Add([&] { interstitial->LoadAd(request); });
    interstitial->LoadAd(request);
    Advance(2);
    interstitial->Show();
    presenter->Tick(5);
    Advance(0);
    EXPECT_FALSE(interstitial->IsLoaded());
    Advance(2);
    EXPECT_TRUE(interstitial->IsLoaded());

    // On the second close three handlers stand in line. The first starts another load, this one
    // destroys the ad from inside its own event without waiting for itself, and the third must not
    // run any more. The new load goes with the ad.
    interstitial->Closed().Add([&] { interstitial.reset(); });
    interstitial->Closed().Add([&] { events.Add("after the ad was gone"); });
    interstitial->Show();
    presenter->Tick(5);
    Advance(10);
    EXPECT_EQ(interstitial, nullptr);
    EXPECT_TRUE(events.Entries().empty());
}

TEST(SimulatedAdsThreadTest, RunsOnItsOwnWorkerAndStopsCleanlyWithWorkPending) {
    SimulatedAdsOptions options;
    options.deterministic = true;
    options.rewardedLoadSeconds = 0;
    options.rewardedSeconds = 0;             // the headless card is over at once
    options.interstitialLoadSeconds = 3600;  // still pending when everything goes
    auto presenter = std::make_shared<HeadlessAdPresenter>();
    // With no scheduler passed in, the backend runs its tasks on a worker in real time, so this
    // test has to wait on conditions instead of moving a clock.
    AdsBackend ads = SimulatedAds::Create(AdsMode::Simulated, {options, nullptr, presenter, nullptr});
    auto interstitial = ads.sdk->CreateInterstitial("inter-unit");
    interstitial->LoadAd(AdRequest{});

    RewardedVideoAd& video = ads.sdk->RewardedVideo();
    EventLog events;
    std::promise<void> closed;
    video.Rewarded().Add([&] { events.Add("rewarded"); });
    video.Closed().Add([&] {
        // Logged before the promise is set, so the log is complete by the time the test thread
        // wakes.
        events.Add("closed");
        closed.set_value();
    });
    video.Load(AdRequest{}, "reward-unit");
    // Even a delay of 0 is handled on the worker, so the video need not be loaded when Load
    // returns.
    ASSERT_TRUE(SpinUntil([&] { return video.IsLoaded(); }));
    video.Show();
    closed.get_future().wait();
    EXPECT_EQ(events.Entries(), (Entries{"rewarded", "closed"}));
    EXPECT_TRUE(events.AllOffThisThread());

    interstitial.reset();
    ads = {};  // joins the worker with nothing of ours left for it
    EXPECT_FALSE(presenter->IsShowing());
}

TEST(HeadlessAdPresenterTest, ClosesAtTheEndOfTheCountdownOrEarlyAsConfigured) {
    struct Case {
        HeadlessAdBehaviour behaviour;
        double closeAfter;
        double countdown;
        double closesAt;  // seconds of ticks
        bool watchedToEnd;
    };
    const Case cases[] = {
        {HeadlessAdBehaviour::WatchToEnd, 1, 15, 15, true},
        {HeadlessAdBehaviour::CloseEarly, 3, 15, 3, false},
        {HeadlessAdBehaviour::CloseEarly, 20, 15, 20, true},  // "early" after the end is watched
        {HeadlessAdBehaviour::WatchToEnd, 1, 0, 0, true},     // no countdown: over at once
    };
    for (const Case& c : cases) {
        HeadlessAdPresenter presenter(c.behaviour, c.closeAfter);
        // Stays empty until the card closes, which keeps "still up" apart from "closed early", a
        // result of false.
        std::optional<bool> result;
        double ticked = 0;
        // With a countdown of 0 the callback runs inside this call, so the loop is skipped and
        // ticked stays 0.
        presenter.ShowCard(AdCardKind::RewardedVideo, c.countdown, [&](bool toEnd) { result = toEnd; });
        // The limit ends the loop for a card that never closes, and the assertion after it then
        // fails instead of the test hanging.
        while (!result && ticked < 100) {
            presenter.Tick(0.5);
            // Half seconds add up exactly in a double: six of them make the 3 s of the second
            // case, with no rounding to upset the comparison.
            ticked += 0.5;
        }
        ASSERT_TRUE(result.has_value());
        EXPECT_DOUBLE_EQ(ticked, c.closesAt);
        EXPECT_EQ(*result, c.watchedToEnd);
        EXPECT_FALSE(presenter.IsShowing());
    }
}
