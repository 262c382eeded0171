// The "ads" part of the program's dump: whether a banner is up and how many interstitials
// and rewarded videos the ad controller has shown.
#include <gtest/gtest.h>

#include "ads/MarletController.h"
#include "app/GameDump.h"
#include "platform/ads/fake/FakeAdsSdk.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/host/Host.h"

namespace {
constexpr double kDt = 1.0 / 60;

// An ordered_json object compares its keys in order too, so they stand here in the order the dump
// writes them.
nlohmann::ordered_json Expected(bool banner, int interstitials, int rewarded) {
    return {{"banner", banner}, {"interstitials", interstitials}, {"rewarded", rewarded}};
}

TEST(GameDumpAds, CountsWhatTheAdControllerShowedAndKeepsTheOtherKeys) {
    // Declared before the engine and so destroyed after it: the controller living in the engine
    // never outlasts the SDK that Host points to.
    FakeAdsSdk sdk;
    Engine engine(EngineOptions{1});
    Host::Get().ads = &sdk;
    GameDump dump(nullptr);
    EXPECT_EQ(dump.Build(engine)["ads"], Expected(false, 0, 0)) << "no controller in this run";

    GameObject::Create("Ads")->AddComponent<Ads::MarletController>();
    engine.Step(kDt);
    EXPECT_EQ(dump.Build(engine)["ads"], Expected(false, 0, 0)) << "nothing has loaded yet";
    // The fake finishes a load only when told to, which is what lets the check above see a started
    // controller with nothing loaded. All three loads must complete before the calls below, or
    // there would be no ad to show and the counts would stay at 0.
    sdk.Banners()[0]->CompleteLoad();
    sdk.LastInterstitial()->CompleteLoad();
    sdk.Rewarded()->CompleteLoad();
    Ads::MarletController::SceneLoading();
    Ads::MarletController::ShowReward([](Ads::ShowResult) {});
    sdk.Rewarded()->RaiseClosed();
    engine.Step(kDt);
    const nlohmann::ordered_json j = dump.Build(engine);
    EXPECT_EQ(j["ads"], Expected(true, 1, 1));
    for (const char* key : {"scene", "frame", "time", "unscaledTime", "timeScale", "buttons", "board", "progress",
                            "windows", "toast", "sounds", "analytics"})
        EXPECT_TRUE(j.contains(key)) << key;

    // Disabling changes only the banner flag. The two counts are totals for the run and stay at 1.
    Ads::MarletController::DisableAds();
    EXPECT_EQ(dump.Build(engine)["ads"], Expected(false, 1, 1)) << "the banner is down";
}
}  // namespace
