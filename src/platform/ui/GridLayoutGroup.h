// Lays its children out in cells of one size, row by row from the upper-left corner.
#pragma once

#include <memory>

#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UiClone.h"

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100, 100};
    Vector2 spacing;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void SetLayout(GameObject& self, Vector2 size) override;
    void HashSettings(uint64_t& h) const override {
        LayoutGroup::HashSettings(h);
        for (float v : {cellSize.x, cellSize.y, spacing.x, spacing.y}) Mix(h, v);
        Mix(h, static_cast<uint64_t>(constraint) << 32 | static_cast<uint32_t>(constraintCount));
    }
    std::unique_ptr<Component> Clone() const override { return UiClone(*this); }
};
