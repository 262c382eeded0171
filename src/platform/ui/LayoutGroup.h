// The base of the layout groups: during the layout pass a group sets the rect data of
// its active children (anchored to its upper-left corner) before they are placed.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextAnchor.h"

class GameObject;

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Places the children of `self`, whose rectangle has this size.
    virtual void SetLayout(GameObject& self, Vector2 size) = 0;
    // Mixes every setting SetLayout reads into `h` (the layout pass skips a pass whose
    // inputs did not change; see UiSystem). A group with settings of its own adds them.
    virtual void HashSettings(uint64_t& h) const;
    // One value mixed into a hash of layout inputs.
    static void Mix(uint64_t& h, uint64_t v) { h = (h ^ v) * 0x100000001b3ULL + (h >> 29); }
    static void Mix(uint64_t& h, float v) { Mix(h, uint64_t{std::bit_cast<uint32_t>(v)}); }
    // Two values in one step (the walk over every UI object mixes many).
    static void Mix(uint64_t& h, float a, float b) {
        Mix(h, uint64_t{std::bit_cast<uint32_t>(a)} | uint64_t{std::bit_cast<uint32_t>(b)} << 32);
    }

protected:
    void Awake() override;
    // Active UI children that take part in the layout, in sibling order.
    static std::vector<GameObject*> LayoutChildren(GameObject& self);
    // Puts a child at `pos` from the group's upper-left corner along one axis
    // (0: x to the right, 1: y downward), with this size.
    static void SetChildAlongAxis(GameObject& child, int axis, float pos, float size);
    // Where a block of `required` units starts along an axis, padding and alignment in.
    float StartOffset(int axis, float available, float required) const;
};
