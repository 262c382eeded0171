#include "platform/ui/CanvasGroup.h"

#include <vector>

#include "platform/engine/GameObject.h"

GroupState GroupState::Below(const GameObject& obj) const {
    GroupState s = *this;
    for (CanvasGroup* g : obj.GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        if (g->ignoreParentGroups) s = GroupState{};
        s.alpha *= g->alpha;
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
    }
    return s;
}

GroupState GroupState::Of(const GameObject& obj) {
    std::vector<const GameObject*> chain;
    for (const GameObject* g = &obj; g; g = g->Parent()) chain.push_back(g);
    GroupState s;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) s = s.Below(**it);
    return s;
}
