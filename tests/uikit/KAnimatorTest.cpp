// The frame animator on game time: the passes a loop count gives, the fade and the
// deactivation after the last pass, restarting on enabling, fixed and random frame times,
// the frames' events, and an animator without frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "KitScene.h"
#include "platform/engine/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "uikit/KAnimator.h"
#include "uikit/KAnimatorEvent.h"

namespace {
using kittest::KitScene;

class AnimatorTest : public KitScene {
protected:
    AnimatorTest() {
        for (int i = 0; i < 3; ++i)
            sprites.push_back(std::make_shared<Sprite>("f" + std::to_string(i), 10 + i, 20 + i));
        KAnimatorEvent::eventAnima().Subscribe([this](const std::string& e) { events.push_back(e); }).Detach();
    }

    // An animator on a new image; its frames show 0.1 s each and send "e0", "e1", ….
    KAnimator* Make(int loopCount, int frames = 3) {
        Engine::BuildScope scope;
        obj = Widget("Anim", {540, 960});
        image = obj->GetComponent<Image>();
        auto* a = obj->AddComponent<KAnimator>();
        a->loopCount = loopCount;
        for (int i = 0; i < frames; ++i)
            a->frameList.push_back({sprites[static_cast<std::size_t>(i)], 0.1f, 0.1f, "e" + std::to_string(i)});
        return a;
    }
    int Shown() const {
        for (std::size_t i = 0; i < sprites.size(); ++i)
            if (image->sprite == sprites[i]) return static_cast<int>(i);
        return -1;
    }
    // Steps `frames` frames; every frame index shown, one entry per change, with how many
    // frames of 1/60 s it stayed.
    struct Showing {
        int frame;
        int frames;
    };
    std::vector<Showing> Watch(int frames) {
        std::vector<Showing> out{{Shown(), 1}};  // shown from the start until the first step
        for (int i = 0; i < frames; ++i) {
            Step();
            if (!obj->activeSelf()) break;
            if (Shown() == out.back().frame)
                ++out.back().frames;
            else
                out.push_back({Shown(), 1});
        }
        return out;
    }

    std::vector<std::shared_ptr<Sprite>> sprites;
    std::vector<std::string> events;
    GameObject* obj = nullptr;
    Image* image = nullptr;
};

TEST_F(AnimatorTest, LoopCountsGiveThatManyPassesThenAFadeAndTheObjectGoes) {
    struct Case {
        int loopCount;
        int passes;  // shown before the fade; 0: it keeps looping
    };
    for (const Case c : {Case{1, 1}, Case{3, 3}, Case{0, 0}}) {
        SCOPED_TRACE("loopCount " + std::to_string(c.loopCount));
        events.clear();
        KAnimator* a = Make(c.loopCount);
        const int watched = 12 * 18;  // twelve passes of 3 × 6 frames
        std::vector<Showing> seen = Watch(watched);
        const int passes = c.passes ? c.passes : 12;
        // Each frame shows 0.1 s (6 frames at 60 a second), in order, pass after pass; the
        // last frame of the last pass stays on through the fade.
        ASSERT_GE(seen.size(), static_cast<std::size_t>(passes * 3));
        for (int i = 0; i < passes * 3; ++i) {
            SCOPED_TRACE("showing " + std::to_string(i));
            EXPECT_EQ(seen[static_cast<std::size_t>(i)].frame, i % 3);
            const bool lastOfAll = i == passes * 3 - 1;
            if (!lastOfAll) { EXPECT_EQ(seen[static_cast<std::size_t>(i)].frames, 6); }
        }
        std::vector<std::string> expectedEvents;
        for (int i = 0; i < passes * 3; ++i) expectedEvents.push_back("e" + std::to_string(i % 3));
        if (c.passes) {
            EXPECT_EQ(seen.size(), static_cast<std::size_t>(passes * 3)) << "nothing after the last frame";
            // The last frame: 6 frames of showing, then the 0.2 s fade (12 frames) on it.
            EXPECT_NEAR(seen.back().frames, 6 + 12, 1);
            EXPECT_FALSE(obj->activeSelf()) << "the object deactivated itself";
            EXPECT_EQ(a->currentLoopCount, c.loopCount);
            EXPECT_EQ(image->color.a, 0.0f) << "faded out";
            EXPECT_EQ(events, expectedEvents);
        } else {
            EXPECT_TRUE(obj->activeSelf());
            EXPECT_EQ(a->currentLoopCount, 12);
            EXPECT_EQ(image->color.a, 1.0f);
            EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + passes * 3), expectedEvents);
        }
        Destroy(obj);
        Step();
    }
}

TEST_F(AnimatorTest, TheFadeKeepsTheLastFrameAndThinsOutOverTwoTenthsOfASecond) {
    Make(1);
    Step(18);  // three frames of 0.1 s: the fade begins
    ASSERT_EQ(Shown(), 2);
    std::vector<float> alphas;
    for (int i = 0; i < 14 && obj->activeSelf(); ++i) {
        Step();
        alphas.push_back(image->color.a);
        EXPECT_EQ(Shown(), 2) << "the last frame stays while it fades";
    }
    ASSERT_GE(alphas.size(), 10u);
    for (std::size_t i = 1; i < alphas.size(); ++i) EXPECT_LE(alphas[i], alphas[i - 1]);
    EXPECT_GT(alphas[alphas.size() / 2], 0.05f) << "half way it is still partly there";
    EXPECT_LT(alphas[alphas.size() / 2], 0.95f);
    EXPECT_FALSE(obj->activeSelf());
}

TEST_F(AnimatorTest, EnablingAgainStartsFromTheFirstFrameAtFullOpacity) {
    KAnimator* a = Make(0);
    Step(8);
    ASSERT_EQ(Shown(), 1);
    image->color.a = 0.4f;
    obj->SetActive(false);
    Step(30);
    EXPECT_EQ(Shown(), 1) << "a disabled animator stands still";
    obj->SetActive(true);
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(a->currentFrame, 0);
    EXPECT_EQ(image->color, Color::White());

    // After a fade and the deactivation, enabling plays the passes again.
    a->loopCount = 1;
    Step(18 + 13);
    ASSERT_FALSE(obj->activeSelf());
    obj->SetActive(true);
    EXPECT_EQ(image->color.a, 1.0f);
    EXPECT_EQ(a->currentLoopCount, 0);
    std::vector<Showing> seen = Watch(40);
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_FALSE(obj->activeSelf());
}

TEST_F(AnimatorTest, RandomFrameTimesStayInsideEachFramesBoundsAndStandStillAtTimeScaleZero) {
    KAnimator* a = Make(0, 2);
    a->frameList[0].timeMin = 0.05f;  // 3 to 18 frames
    a->frameList[0].timeMax = 0.3f;
    a->frameList[1].timeMin = a->frameList[1].timeMax = 0.1f;
    obj->SetActive(false);
    obj->SetActive(true);
    std::vector<Showing> seen = Watch(60 * 20);
    seen.pop_back();  // the one still showing
    ASSERT_GT(seen.size(), 40u);
    int shortest = 1000, longest = 0;
    for (const Showing& s : seen) {
        if (s.frame == 1) {
            EXPECT_EQ(s.frames, 6) << "a fixed 0.1 s every time";
        } else {
            shortest = std::min(shortest, s.frames);
            longest = std::max(longest, s.frames);
        }
    }
    EXPECT_GE(shortest, 3);
    EXPECT_LE(longest, 18);
    EXPECT_LT(shortest, longest) << "the times are drawn, not fixed";

    const int frame = a->currentFrame;
    engine.SetTimeScale(0);
    Step(120);
    EXPECT_EQ(a->currentFrame, frame);
}

TEST_F(AnimatorTest, NativeSizeFollowsEachFrameWhenAsked) {
    KAnimator* a = Make(0);
    a->isBadCutSize = true;
    obj->SetActive(false);
    obj->SetActive(true);
    EXPECT_EQ(RectTransform::Size(*obj), (Vector2{10, 20}));
    Step(7);
    EXPECT_EQ(RectTransform::Size(*obj), (Vector2{11, 21}));
}

TEST_F(AnimatorTest, AnAnimatorWithoutFramesShowsNothingAndSaysSoOnce) {
    LogCapture log;
    KAnimator* a = Make(2, 0);
    auto before = std::make_shared<Sprite>("before", 4, 4);
    image->sprite = before;
    Step(120);
    EXPECT_EQ(image->sprite, before);
    EXPECT_TRUE(obj->activeSelf()) << "no passes, no fade";
    EXPECT_EQ(a->currentFrame, 0);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no frames"));
}
}  // namespace

namespace {
TEST_F(AnimatorTest, ACopyOfALiveAnimatorPlaysOnItsOwnImage) {
    KAnimator* a = Make(0);
    a->image = image;  // set by the scene, as an editor would
    Step(8);
    ASSERT_EQ(Shown(), 1);
    GameObject* copy = Instantiate(*obj, canvas);
    auto* copied = copy->GetComponent<KAnimator>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->image.Get(), copy->GetComponent<Image>());
    EXPECT_EQ(copy->GetComponent<Image>()->sprite, sprites[0]) << "the copy starts from its first frame";
    EXPECT_EQ(Shown(), 1) << "the original goes on where it was";
}
}  // namespace
