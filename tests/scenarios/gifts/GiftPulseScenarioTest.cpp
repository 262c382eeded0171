// The Game scene's decorations through the pointer path: the ready gift's pulsing ring,
// and the round HUD buttons that take a tap only on their disc.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenarios/moves/MovesGame.h"
#include "screens/GiftScreen.h"
#include "screens/UI.h"
#include "services/KLab.h"
#include "uikit/KButton.h"

namespace {
using movestest::MovesGame;

GameObject* ReadyRing() {
    KButton* gift = KButton::GetButton(GiftScreen::kOpenAction, 0);
    return gift ? KLab::FindChildObj(gift->gameObject(), "ReadyRing") : nullptr;
}

// A new player's gift is ready: the ring shows and pulses (its colour changes from frame to
// frame); once the gift is taken and the timer counts, it is gone.
TEST(GiftPulseScenario, TheReadyGiftPulsesAndStopsShowingOnceTaken) {
    MovesGame g;
    g.Step(2);
    GameObject* ring = ReadyRing();
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->activeInHierarchy());
    const Image* image = ring->GetComponent<Image>();
    const float before = image->color.a;
    g.Step(18);  // 0.3 s: half way to the turn
    EXPECT_GT(image->color.a, before + 0.2f) << "the ring pulses";

    g.Tap(GiftScreen::kOpenAction);
    g.Tap(GiftScreen::kTakeAction);
    g.Step(2);
    EXPECT_FALSE(ring->activeInHierarchy()) << "the timer counts: no pulse";
}

// A tap on a corner of a round HUD button's square, outside its disc, reaches nothing of
// it; one on the disc is its click.
TEST(GiftPulseScenario, TheRoundHudButtonsTakeATapOnlyOnTheirDisc) {
    MovesGame g;
    g.Step(2);
    for (const char* action : {UI::kUndoAction, UI::kShareAction, UI::kRestartAction}) {
        SCOPED_TRACE(action);
        KButton* button = KButton::GetButton(action, 0);
        ASSERT_NE(button, nullptr);
        Vector2 corners[4];
        RectTransform::WorldCorners(*button->gameObject(), corners);
        const Vector2 centre = (corners[0] + corners[2]) * 0.5f;
        const struct {
            const char* where;
            Vector2 world;
            bool clicks;
        } taps[] = {
            {"the disc", centre, true},
            {"the lower-left corner", corners[0] + (centre - corners[0]) * 0.1f, false},
            {"the upper-right corner", corners[2] + (centre - corners[2]) * 0.1f, false},
        };
        for (const auto& t : taps) {
            SCOPED_TRACE(t.where);
            std::vector<std::string> clicked;
            auto sub = KButton::onClick().Subscribe([&](const KButton::Click& c) { clicked.push_back(c.first); });
            const Vector2 at = CanvasScaler::CanvasToScreen(t.world);
            g.input.PointerDown(at);
            g.input.PointerUp(at, 0, 1);
            g.Step(2);
            EXPECT_EQ(std::count(clicked.begin(), clicked.end(), std::string(action)), t.clicks ? 1 : 0);
            if (std::string(action) == UI::kRestartAction && t.clicks) g.Step(120);  // the new game behind the fade
        }
    }
}

}  // namespace
