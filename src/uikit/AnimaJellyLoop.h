// A jelly wobble (none while the player asked for reduced motion): the object's width and
// height swing against each other for as long as
// the component is enabled, on game time. With scaleRange (a, b) and T = timeAnimation:
//   1. width to b and height to (a + 1) / 2 over T / 2, then wait T / 2;
//   2. (ends here when the object is no longer active) width to a and height to
//      (b + 1) / 2 over T, then wait T;
//   3. width to b and height to (a + 1) / 2 over T, then wait T; on with step 2.
// While the width grows the height shrinks half as much, and the other way about; the
// depth is not touched. The swings keep their beat: each starts T after the one before
// (counted from the first), however the frames fall. Enabling starts the routine (CrtAnimation) from step 1; disabling
// stops it (the swing under way still lands).
//
// kit::Jelly(obj) puts a gentle one on an object in one call (a play button, say).
#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Ease.h"

class GameObject;

class AnimaJellyLoop : public Component {
public:
    static constexpr const char* kRoutine = "CrtAnimation";

    Vector2 scaleRange{1, 1};     // the two widths (horizontal scales) it swings between
    float timeAnimation = 0.5f;   // one swing, seconds
    Vector3 startScale{1, 1, 1};  // recorded by SetStartScale; nothing else reads it

    // startScale = the object's local scale now.
    void SetStartScale();

    std::unique_ptr<Component> Clone() const override { return std::make_unique<AnimaJellyLoop>(*this); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine CrtAnimation();
    void Swing(float width, float height, float seconds);

    // The easing of the horizontal and the vertical tweens, set on each enable.
    Ease paramsX_ = Ease::InOutSine;
    Ease paramsY_ = Ease::InOutSine;
};

namespace kit {
// A gentle jelly on obj (widths 0.95 and 1.05, 0.6 s a swing); returns the component.
AnimaJellyLoop* Jelly(GameObject& obj, Vector2 scaleRange = {0.95f, 1.05f}, float timeAnimation = 0.6f);
}  // namespace kit
