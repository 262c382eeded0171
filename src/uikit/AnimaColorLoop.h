// A colour pulse: when it starts, the image on the same object is tweened from its own
// colour to `color` over `timeAnimation` seconds with InOutSine, and back, for ever (a
// yoyo loop on game time). A tween whose image has gone stops with it.
#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

class Image;

class AnimaColorLoop : public Component {
public:
    Color color = Color::White();  // the target colour (scene value)
    float timeAnimation = 0.5f;    // half a period, seconds

    std::unique_ptr<Component> Clone() const override { return std::make_unique<AnimaColorLoop>(*this); }

protected:
    void Start() override;

private:
    Ref<Image> image_;
};
