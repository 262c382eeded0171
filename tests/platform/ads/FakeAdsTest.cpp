/*
 * Tests the fakes that stand in for the ad SDK and the fallback service in other tests. Ads and
 * the fallback do nothing by themselves: the test completes loads, raises events and finishes
 * shows, and reads back what was asked of them. The record of an interstitial outlives the ad
 * object, so a test can still inspect it or raise events on it once the ad is gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "AdsTestSupport.h"
#include "platform/ads/fake/FakeAdsSdk.h"
#include "platform/ads/fake/FakeFallbackService.h"

TEST(FakeAdsSdkTest, RecordsWhatTheGameAskedAndLoadsOnlyWhenTheTestSaysSo) {
    FakeAdsSdk sdk;
    const AdRequest request = AdRequestBuilder().AddTestDevice("SIMULATOR").Build();
    auto banner = sdk.CreateBanner("banner-unit", AdSize::SmartBanner, AdPosition::Bottom);
    banner->LoadAd(request);
    auto interstitial = sdk.CreateInterstitial("inter-unit");
    interstitial->LoadAd(request);
    sdk.RewardedVideo().Load(request, "reward-unit");

    ASSERT_EQ(sdk.Banners().size(), 1u);
    EXPECT_EQ(sdk.Banners()[0]->UnitId(), "banner-unit");
    EXPECT_EQ(sdk.Banners()[0]->size, AdSize::SmartBanner);
    EXPECT_EQ(sdk.Banners()[0]->position, AdPosition::Bottom);
    EXPECT_EQ(sdk.Banners()[0]->Loads(), std::vector<AdRequest>{request});
    auto record = sdk.LastInterstitial();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->UnitId(), "inter-unit");
    EXPECT_EQ(sdk.Rewarded()->UnitId(), "reward-unit");

    // Asking for a load is not enough; the ad counts as loaded once the test completes the load.
    EXPECT_FALSE(interstitial->IsLoaded());
    record->CompleteLoad();
    EXPECT_TRUE(interstitial->IsLoaded());
    interstitial->Show();
    EXPECT_FALSE(interstitial->IsLoaded());  // one load, one show
    interstitial->Show();
    // The second show had nothing loaded, yet it is counted: the record keeps requests, not
    // successes.
    EXPECT_EQ(record->ShowCount(), 2);

    interstitial->Destroy();
    EXPECT_TRUE(record->Destroyed());
    // Destroy and destruction are separate states. After Destroy the object still exists but
    // ignores a completed load; after the reset it is no longer alive.
    EXPECT_TRUE(record->Alive());
    record->CompleteLoad();
    EXPECT_FALSE(interstitial->IsLoaded());
    interstitial.reset();
    EXPECT_FALSE(record->Alive());

    sdk.SetLoadsCompleteAtOnce(true);
    auto next = sdk.CreateInterstitial("inter-unit");
    next->LoadAd(request);
    EXPECT_TRUE(next->IsLoaded());
    // The list still includes the first interstitial, although its ad object is gone.
    EXPECT_EQ(sdk.Interstitials().size(), 2u);
}

TEST(FakeAdsSdkTest, EventsArriveOnTheThreadTheTestRaisesThemFromAndNotAfterTheAdIsGone) {
    FakeAdsSdk sdk;
    EventLog events;
    RewardedVideoAd& video = sdk.RewardedVideo();
    video.Rewarded().Add([&] { events.Add("rewarded"); });
    video.Closed().Add([&] { events.Add("closed"); });
    std::thread sdkThread([&] {
        sdk.Rewarded()->RaiseRewarded();
        sdk.Rewarded()->RaiseClosed();
    });
    sdkThread.join();
    EXPECT_EQ(events.Entries(), (std::vector<std::string>{"rewarded", "closed"}));
    EXPECT_TRUE(events.AllOffThisThread());

    auto interstitial = sdk.CreateInterstitial("inter-unit");
    interstitial->Closed().Add([&] { events.Add("interstitial closed"); });
    auto record = sdk.LastInterstitial();
    interstitial.reset();
    record->RaiseClosed();
    // The count stays at the two events of the video, so raising on the record of a destroyed ad
    // reached no handler.
    EXPECT_EQ(events.Entries().size(), 2u);
}

TEST(FakeFallbackServiceTest, TheTestDecidesReadinessAndEachShowsResult) {
    FakeFallbackService fallback;
    EXPECT_FALSE(fallback.IsReady("rewardedVideo"));
    fallback.SetReady(true);
    EXPECT_TRUE(fallback.IsReady("rewardedVideo"));
    // Each question is recorded, including the one answered with false.
    EXPECT_EQ(fallback.ReadyQueries(), (std::vector<std::string>{"rewardedVideo", "rewardedVideo"}));

    EXPECT_FALSE(fallback.Finish(AdShowResult::Finished));  // nothing shown yet
    std::vector<AdShowResult> results;
    std::thread::id resultThread;
    fallback.Show("rewardedVideo", [&](AdShowResult r) { results.push_back(r); });
    fallback.Show("rewardedVideo", [&](AdShowResult r) {
        results.push_back(r);
        resultThread = std::this_thread::get_id();
    });
    EXPECT_EQ(fallback.Waiting(), 2u);
    // Finish settles the oldest waiting show, so Skipped goes to the first and Finished to the
    // second. Only the second callback notes its thread, and the match with otherId below confirms
    // this order.
    EXPECT_TRUE(fallback.Finish(AdShowResult::Skipped));
    std::thread other([&] { fallback.Finish(AdShowResult::Finished); });
    const auto otherId = other.get_id();
    other.join();
    EXPECT_EQ(results, (std::vector<AdShowResult>{AdShowResult::Skipped, AdShowResult::Finished}));
    EXPECT_EQ(resultThread, otherId);
    // Finished shows stay in the history; just the waiting count drops to 0.
    EXPECT_EQ(fallback.Shows().size(), 2u);
    EXPECT_EQ(fallback.Waiting(), 0u);
}
