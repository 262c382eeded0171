/*
 * Measures the children as minimum, preferred and flexible sizes, then gives each a slot along the
 * row. All slots grow from minimum towards preferred by one common fraction, and space beyond that
 * is shared by flexible weight. The height is then worked out for each child by itself. A child
 * whose size is not controlled keeps it and is aligned inside its slot.
 */
#include "platform/ui/HorizontalLayoutGroup.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/ui/LayoutElement.h"

namespace {
struct AxisSizes {
    float min = 0, preferred = 0, flexible = 0;
};

AxisSizes SizesOf(GameObject& child, int axis, bool controlled, bool forceExpand) {
    AxisSizes s;
    if (controlled) {
        if (const auto* e = child.GetComponent<LayoutElement>(); e && e->enabled()) {
            s.min = axis == 0 ? e->minWidth : e->minHeight;
            // Preferred never falls below minimum here, which the interpolation and the clamp in
            // SetLayout rely on.
            s.preferred = std::max(s.min, axis == 0 ? e->preferredWidth : e->preferredHeight);
            s.flexible = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        }
    } else {
        const Vector2 size = RectTransform::Size(child);
        s.min = s.preferred = axis == 0 ? size.x : size.y;
    }
    // A larger weight of the child's own survives: weights 3 and 1 split 80 spare units into 60
    // and 20.
    if (forceExpand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}
}  // namespace

void HorizontalLayoutGroup::SetLayout(GameObject& self, Vector2 size) {
    const std::vector<GameObject*> children = LayoutChildren(self);
    if (children.empty()) return;

    // Along the row.
    std::vector<AxisSizes> xs;
    float totalMin = 0, totalPreferred = 0, totalFlexible = 0;
    for (GameObject* c : children) {
        xs.push_back(SizesOf(*c, 0, childControlWidth, childForceExpandWidth));
        totalMin += xs.back().min;
        totalPreferred += xs.back().preferred;
        totalFlexible += xs.back().flexible;
    }
    const float gaps = spacing * static_cast<float>(children.size() - 1);
    totalMin += gaps;
    totalPreferred += gaps;
    const float available = size.x - padding.Horizontal();
    // With a minimum of 100, a preferred total of 200 and 150 available, each child gets half of
    // its own growth. Below the minimum the fraction is 0 and the row overflows; equal totals
    // would divide by zero, so they take 1.
    const float minToPreferred =
        totalPreferred > totalMin ? std::clamp((available - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f) : 1.0f;
    const float perFlexible =
        available > totalPreferred && totalFlexible > 0 ? (available - totalPreferred) / totalFlexible : 0;
    // The block is aligned only when spare space stays unshared. Otherwise the slots fill or
    // overflow the row, and it begins at the left padding.
    float pos =
        totalFlexible == 0 && totalPreferred < available ? StartOffset(0, size.x, totalPreferred) : padding.left;
    const float alignX = AlignFraction(childAlignment, 0);
    for (std::size_t i = 0; i < children.size(); ++i) {
        GameObject& c = *children[i];
        const float slot = xs[i].min + (xs[i].preferred - xs[i].min) * minToPreferred + xs[i].flexible * perFlexible;
        if (childControlWidth) {
            SetChildAlongAxis(c, 0, pos, slot);
        } else {
            const float own = RectTransform::Size(c).x;
            SetChildAlongAxis(c, 0, pos + (slot - own) * alignX, own);
        }
        pos += slot + spacing;
    }

    // Across the row.
    const float inner = size.y - padding.Vertical();
    const float alignY = AlignFraction(childAlignment, 1);
    for (GameObject* c : children) {
        const AxisSizes ys = SizesOf(*c, 1, childControlHeight, childForceExpandHeight);
        // A flexible child takes the whole inner height, others stop at preferred, and neither
        // goes below its minimum. With 100 inside, a minimum of 20 and a preferred height of 60,
        // the result is 60, or 100 when flexible.
        const float required = std::clamp(inner, ys.min, ys.flexible > 0 ? std::max(inner, ys.min) : ys.preferred);
        const float start = StartOffset(1, size.y, required);
        if (childControlHeight) {
            SetChildAlongAxis(*c, 1, start, required);
        } else {
            const float own = RectTransform::Size(*c).y;
            SetChildAlongAxis(*c, 1, start + (required - own) * alignY, own);
        }
    }
}
