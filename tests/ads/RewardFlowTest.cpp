// The rewarded-ad flow: a request for a named reward through the ad controller, the
// fallback service or test mode, and what comes out on the grant stream, the toast and
// the analytics.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "AdsHarness.h"
#include "ads/KAdsReward.h"
#include "platform/ads/fake/FakeFallbackService.h"
#include "platform/analytics/recording/RecordingSink.h"
#include "platform/device/fake/FakeDevice.h"
#include "platform/store/memory/MemoryStore.h"
#include "services/KSound.h"
#include "uikit/KToast.h"
#include "uikit/KitScene.h"

using adstest::AdsHarness;

namespace {

// The expected toast texts are compared whole with what KToast shows, the first under en_US and
// the second under ru_RU.
constexpr const char* kFailedEn = "Failed to load the video. Check internet connection";
constexpr const char* kFailedRu = "Не удалось загрузить видео. Проверьте соединение с интернетом";

// What the grant stream said, and where.
struct Grant {
    bool granted;
    std::string name;
    bool insideRequest;  // before BtnShowReward returned
    bool onMainThread;
    // Comparing all four fields means that an expected list also fixes when and on which thread a
    // grant arrives, besides its name and result.
    bool operator==(const Grant&) const = default;
};
// Used by gtest in failure messages. A grant made inside the call on the main thread prints as (1,
// reward_ads, inside).
std::ostream& operator<<(std::ostream& os, const Grant& g) {
    return os << "(" << g.granted << ", " << g.name << (g.insideRequest ? ", inside" : "")
              << (g.onMainThread ? "" : ", OFF the main thread") << ")";
}

// The defaults describe the plain case of a loaded controller video, no fallback ad and English.
// Rows name only what differs, and designated initializers must keep the order of these fields.
struct RunSetup {
    bool testMode = false;
    bool primaryLoaded = true;
    bool fallbackReady = false;
    const char* locale = "en_US";
};

// One engine run with an ad controller, the scripted fallback, a device, a recording
// analytics sink and a KAdsReward in the scene.
class RewardRun : public AdsHarness {
public:
    // The host services and the sink are put in place before the controller and KAdsReward are
    // created, so the first frame already runs with them.
    explicit RewardRun(const RunSetup& s) {
        Host::Get().store = &store;
        Host::Get().adsFallback = &fallback;
        Host::Get().device = &device;
        Analytics::SetSink(analytics);
        device.systemLocales = {s.locale};
        fallback.SetReady(s.fallbackReady);
        MakeController();
        reward = GameObject::Create("Reward")->AddComponent<KAdsReward>();
        reward->isTestMode = s.testMode;
        Step();  // the controller asks for its ads; loads complete at once
        // This has to follow the frame above: the load completes there, so a video expired earlier
        // would be loaded again.
        if (!s.primaryLoaded) video().Expire();
        KSound::RecordPlayed(true);
        const std::thread::id main = std::this_thread::get_id();
        // The thread id is captured by value because the local is gone once the constructor
        // returns, while the handler goes on running.
        link = KAdsReward::eventReward().Subscribe([this, main](const KAdsReward::Reward& r) {
            grants.push_back({r.first, r.second, inRequest, std::this_thread::get_id() == main});
        });
    }
    // The recording switch is static and outlasts this object, so it is turned off again for
    // whatever runs next in the process.
    ~RewardRun() { KSound::RecordPlayed(false); }

    FakeAd& video() { return *sdk.Rewarded(); }
    // The flag is up only while BtnShowReward runs. A grant published within the call is recorded
    // with insideRequest true, one from a later frame with false.
    void Request(const std::string& name) {
        inRequest = true;
        reward->BtnShowReward(name);
        inRequest = false;
    }
    // The fallback service ends its oldest show from a thread of its own, as the desktop's does.
    void FallbackEndsOnItsThread(AdShowResult result) {
        std::thread worker([this, result] { ASSERT_TRUE(fallback.Finish(result)); });
        // Joining first means that Finish has returned before the caller goes on, so checks and
        // frames after this call do not race with the worker.
        worker.join();
    }
    // Flattens the parameters of the "ads" events to key=value strings such as
    // reward=reward_ads_True. std::get throws if a parameter holds something other than a string,
    // so such an event fails the test.
    std::vector<std::string> AnalyticsRewards() const {
        std::vector<std::string> out;
        for (const RecordedEvent& e : analytics->Events()) {
            if (e.name != "ads") continue;
            for (const AnalyticsParam& p : e.params) out.push_back(p.key + "=" + std::get<std::string>(p.value));
        }
        return out;
    }

    MemoryStore store;
    FakeFallbackService fallback;
    FakeDevice device;
    std::shared_ptr<RecordingSink> analytics = std::make_shared<RecordingSink>();
    KAdsReward* reward = nullptr;
    std::vector<Grant> grants;
    bool inRequest = false;
    // Members are destroyed in reverse order, so this goes first. Declared above grants, it would
    // outlive the vector its handler writes to.
    Subscription link;
};

TEST(RewardFlowTest, EachWayOfGettingARewardPublishesWhatTheAdSaid) {
    using Script = std::function<void(RewardRun&)>;
    // An empty toast means that none may be shown. primaryShows counts only the shows made by the
    // script, and fallbackShows lists the placements in order.
    struct Case {
        const char* name;
        RunSetup setup;
        Script script;
        std::vector<Grant> grants;
        std::optional<std::string> toast;
        int primaryShows;
        std::vector<std::string> fallbackShows;
    };
    // The reward comes before the close, as for a video watched to the end, and the frames after
    // it carry the outcome to the grant stream.
    const auto finished = [](RewardRun& r) {
        r.Request("continue_game");
        r.Step();
        r.video().RaiseRewarded();
        r.video().RaiseClosed();
        r.Step(2);
    };
    // The two services differ on a skip: the controller's skipped video publishes a grant with
    // false, while a skipped fallback ad publishes nothing. A failed show publishes nothing on
    // either side.
    const std::vector<Case> cases{
        {"test mode, an ad loaded: no ad, granted inside the call",
         {.testMode = true, .fallbackReady = true},
         [](RewardRun& r) { r.Request("reward_ads"); },
         {{true, "reward_ads", true, true}},
         KAdsReward::kTestToast,
         0,
         {}},
        {"test mode, nothing loaded anywhere",
         {.testMode = true, .primaryLoaded = false},
         [](RewardRun& r) { r.Request("reward_ads"); },
         {{true, "reward_ads", true, true}},
         KAdsReward::kTestToast,
         0,
         {}},
        {"primary finished", {}, finished, {{true, "continue_game", false, true}}, std::nullopt, 1, {}},
        {"primary skipped",
         {},
         [](RewardRun& r) {
             // A close without a reward before it is a skip, and the stream carries it with
             // granted false.
             r.Request("continue_game");
             r.Step();
             r.video().RaiseClosed();
             r.Step(2);
         },
         {{false, "continue_game", false, true}},
         std::nullopt,
         1,
         {}},
        {"primary failed: the loaded video ran out before the show",
         {.fallbackReady = true},
         [](RewardRun& r) {
             // The video answers one more query as loaded, which sends the request to the
             // controller, and is gone when the show is tried. The ready fallback is not asked
             // after that, and no toast appears.
             r.video().ExpireAfterNextQuery();
             r.Request("continue_game");
             r.Step(3);
         },
         {},
         std::nullopt,
         0,
         {}},
        {"fallback finished, on its own thread",
         {.primaryLoaded = false, .fallbackReady = true},
         [](RewardRun& r) {
             r.Request("reward_ads");
             r.Step();
             r.FallbackEndsOnItsThread(AdShowResult::Finished);
             // The worker has already been joined, so an empty list here means that the result is
             // held for a frame, not that it is still on its way.
             EXPECT_TRUE(r.grants.empty()) << "the result waits for the main thread";
             r.Step(2);
         },
         {{true, "reward_ads", false, true}},
         std::nullopt,
         0,
         {"rewardedVideo"}},
        {"fallback skipped",
         {.primaryLoaded = false, .fallbackReady = true},
         [](RewardRun& r) {
             // No frame runs between the request and its end, so the result is already waiting
             // when the first of the three frames starts.
             r.Request("reward_ads");
             r.FallbackEndsOnItsThread(AdShowResult::Skipped);
             r.Step(3);
         },
         {},
         std::nullopt,
         0,
         {"rewardedVideo"}},
        {"fallback failed",
         {.primaryLoaded = false, .fallbackReady = true},
         [](RewardRun& r) {
             // A fallback show that fails brings no toast, which is kept for a request that finds
             // no ad to show.
             r.Request("reward_ads");
             r.FallbackEndsOnItsThread(AdShowResult::Failed);
             r.Step(3);
         },
         {},
         std::nullopt,
         0,
         {"rewardedVideo"}},
        {"none available, English",
         {.primaryLoaded = false},
         [](RewardRun& r) {
             // With neither service ready the request ends in the toast alone. The frames that
             // follow would reveal a late grant.
             r.Request("continue_game");
             r.Step(3);
         },
         {},
         kFailedEn,
         0,
         {}},
        {"none available, Russian",
         {.primaryLoaded = false, .locale = "ru_RU"},
         [](RewardRun& r) {
             r.Request("continue_game");
             r.Step(3);
         },
         {},
         kFailedRu,
         0,
         {}},
        {"a second request drops the first (primary, then fallback)",
         {.fallbackReady = true},
         [](RewardRun& r) {
             // Both ads are shown, so the row counts one show on each side, but only the newer
             // name may reach the stream.
             r.Request("continue_game");  // the controller's video
             r.Step();
             r.Request("reward_ads");  // the video is in use: the fallback's
             r.Step();
             r.video().RaiseRewarded();  // the first one's ad ends: too late
             r.video().RaiseClosed();
             r.Step(2);
             r.FallbackEndsOnItsThread(AdShowResult::Finished);
             r.Step(2);
         },
         {{true, "reward_ads", false, true}},
         std::nullopt,
         1,
         {"rewardedVideo"}},
        {"a second request drops the first (fallback, then primary)",
         {.primaryLoaded = false, .fallbackReady = true},
         [](RewardRun& r) {
             r.Request("reward_ads");  // the fallback's
             r.Step();
             // The controller's video is back, and the next request takes it although the fallback
             // is set ready, so the controller comes first.
             r.video().CompleteLoad();
             r.Request("continue_game");                         // the controller's video
             r.FallbackEndsOnItsThread(AdShowResult::Finished);  // the first one's ad ends: too late
             r.Step(2);
             // A close without a reward makes the second request a skip. If the late Finished from
             // the fallback were credited to it, the grant would read true instead of false.
             r.video().RaiseClosed();
             r.Step(2);
         },
         {{false, "continue_game", false, true}},
         std::nullopt,
         1,
         {"rewardedVideo"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RewardRun run(c.setup);
        // Shows are counted as a difference, so only those caused by the script are compared.
        const int showsBefore = run.video().ShowCount();
        c.script(run);
        EXPECT_EQ(run.grants, c.grants);
        EXPECT_EQ(KToast::ShownText(), c.toast);
        EXPECT_EQ(run.video().ShowCount() - showsBefore, c.primaryShows);
        EXPECT_EQ(run.fallback.Shows(), c.fallbackShows);
        std::vector<std::string> analytics;
        // The expected report is derived from the expected grants: {false, "continue_game"}
        // becomes reward=continue_game_False. A row without grants therefore also demands that
        // nothing is reported.
        for (const Grant& g : c.grants) analytics.push_back("reward=" + g.name + (g.granted ? "_True" : "_False"));
        EXPECT_EQ(run.AnalyticsRewards(), analytics);
        int taps = 0;
        // The comparison adds 1 for a match and 0 otherwise. The check asks for at least one
        // because some scripts make two requests.
        for (const std::string& clip : KSound::TakePlayed()) taps += clip == KSound::TAP_CLIP_NAME;
        EXPECT_GE(taps, 1) << "a request plays the tap sound";
    }
}

}  // namespace

namespace {

// The analytics report belongs to the component: a scene loaded again brings a new
// KAdsReward, and each outcome is still reported once.
TEST(RewardFlowTest, EachOutcomeIsReportedOnceHoweverOftenTheSceneWasLoaded) {
    // Test mode grants inside the call, so no ad has to be played to produce an outcome.
    RewardRun run({.testMode = true});
    run.engine.RegisterScene("game",
                             [] { GameObject::Create("Reward")->AddComponent<KAdsReward>()->isTestMode = true; });
    // The component from the constructor and those of the earlier loads are replaced in turn. A
    // handler left behind by one of them would repeat the report below.
    for (int load = 0; load < 3; ++load) {
        run.engine.LoadScene("game");
        run.Step();
    }
    // The pointer kept in run.reward belongs to the first component, which the loads have
    // replaced, so the current one is asked for.
    KAdsReward* now = KAdsReward::Inst();
    ASSERT_NE(now, nullptr);
    now->BtnShowReward("reward_ads");
    EXPECT_EQ(run.AnalyticsRewards(), std::vector<std::string>{"reward=reward_ads_True"});

    // Without a KAdsReward in the scene nothing reports the grants any more.
    run.engine.RegisterScene("empty", [] {});
    run.engine.LoadScene("empty");
    run.Step();
    EXPECT_EQ(KAdsReward::Inst(), nullptr);
    EXPECT_EQ(run.AnalyticsRewards().size(), 1u);
}

}  // namespace

namespace {

// A player taps a reward button (through the real pointer path) while no ad is there: the
// toast says so, takes no touch, and a second tap on the button below it asks again and
// shows the toast afresh.
class RewardButtonTest : public kittest::KitScene {
protected:
    // No ad controller is made here, so a request can be served only by the fallback, which is not
    // set ready until the second tap.
    RewardButtonTest() {
        Host::Get().adsFallback = &fallback;
        Host::Get().device = &device;
        reward = GameObject::Create("Reward")->AddComponent<KAdsReward>();
        KButton::onClick()
            .Subscribe([this](const KButton::Click& c) {
                // The button's name and the reward's name differ: a click on continue_for_ads
                // requests continue_game, and other buttons are ignored.
                if (c.first == "continue_for_ads") reward->BtnShowReward("continue_game");
            })
            .Detach();
        KAdsReward::eventReward().Subscribe([this](const KAdsReward::Reward& r) { grants.push_back(r); }).Detach();
    }
    FakeFallbackService fallback;
    FakeDevice device;
    KAdsReward* reward = nullptr;
    std::vector<KAdsReward::Reward> grants;
};

TEST_F(RewardButtonTest, ATapWithNoAdShowsTheToastAndTheButtonBelowItStillWorks) {
    device.systemLocales = {"ru_RU"};
    // The position matters: outside the band the second tap would not pass through the toast and
    // would prove nothing about touches.
    KButton* button = MakeButton("continue_for_ads", {540, 346});  // inside the toast's band
    Step();
    Tap(*button->gameObject());
    EXPECT_EQ(KToast::ShownText(), kFailedRu);
    // These frames must take less than the toast's 2 s, otherwise it would be gone before the
    // second tap.
    Step(60);
    fallback.SetReady(true);
    Tap(*button->gameObject());  // the toast lies over the button
    // One show in all: the first tap found no ad and must not be made good once the fallback is
    // ready.
    EXPECT_EQ(fallback.Shows(), std::vector<std::string>{"rewardedVideo"});
    EXPECT_EQ(KToast::ShownText(), kFailedRu) << "the toast stays its 2 s from the first tap";
    std::thread worker([this] { fallback.Finish(AdShowResult::Finished); });
    worker.join();
    Step();
    EXPECT_EQ(grants, (std::vector<KAdsReward::Reward>{{true, "continue_game"}}));
    // Both taps have to arrive as clicks, the one through the toast included.
    EXPECT_EQ(TakeClicks().size(), 2u);
}

}  // namespace
