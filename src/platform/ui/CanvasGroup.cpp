#include "platform/ui/CanvasGroup.h"

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UiSystem.h"

GroupState GroupState::Below(const GameObject& obj) const {
    if (Engine::Exists()) return Below(UiSystem::Get().PartsOf(obj).groups);
    return Below(obj.GetComponents<CanvasGroup>());
}

GroupState GroupState::Below(const std::vector<CanvasGroup*>& groups) const {
    GroupState s = *this;
    for (CanvasGroup* g : groups) {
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
