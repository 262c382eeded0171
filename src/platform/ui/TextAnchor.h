// Where a text sits in its rectangle, or where a layout group puts its children.
#pragma once

#include "platform/ui/DrawList.h"

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

inline HorizontalAlign HorizontalOf(TextAnchor a) { return static_cast<HorizontalAlign>(static_cast<int>(a) % 3); }
inline VerticalAlign VerticalOf(TextAnchor a) { return static_cast<VerticalAlign>(static_cast<int>(a) / 3); }
// 0, 0.5 or 1: left to right along x; top to bottom along y.
inline float AlignFraction(TextAnchor a, int axis) {
    const int i = axis == 0 ? static_cast<int>(a) % 3 : static_cast<int>(a) / 3;
    return i * 0.5f;
}
