// The link between a stream and one subscriber.
#pragma once

#include <functional>
#include <memory>

class Component;

namespace rx {

class Group;

namespace detail {
// What a subscription holds: it ends the link, and tells whether the link is already
// over by itself (its stream completed, a timer fired), so long-lived groups can let go.
class Link {
public:
    virtual ~Link() = default;
    virtual void Dispose() = 0;
    virtual bool Ended() const { return false; }
};
}  // namespace detail

// Move-only: the link ends when this object is destroyed or disposed, so every link has
// exactly one owner — a component's lifetime, its until-disabled list, a group, or a field.
// Dropping the value a Subscribe call returns ends the link at once, hence [[nodiscard]].
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> onDispose);
    explicit Subscription(std::unique_ptr<detail::Link> link);
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;  // ends the link held before
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription();

    // Ends the link; the subscriber gets nothing more. Idempotent.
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
    void AddTo(Group& group) &&;
    // Keeps the link for as long as its source lives (a subscription meant to last the
    // whole engine run on a stream of that run).
    void Detach() &&;

private:
    std::unique_ptr<detail::Link> link_;
};

}  // namespace rx
