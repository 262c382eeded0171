/*
 * Hands the callback to the trigger on the object; the caller decides how long the returned link
 * lasts.
 */
#include "uikit/KPointer.h"

#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/ui/PointerEventTrigger.h"

namespace kit {

rx::Subscription OnPointer(GameObject& obj, PointerEventKind kind, std::function<void(PointerEventData&)> fn) {
    return PointerEventTrigger::On(obj).Add(kind, std::move(fn));
}

}  // namespace kit
