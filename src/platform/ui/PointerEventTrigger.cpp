#include "platform/ui/PointerEventTrigger.h"

#include "platform/engine/GameObject.h"

PointerEventTrigger& PointerEventTrigger::On(GameObject& obj) {
    if (auto* t = obj.GetComponent<PointerEventTrigger>()) return *t;
    return *obj.AddComponent<PointerEventTrigger>();
}

int PointerEventTrigger::Add(PointerEventKind kind, Callback fn) {
    const auto k = static_cast<std::size_t>(kind);
    const int inner = events_[k].AddListener(std::move(fn));
    return inner * static_cast<int>(kKinds) + static_cast<int>(k);
}

void PointerEventTrigger::Remove(int id) {
    if (id < 0) return;
    const auto k = static_cast<std::size_t>(id % static_cast<int>(kKinds));
    events_[k].RemoveListener(id / static_cast<int>(kKinds));
}

bool PointerEventTrigger::Has(PointerEventKind kind) const {
    return events_[static_cast<std::size_t>(kind)].ListenerCount() > 0;
}

void PointerEventTrigger::Fire(PointerEventKind kind, PointerEventData& e) {
    events_[static_cast<std::size_t>(kind)].Invoke(e);
}
