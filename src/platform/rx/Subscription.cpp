/*
 * Runs a link's disposer at most once, whether through Dispose, the destructor or assignment over
 * the link. The stored function doubles as the state: empty means nothing is left to end. AddTo
 * and AddUntilDisabled move the link into a component or group, leaving the caller's object empty.
 */
#include "platform/rx/Subscription.h"

#include <cassert>
#include <memory>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/rx/Group.h"

namespace rx {

namespace {
// What a component holds for a subscription handed to one of its lifetimes.
struct SubscriptionHolder final : Disposable {
    explicit SubscriptionHolder(Subscription s) : link(std::move(s)) {}
    Subscription link;
};
}  // namespace

Subscription::Subscription(std::function<void()> onDispose) : dispose_(std::move(onDispose)) {}

Subscription::Subscription(Subscription&& other) noexcept : dispose_(std::move(other.dispose_)) {
    // A moved-from std::function is valid but unspecified, so it is emptied by hand; otherwise
    // both destructors could run the disposer.
    other.dispose_ = nullptr;
}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // Ends the link held so far; overwriting it would drop its disposer uncalled.
        Dispose();
        dispose_ = std::move(other.dispose_);
        other.dispose_ = nullptr;
    }
    return *this;
}

Subscription::~Subscription() { Dispose(); }

void Subscription::Dispose() {
    if (!dispose_) return;
    // Cleared before the call: a disposer that reaches back here finds nothing to do.
    auto fn = std::move(dispose_);
    dispose_ = nullptr;
    fn();
}

void Subscription::AddTo(Component* owner) && {
    assert(owner != nullptr && "a subscription handed to no component");
    owner->AddToLifetime(std::make_unique<SubscriptionHolder>(std::move(*this)));
}

void Subscription::AddUntilDisabled(Component* owner) && {
    assert(owner != nullptr && "a subscription handed to no component");
    owner->AddUntilDisabled(std::make_unique<SubscriptionHolder>(std::move(*this)));
}

void Subscription::AddTo(Group& group) && { group.Add(std::move(*this)); }

// Drops the disposer uncalled, so the destructor does not end the link.
void Subscription::Detach() && { dispose_ = nullptr; }

}  // namespace rx
