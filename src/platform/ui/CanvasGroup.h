// An alpha group: its alpha multiplies into everything drawn below it, and it can make
// its subtree non-interactable or let pointer input pass through. Groups multiply down
// the tree unless one ignores its parents (it then starts afresh).
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/UiClone.h"

class GameObject;

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    std::unique_ptr<Component> Clone() const override { return UiClone(*this); }
};

// The combined effect of every enabled alpha group on an object and its ancestors.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    // The state below `obj` (or below these groups of one object), given the state above it.
    GroupState Below(const GameObject& obj) const;
    GroupState Below(const std::vector<CanvasGroup*>& groups) const;
    // Everything from the object up to the root.
    static GroupState Of(const GameObject& obj);
};
