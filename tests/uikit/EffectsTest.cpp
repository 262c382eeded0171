// The decorative effects on the engine stepped at 1/60 s: the jelly's swings, the colour
// pulse, a round button that only takes the pointer where it is drawn (taps through the
// real pointer path), and the placeholder that removes itself.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "KitScene.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Sprites.h"
#include "services/Accessibility.h"
#include "uikit/AdsBannerDestroy.h"
#include "uikit/AnimaColorLoop.h"
#include "uikit/AnimaJellyLoop.h"
#include "uikit/CustomShapeButton.h"

namespace {
using kittest::KitScene;

class Effects : public KitScene {};

// Scale range (0.9, 1.1), 0.5 s a swing: 1.1 x 0.95 at 0.25 s, then 0.9 x 1.05 and back
// every 0.5 s; the depth stays.
TEST_F(Effects, TheJellySwingsWidthAgainstHalfAsMuchHeightOnGameTime) {
    GameObject* o = Widget("Jelly", {540, 960});
    AnimaJellyLoop* jelly = kit::Jelly(*o, {0.9f, 1.1f}, 0.5f);
    o->transform.localScale = {1, 1, 1};
    // Sampled where each swing lands, for eight swings: the beat does not drift (a frame
    // off the beat is within the tolerance, the ends of InOutSine being flat).
    int at = 0;
    for (int swing = 0; swing < 9; ++swing) {
        const int frame = 15 + 30 * swing;  // 60 frames a second
        const bool wide = swing % 2 == 0;
        Step(frame - at);
        at = frame;
        EXPECT_NEAR(o->transform.localScale.x, wide ? 1.1f : 0.9f, 2e-3f) << "frame " << frame;
        EXPECT_NEAR(o->transform.localScale.y, wide ? 0.95f : 1.05f, 2e-3f) << "frame " << frame;
        EXPECT_EQ(o->transform.localScale.z, 1.0f);
    }
    // Halfway through a swing (InOutSine): both half way.
    Step(15);
    EXPECT_NEAR(o->transform.localScale.x, 1.0f, 0.015f);
    EXPECT_NEAR(o->transform.localScale.y, 1.0f, 0.01f);

    // Game time: standing still at time scale 0.
    const Vector3 held = o->transform.localScale;
    engine.SetTimeScale(0);
    Step(60);
    EXPECT_EQ(o->transform.localScale, held);
    engine.SetTimeScale(1);

    // Disabled: the swing under way lands, and no other starts.
    jelly->SetEnabled(false);
    Step(60);
    const Vector3 landed = o->transform.localScale;
    EXPECT_NEAR(landed.x, 0.9f, 1e-4f);
    Step(120);
    EXPECT_EQ(o->transform.localScale, landed);
    // Enabled again: from the first step, to 1.1 x 0.95 in a quarter second.
    jelly->SetEnabled(true);
    Step(15);
    EXPECT_NEAR(o->transform.localScale.x, 1.1f, 1e-4f);
    EXPECT_NEAR(o->transform.localScale.y, 0.95f, 1e-4f);
}

// Reduced motion (an accessibility option): neither decoration moves.
TEST_F(Effects, UnderReducedMotionNeitherTheJellyNorTheColourLoopMoves) {
    Accessibility::reducedMotion().SetValue(true);
    GameObject* o = Widget("Jelly", {540, 960});
    kit::Jelly(*o, {0.9f, 1.1f}, 0.5f);
    auto* image = o->AddComponent<Image>();
    image->color = Color(1, 1, 1, 1);
    auto* pulse = o->AddComponent<AnimaColorLoop>();
    pulse->color = Color(1, 0, 0, 1);
    Step(40);
    EXPECT_EQ(o->transform.localScale, (Vector3{1, 1, 1}));
    EXPECT_EQ(image->color, Color(1, 1, 1, 1));
    Accessibility::reducedMotion().SetValue(false);
}

TEST_F(Effects, SetStartScaleRecordsTheScaleOfTheMoment) {
    GameObject* o = Widget("Jelly", {540, 960});
    auto* jelly = o->AddComponent<AnimaJellyLoop>();
    o->transform.localScale = {2, 3, 4};
    jelly->SetStartScale();
    EXPECT_EQ(jelly->startScale, (Vector3{2, 3, 4}));
}

// Black to white over 0.5 s with InOutSine, then back, for ever.
TEST_F(Effects, TheColourLoopGoesToItsColourAndBackWithInOutSine) {
    GameObject* o = Widget("Pulse", {540, 960});
    auto* image = o->GetComponent<Image>();
    image->color = Color(0, 0, 0, 1);
    auto* pulse = o->AddComponent<AnimaColorLoop>();
    pulse->color = Color(1, 1, 1, 0.5f);
    pulse->timeAnimation = 0.5f;
    const struct {
        int frame;
        float k;  // how far from the own colour to the target
    } table[] = {{10, 0.25f}, {15, 0.5f}, {20, 0.75f}, {30, 1.0f}, {40, 0.75f}, {50, 0.25f}, {60, 0.0f}, {75, 0.5f}};
    int at = 0;
    for (const auto& row : table) {
        Step(row.frame - at);
        at = row.frame;
        EXPECT_NEAR(image->color.r, row.k, 1e-3f) << "frame " << row.frame;
        EXPECT_NEAR(image->color.g, row.k, 1e-3f) << "frame " << row.frame;
        EXPECT_NEAR(image->color.a, 1 - 0.5f * row.k, 1e-3f) << "frame " << row.frame;
    }
}

// A round button of 300 x 300 over a square one: its disc takes the tap, the corners
// outside the disc let it through to the square below.
struct RoundOverSquare {
    KButton* below;
    KButton* round;
};
RoundOverSquare Build(KitScene& s, KButton* below, KButton* round, std::shared_ptr<Sprite> sprite, bool shaped) {
    RectTransform::SetSize(*below->gameObject(), {500, 500});
    RectTransform::SetSize(*round->gameObject(), {300, 300});
    round->GetComponent<Image>()->sprite = std::move(sprite);
    if (shaped) round->gameObject()->AddComponent<CustomShapeButton>();
    (void)s;
    return {below, round};
}

TEST_F(Effects, ATapOnATransparentCornerOfARoundButtonReachesTheButtonBelow) {
    const struct {
        const char* name;
        bool shaped;
        Vector2 offset;  // from the round button's centre, canvas units
        const char* clicked;
    } cases[] = {
        {"centre", true, {0, 0}, "round"},
        {"inside the disc", true, {100, 0}, "round"},
        {"lower-left corner", true, {-140, -140}, "below"},
        {"upper-right corner", true, {140, 140}, "below"},
        {"a corner, without the filter", false, {-140, -140}, "round"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KButton* below = MakeButton("below", {540, 960});
        KButton* round = MakeButton("round", {540, 960});
        Build(*this, below, round, Sprites::Circle(300), c.shaped);
        Step();
        const Vector2 at =
            CanvasScaler::CanvasToScreen(RectTransform::WorldRect(*round->gameObject()).Center() + c.offset);
        input.PointerDown(at);
        input.PointerUp(at, 0, 1);
        Step(2);
        const auto clicks = TakeClicks();
        ASSERT_EQ(clicks.size(), 1u);
        EXPECT_EQ(clicks[0].first, c.clicked);
        engine.DestroyImmediate(round->gameObject());
        engine.DestroyImmediate(below->gameObject());
    }
}

TEST_F(Effects, AnUnreadableSpriteIsLoggedOnceAndTheWholeRectangleTakesThePointer) {
    LogCapture log;
    const auto circle = Sprites::Circle(300);
    auto unreadable =
        std::make_shared<Sprite>("test/unreadable-circle", circle->Width(), circle->Height(), circle->Pixels());
    unreadable->readable = false;
    KButton* below = MakeButton("below", {540, 960});
    KButton* round = MakeButton("round", {540, 960});
    Build(*this, below, round, unreadable, true);
    Step();
    const Vector2 corner =
        CanvasScaler::CanvasToScreen(RectTransform::WorldRect(*round->gameObject()).Center() + Vector2{-140, -140});
    for (int tap = 0; tap < 3; ++tap) {
        input.PointerDown(corner);
        input.PointerUp(corner, 0, 1);
        Step(2);
        const auto clicks = TakeClicks();
        ASSERT_EQ(clicks.size(), 1u) << "tap " << tap;
        EXPECT_EQ(clicks[0].first, "round") << "tap " << tap;
    }
    EXPECT_EQ(round->GetComponent<CustomShapeButton>(), nullptr) << "the filter removed itself";
    int errors = 0;
    for (const LogEntry& e : log.Entries())
        if (e.text.rfind("Mask texture not readable, set your sprite to Texture Type 'Advanced' and check "
                         "'Read/Write Enabled'\n",
                         0) == 0) {
            ++errors;
            EXPECT_EQ(e.level, LogLevel::Error);
            EXPECT_NE(e.text.find("test/unreadable-circle"), std::string::npos) << "the reason follows: " << e.text;
        }
    EXPECT_EQ(errors, 1);
}

// The pixel under a point: simple images scale the rectangle onto the sprite; sliced ones
// keep the borders' pixels and scale only the middle (a 300-unit rectangle, a 100-pixel
// sprite with borders of 20).
TEST(CustomShapeButtonPixels, SimpleAndSlicedMappings) {
    const SpriteBorder border{20, 20, 20, 20};
    const struct {
        const char* name;
        bool sliced;
        Vector2 p;
        Vector2Int pixel;
    } cases[] = {
        {"simple, lower left", false, {0, 0}, {0, 0}},
        {"simple, a third across", false, {100, 150}, {33, 50}},
        {"simple, floored", false, {50, 299}, {16, 99}},
        {"sliced, in the near border", true, {10.5f, 5}, {10, 5}},
        {"sliced, in the far border", true, {290, 295}, {90, 95}},
        {"sliced, the middle", true, {150, 85}, {50, 35}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CustomShapeButton::PixelAt(c.p, {300, 300}, {100, 100}, border, c.sliced), c.pixel) << c.name;
}

TEST_F(Effects, TheBannerPlaceholderIsGoneAfterItsFirstFrame) {
    GameObject* banner = Widget("BannerPlaceholder", {540, 100}, {1080, 160});
    Widget("Inside", {0, 0}, {100, 100}, banner);
    const Ref<GameObject> ref(banner);
    banner->AddComponent<AdsBannerDestroy>();
    Step();
    EXPECT_FALSE(ref) << "destroyed with what it carries";
}

}  // namespace

inline std::ostream& operator<<(std::ostream& os, const Vector2Int& v) {
    return os << "(" << v.x << ", " << v.y << ")";
}
