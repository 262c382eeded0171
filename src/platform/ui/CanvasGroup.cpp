/*
 * Folds the alpha groups on an object and its ancestors into one state, starting from the defaults
 * at the root.
 */
#include "platform/ui/CanvasGroup.h"

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UiSystem.h"

// Without an engine there is no UI system to ask, so the groups are read from the object itself.
GroupState GroupState::Below(const GameObject& obj) const {
    if (Engine::Exists()) return Below(UiSystem::Get().PartsOf(obj).groups);
    return Below(obj.GetComponents<CanvasGroup>());
}

GroupState GroupState::Below(const std::vector<CanvasGroup*>& groups) const {
    GroupState s = *this;
    for (CanvasGroup* g : groups) {
        if (!g->enabled()) continue;
        // The reset precedes this group's own values, which therefore still apply. Under a parent
        // state of alpha 0.5, a group of 0.8 gives 0.4, or 0.8 when it ignores its parents.
        if (g->ignoreParentGroups) s = GroupState{};
        s.alpha *= g->alpha;
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
    }
    return s;
}

GroupState GroupState::Of(const GameObject& obj) {
    // From the root down, without a list of the chain (asked every frame by every widget).
    const GameObject* parent = obj.Parent();
    return (parent ? Of(*parent) : GroupState{}).Below(obj);
}
