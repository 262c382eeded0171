// Rewarded video through the ad controller: what the caller's callback receives, when,
// and what is requested next.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AdsHarness.h"
#include "platform/engine/Log.h"

using Ads::MarletController;
using Ads::ShowResult;
using adstest::AdsHarness;
using adstest::Outcome;

namespace {

class RewardedShowTest : public ::testing::Test, public AdsHarness {
protected:
    RewardedShowTest() {
        controller = MakeController();
        Step();  // Start: banner, interstitial and rewarded video are requested
    }
    // One rewarded ad object serves the whole test and is loaded again after a show, unlike
    // interstitials, which are replaced. Its counters therefore keep growing, and the tests
    // compare them with a value taken before.
    FakeAd& video() { return *sdk.Rewarded(); }
    std::size_t RewardedLoads() { return video().Loads().size(); }

    MarletController* controller = nullptr;
};

TEST_F(RewardedShowTest, TheOutcomeFollowsTheEventsTheSdkRaised) {
    enum class Ev { Rewarded, Closed };
    struct Case {
        const char* name;
        std::vector<Ev> events;
        std::vector<ShowResult> expected;
    };
    // A close does not settle the outcome at once: a reward raised after it in the same frame
    // still gives Finished. The row without events stays last, as its show is left waiting.
    const std::vector<Case> cases = {
        {"reward then close", {Ev::Rewarded, Ev::Closed}, {ShowResult::Finished}},
        {"close alone", {Ev::Closed}, {ShowResult::Skipped}},
        {"close then reward in one frame", {Ev::Closed, Ev::Rewarded}, {ShowResult::Finished}},
        {"reward twice, close twice", {Ev::Rewarded, Ev::Rewarded, Ev::Closed, Ev::Closed}, {ShowResult::Finished}},
        {"no event at all", {}, {}},
    };
    for (const Case& c : cases) {
        // The cases share one controller, so each relies on the one before to leave a loaded
        // video.
        ASSERT_TRUE(MarletController::isRewardLoaded()) << c.name;
        const int showsBefore = video().ShowCount();
        const std::size_t loadsBefore = RewardedLoads();
        std::vector<Outcome> got;
        MarletController::ShowReward(Recorder(got));
        EXPECT_EQ(video().ShowCount(), showsBefore + 1) << c.name;
        Step();
        EXPECT_TRUE(got.empty()) << c.name << ": nothing is known yet";
        EXPECT_TRUE(controller->AdOnScreen()) << c.name;
        for (Ev e : c.events) e == Ev::Rewarded ? video().RaiseRewarded() : video().RaiseClosed();
        EXPECT_TRUE(got.empty()) << c.name << ": the callback runs in a frame, not inside the SDK's event";
        // frameCount still names the last frame run, so the first of the five steps below is this
        // number plus one.
        const std::uint64_t frame = engine.clock.frameCount + 1;
        Step(5);
        // Skipped for the row without events, where these late ones would be the first and would
        // give the waiting show an outcome.
        if (!c.expected.empty()) {
            // Events of the same show that come after the outcome was delivered are dropped.
            video().RaiseRewarded();
            video().RaiseClosed();
            Step(5);
        }
        EXPECT_EQ(Results(got), c.expected) << c.name;
        // The two must change together: while nothing was delivered the ad still counts as on
        // screen, and once the callback ran it does not.
        EXPECT_EQ(controller->AdOnScreen(), got.empty()) << c.name << ": covers the game until its outcome";
        if (!got.empty()) {
            EXPECT_EQ(got[0].frame, frame) << c.name << ": in the first frame after the event";
            EXPECT_TRUE(got[0].afterDraw) << c.name << ": at the end of the frame";
            EXPECT_EQ(RewardedLoads(), loadsBefore + 1) << c.name << ": the next video is requested";
        } else {
            EXPECT_TRUE(controller->IsRoutineRunning(MarletController::kDispatchRoutine))
                << c.name << ": still waiting";
            // The next video is requested along with the outcome, so a show still waiting must not
            // have asked for one.
            EXPECT_EQ(RewardedLoads(), loadsBefore) << c.name;
            video().CompleteLoad();  // the next case needs a loaded video
        }
        EXPECT_EQ(video().UnitId(), controller->rewardId) << c.name;
    }
    // The show without an outcome counts as well, which makes five for the five rows.
    EXPECT_EQ(controller->RewardedShown(), static_cast<int>(cases.size()));
}

TEST_F(RewardedShowTest, NothingLoadedFailsAtTheEndOfTheFrameOfTheCallAndRequestsANewVideo) {
    // The fixture's video is loaded already and stays so. Only the request made after the warm-up
    // show stays pending, which leaves the controller with nothing to show.
    sdk.SetLoadsCompleteAtOnce(false);
    std::vector<Outcome> warmup;
    MarletController::ShowReward(Recorder(warmup));  // uses the loaded video up
    video().RaiseClosed();
    Step();
    ASSERT_EQ(Results(warmup), std::vector<ShowResult>{ShowResult::Skipped});
    ASSERT_FALSE(MarletController::isRewardLoaded());

    // The call comes during a frame's updates, as a button's reaction would.
    std::vector<Outcome> got;
    std::uint64_t callFrame = 0;
    // callFrame doubles as the mark that the call was made: zero means not yet, so the hook calls
    // ShowReward in one frame only.
    Subscription hook = engine.AddFrameHook(FramePhase::AfterUpdate, [&] {
        if (callFrame) return;
        callFrame = engine.clock.frameCount;
        MarletController::ShowReward(Recorder(got));
        EXPECT_TRUE(got.empty()) << "not inside the call";
    });
    const std::size_t loadsBefore = RewardedLoads();
    const int showsBefore = video().ShowCount();
    Step();
    hook.Dispose();
    ASSERT_EQ(Results(got), std::vector<ShowResult>{ShowResult::Failed});
    // A failure needs no SDK event, so it arrives at the end of the very frame of the call, not in
    // the next one as a played video's outcome does.
    EXPECT_EQ(got[0].frame, callFrame);
    EXPECT_TRUE(got[0].afterDraw);
    EXPECT_TRUE(got[0].onMainThread);
    EXPECT_EQ(video().ShowCount(), showsBefore) << "nothing to show";
    // A show that failed asks for a video too, so a later one can succeed.
    EXPECT_EQ(RewardedLoads(), loadsBefore + 1);

    // An SDK event that arrives now (from the earlier show) reaches nobody.
    video().RaiseRewarded();
    // The loaded video's callback was already called and the failed show has ended, so both counts
    // below must stay at one.
    video().RaiseClosed();
    Step(3);
    EXPECT_EQ(got.size(), 1u);
    EXPECT_EQ(warmup.size(), 1u);
}

// A second ShowReward while the first one waits: one routine, one call, to the newer
// caller; the older one is superseded and never called.
TEST_F(RewardedShowTest, ASecondShowWhileTheFirstWaitsCallsOnlyTheNewerCallbackOnce) {
    struct Case {
        const char* name;
        bool loadedForSecond;  // a video is there again for the second show
        std::vector<ShowResult> second;
    };
    const std::vector<Case> cases = {
        {"second finds nothing loaded", false, {ShowResult::Failed}},
        {"second shows a video too", true, {ShowResult::Finished}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(MarletController::isRewardLoaded()) << c.name;
        std::vector<Outcome> first, second;
        MarletController::ShowReward(Recorder(first));
        Step();
        // The first show used the video up, and a new one is requested only with an outcome, so
        // the test has to load it by hand for the second show.
        if (c.loadedForSecond) video().CompleteLoad();
        MarletController::ShowReward(Recorder(second));
        // Raised in both rows. Where the second show found nothing, these events belong to the
        // first one's video and must not turn Failed into Finished.
        video().RaiseRewarded();
        video().RaiseClosed();
        Step(10);
        EXPECT_TRUE(first.empty()) << c.name;
        EXPECT_EQ(Results(second), c.second) << c.name;
        // Replacing the waiting show must not leave a second routine behind that would wait for an
        // event without end.
        EXPECT_FALSE(controller->IsRoutineRunning(MarletController::kDispatchRoutine)) << c.name;
        video().CompleteLoad();
    }
}

TEST_F(RewardedShowTest, ACallbackThatStartsTheNextShowGetsItsOwnSingleOutcome) {
    std::vector<Outcome> got;
    int calls = 0;
    // The function captures itself by reference in order to pass itself on, so it has to live
    // until the last outcome. The two true values are filled in, not measured; only the results
    // are compared.
    std::function<void(ShowResult)> chain = [&](ShowResult r) {
        got.push_back({r, engine.clock.frameCount, true, true});
        // Only the first call starts another show, which ends the chain after two.
        if (++calls == 1) MarletController::ShowReward(chain);  // the video was requested again already
    };
    MarletController::ShowReward(chain);
    video().RaiseRewarded();
    video().RaiseClosed();
    Step();
    // The second show began inside the first callback, yet one frame gives one result: the reward
    // and close already used must not count for the new show as well.
    ASSERT_EQ(Results(got), std::vector<ShowResult>{ShowResult::Finished});
    EXPECT_TRUE(controller->IsRoutineRunning(MarletController::kDispatchRoutine));
    EXPECT_EQ(video().ShowCount(), 2);
    // A close alone gives Skipped, which tells the second outcome apart from a repeat of the
    // first.
    video().RaiseClosed();
    Step(3);
    EXPECT_EQ(Results(got), (std::vector<ShowResult>{ShowResult::Finished, ShowResult::Skipped}));
}

TEST_F(RewardedShowTest, ALateEventAfterTheControllerIsGoneIsDropped) {
    std::vector<Outcome> got;
    MarletController::ShowReward(Recorder(got));
    Step();
    Destroy(controller->gameObject());
    // The object is gone only after this frame, and its handlers with it, so the events below are
    // raised with nobody subscribed.
    Step();
    EXPECT_EQ(MarletController::Instance(), nullptr);
    EXPECT_EQ(video().Rewarded().HandlerCount(), 0u) << "the controller's handlers went with it";
    EXPECT_EQ(video().Closed().HandlerCount(), 0u);
    video().RaiseRewarded();
    video().RaiseClosed();
    // Frames go on after the events, so an outcome kept somewhere for later delivery would still
    // show up in got.
    Step(3);
    EXPECT_TRUE(got.empty());
}

}  // namespace
