// The Start scene played through the pointer as a returning player meets it: the splash,
// the two screens and the cross-fade between them, the back key, the settings and
// information panels, the links, and the way into the Game scene behind the loading cover.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameflow/Setting.h"
#include "platform/engine/Log.h"
#include "platform/ui/Image.h"
#include "scenarios/start/StartGame.h"
#include "services/Clips.h"
#include "platform/ui/Text.h"
#include "uikit/KeyboardHelp.h"

namespace {
using starttest::StartGame;

// A returning player's start, past the splash.
struct Menu {
    Menu() {
        starttest::Accepted(store);
        g = std::make_unique<StartGame>(store);
        g->Seconds(StartScreen::kSplashTime + 0.1);
    }
    StartGame& operator*() { return *g; }
    StartGame* operator->() { return g.get(); }
    MemoryStore store;
    std::unique_ptr<StartGame> g;
};

TEST(StartScenario, TheSplashCoversTheMenuForThreeSecondsAndGoesTheMomentItsBarIsFull) {
    MemoryStore store;
    starttest::Accepted(store);
    StartGame g(store);
    EXPECT_EQ(g.SceneName(), "Start");
    EXPECT_TRUE(g.cover().Shown());
    EXPECT_LT(g.cover().Bar(), 0.05f);
    EXPECT_TRUE(g.ScreenActive(0));

    // The menu behind takes no tap while the cover is up.
    g.Tap(StartScreen::kPlayAction);
    g.Seconds(0.5);
    EXPECT_TRUE(g.ScreenActive(0));
    EXPECT_FALSE(g.ScreenActive(1));

    float lastBar = g.cover().Bar();
    int frames = 2 + 30 + 1;  // the first frame, the tap, the half second
    while (g.cover().Shown() && frames < 600) {
        lastBar = g.cover().Bar();
        g.Step();
        ++frames;
    }
    EXPECT_NEAR(frames / 60.0, 3.0, 2.0 / 60) << "the splash lasts 3 s";
    EXPECT_LT(lastBar, 1.0f) << "the bar was not full the frame before";
    EXPECT_EQ(g.cover().Bar(), 1.0f) << "the cover goes the frame the bar fills";
    // Now the menu answers.
    g.Tap(StartScreen::kPlayAction);
    EXPECT_TRUE(g.ScreenActive(1));
}

TEST(StartScenario, InTestModeTheSplashLastsHalfASecond) {
    Menu m;
    StartGame& g = *m;
    // The settings asset survives scene changes with its holder: the next Start scene reads it.
    Setting::Inst()->settings->isTestMode = true;
    g.engine.LoadScene("Start");
    ASSERT_TRUE(g.cover().Shown());
    g.Seconds(StartScreen::kSplashTimeTest - 2.0 / 60);
    EXPECT_TRUE(g.cover().Shown());
    g.Seconds(3.0 / 60);
    EXPECT_FALSE(g.cover().Shown());
}

TEST(StartScenario, BackWithinTheCrossFadeDoesNothingAfterItReturnsWithACrossFade) {
    Menu m;
    StartGame& g = *m;
    g.Tap(StartScreen::kPlayAction);
    EXPECT_TRUE(g.ScreenActive(0)) << "the menu fades out while the next screen fades in";
    EXPECT_TRUE(g.ScreenActive(1));
    EXPECT_FALSE(g.screen(1).interactable);
    g.Back();  // within 0.3 s of the tap: screen 1 is not yet interactable
    EXPECT_EQ(g.CountClip(clips::kTapBack), 0);
    g.Seconds(0.3);
    EXPECT_FALSE(g.ScreenActive(0));
    EXPECT_TRUE(g.ScreenActive(1));
    EXPECT_TRUE(g.screen(1).interactable);
    EXPECT_EQ(g.screen(1).alpha, 1.0f);

    g.Back();
    EXPECT_EQ(g.CountClip(clips::kTapBack), 1);
    EXPECT_TRUE(g.ScreenActive(0));
    g.Seconds(0.15);
    EXPECT_GT(g.screen(0).alpha, 0.1f) << "a cross-fade, half way";
    EXPECT_LT(g.screen(0).alpha, 0.9f);
    EXPECT_GT(g.screen(1).alpha, 0.1f);
    EXPECT_LT(g.screen(1).alpha, 0.9f);
    g.Seconds(0.2);
    EXPECT_TRUE(g.ScreenActive(0));
    EXPECT_FALSE(g.ScreenActive(1));
    EXPECT_EQ(g.screen(0).alpha, 1.0f);
    EXPECT_TRUE(g.screen(0).interactable);
}

TEST(StartScenario, BackPlayShowsTheMenuAtFullAlphaAgainThoughTheFirstChangeLeftItAtZero) {
    Menu m;
    StartGame& g = *m;
    g.Tap(StartScreen::kPlayAction);
    g.Seconds(0.35);
    EXPECT_EQ(g.screen(0).alpha, 0.0f) << "the hidden menu keeps alpha 0";
    g.Tap(StartScreen::kBackPlayAction);
    g.Seconds(0.35);
    EXPECT_TRUE(g.ScreenActive(0));
    EXPECT_EQ(g.screen(0).alpha, 1.0f);
    EXPECT_FALSE(g.ScreenActive(1));
}

TEST(StartScenario, OneBackKeyClosesTheSettingsPanelOnScreenOneAndReturnsToTheMenu) {
    Menu m;
    StartGame& g = *m;
    g.Tap(StartScreen::kPlayAction);
    g.Seconds(0.35);
    g.Tap(StartScreen::kSettingsAction);
    ASSERT_TRUE(g.start().SettingsShown());
    // The panel is modal: the start button under it takes no tap.
    g.TapAt(RectTransform::ScreenCenter(*KLab::FindChildObj(g.screen(1).gameObject(), "StartGame")));
    EXPECT_FALSE(g.cover().Shown());
    // Its switches are the Game scene's: sound off through the pointer, and back on.
    g.TapObject("SoundSwitch");
    EXPECT_EQ(m.store.GetInt("SoundEnabled", 1), 0);
    g.TapObject("SoundSwitch");
    EXPECT_EQ(m.store.GetInt("SoundEnabled", 0), 1);

    g.Back();
    EXPECT_FALSE(g.start().SettingsShown());
    EXPECT_EQ(g.CountClip(clips::kTapBack), 2) << "one back clip for each rule";
    g.Seconds(0.35);
    EXPECT_EQ(g.start().ScreenShown(), 0);
    EXPECT_FALSE(g.ScreenActive(1));
}

TEST(StartScenario, EveryInfoPressMakesAPanelAndEveryCloseTakesOneAway) {
    Menu m;
    StartGame& g = *m;
    g.Tap(StartScreen::kInfoAction);
    EXPECT_EQ(g.start().InfoCount(), 1);
    GameObject* first = g.Find(StartScreen::kInfoName);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Parent(), g.start().mainCanvasRect.Get());
    // It lists the keys of keyboard play, from the table the game reads them by.
    const GameObject* keys = KLab::FindChildObj(first, "Keys");
    ASSERT_NE(keys, nullptr);
    for (const std::string& line : KeyboardHelp::Text("en"))
        EXPECT_NE(keys->GetComponent<Text>()->text.find(line), std::string::npos) << line;
    // The panel is modal: a tap on the menu's info button lands on its veil.
    g.TapAt(RectTransform::ScreenCenter(*KLab::FindChildObj(g.screen(0).gameObject(), "About")));
    EXPECT_EQ(g.start().InfoCount(), 1);
    // A second panel all the same (another control, or a second press that slipped through):
    // a press of a close button takes away one panel, the first made.
    g.start().BtnInfo();
    g.Step();
    EXPECT_EQ(g.start().InfoCount(), 2);
    Ref<GameObject> firstRef(first);
    g.Tap(StartScreen::kInfoCloseAction);
    EXPECT_EQ(g.start().InfoCount(), 1);
    EXPECT_FALSE(firstRef) << "the first one in depth-first order goes";
    g.Tap(StartScreen::kInfoCloseAction);
    EXPECT_EQ(g.start().InfoCount(), 0);
    g.Tap(StartScreen::kPlayAction);
    EXPECT_TRUE(g.ScreenActive(1)) << "the menu answers again";
}

TEST(StartScenario, StartLoadsTheGameSceneOnlyWhenTheBarIsFull) {
    Menu m;
    StartGame& g = *m;
    g.Tap(StartScreen::kPlayAction);
    g.Seconds(0.35);
    const float barTime = g.start().timeGameLoading;
    g.Tap(StartScreen::kStartGameAction);
    ASSERT_TRUE(g.cover().Shown());
    EXPECT_LT(g.cover().Bar(), 0.1f);
    // The load itself is quick (a few frames); the bar decides.
    int frames = 0;
    while (g.SceneName() == "Start" && frames < 600) {
        EXPECT_LT(g.cover().Bar(), 1.0f);
        g.Step();
        ++frames;
    }
    EXPECT_EQ(g.SceneName(), "Game");
    EXPECT_NEAR((frames + 1) / 60.0, barTime, 2.0 / 60);
    EXPECT_EQ(StartScreen::Inst(), nullptr) << "the Start scene is gone";
}

TEST(StartScenario, MoreAndPolicyOpenTheAccountsLinks) {
    Menu m;
    StartGame& g = *m;
    Setting::Inst()->ab->accountName = AccountName::BRK;
    g.Tap(StartScreen::kMoreAction);
    g.Tap(StartScreen::kPolicyAction);
    EXPECT_EQ(g.device.openedLinks,
              (std::vector<std::string>{"market://search?q=pub:%20Brennick", "https://mirabloc.example/brk/privacy"}));
}

// An account list without the privacy page in entry 4 (as the asset's initial lists are)
// opens entry 3 and says so once; one without either opens nothing and says so.
TEST(StartScenario, PolicyFallsBackToEntryThreeWhenTheAccountHasNoEntryFour) {
    struct Case {
        std::vector<std::string> value;
        std::vector<std::string> opened;
        LogLevel level;
        const char* says;
    };
    const std::vector<Case> cases = {
        {{"com.k.*", "K", "#k", "https://mirabloc.example/three", "https://mirabloc.example/four"},
         {"https://mirabloc.example/four"},
         LogLevel::Info,
         ""},
        {{"com.k.*", "K", "#k", "https://mirabloc.example/three"},
         {"https://mirabloc.example/three"},
         LogLevel::Warning,
         "no privacy page in entry 4; opening entry 3"},
        {{"com.k.*", "K"}, {}, LogLevel::Error, "no privacy page"},
    };
    for (const Case& c : cases) {
        Menu m;
        StartGame& g = *m;
        Setting::Inst()->ab->accounts = {AccountBase::Accounts(AccountName::Kestrune, c.value)};
        LogCapture log;
        g.Tap(StartScreen::kPolicyAction);
        EXPECT_EQ(g.device.openedLinks, c.opened) << c.value.size() << " entries";
        if (c.level == LogLevel::Info) {
            EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
        } else {
            EXPECT_TRUE(log.Contains(c.level, c.says)) << c.value.size() << " entries";
            EXPECT_EQ(log.Count(c.level), 1u) << "one line";
        }
    }
}

}  // namespace
