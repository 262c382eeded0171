// Switch for a canvas's pointer input: while this component is disabled, the canvas's
// graphics are passed over by the raycast (they still draw). A canvas without one takes
// pointer input.
#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/ui/UiClone.h"

class GraphicRaycaster : public Component {
public:
    std::unique_ptr<Component> Clone() const override { return UiClone(*this); }
};
