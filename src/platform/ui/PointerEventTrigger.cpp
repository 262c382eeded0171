/*
 * Keeps one callback list per event kind and forwards each event to the list of its kind.
 */
#include "platform/ui/PointerEventTrigger.h"

#include "platform/engine/GameObject.h"

// An existing trigger is reused, so several callers share one component.
PointerEventTrigger& PointerEventTrigger::On(GameObject& obj) {
    if (auto* t = obj.GetComponent<PointerEventTrigger>()) return *t;
    return *obj.AddComponent<PointerEventTrigger>();
}

Subscription PointerEventTrigger::Add(PointerEventKind kind, Callback fn) {
    // The enum value is the index, so kKinds must cover every kind.
    return events_[static_cast<std::size_t>(kind)].AddListener(std::move(fn));
}

bool PointerEventTrigger::Has(PointerEventKind kind) const {
    return events_[static_cast<std::size_t>(kind)].ListenerCount() > 0;
}

void PointerEventTrigger::Fire(PointerEventKind kind, PointerEventData& e) {
    events_[static_cast<std::size_t>(kind)].Invoke(e);
}
