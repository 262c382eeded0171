// One tween's settings and progress, shared by the tween system and the handles.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

struct TweenState {
    std::unique_ptr<TweenChannel> channel;  // none for a delayed call
    std::function<void()> onComplete;
    std::string id;
    bool hasId = false;
    ObjectId target;
    bool hasTarget = false;
    float duration = 0;
    double delayLeft = 0;
    double elapsed = 0;  // since the start, after the delay
    ::Ease ease = kDefaultEase;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool started = false;
    bool done = false;  // landed or stopped; the system drops it at its next update

    // One step of the tween's own time.
    void Advance(double delta);
    // Stops it; with complete it lands first (unless its target is gone).
    void Stop(bool complete);

private:
    bool TargetAlive() const { return !hasTarget || Object::Alive(target); }
    float FinalProgress() const;
    void Land();
};
