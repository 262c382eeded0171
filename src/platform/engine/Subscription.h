// The owned end of a listener: the one handle every stream, widget event and engine hook
// hands out (ListenerList.h, rx streams, UiEvent, the engine's frame and resize hooks).
#pragma once

#include <functional>
#include <memory>
#include <utility>

class Component;

// What a subscription holds: it ends the link, and tells whether the link is already
// over by itself (its stream completed, a timer fired), so long-lived owners can let go.
class SubscriptionLink {
public:
    virtual ~SubscriptionLink() = default;
    virtual void Dispose() = 0;
    virtual bool Ended() const { return false; }
};

// Move-only: the link ends when this object is destroyed or disposed, so every link has
// exactly one owner — a component's lifetime, its until-disabled list, a group, or a field.
// Dropping the value an Add/Subscribe call returns ends the link at once, hence [[nodiscard]].
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> onDispose);
    explicit Subscription(std::unique_ptr<SubscriptionLink> link);
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;  // ends the link held before
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription();

    // Ends the link; the listener gets nothing more. Idempotent.
    void Dispose();
    // True until Dispose (or handing the link on). A link whose stream has completed stays
    // "held" until its owner lets go of it.
    bool Held() const { return link_ != nullptr; }
    // True once nothing more can arrive: disposed, handed on, or over by itself.
    bool Ended() const { return !link_ || link_->Ended(); }

    // Hand the link on: it ends when `owner` is destroyed / next disabled. On a component
    // that is already destroyed / not enabled the link ends right away.
    void AddTo(Component* owner) &&;
    void AddUntilDisabled(Component* owner) &&;
    // Hand the link to a group of links (rx::Group): anything with Add(Subscription).
    template <class G>
    requires requires(G& g, Subscription s) { g.Add(std::move(s)); }
    void AddTo(G& group) && { group.Add(std::move(*this)); }
    // Keeps the link for as long as its source lives (a listener meant to last as long as
    // the widget, stream or engine run it listens to).
    void Detach() &&;

private:
    std::unique_ptr<SubscriptionLink> link_;
};
