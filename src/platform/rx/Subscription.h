// The link between a stream and one subscriber.
#pragma once

#include <functional>

class Component;

namespace rx {

class Group;

// Move-only: the link ends when this object is destroyed or disposed, so every link has
// exactly one owner — a component's lifetime, its until-disabled list, a group, or a field.
// Dropping the value a Subscribe call returns ends the link at once, hence [[nodiscard]].
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> onDispose);
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;  // ends the link held before
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription();

    // Ends the link; the subscriber gets nothing more. Idempotent.
    void Dispose();
    // True until Dispose (or handing the link on). A link whose stream has completed stays
    // "held" until its owner lets go of it.
    bool Held() const { return static_cast<bool>(dispose_); }

    // Hand the link on: it ends when `owner` is destroyed / next disabled. On a component
    // that is already destroyed / not enabled the link ends right away.
    void AddTo(Component* owner) &&;
    void AddUntilDisabled(Component* owner) &&;
    void AddTo(Group& group) &&;
    // Keeps the link for as long as its source lives (a subscription meant to last the
    // whole engine run on a stream of that run).
    void Detach() &&;

private:
    std::function<void()> dispose_;
};

}  // namespace rx
