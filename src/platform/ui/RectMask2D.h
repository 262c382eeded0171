// Clips everything drawn below its object to the object's rectangle (axis-aligned on
// screen); pointer input outside it does not reach the clipped graphics either.
#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/ui/UiClone.h"

class RectMask2D : public Component {
public:
    std::unique_ptr<Component> Clone() const override { return UiClone(*this); }
};
