// The privacy-policy consent over the first start, played through the pointer: the panel
// over the splash and the menu, the confirm button that shows only while the box is
// ticked, game time standing still until the confirm, and no panel on any later start.
#include <gtest/gtest.h>

#include "gameflow/KShareData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "scenarios/start/StartGame.h"
#include "scenes/StartScene.h"
#include "support/Messages.h"
#include "uikit/KTimeStop.h"

namespace {
using starttest::StartGame;

GameObject* Confirm(const StartGame& g) {
    for (PolicyAccept* p : g.engine.FindAll<PolicyAccept>())
        if (Button* b = p->ConfirmButton()) return b->gameObject();
    return nullptr;
}

TEST(ConsentScenario, TheFirstStartAsksOverTheSplashWithTimeStandingStillUntilConfirmed) {
    MemoryStore store;
    StartGame g(store);
    ASSERT_TRUE(PolicyAccept::Showing());
    EXPECT_TRUE(g.cover().Shown()) << "the splash is up behind the panel";
    EXPECT_EQ(g.engine.clock.timeScale, 0);
    GameObject* confirm = Confirm(g);
    ASSERT_NE(confirm, nullptr);
    EXPECT_FALSE(confirm->activeSelf()) << "no confirm before the box is ticked";

    // Time stands still: the splash's bar and the game clock do not move.
    const double t = g.GameTime();
    const float bar = g.cover().Bar();
    g.Seconds(5);
    EXPECT_EQ(g.GameTime(), t);
    EXPECT_EQ(g.cover().Bar(), bar);
    EXPECT_TRUE(g.cover().Shown());

    // The box, ticked and unticked through the pointer, shows and hides the confirm.
    for (bool on : {true, false, true}) {
        g.TapObject("PolicyToggle");
        EXPECT_EQ(confirm->activeSelf(), on);
    }
    EXPECT_FALSE(store.HasKey(PolicyAccept::kStoreKey)) << "ticking alone stores nothing";

    testsupport::Messages msgs;
    g.Tap("policy_confirm");
    EXPECT_FALSE(PolicyAccept::Showing());
    EXPECT_EQ(store.GetInt(PolicyAccept::kStoreKey, 0), 1);
    EXPECT_EQ(msgs.Count(KShareData::MSG_ACCEPT_LICENCE), 1);
    EXPECT_EQ(g.engine.clock.timeScale, 1);
    EXPECT_TRUE(g.engine.FindAll<PolicyAccept>().empty()) << "the component goes with its panel";

    // The splash runs to its end on game time, and the menu answers.
    EXPECT_TRUE(g.cover().Shown());
    g.Seconds(StartScreen::kSplashTime);
    EXPECT_FALSE(g.cover().Shown());
    g.Tap(StartScreen::kPlayAction);
    EXPECT_TRUE(g.ScreenActive(1));
}

// The panel draws over the splash cover: a tap on the box reaches the box, not the cover
// (with the panel under the cover it stood frozen behind it, out of reach, forever).
TEST(ConsentScenario, ThePanelTakesThePointerAboveTheSplashAndTheMenu) {
    MemoryStore store;
    StartGame g(store);
    g.TapObject("PolicyToggle");
    GameObject* confirm = Confirm(g);
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(confirm->activeSelf()) << "the tap ticked the box";
    // The menu is out of reach under the panel's veil: its buttons below the card, and play
    // under the card itself (what lies there is the panel's own checkbox row).
    for (const char* name : {"Settings", "More", "Policy", "About", "Play"}) {
        g.TapAt(RectTransform::ScreenCenter(*KLab::FindChildObj(g.screen(0).gameObject(), name)));
        EXPECT_FALSE(g.ScreenActive(1)) << name;
        EXPECT_FALSE(g.start().SettingsShown()) << name;
        EXPECT_EQ(g.start().InfoCount(), 0) << name;
    }
    EXPECT_TRUE(g.device.openedLinks.empty());
    if (!confirm->activeSelf()) g.TapObject("PolicyToggle");
    ASSERT_TRUE(confirm->activeSelf());
    g.TapAt(RectTransform::ScreenCenter(*confirm));
    EXPECT_FALSE(PolicyAccept::Showing());
    EXPECT_FALSE(KTimeStop::Stopped()) << "no stop is left behind";
}

TEST(ConsentScenario, OnceAcceptedTheAppStartsWithoutThePanelAgain) {
    MemoryStore store;
    {
        StartGame first(store);
        first.TapObject("PolicyToggle");
        first.Tap("policy_confirm");
    }
    StartGame again(store);
    EXPECT_FALSE(PolicyAccept::Showing());
    EXPECT_TRUE(again.engine.FindAll<PolicyAccept>().empty());
    EXPECT_EQ(again.engine.clock.timeScale, 1);
    again.Seconds(StartScreen::kSplashTime + 0.1);
    EXPECT_FALSE(again.cover().Shown());
}

}  // namespace
