/*
 * Holds the steps the concrete groups share: choosing the children, finding where the block starts
 * and writing one axis of a child's rect. Groups reckon positions right and down from the
 * upper-left corner, and SetChildAlongAxis converts these to anchored positions.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/LayoutElement.h"

void LayoutGroup::Awake() { gameObject()->isRect = true; }

void LayoutGroup::HashSettings(uint64_t& h) const {
    for (float v : {padding.left, padding.right, padding.top, padding.bottom}) Mix(h, v);
    Mix(h, static_cast<uint64_t>(childAlignment));
}

std::vector<GameObject*> LayoutGroup::LayoutChildren(GameObject& self) {
    std::vector<GameObject*> out;
    for (std::size_t i = 0; i < self.ChildCount(); ++i) {
        GameObject* c = self.Child(i);
        // Skipped children take no slot and leave no gap.
        if (!c->isRect || !c->activeSelf() || c->IsDestroyPending()) continue;
        const auto* e = c->GetComponent<LayoutElement>();
        if (e && e->enabled() && e->ignoreLayout) continue;
        out.push_back(c);
    }
    return out;
}

void LayoutGroup::SetChildAlongAxis(GameObject& child, int axis, float pos, float size) {
    RectTransformData& d = child.rect;
    if (axis == 0) {
        // With both anchors equal, sizeDelta is the size itself.
        d.anchorMin.x = d.anchorMax.x = 0;
        d.sizeDelta.x = size;
        d.anchoredPosition.x = pos + size * d.pivot.x;
    } else {
        d.anchorMin.y = d.anchorMax.y = 1;
        d.sizeDelta.y = size;
        // Anchored y grows upward, hence the signs: pos 10, size 40 and pivot 0.5 give -30.
        d.anchoredPosition.y = -pos - size * (1 - d.pivot.y);
    }
}

float LayoutGroup::StartOffset(int axis, float available, float required) const {
    const float inner = available - (axis == 0 ? padding.Horizontal() : padding.Vertical());
    const float start = axis == 0 ? padding.left : padding.top;
    // A block larger than the inner space makes the difference negative and overflows according to
    // the alignment.
    return start + (inner - required) * AlignFraction(childAlignment, axis);
}
