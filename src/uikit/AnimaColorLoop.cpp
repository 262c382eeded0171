/*
 * Sets up one endless colour tween in Start and then leaves it to run, bound to the image rather
 * than to this component.
 */
#include "uikit/AnimaColorLoop.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "services/Accessibility.h"

void AnimaColorLoop::Start() {
    image_ = GetComponent<Image>();
    if (!image_) {
        Log::Warning("AnimaColorLoop: no image on \"" + gameObject()->name + "\": nothing pulses");
        return;
    }
    if (Accessibility::ReducedMotion()) return;  // decoration only: its own colour under reduced motion
    // The lambdas capture this local reference, not the component, and check it on each call
    // because the image may be gone by then.
    const Ref<Image> image = image_;
    Tween::To<Color>([image] { return image ? image->color : Color(); },
                     [image](Color c) {
                         if (image) image->color = c;
                     },
                     color, timeAnimation)
        .Ease(Ease::InOutSine)
        .Loops(-1, LoopType::Yoyo)
        .Target(Ref<Object>(image.Get()));
}
