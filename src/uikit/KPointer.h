// Pointer events on one UI object as a subscription: the callback runs for every event of
// that kind on the object (or, through the event system's handler search, on a child that
// has no handler of its own) until the returned link ends. The kit's widgets keep these
// links in their groups or until-disabled lists like any other subscription.
#pragma once

#include <functional>

#include "platform/rx/Subscription.h"
#include "platform/ui/PointerEvents.h"

class GameObject;

namespace kit {

rx::Subscription OnPointer(GameObject& obj, PointerEventKind kind, std::function<void(PointerEventData&)> fn);

}  // namespace kit
