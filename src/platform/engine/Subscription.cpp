#include "platform/engine/Subscription.h"

#include <cassert>
#include <memory>
#include <utility>

#include "platform/engine/Component.h"

namespace {
// What a component holds for a subscription handed to one of its lifetimes.
struct SubscriptionHolder final : Disposable {
    explicit SubscriptionHolder(Subscription s) : link(std::move(s)) {}
    bool Ended() const override { return link.Ended(); }
    Subscription link;
};

// A link ended by a plain call.
struct CallLink final : SubscriptionLink {
    explicit CallLink(std::function<void()> f) : fn(std::move(f)) {}
    void Dispose() override {
        if (fn) fn();
    }
    std::function<void()> fn;
};
}  // namespace

Subscription::Subscription(std::function<void()> onDispose)
    : link_(onDispose ? std::make_unique<CallLink>(std::move(onDispose)) : nullptr) {}

Subscription::Subscription(std::unique_ptr<SubscriptionLink> link) : link_(std::move(link)) {}

Subscription::Subscription(Subscription&& other) noexcept : link_(std::move(other.link_)) {}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        Dispose();
        link_ = std::move(other.link_);
    }
    return *this;
}

Subscription::~Subscription() { Dispose(); }

void Subscription::Dispose() {
    if (!link_) return;
    // Released before the call: a disposer that reaches back here finds nothing to do.
    std::unique_ptr<SubscriptionLink> ending = std::move(link_);
    ending->Dispose();
}

void Subscription::AddTo(Component* owner) && {
    assert(owner != nullptr && "a subscription handed to no component");
    owner->AddToLifetime(std::make_unique<SubscriptionHolder>(std::move(*this)));
}

void Subscription::AddUntilDisabled(Component* owner) && {
    assert(owner != nullptr && "a subscription handed to no component");
    owner->AddUntilDisabled(std::make_unique<SubscriptionHolder>(std::move(*this)));
}

void Subscription::Detach() && { link_.reset(); }
