#include "uikit/AnimaJellyLoop.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Tween.h"
#include "services/Accessibility.h"

void AnimaJellyLoop::SetStartScale() { startScale = gameObject()->transform.localScale; }

void AnimaJellyLoop::OnEnable() {
    paramsX_ = Ease::InOutSine;
    paramsY_ = Ease::InOutSine;
    if (Accessibility::ReducedMotion()) return;  // decoration only: still under reduced motion
    StartRoutine(kRoutine, CrtAnimation());
}

void AnimaJellyLoop::OnDisable() { StopRoutine(kRoutine); }

void AnimaJellyLoop::Swing(float width, float height, float seconds) {
    Tween::LocalScaleX(gameObject(), width, seconds).Ease(paramsX_);
    Tween::LocalScaleY(gameObject(), height, seconds).Ease(paramsY_);
}

Routine AnimaJellyLoop::CrtAnimation() {
    const float a = scaleRange.x, b = scaleRange.y, t = timeAnimation;
    // Each swing starts on a fixed beat from the first one (T / 2, then every T): a wait
    // that ends a frame late does not push the later swings back.
    const EngineClock& clock = Engine::Current().clock;
    double beat = clock.time + t / 2;
    auto untilBeat = [&clock, &beat] { return WaitSeconds(static_cast<float>(beat - clock.time)); };
    Swing(b, (a + 1) / 2, t / 2);
    co_await untilBeat();
    while (true) {
        if (!gameObject()->activeInHierarchy()) co_return;
        beat += t;
        Swing(a, (b + 1) / 2, t);
        co_await untilBeat();
        beat += t;
        Swing(b, (a + 1) / 2, t);
        co_await untilBeat();
    }
}

namespace kit {
AnimaJellyLoop* Jelly(GameObject& obj, Vector2 scaleRange, float timeAnimation) {
    // Its enable (and the first swing) waits until the values are set.
    Engine::BuildScope scope;
    auto* jelly = obj.AddComponent<AnimaJellyLoop>();
    jelly->scaleRange = scaleRange;
    jelly->timeAnimation = timeAnimation;
    return jelly;
}
}  // namespace kit
