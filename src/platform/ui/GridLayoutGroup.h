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
    std::unique_ptr<Component> Clone() const override { return UiClone(*this); }
};
