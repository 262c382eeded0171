// The window's wait after a frame: full rate while anything moves or the player is at it,
// else up to the next deadline; the frame after a wait covers all the time that passed.
#include <gtest/gtest.h>

#include "app/FramePacing.h"

namespace {
constexpr double kFrame = 1.0 / 60;
constexpr double kNever = 1e300;

// At rest: input long ago, nothing due, the store told already.
pacing::AfterFrame AtRest() {
    pacing::AfterFrame f;
    f.frameSeconds = kFrame;
    f.spent = 0.002;
    f.now = 100;
    f.lastInput = 10;
    f.deadline = kNever;
    f.storeIdleAt = -1;
    return f;
}

TEST(FramePacing, WaitsAFrameWhileAnythingMovesElseUntilTheNextDeadline) {
    struct Case {
        const char* name;
        void (*change)(pacing::AfterFrame&);
        bool idle;
        double wait;
    };
    const Case cases[] = {
        {"at rest: the longest wait", [](pacing::AfterFrame&) {}, true, pacing::kLongestIdleWait - 0.002},
        {"input just now", [](pacing::AfterFrame& f) { f.lastInput = 99.5; }, false, kFrame - 0.002},
        {"a pointer held", [](pacing::AfterFrame& f) { f.pointerHeld = true; }, false, kFrame - 0.002},
        {"the frame changed", [](pacing::AfterFrame& f) { f.frameChanged = true; }, false, kFrame - 0.002},
        {"the engine busy",
         [](pacing::AfterFrame& f) {
             f.engineBusy = true;
             f.deadline = f.now;
         },
         false, kFrame - 0.002},
        {"a routine due in 0.4 s", [](pacing::AfterFrame& f) { f.deadline = 100.4; }, true, 0.398},
        {"a deadline inside this frame", [](pacing::AfterFrame& f) { f.deadline = 100.001; }, true, kFrame - 0.002},
        {"the store's idle moment in 0.3 s", [](pacing::AfterFrame& f) { f.storeIdleAt = 100.3; }, true, 0.298},
        {"the store's idle moment overdue", [](pacing::AfterFrame& f) { f.storeIdleAt = 50; }, true, kFrame - 0.002},
        // A hidden window draws for nobody: what moves, or was input just now, waits.
        {"hidden while something moves",
         [](pacing::AfterFrame& f) {
             f.hidden = true;
             f.engineBusy = f.frameChanged = true;
             f.deadline = f.now;
             f.lastInput = 99.9;
         },
         true, pacing::kLongestIdleWait - 0.002},
        {"hidden, a routine due in 0.4 s",
         [](pacing::AfterFrame& f) {
             f.hidden = true;
             f.frameChanged = true;
             f.deadline = 100.4;
         },
         true, 0.398},
        {"hidden, the store's idle moment in 0.3 s",
         [](pacing::AfterFrame& f) {
             f.hidden = true;
             f.engineBusy = true;
             f.deadline = f.now;
             f.storeIdleAt = 100.3;
         },
         true, 0.298},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pacing::AfterFrame f = AtRest();
        c.change(f);
        const pacing::Plan plan = pacing::PlanWait(f);
        EXPECT_EQ(plan.idle, c.idle);
        EXPECT_NEAR(plan.waitSeconds, c.wait, 1e-9);
    }
}

TEST(FramePacing, TheFrameAfterAWaitCoversTheWholeWaitButNoStall) {
    EXPECT_DOUBLE_EQ(pacing::StepSeconds(0.016, 0), 0.016);
    EXPECT_DOUBLE_EQ(pacing::StepSeconds(0.5, 0), pacing::kLongestFrame);  // a stall while playing
    EXPECT_DOUBLE_EQ(pacing::StepSeconds(0.9, 0.9), 0.9);                  // an idle wait, all of it
    EXPECT_DOUBLE_EQ(pacing::StepSeconds(0.3, 0.9), 0.3);                  // woken early by input
    EXPECT_DOUBLE_EQ(pacing::StepSeconds(5, 0.9), 0.9 + pacing::kLongestFrame);
    EXPECT_DOUBLE_EQ(pacing::StepSeconds(-1, 0), 0);
}

}  // namespace
