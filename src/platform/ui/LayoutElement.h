// Sizes a layout group gives a child it controls: the smallest, the preferred, and a
// share of the space left over. Without one a controlled child counts as 0, 0, 0. With
// ignoreLayout the group leaves the child alone.
#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/ui/UiClone.h"

class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = 0, minHeight = 0;
    float preferredWidth = 0, preferredHeight = 0;
    float flexibleWidth = 0, flexibleHeight = 0;

    std::unique_ptr<Component> Clone() const override { return UiClone(*this); }
};
