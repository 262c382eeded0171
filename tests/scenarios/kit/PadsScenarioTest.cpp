// The slide-in pads of the kit's sections scene, played through their buttons: opening,
// a pad that closes the one linked to it, a pad that turns round in mid-slide.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "KitRun.h"
#include "ads/MarletController.h"
#include "platform/engine/Log.h"
#include "uikit/KPad.h"

using kitrun::KitRun;
using L = scenes::KitPadsLayout;

namespace {

// The scene's pad of that name (the scene always builds both).
KPad& Pad(const std::string& name) {
    KPad* found = nullptr;
    for (KPad* p : Engine::Current().FindAll<KPad>())
        if (p->namePad == name) found = p;
    if (!found) throw std::runtime_error("no pad " + name);
    return *found;
}
float PanelX(const std::string& name) { return Pad(name).panelRect->rect.anchoredPosition.x; }
bool ContentOn(const std::string& name) { return Pad(name).mainObj->activeSelf(); }

}  // namespace

// Closed at first; a tap slides the pad in from outside the stage in 0.4 s and is a
// scene-loading moment (the interstitial shows); a second tap slides it out in 0.2 s and
// turns its content off at the end; the next opening starts from twice the shift.
TEST(PadsScenario, ItsButtonSlidesThePadInAndOutAgain) {
    KitRun run;
    const float shift = Pad(L::kLeftPad).deltaMoveX;
    EXPECT_FALSE(Pad(L::kLeftPad).isOpen.Value());
    EXPECT_FALSE(ContentOn(L::kLeftPad));

    run.Tap(L::kLeftPad);
    EXPECT_TRUE(Pad(L::kLeftPad).isOpen.Value());
    EXPECT_TRUE(ContentOn(L::kLeftPad));
    EXPECT_EQ(Ads::MarletController::Instance()->InterstitialsShown(), 1);
    const float early = PanelX(L::kLeftPad);
    EXPECT_LT(early, 0);
    EXPECT_GT(early, shift) << "it has started moving";
    run.Seconds(0.4);
    EXPECT_EQ(PanelX(L::kLeftPad), 0);

    run.Tap(L::kLeftPad);
    EXPECT_FALSE(Pad(L::kLeftPad).isOpen.Value());
    run.Seconds(0.1);
    EXPECT_TRUE(ContentOn(L::kLeftPad)) << "still sliding out";
    run.Seconds(0.15);
    EXPECT_FALSE(ContentOn(L::kLeftPad));
    EXPECT_EQ(PanelX(L::kLeftPad), shift);

    // Opening again: the enabling shift takes the resting panel to twice the shift first.
    run.Tap(L::kLeftPad);
    EXPECT_LT(PanelX(L::kLeftPad), shift);
    run.Seconds(0.4);
    EXPECT_EQ(PanelX(L::kLeftPad), 0);
}

// The two pads are linked: opening the right one while the left is open slides the left
// one out (its content off 0.2 s later) while the right one slides in; and back.
TEST(PadsScenario, OpeningOnePadClosesTheLinkedOne) {
    KitRun run;
    run.Tap(L::kLeftPad);
    run.Seconds(0.5);
    run.Tap(L::kRightPad);
    EXPECT_TRUE(Pad(L::kRightPad).isOpen.Value());
    EXPECT_FALSE(Pad(L::kLeftPad).isOpen.Value());
    EXPECT_TRUE(ContentOn(L::kLeftPad));
    run.Seconds(0.25);
    EXPECT_FALSE(ContentOn(L::kLeftPad));
    EXPECT_TRUE(ContentOn(L::kRightPad));
    run.Seconds(0.3);
    EXPECT_EQ(PanelX(L::kRightPad), 0);

    run.Tap(L::kLeftPad);
    run.Seconds(0.5);
    EXPECT_TRUE(Pad(L::kLeftPad).isOpen.Value());
    EXPECT_FALSE(Pad(L::kRightPad).isOpen.Value());
    EXPECT_FALSE(ContentOn(L::kRightPad));
    EXPECT_EQ(PanelX(L::kLeftPad), 0);
}

// A pad opened again while it slides out turns round: the slide-out never completes, so
// its content stays on, and it lands open at 0.
TEST(PadsScenario, ReopeningInMidSlideTurnsThePadRound) {
    KitRun run;
    run.Tap(L::kLeftPad);
    run.Seconds(0.5);
    run.Tap(L::kLeftPad);
    run.Seconds(0.05);
    const float mid = PanelX(L::kLeftPad);
    EXPECT_LT(mid, 0);
    EXPECT_GT(mid, Pad(L::kLeftPad).deltaMoveX) << "caught in mid-slide";
    run.Tap(L::kLeftPad);
    EXPECT_TRUE(Pad(L::kLeftPad).isOpen.Value());
    run.Seconds(0.6);
    EXPECT_TRUE(ContentOn(L::kLeftPad));
    EXPECT_EQ(PanelX(L::kLeftPad), 0);
}

// Every click goes to the pad controller: one that names no pad is logged and changes
// nothing.
TEST(PadsScenario, AClickThatNamesNoPadIsLoggedAndChangesNothing) {
    KitRun run;
    LogCapture log;
    run.Tap(scenes::KitPopupsLayout::kOpenAction, 3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("KPad с именем ") + scenes::KitPopupsLayout::kOpenAction));
    EXPECT_FALSE(Pad(L::kLeftPad).isOpen.Value());
    EXPECT_FALSE(Pad(L::kRightPad).isOpen.Value());
}
