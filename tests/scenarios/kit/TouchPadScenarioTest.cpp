// The touch pad of the kit's sections scene, pressed, dragged and released through the
// pointer: what its three positions tell, and when they tell it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KitRun.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "uikit/KTouchPad.h"

using kitrun::KitRun;

namespace {

struct Heard {
    std::vector<Vector2> down, drag, up;
};

// Listens to the three positions, leaving out the replay of the current value.
std::vector<Subscription> Listen(KTouchPad& pad, Heard& h) {
    std::vector<Subscription> links;
    links.push_back(pad.downPos.AsObservable().Skip(1).Subscribe([&h](const Vector2& p) { h.down.push_back(p); }));
    links.push_back(pad.dragPos.AsObservable().Skip(1).Subscribe([&h](const Vector2& p) { h.drag.push_back(p); }));
    links.push_back(pad.upPos.AsObservable().Skip(1).Subscribe([&h](const Vector2& p) { h.up.push_back(p); }));
    return links;
}

Vector2 Centre(const KTouchPad& pad) { return RectTransform::ScreenCenter(*pad.image->gameObject()); }

std::string Readout() {
    for (Text* t : Engine::Current().FindAll<Text>())
        if (t->gameObject()->name == "TouchReadout") return t->text;
    return "(no readout)";
}

}  // namespace

// Two taps on the same spot notify press and release twice each, even though the
// positions repeat; the positions are the image's local ones (from its centre, y up).
TEST(TouchPadScenario, PressesAndReleasesAreToldEvenWhenTheyRepeat) {
    KitRun run;
    KTouchPad& pad = *KTouchPad::Inst();
    Heard h;
    auto links = Listen(pad, h);
    const Vector2 at = Centre(pad) + Vector2{100, -50};  // right of and above the centre (screen y down)
    for (int i = 0; i < 2; ++i) {
        run.input.PointerDown(at);
        run.input.PointerUp(at, 0, 1);
        run.Step(2);
    }
    const std::vector<Vector2> twice{{100, 50}, {100, 50}};
    EXPECT_EQ(h.down, twice);
    EXPECT_EQ(h.up, twice);
    EXPECT_TRUE(h.drag.empty());
    EXPECT_EQ(Readout(), "press (100, 50)   drag –   release (100, 50)");
}

// A drag tells each new position; a drag event at the last told position tells nothing.
TEST(TouchPadScenario, ADragTellsOnlyNewPositions) {
    KitRun run;
    KTouchPad& pad = *KTouchPad::Inst();
    Heard h;
    auto links = Listen(pad, h);
    const Vector2 c = Centre(pad);
    run.input.PointerDown(c);
    run.Step();
    for (Vector2 to : {Vector2{60, 0}, Vector2{120, 0}, Vector2{120, 0}, Vector2{120, 40}}) {
        run.input.PointerMove(c + to);
        run.Step();
    }
    run.input.PointerUp(c + Vector2{120, 40});
    run.Step();
    const std::vector<Vector2> told{{60, 0}, {120, 0}, {120, -40}};
    EXPECT_EQ(h.drag, told);
    EXPECT_EQ(h.down, (std::vector<Vector2>{{0, 0}}));
    EXPECT_EQ(h.up, (std::vector<Vector2>{{120, -40}}));
    EXPECT_EQ(Readout(), "press (0, 0)   drag (120, -40)   release (120, -40)");
}

// With isGlobalPosition the positions are canvas-space points, and the pad keeps its last
// positions between gestures.
TEST(TouchPadScenario, GlobalPositionsAreCanvasPoints) {
    KitRun run;
    KTouchPad& pad = *KTouchPad::Inst();
    pad.isGlobalPosition = true;
    const Vector2 at = Centre(pad) + Vector2{-200, 30};
    run.input.PointerDown(at);
    run.input.PointerUp(at, 0, 1);
    run.Step(2);
    const Vector2 canvas = CanvasScaler::ScreenToCanvas(at);
    EXPECT_NEAR(pad.downPos.Value().x, canvas.x, 1e-3);
    EXPECT_NEAR(pad.downPos.Value().y, canvas.y, 1e-3);
    EXPECT_EQ(pad.upPos.Value(), pad.downPos.Value());
    run.Step(10);
    EXPECT_EQ(pad.upPos.Value(), pad.downPos.Value()) << "nothing is reset after the release";
}

// A disabled touch pad tells nothing; enabled again, it tells again.
TEST(TouchPadScenario, ItListensOnlyWhileEnabled) {
    KitRun run;
    KTouchPad& pad = *KTouchPad::Inst();
    Heard h;
    auto links = Listen(pad, h);
    const Vector2 at = Centre(pad);
    pad.SetEnabled(false);
    run.input.PointerDown(at);
    run.input.PointerUp(at, 0, 1);
    run.Step(2);
    EXPECT_TRUE(h.down.empty());
    pad.SetEnabled(true);
    run.input.PointerDown(at);
    run.input.PointerUp(at, 0, 1);
    run.Step(2);
    EXPECT_EQ(h.down.size(), 1u);
    EXPECT_EQ(h.up.size(), 1u);
}
