// A window resized to any shape keeps the play screen within the canvas scaler's rules:
// the reference canvas is fitted whole inside the window, so every button and every cell
// stays on screen at its reference size scaled alike in both directions, and a tap still
// lands where it is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "scenarios/moves/MovesGame.h"
#include "uikit/KButton.h"
#include "uikit/KWindows.h"

namespace {
using movestest::MovesGame;

void ResizeTo(MovesGame& g, int width, int height) {
    InputEvent e{};
    e.type = InputEventType::Resize;
    e.width = width;
    e.height = height;
    g.input.Push(e);
    g.Step(2);
}

TEST(ResizeScenario, AtAnyAspectRatioEveryButtonAndCellStaysOnScreenAndTapsLandOnThem) {
    MovesGame g;
    g.Step(2);
    struct Size {
        int width, height;
    };
    for (const Size s :
         {Size{540, 960}, Size{1920, 1080}, Size{1000, 1000}, Size{400, 1400}, Size{2560, 720}, Size{360, 640}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        ResizeTo(g, s.width, s.height);
        ASSERT_FLOAT_EQ(Engine::Current().screenSize.x, s.width);
        const float scale = CanvasScaler::Scale();
        EXPECT_FLOAT_EQ(scale, std::min(s.width / 1080.0f, s.height / 1920.0f)) << "the reference canvas fits whole";
        const Vector2 canvas = CanvasScaler::CanvasSize();
        int buttons = 0;
        for (KButton* b : Engine::Current().FindAll<KButton>()) {
            if (!b->gameObject()->activeInHierarchy()) continue;
            const Rect r = RectTransform::WorldRect(*b->gameObject());
            EXPECT_GE(r.x, -0.5f) << b->actionName;
            EXPECT_GE(r.y, -0.5f) << b->actionName;
            EXPECT_LE(r.x + r.width, canvas.x + 0.5f) << b->actionName;
            EXPECT_LE(r.y + r.height, canvas.y + 0.5f) << b->actionName;
            ++buttons;
        }
        EXPECT_GE(buttons, 6);
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{9, 9}, std::pair{0, 9}, std::pair{9, 0}}) {
            const Vector2 at = MovesGame::Screen(x, y);
            EXPECT_GE(at.x, 0);
            EXPECT_GE(at.y, 0);
            EXPECT_LE(at.x, s.width);
            EXPECT_LE(at.y, s.height);
        }
    }
    // Drawn where they are, they answer there: the settings button at the last size.
    g.Tap("settings");
    g.Step();
    EXPECT_TRUE(KWindows::Shown("settings"));
}
}  // namespace
