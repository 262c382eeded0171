// Tweens on a real engine, stepped frame by frame with fixed deltas.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

namespace {

// Starts a zero-length tween in Update and reads its value in LateUpdate.
class SameFrameProbe : public Component {
public:
    float value = 0;
    // Negative until the first LateUpdate has run, which is how Update knows to start the tween
    // once and not on later frames.
    float seenInLateUpdate = -1;

protected:
    void Update() override {
        if (seenInLateUpdate < 0) Tween::To<float>([this] { return value; }, [this](float v) { value = v; }, 1, 0);
    }
    void LateUpdate() override { seenInLateUpdate = value; }
};

TEST(TweenEngine, StepsOncePerFrameBetweenUpdateAndLateUpdate) {
    Engine engine;
    GameObject* obj = GameObject::Create("probe");
    auto* probe = obj->AddComponent<SameFrameProbe>();
    float v = 0;
    Tween::To<float>([&] { return v; }, [&](float x) { v = x; }, 1, 1).Ease(Ease::Linear);
    // A quarter of a one-second linear tween: stepping twice in the frame would give 0.5 here, not
    // stepping would give 0.
    engine.Step(0.25);
    EXPECT_NEAR(v, 0.25f, 1e-6f);
    engine.Step(0.25);
    EXPECT_NEAR(v, 0.5f, 1e-6f);
    EXPECT_EQ(probe->seenInLateUpdate, 1);  // landed in the tween phase of the frame that made it
}

TEST(TweenEngine, TimeScaleZeroFreezesGameTweensOnly) {
    Engine engine;
    float game = 0, real = 0;
    int countdownDone = 0;
    Tween::To<float>([&] { return game; }, [&](float x) { game = x; }, 1, 1).Ease(Ease::Linear);
    Tween::To<float>([&] { return real; }, [&](float x) { real = x; }, 1, 1).Ease(Ease::Linear).Unscaled();
    Tween::DelayedCall(0.5f, [&] { ++countdownDone; }).Id("continue").Unscaled();
    engine.SetTimeScale(0);
    // Adds up to 0.75 s of real time. The delayed call is due on the second step, so the third
    // also checks that it doesn't fire again.
    for (int i = 0; i < 3; ++i) engine.Step(0.25);
    EXPECT_EQ(game, 0);
    EXPECT_NEAR(real, 0.75f, 1e-6f);
    EXPECT_EQ(countdownDone, 1);
    engine.SetTimeScale(0.5f);
    // Half speed turns 0.5 s into 0.25 s for the game tween, while the unscaled one passes its end
    // (0.75 + 0.5) and must stop at exactly 1.
    engine.Step(0.5);
    EXPECT_NEAR(game, 0.25f, 1e-6f);
    EXPECT_EQ(real, 1);
}

TEST(TweenEngine, DestroyedObjectStopsItsTweens) {
    Engine engine;
    GameObject* obj = GameObject::Create("block");
    int writes = 0, done = 0, calls = 0;
    Tween::To<float>([] { return 0.0f; }, [&](float) { ++writes; }, 1, 1).Target(obj).OnComplete([&] { ++done; });
    Tween::DelayedCall(2, [&] { ++calls; }).Target(Ref<GameObject>(obj));
    // No Target call here: the shortcut itself has to tie the tween to the object it scales.
    Tween scale = Tween::LocalScale(obj, {2, 2, 2}, 1);
    engine.Step(0.25);
    Destroy(obj);
    engine.Step(0.25);  // gone after this frame's late updates
    // Counted after the step that destroys the object, since its tweens may still write during
    // that frame.
    const int writesAtDestroy = writes;
    // Three more seconds, past both the 1 s tween and the 2 s delay, so a survivor would have
    // completed or fired by now.
    for (int i = 0; i < 12; ++i) engine.Step(0.25);
    EXPECT_EQ(writes, writesAtDestroy);
    EXPECT_EQ(done + calls, 0);
    EXPECT_FALSE(scale.IsActive());
    EXPECT_EQ(TweenSystem::Current().ActiveCount(), 0u);
}

TEST(TweenEngine, PanelShowScalesEachAxisWithItsOwnEase) {
    Engine engine;
    GameObject* panel = GameObject::Create("panel");
    panel->transform.localScale = {0, 0, 1};
    Tween::LocalScaleY(panel, 1, 0.5f).Ease(Ease::OutBack);
    Tween::LocalScaleX(panel, 1, 0.5f).Ease(Ease::Linear);
    // Halfway through, OutBack is already past its target while Linear is at 0.5. Both tweens run
    // on one vector, so each may write only its own axis and z must keep its 1.
    engine.Step(0.25);
    EXPECT_NEAR(panel->transform.localScale.x, 0.5f, 1e-6f);
    EXPECT_NEAR(panel->transform.localScale.y, 1.0876975f, 1e-5f);
    EXPECT_EQ(panel->transform.localScale.z, 1);
    engine.Step(0.25);
    EXPECT_EQ(panel->transform.localScale, (Vector3{1, 1, 1}));
}

TEST(TweenEngine, PositionShortcuts) {
    Engine engine;
    GameObject* parent = GameObject::Create("field");
    parent->transform.localPosition = {100, 0, 0};
    GameObject* block = GameObject::Create("block", parent);
    GameObject* pad = GameObject::Create("pad");
    pad->isRect = true;
    pad->rect.anchoredPosition = {-800, 50};
    Tween::WorldPosition(block, {150, 40, 0}, 0.2f);
    // The delay holds the parent still until the block has landed; otherwise the block's local
    // position, 150 - 100 = 50 on x, would not match the checks below.
    Tween::LocalPosition(parent, {100, 10, 0}, 0.2f).Delay(0.2f);
    Tween::AnchoredPositionX(pad, 0, 0.2f).Ease(Ease::Linear);
    engine.Step(0.1);
    EXPECT_EQ(pad->rect.anchoredPosition.x, -400);
    EXPECT_EQ(pad->rect.anchoredPosition.y, 50);
    engine.Step(0.1);
    EXPECT_EQ(block->WorldPosition(), (Vector3{150, 40, 0}));
    EXPECT_EQ(block->transform.localPosition, (Vector3{50, 40, 0}));
    engine.Step(0.2);
    EXPECT_EQ(parent->transform.localPosition, (Vector3{100, 10, 0}));
}

TEST(TweenEngine, TeardownDropsTheRunsTweens) {
    // Declared outside the engine's scope so that the handle outlives the engine and can be
    // queried afterwards.
    Tween old;
    int calls = 0;
    {
        Engine engine;
        old = Tween::DelayedCall(1, [&] { ++calls; }).Id("toast");
        engine.Step(0.5);
    }
    EXPECT_FALSE(old.IsActive());
    Engine next;
    EXPECT_FALSE(Tween::IsTweening("toast"));
    EXPECT_EQ(Tween::Kill("toast"), 0);
    // The call had 0.5 s left, so a full second would fire it if it had carried over into this
    // engine.
    next.Step(1);
    EXPECT_EQ(calls, 0);
}

}  // namespace
