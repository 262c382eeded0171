/*
 * Starts tweens and adjusts them through weak handles. The static starters hand a channel or a
 * callback to the current TweenSystem, while the chained setters write straight into the shared
 * TweenState. Each setter locks that state for one write and does nothing once it is gone. A chain
 * written right after the start is in place before the first step, since the tween waits for the
 * system's next update.
 */
#include "platform/tween/Tween.h"

#include "platform/engine/GameObject.h"
#include "platform/tween/TweenState.h"
#include "platform/tween/TweenSystem.h"

Tween Tween::Start(std::unique_ptr<TweenChannel> channel, float duration) {
    return TweenSystem::Current().Add(std::move(channel), duration);
}

Tween Tween::DelayedCall(float seconds, std::function<void()> fn) {
    return TweenSystem::Current().DelayedCall(seconds, std::move(fn));
}

int Tween::Kill(std::string_view id, bool complete) { return TweenSystem::Current().Kill(id, complete); }

bool Tween::IsTweening(std::string_view id) { return TweenSystem::Current().IsTweening(id); }

// The setters below run only while the target lives, so the raw pointer is safe there.
Tween Tween::LocalPosition(GameObject* obj, Vector3 end, float duration) {
    // The target is attached after the tween is already queued, which works because obj is first
    // read at a later update, behind the target check.
    return To<Vector3>([obj] { return obj->transform.localPosition; },
                       [obj](Vector3 v) { obj->transform.localPosition = v; }, end, duration)
        .Target(obj);
}

Tween Tween::WorldPosition(GameObject* obj, Vector3 end, float duration) {
    return To<Vector3>([obj] { return obj->WorldPosition(); }, [obj](Vector3 v) { obj->SetWorldPosition(v); }, end,
                       duration)
        .Target(obj);
}

Tween Tween::LocalScale(GameObject* obj, Vector3 end, float duration) {
    return To<Vector3>([obj] { return obj->transform.localScale; }, [obj](Vector3 v) { obj->transform.localScale = v; },
                       end, duration)
        .Target(obj);
}

Tween Tween::LocalScaleX(GameObject* obj, float end, float duration) {
    // Only x is written, so a LocalScaleY tween can run on the same object at once.
    return To<float>([obj] { return obj->transform.localScale.x; }, [obj](float v) { obj->transform.localScale.x = v; },
                     end, duration)
        .Target(obj);
}

Tween Tween::LocalScaleY(GameObject* obj, float end, float duration) {
    return To<float>([obj] { return obj->transform.localScale.y; }, [obj](float v) { obj->transform.localScale.y = v; },
                     end, duration)
        .Target(obj);
}

Tween Tween::AnchoredPositionX(GameObject* obj, float end, float duration) {
    return To<float>([obj] { return obj->rect.anchoredPosition.x; },
                     [obj](float v) { obj->rect.anchoredPosition.x = v; }, end, duration)
        .Target(obj);
}

namespace {
template <class Fn> void WithState(const std::weak_ptr<TweenState>& weak, Fn&& fn) {
    // The lock keeps the state alive until fn returns, even if a callback run by Stop releases the
    // last other owner.
    if (auto s = weak.lock()) fn(*s);
}
}  // namespace

Tween& Tween::Ease(::Ease ease) {
    WithState(state_, [&](TweenState& s) { s.ease = ease; });
    return *this;
}

Tween& Tween::Delay(float seconds) {
    WithState(state_, [&](TweenState& s) {
        // A negative delay would count as time already played: -0.5 with a step of 0.1 would start
        // the tween 0.6 in.
        if (!s.started) s.delayLeft = seconds > 0 ? seconds : 0;
    });
    return *this;
}

Tween& Tween::Loops(int count, LoopType type) {
    WithState(state_, [&](TweenState& s) {
        // Advance ends a tween only when loops > 0, so 0 becomes one play and -3 becomes -1,
        // forever.
        s.loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        s.loopType = type;
    });
    return *this;
}

Tween& Tween::Id(std::string id) {
    WithState(state_, [&](TweenState& s) {
        s.id = std::move(id);
        s.hasId = true;
    });
    return *this;
}

Tween& Tween::Unscaled(bool on) {
    WithState(state_, [&](TweenState& s) { s.unscaled = on; });
    return *this;
}

Tween& Tween::Target(const Ref<Object>& target) {
    WithState(state_, [&](TweenState& s) {
        s.target = target.Id();
        s.hasTarget = true;
    });
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    WithState(state_, [&](TweenState& s) { s.onComplete = std::move(fn); });
    return *this;
}

bool Tween::IsActive() const {
    auto s = state_.lock();
    // A finished state can linger until the system drops it, so a successful lock alone does not
    // mean active.
    return s && !s->done;
}

void Tween::Kill(bool complete) {
    // With complete, the final setter call and the completion run inside this call; a finished
    // tween is left alone.
    WithState(state_, [&](TweenState& s) { s.Stop(complete); });
}
