/*
 * Looks up the bus in the current engine's state on every call.
 */
#include "platform/rx/MessageBus.h"

#include "platform/engine/Engine.h"

namespace rx {

MessageBus& MessageBus::Default() { return Engine::Current().State<MessageBus>(); }

}  // namespace rx
