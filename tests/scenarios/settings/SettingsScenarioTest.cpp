// The windows that stop the game, played through the pointer path on the Game scene: the
// settings window (opened by the HUD's "settings" button, or the pause overlay's gear),
// its switches and links, the exit window the back key toggles and its way out, the
// pause overlay, and game time while any of them shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "gameflow/GameManager.h"
#include "gameflow/KShareData.h"
#include "platform/analytics/recording/RecordingSink.h"
#include "platform/engine/GameObject.h"
#include "platform/store/memory/MemoryStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenarios/moves/MovesGame.h"
#include "screens/ExitScreen.h"
#include "screens/Pause.h"
#include "screens/ResultScreen.h"
#include "screens/SettingScreen.h"
#include "services/KPreferences.h"
#include "support/Messages.h"
#include "uikit/KButton.h"
#include "uikit/KButtonSwitch.h"
#include "uikit/KFadeScreen.h"
#include "uikit/KWindows.h"

namespace {
using movestest::MovesGame;
using testsupport::Messages;

SettingScreen& Settings() { return *SettingScreen::Inst(); }
ExitScreen& Exit() { return *ExitScreen::Inst(); }
float TimeScale() { return Engine::Current().clock.timeScale; }
bool Listed(const std::string& name) {
    for (const KWindows::Entry& e : KWindows::List())
        if (e.name == name) return e.shown;
    ADD_FAILURE() << "no window " << name << " in the registry";
    return false;
}

// The HUD's settings button as it will stand in the scene: a kit button with the action
// "settings" in the top right corner (the HUD itself is built elsewhere).
void AddHudSettingsButton() {
    Engine::BuildScope scope;
    GameObject* root = RectTransform::Create("HudStandIn", nullptr);
    root->AddComponent<Canvas>()->sortingOrder = 10;
    GameObject* o = RectTransform::Create("Settings", root);
    RectTransform::Place(*o, {1, 1}, {1, 1}, {-40, -40}, {140, 140});
    auto* image = o->AddComponent<Image>();
    auto* button = o->AddComponent<Button>();
    button->targetGraphic = image;
    auto* kit = o->AddComponent<KButton>();
    kit->actionName = SettingScreen::kHudOpenAction;
    kit->btn = button;
}

const GameObject* Descendant(const GameObject* o, const std::string& name) {
    if (o == nullptr || o->name == name) return o;
    for (std::size_t i = 0; i < o->ChildCount(); ++i)
        if (const GameObject* found = Descendant(o->Child(i), name)) return found;
    return nullptr;
}

KButtonSwitch* Switch(const std::string& objectName) {
    for (KButtonSwitch* sw : Engine::Current().FindAll<KButtonSwitch>())
        if (sw->gameObject()->name == objectName) return sw;
    return nullptr;
}

// A game whose windows have set themselves up, with the analytics recorded.
struct Windows {
    explicit Windows(KeyValueStore* store = nullptr) {
        g = std::make_unique<MovesGame>(7, store);
        Analytics::SetSink(sink);
        g->Step();  // the windows set themselves up one frame after the scene starts
    }
    ~Windows() { Analytics::SetSink(nullptr); }
    MovesGame& operator*() { return *g; }
    MovesGame* operator->() { return g.get(); }

    // A tap at the centre of a UI object, through the pointer.
    void TapObject(const GameObject& o) {
        const Vector2 at = RectTransform::ScreenCenter(o);
        g->input.PointerDown(at);
        g->input.PointerUp(at, 0, 1);
        g->Step(2);
    }
    void Back() {
        g->input.Back();
        g->Step();
    }

    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
    std::unique_ptr<MovesGame> g;
};

TEST(SettingsScenario, TheHudButtonOpensTheWindowWhichStopsGameTimeAndStoresTheGameToContinue) {
    Windows w;
    MovesGame& g = *w;
    AddHudSettingsButton();
    g.Step();
    EXPECT_EQ(TimeScale(), 1) << "the windows start closed";
    g.progress().SaveProgress(false);  // so the window's own store shows
    ASSERT_FALSE(g.Stored()->isContinueGame);
    Messages msgs;
    // A tween on game time, as the boosts' and the bonus' animations run.
    float ticking = 0;
    Tween::To<float>([&] { return ticking; }, [&](float v) { ticking = v; }, 100, 10);

    g.Tap(SettingScreen::kHudOpenAction);

    EXPECT_TRUE(Settings().isShow.Value());
    EXPECT_TRUE(Listed("settings"));
    EXPECT_EQ(TimeScale(), 0);
    EXPECT_EQ(msgs.Count(KShareData::MSG_SAVE_GAME), 1);
    ASSERT_TRUE(g.Stored());
    EXPECT_TRUE(g.Stored()->isContinueGame);
    EXPECT_EQ(g.CountClip("click"), 2) << "the HUD button's own clip and the window's";
    const double gameTime = g.engine.clock.time, unscaled = g.engine.clock.unscaledTime;
    const float tweenAt = ticking;
    g.Step(60);
    EXPECT_EQ(g.engine.clock.time, gameTime) << "game time stands still";
    EXPECT_NEAR(g.engine.clock.unscaledTime - unscaled, 1.0, 1e-6);
    EXPECT_EQ(ticking, tweenAt);
    // Modal: the board behind takes no trace.
    g.Press(6, 3);
    g.Release();
    EXPECT_TRUE(g.Markers().empty());

    g.progress().SaveProgress(false);
    g.Tap(SettingScreen::kCloseAction);

    EXPECT_FALSE(Settings().isShow.Value());
    EXPECT_FALSE(Listed("settings"));
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_EQ(msgs.Count(KShareData::MSG_SAVE_GAME), 2);
    EXPECT_TRUE(g.Stored()->isContinueGame);
    g.Step(6);
    EXPECT_GT(ticking, tweenAt) << "game time runs again";
}

TEST(SettingsScenario, EachSwitchFlipsItsPreferenceAndPictureAndTheStoreKeepsItForTheNextRun) {
    struct Case {
        const char* object;
        ButtonType type;
        const char* key;
        rx::Property<bool>& (*value)();
    };
    const Case cases[] = {
        {"SoundSwitch", ButtonType::sound, KPreferences::kSoundEnabledKey, &KPreferences::soundEnabled},
        {"MusicSwitch", ButtonType::music, KPreferences::kMusicEnabledKey, &KPreferences::musicEnabled},
        {"VibrationSwitch", ButtonType::vibro, KPreferences::kVibrationEnabledKey, &KPreferences::vibrationEnabled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        MemoryStore store;
        {
            Windows w(&store);
            MovesGame& g = *w;
            AddHudSettingsButton();
            g.Step();
            g.Tap(SettingScreen::kHudOpenAction);
            KButtonSwitch* sw = Switch(c.object);
            ASSERT_NE(sw, nullptr);
            EXPECT_EQ(sw->type, c.type);
            Image* picture = sw->iconImage.Get();
            ASSERT_NE(picture, nullptr);
            ASSERT_EQ(sw->spriteList.size(), 2u);
            EXPECT_TRUE(c.value().Value());
            EXPECT_EQ(picture->sprite, sw->spriteList[1]) << "on from the first frame";
            EXPECT_EQ(store.GetInt(c.key, -1), 1);
            const int clicks = g.CountClip("click");

            w.TapObject(*sw->gameObject());

            EXPECT_FALSE(c.value().Value());
            EXPECT_EQ(store.GetInt(c.key, -1), 0) << "kept at once";
            EXPECT_EQ(picture->sprite, sw->spriteList[0]);
            EXPECT_EQ(g.CountClip("click"), clicks + 1);
            for (const Case& other : cases)
                if (&other != &c) { EXPECT_TRUE(other.value().Value()) << other.object << " is left alone"; }
        }
        {
            Windows w(&store);  // the next run of the game on the same store
            MovesGame& g = *w;
            EXPECT_FALSE(c.value().Value());
            AddHudSettingsButton();
            g.Step();
            g.Tap(SettingScreen::kHudOpenAction);
            KButtonSwitch* sw = Switch(c.object);
            ASSERT_NE(sw, nullptr);
            EXPECT_EQ(sw->iconImage->sprite, sw->spriteList[0]) << "off as it was left";
            w.TapObject(*sw->gameObject());
            EXPECT_TRUE(c.value().Value());
            EXPECT_EQ(store.GetInt(c.key, -1), 1);
            EXPECT_EQ(sw->iconImage->sprite, sw->spriteList[1]);
        }
    }
}

TEST(SettingsScenario, TheLinksReportTheTapAndOpenTheStoreSearchAndThePrivacyPage) {
    Windows w;
    MovesGame& g = *w;
    AddHudSettingsButton();
    g.Step();
    g.Tap(SettingScreen::kHudOpenAction);

    g.Tap(SettingScreen::kMoreAction);
    g.Tap(SettingScreen::kPolicyAction);

    // The blank after "pub:" and the one the publisher's name starts with, both encoded,
    // so the system's handler accepts the link.
    EXPECT_EQ(
        g.device.openedLinks,
        (std::vector<std::string>{"market://search?q=pub:%20%20Brennick", "https://mirabloc.example/brk/privacy"}));
    std::vector<RecordedEvent> clicks;
    for (const RecordedEvent& e : w.sink->Events())
        if (e.name == "click") clicks.push_back(e);
    EXPECT_EQ(clicks, (std::vector<RecordedEvent>{{"click", {{"more", true}}}, {"click", {{"policy", true}}}}));
    EXPECT_TRUE(Settings().isShow.Value()) << "the window stays open";

    // A link the check refuses reaches no handler and the game goes on.
    Settings().urlPolicy = "file:///etc/passwd";
    g.Tap(SettingScreen::kPolicyAction);
    EXPECT_EQ(g.device.openedLinks.size(), 2u);
}

TEST(SettingsScenario, TheBackKeyTogglesTheExitWindowAndStayClosesIt) {
    Windows w;
    MovesGame& g = *w;
    Messages msgs;

    w.Back();
    EXPECT_TRUE(Exit().isShow.Value());
    EXPECT_TRUE(Listed("exit"));
    EXPECT_EQ(TimeScale(), 0);
    EXPECT_EQ(msgs.Count(KShareData::MSG_SAVE_GAME), 1);
    g.Step(3);
    EXPECT_TRUE(Exit().isShow.Value()) << "only the frame the key went down counts";

    w.Back();
    EXPECT_FALSE(Exit().isShow.Value());
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_EQ(msgs.Count(KShareData::MSG_SAVE_GAME), 2);

    w.Back();
    ASSERT_TRUE(Exit().isShow.Value());
    g.Tap(ExitScreen::kContinueAction);
    EXPECT_FALSE(Exit().isShow.Value());
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_FALSE(g.engine.QuitRequested());
}

TEST(SettingsScenario, ExitStoresTheRecordToContinueThenAsksTheEngineToQuit) {
    Windows w;
    MovesGame& g = *w;
    g.Trace({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    w.Back();
    g.ds().score = 77;  // not stored yet
    Messages msgs;

    g.Tap(ExitScreen::kExitAction);

    EXPECT_TRUE(g.engine.QuitRequested());
    EXPECT_EQ(msgs.Count(KShareData::MSG_SAVE_GAME), 1);
    ASSERT_TRUE(g.Stored());
    EXPECT_TRUE(g.Stored()->isContinueGame);
    EXPECT_EQ(g.Stored()->score, 77);
    EXPECT_EQ(g.CountClip("click"), 1);
}

TEST(SettingsScenario, ANewGameClosesTheSettingsWindowAndLetsTimeRun) {
    Windows w;
    MovesGame& g = *w;
    AddHudSettingsButton();
    g.Step();
    g.Tap(SettingScreen::kHudOpenAction);
    ASSERT_EQ(TimeScale(), 0);

    GameManager::Inst()->RestartGame();  // as the result window's restart does
    for (int i = 0; i < 240 && !KFadeScreen::isShow().Value(); ++i) g.Step();
    ASSERT_TRUE(KFadeScreen::isShow().Value()) << "the fade screen runs on unscaled time";
    EXPECT_FALSE(Settings().isShow.Value());
    EXPECT_EQ(TimeScale(), 1);
}

TEST(SettingsScenario, ThePauseOverlayWaitsAfterTheBackgroundAndItsButtonsLetPlayGoOnOrOpenTheSettings) {
    Windows w;
    MovesGame& g = *w;
    Pause& pause = *Pause::Inst();
    EXPECT_FALSE(Listed("pause"));

    g.input.Push({InputEventType::Pause, 0, {}, {}, 0, 0});
    g.input.Push({InputEventType::Resume, 0, {}, {}, 0, 0}, 1);
    g.Step(2);
    EXPECT_TRUE(Listed("pause"));
    EXPECT_EQ(TimeScale(), 1) << "the overlay leaves game time alone";
    float overshoot = 0;
    for (int i = 0; i < 40; ++i) {
        g.Step();
        overshoot = std::max(overshoot, pause.panelTrans->transform.localScale.y);
    }
    EXPECT_GT(overshoot, 1.01f) << "the panel grows with OutBack";
    EXPECT_EQ(pause.panelTrans->transform.localScale, (Vector3{1, 1, 1}));
    // A tap on the card does nothing; one on its play button lets play go on.
    const GameObject* title = Descendant(pause.panelTrans.Get(), "Title");
    ASSERT_NE(title, nullptr);
    w.TapObject(*title);
    g.Step(40);
    EXPECT_TRUE(Listed("pause"));
    EXPECT_EQ(pause.canvasGroup->alpha, 1);
    g.Tap("pause_resume");
    g.Step(40);
    EXPECT_FALSE(Listed("pause"));
    EXPECT_EQ(g.CountClip("click"), 1) << testing::PrintToString(g.Clips());
    g.Press(0, 0);
    g.SlideTo(1, 0);
    EXPECT_EQ(g.Markers().size(), 2u) << "the board takes traces again";
    g.Release();

    // A tap beside the card hides it too, and the board behind never sees that tap.
    pause.Show();
    g.Step(40);
    const std::size_t markers = g.Markers().size();
    g.Press(9, 9);
    g.Release();
    EXPECT_EQ(g.Markers().size(), markers);
    g.Step(40);
    EXPECT_FALSE(Listed("pause"));

    // Its gear hides it and opens the settings window.
    pause.Show();
    g.Step(40);
    g.Tap(SettingScreen::kOpenAction);
    EXPECT_TRUE(Settings().isShow.Value());
    g.Step(40);
    EXPECT_FALSE(Listed("pause"));
}

// Closing one of the two windows while the other shows leaves the game stopped: time runs
// again only when neither shows.
TEST(SettingsScenario, TheGameStaysStoppedWhileEitherWindowShows) {
    Windows w;
    MovesGame& g = *w;
    AddHudSettingsButton();
    g.Step();
    g.Tap(SettingScreen::kHudOpenAction);
    w.Back();
    ASSERT_TRUE(Exit().isShow.Value());
    w.Back();
    ASSERT_FALSE(Exit().isShow.Value());
    EXPECT_EQ(TimeScale(), 0) << "the settings window still shows";
    const double gameTime = g.engine.clock.time;
    g.Step(30);
    EXPECT_EQ(g.engine.clock.time, gameTime);
    g.Tap(SettingScreen::kCloseAction);
    EXPECT_EQ(TimeScale(), 1);

    // Every order of opening and closing the two.
    struct Change {
        bool settings;  // which window: the settings window, else the exit window
        bool show;
        float timeScale;  // after the change
    };
    const std::vector<std::vector<Change>> orders = {
        {{true, true, 0}, {false, true, 0}, {false, false, 0}, {true, false, 1}},
        {{true, true, 0}, {false, true, 0}, {true, false, 0}, {false, false, 1}},
        {{false, true, 0}, {true, true, 0}, {true, false, 0}, {false, false, 1}},
        {{false, true, 0}, {true, true, 0}, {false, false, 0}, {true, false, 1}},
        {{false, true, 0}, {false, false, 1}, {true, true, 0}, {true, false, 1}},
    };
    for (std::size_t i = 0; i < orders.size(); ++i) {
        SCOPED_TRACE("order " + std::to_string(i));
        for (const Change& c : orders[i]) {
            KWindow& window = c.settings ? static_cast<KWindow&>(Settings()) : static_cast<KWindow&>(Exit());
            window.isShow.SetValue(c.show);
            EXPECT_EQ(TimeScale(), c.timeScale) << (c.settings ? "settings " : "exit ") << (c.show ? "on" : "off");
        }
    }
}

// A lost game stays lost: looking at the exit window (or the settings) over the result
// window and leaving the app there starts a new game next time, not the full board.
TEST(SettingsScenario, TheWindowsOverALostGameKeepItLostForTheNextStart) {
    MemoryStore store;
    {
        Windows w(&store);
        MovesGame& g = *w;
        g.Trace({{0, 0}, {1, 0}, {2, 0}, {3, 0}});  // any blocks on the board
        for (int x = 0; x < 10; x += 2) g.board().SpawnBlock(&g.cell(x, 5));
        g.progress().SaveBlocks();
        g.ds().isCanContinueScreen = false;  // this game's continue is used up: the loss shows the result
        GameManager::Inst()->FakeLoseTest();
        g.Step();
        ASSERT_TRUE(ResultScreen::Inst()->isShow.Value());
        ASSERT_FALSE(g.Stored()->isContinueGame);
        Messages msgs;

        w.Back();
        w.Back();
        AddHudSettingsButton();
        g.Step();
        g.ds().score = 5;  // a window's store is no stale copy
        ResultScreen::Inst()->isShow.SetValue(false);
        Settings().isShow.SetValue(true);
        Settings().isShow.SetValue(false);

        EXPECT_EQ(msgs.Count(KShareData::MSG_SAVE_GAME), 4);
        ASSERT_TRUE(g.Stored());
        EXPECT_FALSE(g.Stored()->isContinueGame);
        EXPECT_EQ(g.Stored()->score, 5);
        g.engine.SendApplicationQuit();
    }
    Windows w(&store);
    MovesGame& g = *w;
    EXPECT_TRUE(g.Blocks().empty()) << "a new game";
    EXPECT_EQ(g.ds().score, 0);
    EXPECT_TRUE(g.Stored()->isContinueGame) << "the new game's record is stored to continue";

    // A new game after a restart is stored to continue as well.
    g.Trace({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    g.progress().SaveProgress(false);
    g.board().ClearBlocks();
    g.progress().SetNewGame();
    w.Back();
    EXPECT_TRUE(g.Stored()->isContinueGame);
}

}  // namespace
