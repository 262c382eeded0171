// The ad controller's life: what it requests when it starts, one instance per process,
// missing pieces, and letting go of the SDK's objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AdsHarness.h"
#include "platform/ads/AdRequest.h"
#include "platform/engine/Log.h"

using Ads::MarletController;
using Ads::ShowResult;
using adstest::AdsHarness;
using adstest::Outcome;

namespace {

// Runs the start once per test device id. Whatever the id, the three ads must be requested; a
// refused id merely drops out of the device list and leaves SIMULATOR alone there.
TEST(ControllerLifecycleTest, StartRequestsTheThreeAdsWithTheScenesIdsAndAFreshRequestEach) {
    struct Case {
        std::string testDeviceId;
        std::vector<std::string> devices;
        bool warns;
    };
    const std::string good = "89ABCDEF0123456789ABCDEF01234567";
    // The lowercase row differs from the accepted id in case alone, and the short row is its first
    // eight characters, so each isolates one reason for refusal.
    const std::vector<Case> cases = {
        {good, {"SIMULATOR", good}, false},
        {"89abcdef0123456789abcdef01234567", {"SIMULATOR"}, true},  // lowercase
        {"89ABCDEF", {"SIMULATOR"}, true},                          // too short
        {"", {"SIMULATOR"}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("test device \"" + k.testDeviceId + "\"");
        LogCapture log;
        // A new harness for each row gives a new SDK and engine, so the counts of one banner, one
        // interstitial and one load are per row and do not add up.
        AdsHarness h;
        MarletController* c = AdsHarness::MakeController();
        // The scene builder sets the fields before the first frame.
        c->bannerId = "unit/banner-7";
        c->interId = "unit/inter-7";
        c->rewardId = "unit/reward-7";
        c->testDeviceId = k.testDeviceId;
        EXPECT_TRUE(h.sdk.Banners().empty()) << "nothing before the first frame";
        h.Step();

        ASSERT_EQ(h.sdk.Banners().size(), 1u);
        const FakeAd& banner = *h.sdk.Banners()[0];
        EXPECT_EQ(banner.UnitId(), "unit/banner-7");
        EXPECT_EQ(banner.size, AdSize::SmartBanner);
        EXPECT_EQ(banner.position, AdPosition::Bottom);
        ASSERT_EQ(h.sdk.Interstitials().size(), 1u);
        EXPECT_EQ(h.sdk.Interstitials()[0]->UnitId(), "unit/inter-7");
        EXPECT_EQ(h.sdk.Rewarded()->UnitId(), "unit/reward-7");
        // One load per ad also shows that nothing is requested twice during the first frame.
        for (const auto& ad : {h.sdk.Banners()[0], h.sdk.Interstitials()[0], h.sdk.Rewarded()}) {
            ASSERT_EQ(ad->Loads().size(), 1u);
            EXPECT_EQ(ad->Loads()[0].TestDevices(), k.devices);
        }
        EXPECT_TRUE(c->BannerUp());
        EXPECT_TRUE(MarletController::isRewardLoaded());
        // The device id matters to three requests, yet a refused one may produce a single warning,
        // not three.
        EXPECT_EQ(log.Count(LogLevel::Warning), k.warns ? 1u : 0u) << "a bad test device is said once";
    }
}

// Loads scenes that each build their own controller and checks that the first one stays the
// instance, with its ads, its cool-down and its SDK subscriptions untouched by the later ones.
TEST(ControllerLifecycleTest, ASecondControllerInALaterSceneRemovesItselfAndTheFirstKeepsItsAdsAndState) {
    AdsHarness h;
    std::vector<MarletController*> made;
    // The scene name is captured by value because the builder runs at a later LoadScene, after
    // this loop variable is gone; the vector outlives those calls and is captured by reference.
    for (const char* scene : {"Menu", "Game"})
        h.engine.RegisterScene(
            scene, [&made, scene] { made.push_back(AdsHarness::MakeController(std::string("Ads of ") + scene)); });
    h.engine.LoadScene("Menu");
    h.Step();
    MarletController* first = MarletController::Instance();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first, made.back());
    // Shows the first interstitial and starts the cool-down. Both serve as marks below: a
    // controller that had been replaced or reset would report timeout() as true or a different
    // count.
    MarletController::SceneLoading();  // the cool-down runs
    ASSERT_FALSE(first->timeout());
    // The raw pointer cannot tell whether its object still exists. The Ref can, and it is asserted
    // before the pointer is used after each scene change.
    const Ref<MarletController> firstRef = first;

    // Going back to Menu matters too: the scene that made the surviving controller builds another
    // one.
    for (const char* scene : {"Game", "Menu"}) {
        SCOPED_TRACE(scene);
        LogCapture log;
        h.engine.LoadScene(scene);
        h.Step();
        ASSERT_TRUE(firstRef) << "the first one survives the scene change";
        EXPECT_EQ(MarletController::Instance(), first);
        EXPECT_EQ(first->gameObject()->GetScene(), h.engine.PersistentScene());
        // One step after the load the extra controller must already be gone from the engine, not
        // just passed over by Instance().
        EXPECT_EQ(h.engine.FindAll<MarletController>(), std::vector<MarletController*>{first});
        EXPECT_TRUE(log.Contains(LogLevel::Info, "removes itself"));
        EXPECT_EQ(h.sdk.Banners().size(), 1u) << "the copy requested nothing";
        EXPECT_EQ(h.sdk.Interstitials().size(), 1u);
        EXPECT_EQ(h.sdk.Rewarded()->Loads().size(), 1u);
        EXPECT_FALSE(h.sdk.Banners()[0]->Destroyed()) << "and took nothing down";
        EXPECT_FALSE(first->timeout()) << "the cool-down goes on";
        EXPECT_EQ(first->InterstitialsShown(), 1);
    }
    // Checked after both scene changes: a copy that subscribed and did not unsubscribe before
    // removing itself would raise this count above 1.
    EXPECT_EQ(h.sdk.Rewarded()->Rewarded().HandlerCount(), 1u) << "only the first one listens";
}

// Makes the static calls with no controller in the scene: each returns without effect, and the
// reward callback is never called.
TEST(ControllerLifecycleTest, WithoutAControllerEveryCallIsSkippedAndSaidOnce) {
    AdsHarness h;
    LogCapture log;
    std::vector<Outcome> got;
    // Three rounds make twelve calls; four warnings in total prove that repeats stay silent for
    // each call separately.
    for (int round = 0; round < 3; ++round) {
        EXPECT_FALSE(MarletController::isRewardLoaded());
        MarletController::ShowReward(h.Recorder(got));
        MarletController::SceneLoading();
        MarletController::DisableAds();
        h.Step();
    }
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 4u) << "one line for each of the four calls";
    for (const char* call : {"isRewardLoaded", "ShowReward", "SceneLoading", "DisableAds"})
        EXPECT_TRUE(log.Contains(LogLevel::Warning, call)) << call;
}

// An SDK that cannot make banners or interstitials (an ad blocker, a platform without them).
class NoAdObjectsSdk : public AdsSdk {
public:
    std::unique_ptr<BannerView> CreateBanner(const std::string&, AdSize, AdPosition) override { return nullptr; }
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string&) override { return nullptr; }
    // Rewarded video still comes from the inner fake, so the test covers an SDK that lacks some
    // kinds of ad rather than all of them.
    RewardedVideoAd& RewardedVideo() override { return inner.RewardedVideo(); }
    const char* BackendName() const override { return "no objects"; }
    FakeAdsSdk inner;
};

// Checks that a null banner or interstitial costs one warning each and leaves the rest of the
// controller working.
TEST(ControllerLifecycleTest, AnAdObjectTheSdkCannotMakeIsSaidOnceAndSkipped) {
    // Declared before the engine, so it is destroyed after it and the controller never outlives
    // the SDK it was given.
    NoAdObjectsSdk sdk;
    sdk.inner.SetLoadsCompleteAtOnce(true);
    LogCapture log;
    Engine engine(EngineOptions{1});
    Host::Get().ads = &sdk;
    MarletController* c = AdsHarness::MakeController();
    engine.Step(adstest::kDt);
    for (int round = 0; round < 2; ++round) {
        MarletController::SceneLoading();
        c->Show();
        c->Show(0.5f);
        // Sixty steps of 1/60 s make one second, enough for the show delayed by 0.5 to come due
        // within its round.
        for (int i = 0; i < 60; ++i) engine.Step(adstest::kDt);
    }
    EXPECT_FALSE(c->BannerUp());
    EXPECT_EQ(c->InterstitialsShown(), 0);
    // Two rounds with three show attempts each add nothing to the one line per missing kind of ad.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no banner"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no interstitial"));

    std::vector<ShowResult> got;
    MarletController::ShowReward([&got](ShowResult r) { got.push_back(r); });
    // Closed is raised without a reward event before it, which is why the expected result is
    // Skipped and not Finished.
    sdk.inner.Rewarded()->RaiseClosed();
    engine.Step(adstest::kDt);
    EXPECT_EQ(got, std::vector<ShowResult>{ShowResult::Skipped}) << "rewarded video still works";
    MarletController::DisableAds();
}

// The program tears its ad backend down before the engine: quitting must leave nothing of
// the SDK's in the controller.
TEST(ControllerLifecycleTest, QuittingLetsGoOfEveryAdObjectSoTheSdkMayGoBeforeTheEngine) {
    // Held by pointer so that the test can destroy the SDK in the middle of the engine's life.
    auto sdk = std::make_unique<FakeAdsSdk>();
    sdk->SetLoadsCompleteAtOnce(true);
    // These shared pointers keep the fake ads readable after the controller has let go of them, so
    // their state can still be checked.
    std::shared_ptr<FakeAd> banner, inter, video = sdk->Rewarded();
    {
        Engine engine(EngineOptions{1});
        Host::Get().ads = sdk.get();
        AdsHarness::MakeController();
        engine.Step(adstest::kDt);
        banner = sdk->Banners().at(0);
        inter = sdk->Interstitials().at(0);
        std::vector<ShowResult> got;
        // Left unanswered on purpose: neither a reward nor a close is raised, so a callback is
        // pending when the program quits.
        MarletController::ShowReward([&got](ShowResult r) { got.push_back(r); });
        // All releasing has to be finished when this call returns, since the checks follow without
        // another step.
        engine.SendApplicationQuit();
        EXPECT_FALSE(banner->Alive());
        EXPECT_FALSE(inter->Alive());
        EXPECT_EQ(video->Rewarded().HandlerCount(), 0u);
        EXPECT_EQ(video->Closed().HandlerCount(), 0u);
        sdk.reset();  // as the program does; the engine and the controller go after it
        // A frame with the SDK already destroyed: a reference the controller had kept to it would
        // be used here or when the engine goes at the end of the block.
        engine.Step(adstest::kDt);
        // Quitting drops the waiting callback; it is not reported as Skipped.
        EXPECT_TRUE(got.empty());
        EXPECT_FALSE(MarletController::isRewardLoaded());
    }
}

}  // namespace
