// Interstitials through the ad controller: shown at scene-loading moments no more often
// than the cool-down of unscaled time allows, and requested again once closed.
#include <gtest/gtest.h>

#include <vector>

#include "AdsHarness.h"

using Ads::MarletController;
using Ads::ShowResult;
using adstest::AdsHarness;
using adstest::Outcome;

namespace {

// The player closes the interstitial on screen; the next frame requests a new one.
void CloseShownInterstitial(AdsHarness& h) {
    // The ad on screen is the one created last, because the controller asks for another only after
    // a close. Called with nothing on screen, this would close an ad that is merely loaded.
    h.sdk.LastInterstitial()->RaiseClosed();
    h.Step();
}

TEST(InterstitialTest, MomentsFiveSecondsApartShowOneAndAMomentTwentyFiveSecondsOnShowsTheNext) {
    // The second round freezes game time. A cool-down counted in scaled time would not run out
    // there, so the same expectations at scale 0 prove that unscaled time is used.
    for (const float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        AdsHarness h;
        MarletController* c = AdsHarness::MakeController();
        h.Step();
        h.engine.SetTimeScale(timeScale);
        // Both clocks are read after the scale is set, so the ratio checked at the end covers only
        // time that ran at that scale.
        const double start = h.engine.clock.unscaledTime;
        const double gameStart = h.engine.clock.time;

        EXPECT_FALSE(c->AdOnScreen());
        MarletController::SceneLoading();  // the first moment after launch shows at once
        EXPECT_EQ(h.InterstitialShows(), 1);
        // timeout() is true when an interstitial may be shown and false while the cool-down runs,
        // so it turns false with the show itself.
        EXPECT_FALSE(c->timeout());
        h.Step();
        EXPECT_TRUE(c->AdOnScreen()) << "until the close is known";
        CloseShownInterstitial(h);
        EXPECT_FALSE(c->AdOnScreen());
        ASSERT_EQ(h.sdk.Interstitials().size(), 2u) << "a new one is requested after the close";
        EXPECT_TRUE(h.sdk.Interstitials()[0]->Destroyed());
        EXPECT_TRUE(c->interstitial()->IsLoaded());

        // StepFor takes a duration, and the frames above have already used part of the 5 s.
        // Subtracting the elapsed time makes the moment fall 5 s after start instead of 5 s after
        // the close.
        h.StepFor(5 - (h.engine.clock.unscaledTime - start));
        MarletController::SceneLoading();
        EXPECT_EQ(h.InterstitialShows(), 1) << "still cooling down at 5 s";

        // timeoutAds keeps its default here, which has to lie between 5 s and 25 s for both checks
        // to hold.
        h.StepFor(25 - (h.engine.clock.unscaledTime - start));
        MarletController::SceneLoading();
        EXPECT_EQ(h.InterstitialShows(), 2) << "the next one at 25 s";
        EXPECT_EQ(c->InterstitialsShown(), 2);
        // At scale 1 both clocks advanced equally; at scale 0 game time must not have moved at
        // all.
        EXPECT_DOUBLE_EQ(h.engine.clock.time - gameStart, (h.engine.clock.unscaledTime - start) * timeScale);
    }
}

TEST(InterstitialTest, TheCoolDownEndsAfterTimeoutAdsSecondsOfUnscaledTime) {
    struct Case {
        float timeoutAds;
        double later;  // seconds after the first show
        bool shows;
    };
    // Each limit is tried 0.1 s before and 0.1 s after it runs out. The 3 s pair shows that the
    // limit is read from the field and is not fixed at 20 s.
    const std::vector<Case> cases = {{20, 19.9, false}, {20, 20.1, true}, {3, 2.9, false}, {3, 3.1, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "timeoutAds " << k.timeoutAds << ", " << k.later << " s later");
        AdsHarness h;
        MarletController* c = AdsHarness::MakeController();
        c->timeoutAds = k.timeoutAds;
        h.Step();
        h.engine.SetTimeScale(0);
        const double shownAt = h.engine.clock.unscaledTime;
        MarletController::SceneLoading();
        CloseShownInterstitial(h);
        // The cool-down counts from the show, so the frame spent on closing is taken off. For 3.1
        // the wait is 3.1 s less that frame.
        h.StepFor(k.later - (h.engine.clock.unscaledTime - shownAt));
        MarletController::SceneLoading();
        EXPECT_EQ(h.InterstitialShows(), k.shows ? 2 : 1);
        EXPECT_FALSE(c->timeout()) << (k.shows ? "the new show starts the cool-down again" : "still cooling down");
    }
}

TEST(InterstitialTest, AMomentWithoutALoadedAdShowsNothingAndStartsNoCoolDown) {
    AdsHarness h(/*loadsAtOnce=*/false);
    MarletController* c = AdsHarness::MakeController();
    h.Step();
    MarletController::SceneLoading();
    EXPECT_EQ(h.InterstitialShows(), 0);
    // Still true: a moment that shows nothing must not use up the cool-down, or the ad that loads
    // later would be held back.
    EXPECT_TRUE(c->timeout());
    h.Step(60);
    EXPECT_EQ(h.sdk.Interstitials().size(), 1u) << "no request without a show";

    h.sdk.LastInterstitial()->CompleteLoad();
    MarletController::SceneLoading();
    EXPECT_EQ(h.InterstitialShows(), 1);
    EXPECT_FALSE(c->timeout());

    // The next request comes only once the shown one is closed, with a fresh request.
    h.Step(60);
    EXPECT_EQ(h.sdk.Interstitials().size(), 1u);
    CloseShownInterstitial(h);
    ASSERT_EQ(h.sdk.Interstitials().size(), 2u);
    // The new ad must use the controller's unit id and must have been loaded exactly once, as the
    // expected list has one request.
    EXPECT_EQ(h.sdk.LastInterstitial()->UnitId(), c->interId);
    EXPECT_EQ(h.sdk.LastInterstitial()->Loads(), std::vector<AdRequest>{c->BuildRequest()});
    // A close raised again by the old ad changes nothing.
    h.sdk.Interstitials()[0]->RaiseClosed();
    // Gives the controller a frame in which a repeated close could still lead to a third ad.
    h.Step();
    EXPECT_EQ(h.sdk.Interstitials().size(), 2u);
}

TEST(InterstitialTest, ShowIgnoresTheCoolDownAndShowAfterWaitsUnscaledSeconds) {
    AdsHarness h;
    MarletController* c = AdsHarness::MakeController();
    h.Step();
    h.engine.SetTimeScale(0);
    MarletController::SceneLoading();
    CloseShownInterstitial(h);
    // The cool-down has to be running here, otherwise the direct show below would prove nothing
    // about ignoring it.
    ASSERT_FALSE(c->timeout());

    c->Show();  // a direct show does not ask the cool-down
    EXPECT_EQ(h.InterstitialShows(), 2);
    CloseShownInterstitial(h);

    c->Show(3.0f);
    // 2.9 s and then 0.2 s make 3.1 s, just past the delay. The time scale is still 0, so a delay
    // in game time would not end.
    h.StepFor(2.9);
    EXPECT_EQ(h.InterstitialShows(), 2) << "not before 3 s of unscaled time";
    h.StepFor(0.2);
    EXPECT_EQ(h.InterstitialShows(), 3);
    CloseShownInterstitial(h);

    c->Show(0.0f);
    // No frame runs between the call and this check, so a zero delay has to show inside the call.
    EXPECT_EQ(h.InterstitialShows(), 4) << "no delay: at once";
}

TEST(InterstitialTest, DisableAdsTakesBannerAndInterstitialDownAndRewardedGoesOn) {
    AdsHarness h;
    MarletController* c = AdsHarness::MakeController();
    h.Step();
    ASSERT_TRUE(c->BannerUp());
    MarletController::DisableAds();
    EXPECT_TRUE(h.sdk.Banners()[0]->Destroyed());
    EXPECT_TRUE(h.sdk.Interstitials()[0]->Destroyed());
    EXPECT_EQ(c->bannerView(), nullptr);
    EXPECT_EQ(c->interstitial(), nullptr);
    EXPECT_FALSE(c->BannerUp());
    // Both ways to an interstitial are tried, the scene moment and the direct show, and the frame
    // after them would bring out a show that was put off.
    MarletController::SceneLoading();
    c->Show();
    h.Step();
    EXPECT_EQ(h.InterstitialShows(), 0);

    std::vector<Outcome> got;
    MarletController::ShowReward(h.Recorder(got));
    h.sdk.Rewarded()->RaiseRewarded();
    h.sdk.Rewarded()->RaiseClosed();
    h.Step();
    EXPECT_EQ(AdsHarness::Results(got), std::vector<ShowResult>{ShowResult::Finished});
    // The banner and the interstitial are already null here, so the second call has to cope with
    // having nothing to destroy. The count below also shows that no new banner was requested.
    MarletController::DisableAds();  // a second time changes nothing
    EXPECT_EQ(h.sdk.Banners().size(), 1u);
}

}  // namespace
