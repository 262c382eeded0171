#include "uikit/KPointer.h"

#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/ui/PointerEventTrigger.h"

namespace kit {

rx::Subscription OnPointer(GameObject& obj, PointerEventKind kind, std::function<void(PointerEventData&)> fn) {
    Ref<PointerEventTrigger> trigger = &PointerEventTrigger::On(obj);
    const int listener = trigger->Add(kind, std::move(fn));
    return rx::Subscription([trigger, listener] {
        if (trigger) trigger->Remove(listener);
    });
}

}  // namespace kit
