#include "uikit/AnimaJellyLoop.h"

#include "platform/engine/GameObject.h"
#include "platform/tween/Tween.h"

void AnimaJellyLoop::SetStartScale() { startScale = gameObject()->transform.localScale; }

void AnimaJellyLoop::OnEnable() {
    paramsX_ = Ease::InOutSine;
    paramsY_ = Ease::InOutSine;
    StartRoutine(kRoutine, CrtAnimation());
}

void AnimaJellyLoop::OnDisable() { StopRoutine(kRoutine); }

void AnimaJellyLoop::Swing(float width, float height, float seconds) {
    Tween::LocalScaleX(gameObject(), width, seconds).Ease(paramsX_);
    Tween::LocalScaleY(gameObject(), height, seconds).Ease(paramsY_);
}

Routine AnimaJellyLoop::CrtAnimation() {
    const float a = scaleRange.x, b = scaleRange.y, t = timeAnimation;
    Swing(b, (a + 1) / 2, t / 2);
    co_await WaitSeconds(t / 2);
    while (true) {
        if (!gameObject()->activeInHierarchy()) co_return;
        Swing(a, (b + 1) / 2, t);
        co_await WaitSeconds(t);
        Swing(b, (a + 1) / 2, t);
        co_await WaitSeconds(t);
    }
}

namespace kit {
AnimaJellyLoop* Jelly(GameObject& obj, Vector2 scaleRange, float timeAnimation) {
    auto* jelly = obj.AddComponent<AnimaJellyLoop>();
    jelly->scaleRange = scaleRange;
    jelly->timeAnimation = timeAnimation;
    return jelly;
}
}  // namespace kit
