// The SDK raises its rewarded-video events on a thread of its own while the game's main
// thread runs frames. These tests run the two at the same time with a real thread; the CI
// runs them under ThreadSanitizer as well (.ci/checks/tsan.sh).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

#include "AdsHarness.h"

using Ads::MarletController;
using Ads::ShowResult;
using adstest::AdsHarness;
using adstest::Outcome;

namespace {

// Spins (yielding, never sleeping) until cond holds; false after a generous number of
// tries, so a broken hand-over fails the test instead of hanging it.
template <class Cond> bool SpinUntil(Cond cond) {
    for (long i = 0; i < 50'000'000L; ++i) {
        if (cond()) return true;
        std::this_thread::yield();
    }
    return false;
}

class SdkThreadTest : public ::testing::Test, public AdsHarness {
protected:
    SdkThreadTest() {
        controller = MakeController();
        Step();
    }
    MarletController* controller = nullptr;
};

TEST_F(SdkThreadTest, OutcomesRaisedOnTheSdkThreadReachTheCallbackOnTheMainThreadOnce) {
    struct Round {
        bool rewarded;
        ShowResult expected;
    };
    const std::vector<Round> rounds = {{true, ShowResult::Finished}, {false, ShowResult::Skipped},
                                       {true, ShowResult::Finished}, {true, ShowResult::Finished},
                                       {false, ShowResult::Skipped}, {false, ShowResult::Skipped},
                                       {true, ShowResult::Finished}, {false, ShowResult::Skipped}};
    std::atomic<int> go{-1};  // the round the SDK thread may raise now
    std::atomic<int> raised{-1};
    std::atomic<bool> quit{false};
    FakeAd& video = *sdk.Rewarded();
    std::thread sdkThread([&] {
        for (int r = 0; r < static_cast<int>(rounds.size()); ++r) {
            if (!SpinUntil([&] { return quit || go.load() == r; }) || quit) return;
            if (rounds[r].rewarded) video.RaiseRewarded();
            video.RaiseClosed();
            raised = r;
        }
    });
    for (int r = 0; r < static_cast<int>(rounds.size()); ++r) {
        SCOPED_TRACE(r);
        EXPECT_TRUE(MarletController::isRewardLoaded());
        std::vector<Outcome> got;
        MarletController::ShowReward(Recorder(got));
        go = r;  // the SDK thread raises while this thread runs frames
        bool sawRaise = false;
        for (long i = 0; i < 1'000'000L && got.empty(); ++i) {
            Step();
            if (raised.load() == r && std::exchange(sawRaise, true)) break;  // a frame after the raise
        }
        Step(3);
        EXPECT_EQ(Results(got), std::vector<ShowResult>{rounds[r].expected});
        if (got.empty()) break;
        EXPECT_TRUE(got[0].onMainThread);
        EXPECT_TRUE(got[0].afterDraw);
    }
    quit = true;
    sdkThread.join();
}

TEST_F(SdkThreadTest, EventsRaisedWhileTheControllerIsDestroyedReachNobody) {
    FakeAd& video = *sdk.Rewarded();
    std::atomic<bool> stop{false};
    std::atomic<long> raises{0};
    std::thread sdkThread([&] {
        while (!stop) {
            video.RaiseRewarded();
            video.RaiseClosed();
            ++raises;
        }
    });
    std::vector<Outcome> got;
    const long raisesBeforeShow = raises.load();
    MarletController::ShowReward(Recorder(got));
    // A whole pair (rewarded, closed) comes after the show began.
    EXPECT_TRUE(SpinUntil([&] { return raises.load() > raisesBeforeShow + 2; }));
    Step();
    EXPECT_EQ(Results(got), std::vector<ShowResult>{ShowResult::Finished});

    MarletController::ShowReward(Recorder(got));  // waits again while the events keep coming
    Destroy(controller->gameObject());
    Step();  // the destruction is after the frame's updates, before its end
    const long raisesAtDestroy = raises.load();
    EXPECT_TRUE(SpinUntil([&] { return raises.load() > raisesAtDestroy + 10; }));
    Step(5);
    stop = true;
    sdkThread.join();
    EXPECT_EQ(got.size(), 1u) << "the second show went with the controller";
    EXPECT_EQ(MarletController::Instance(), nullptr);
    EXPECT_EQ(video.Rewarded().HandlerCount(), 0u);
}

}  // namespace
