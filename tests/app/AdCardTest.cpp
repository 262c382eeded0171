/*
 * Checks the ad card by the text the engine draws and by what the close callback reports. The
 * fixture feeds pointer events from a scripted source into an engine with a 540 by 960 screen and
 * collects the callback's values in closes: false for a skip, true for a watched ad. The tests
 * move the countdown with presenter.Tick, then step the engine before they read the drawn text.
 */
#include <gtest/gtest.h>

#include "app/UiAdPresenter.h"
#include "platform/engine/Engine.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/DrawList.h"

namespace {
bool Shows(Engine& engine, const std::string& text) {
    DrawList list = BuildDrawList(engine);
    for (const DrawItem& item : list.items)
        if (const auto* t = std::get_if<TextDraw>(&item); t && t->text.find(text) != std::string::npos) return true;
    return false;
}

struct Card : ::testing::Test {
    Engine engine{EngineOptions{1}};
    ScriptedEventSource input;
    UiAdPresenter presenter;
    std::vector<bool> closes;
    void SetUp() override {
        engine.SetEventSource(&input);
        engine.screenSize = {540, 960};
    }
    void Show(AdCardKind kind, double seconds) {
        presenter.ShowCard(kind, seconds, [this](bool watched) { closes.push_back(watched); });
        engine.Step(1.0 / 60);
    }
    // Taps the card's close button where a player would: its top-right corner.
    void TapClose() {
        // The corner is at (935, 1440) from the reference origin, in canvas units; the pointer
        // takes screen positions, so it is converted first.
        const Vector2 p =
            CanvasScaler::CanvasToScreen(CanvasScaler::ReferenceOrigin() + Vector2{990 - 70 + 15, 1510 - 70});
        input.PointerDown(p);
        input.PointerUp(p, 0, 1);
        engine.Step(1.0 / 60);
        engine.Step(1.0 / 60);
    }
};

TEST_F(Card, IsClearlyMarkedAndCountsDown) {
    Show(AdCardKind::RewardedVideo, 3);
    EXPECT_TRUE(presenter.CardShown());
    EXPECT_TRUE(Shows(engine, "Advertisement — simulated"));
    EXPECT_TRUE(Shows(engine, "3"));
    // Of 3 seconds about 1.5 are left, and the card shows 2, not 1.
    presenter.Tick(1.5);
    engine.Step(1.0 / 60);
    EXPECT_TRUE(Shows(engine, "2"));
}

TEST_F(Card, ClosingEarlyIsASkipAndAfterTheCountdownAWatch) {
    Show(AdCardKind::RewardedVideo, 3);
    presenter.CloseCard();
    engine.Step(1.0 / 60);
    EXPECT_FALSE(presenter.CardShown());
    EXPECT_FALSE(Shows(engine, "Advertisement"));

    Show(AdCardKind::RewardedVideo, 3);
    presenter.Tick(3.5);
    presenter.CloseCard();
    EXPECT_EQ(closes, (std::vector<bool>{false, true}));
}

TEST_F(Card, TheCloseButtonClosesItThroughThePointer) {
    Show(AdCardKind::Interstitial, 5);
    TapClose();
    EXPECT_EQ(closes, (std::vector<bool>{false}));
    EXPECT_FALSE(presenter.CardShown());
}
}  // namespace
