// Observable values: a new subscriber gets the current value at once; setting an equal
// value notifies nobody; a different one notifies every subscriber, in subscription
// order, before the setter returns.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>

#include "platform/rx/Subject.h"

namespace rx {

template <class T> class Property : public Source<Property<T>, T> {
public:
    Property() : Property(T{}) {}
    explicit Property(T initial) : state_(std::make_shared<State>(std::move(initial))) {}
    // A copied component starts with the same value and no subscribers.
    Property(const Property& other) : Property(other.Value()) {}
    Property& operator=(const Property&) = delete;

    const T& Value() const { return state_->value; }

    void SetValue(T v) {
        if (state_->value == v) return;
        SetValueAndForceNotify(std::move(v));
    }
    void SetValueAndForceNotify(T v) {
        state_->value = std::move(v);
        ForcePublish();
    }
    // Notifies every subscriber with the current value, changed or not.
    // Subscribers receive a reference to the live value: when one of them sets a new
    // value, the later ones of the same delivery already see it, so every subscriber's
    // last seen value is the current one.
    void ForcePublish() {
        auto keep = state_;
        keep->core.Next(keep->value);
    }
    std::size_t ObserverCount() const { return state_->core.LiveCount(); }

    Observable<T> AsObservable() const {
        return Observable<T>([w = std::weak_ptr<State>(state_)](Observer<T> o) {
            auto st = w.lock();
            return st ? st->core.Add(std::move(o), &st->value) : Subscription();
        });
    }

private:
    struct State {
        explicit State(T v) : value(std::move(v)) {}
        T value;
        detail::Core<T> core;
    };
    std::shared_ptr<State> state_;
};

}  // namespace rx
