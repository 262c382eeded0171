// The link between a stream and one subscriber: the engine's owned listener handle
// (platform/engine/Subscription.h), under the names rx code uses.
#pragma once

#include "platform/engine/Subscription.h"

namespace rx {

using ::Subscription;

namespace detail {
using Link = ::SubscriptionLink;
}  // namespace detail

}  // namespace rx
