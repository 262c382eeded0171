// Lays its children out in one row, left to right. A group that controls its children's
// width or height sets it from their layout elements; forced expansion shares the space
// left over among all of them (so plain children share the width equally).
#pragma once

#include <memory>

#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UiClone.h"

class HorizontalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    void SetLayout(GameObject& self, Vector2 size) override;
    void HashSettings(uint64_t& h) const override {
        LayoutGroup::HashSettings(h);
        Mix(h, spacing);
        Mix(h,
            uint64_t{childControlWidth} | uint64_t{childControlHeight} << 1 | uint64_t{childForceExpandWidth} << 2 |
                uint64_t{childForceExpandHeight} << 3);
    }
    std::unique_ptr<Component> Clone() const override { return UiClone(*this); }
};
