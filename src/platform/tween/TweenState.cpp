#include "platform/tween/TweenState.h"

#include <cmath>

void TweenState::Advance(double delta) {
    if (done) return;
    if (!TargetAlive()) {
        done = true;
        return;
    }
    if (!started) {
        delayLeft -= delta;
        if (delayLeft > 0) return;
        delta = -delayLeft;  // what is left of this step after the delay
        delayLeft = 0;
        started = true;
        if (channel) channel->Begin();
        if (done) return;
    }
    elapsed += delta;
    if (duration <= 0 || (loops > 0 && elapsed >= static_cast<double>(duration) * loops)) {
        Land();
        return;
    }
    const double loop = std::floor(elapsed / duration);
    const float x = static_cast<float>((elapsed - loop * duration) / duration);
    const bool backwards = loopType == LoopType::Yoyo && std::fmod(loop, 2.0) != 0;
    if (channel) channel->Apply(EaseValue(ease, backwards ? 1 - x : x));
}

void TweenState::Stop(bool complete) {
    if (done) return;
    if (!complete || !TargetAlive()) {
        done = true;
        return;
    }
    if (!started) {
        started = true;
        if (channel) channel->Begin();
        if (done) return;
    }
    Land();
}

float TweenState::FinalProgress() const {
    // A yoyo with an even number of plays ends where it began.
    return duration > 0 && loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0 ? 0.0f : 1.0f;
}

void TweenState::Land() {
    if (channel) channel->Apply(FinalProgress());
    if (done) return;  // the setter stopped this tween
    done = true;
    if (onComplete) {
        // Moved out first, so the callback cannot replace itself while it runs.
        auto fn = std::move(onComplete);
        onComplete = nullptr;
        fn();
    }
}
