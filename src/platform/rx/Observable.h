// Streams of values and the few operators the game uses on them.
//
// An Observable<T> describes how to subscribe; Subject (event stream), Property
// (observable value) and the frame streams and timers of Frame.h all hand them out.
// Delivery is synchronous and on the caller's thread; only ObserveOnMainThread moves it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/rx/Subscription.h"

namespace rx {

// The empty value of streams that only say "now".
struct Unit {
    constexpr bool operator==(const Unit&) const = default;
};

template <class T> struct Observer {
    std::function<void(const T&)> onNext;
    std::function<void()> onCompleted;  // may be empty
};

template <class T> class Observable;

namespace detail {

// One subscriber's end of an operator that can stop on its own (First, timers,
// TakeUntilDisable): it holds the upstream link and lets nothing through once done.
template <class T> struct Gate {
    explicit Gate(Observer<T> o) : down(std::move(o)) {}
    Observer<T> down;
    Subscription up;
    bool done = false;

    void Next(const T& v) {
        if (!done) down.onNext(v);
    }
    void Complete() {
        if (done) return;
        done = true;
        Subscription ending = std::move(up);
        if (down.onCompleted) down.onCompleted();
        ending.Dispose();
    }
    void Cancel() {
        done = true;
        Subscription ending = std::move(up);
        ending.Dispose();
    }
    // Called once the upstream Subscribe has returned: a source that replays at once
    // (a Property) may already have finished the gate inside that call.
    void Attach(Subscription s) {
        if (done)
            s.Dispose();
        else
            up = std::move(s);
    }
};

template <class T> struct GateLink final : Link {
    explicit GateLink(std::shared_ptr<Gate<T>> g) : gate(std::move(g)) {}
    void Dispose() override { gate->Cancel(); }
    bool Ended() const override { return gate->done; }
    std::shared_ptr<Gate<T>> gate;
};

// The downstream end of a gated operator.
template <class T> Subscription GateSubscription(std::shared_ptr<Gate<T>> g) {
    return Subscription(std::make_unique<GateLink<T>>(std::move(g)));
}

// Hands a call to the main thread of the engine current at subscription time (thread-safe).
std::function<void(std::function<void()>)> MainThreadPoster();

}  // namespace detail

// The operators, shared by Observable, Subject and Property. Self provides AsObservable().
template <class Self, class T> class Source {
public:
    Subscription Subscribe(Observer<T> observer) const { return Obs().SubscribeWith(std::move(observer)); }
    Subscription Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted = {}) const {
        return Subscribe(Observer<T>{std::move(onNext), std::move(onCompleted)});
    }

    // Values for which pred holds.
    Observable<T> Where(std::function<bool(const T&)> pred) const {
        auto src = Obs();
        return Observable<T>([src, pred = std::move(pred)](Observer<T> o) {
            return src.Subscribe(Observer<T>{[on = std::move(o.onNext), pred](const T& v) {
                                                 if (pred(v)) on(v);
                                             },
                                             std::move(o.onCompleted)});
        });
    }

    // Each value mapped through f.
    template <class F> auto Select(F f) const {
        using U = std::decay_t<std::invoke_result_t<F&, const T&>>;
        auto src = Obs();
        return Observable<U>([src, f = std::move(f)](Observer<U> o) {
            return src.Subscribe(
                Observer<T>{[on = std::move(o.onNext), f](const T& v) mutable { on(f(v)); }, std::move(o.onCompleted)});
        });
    }

    // Drops the first n values of each subscription.
    Observable<T> Skip(int n) const {
        auto src = Obs();
        return Observable<T>([src, n](Observer<T> o) {
            return src.Subscribe(Observer<T>{[on = std::move(o.onNext), left = n](const T& v) mutable {
                                                 if (left > 0)
                                                     --left;
                                                 else
                                                     on(v);
                                             },
                                             std::move(o.onCompleted)});
        });
    }

    // The first value, then completion; the upstream link ends with it.
    Observable<T> First() const {
        auto src = Obs();
        return Observable<T>([src](Observer<T> o) {
            auto g = std::make_shared<detail::Gate<T>>(std::move(o));
            g->Attach(src.Subscribe(Observer<T>{[g](const T& v) {
                                                    if (g->done) return;
                                                    g->Next(v);
                                                    g->Complete();
                                                },
                                                [g] { g->Complete(); }}));
            return detail::GateSubscription(g);
        });
    }

    // (previous, current) pairs; the first value only primes the pair.
    Observable<std::pair<T, T>> Pairwise() const {
        using P = std::pair<T, T>;
        auto src = Obs();
        return Observable<P>([src](Observer<P> o) {
            return src.Subscribe(Observer<T>{[on = std::move(o.onNext), prev = std::optional<T>()](const T& v) mutable {
                                                 if (prev) {
                                                     P pair{*prev, v};
                                                     prev = v;
                                                     on(pair);
                                                 } else {
                                                     prev = v;
                                                 }
                                             },
                                             std::move(o.onCompleted)});
        });
    }

    // Completes (without a value) when `owner` is next disabled or destroyed; at once if
    // it is not enabled now.
    Observable<T> TakeUntilDisable(Component* owner) const { return TakeUntilDisabled(owner, false); }
    // Completes (without a value) the next time `owner` is disabled, or when it is
    // destroyed; while it is not enabled the stream runs on and waits for that.
    Observable<T> TakeUntilNextDisable(Component* owner) const { return TakeUntilDisabled(owner, true); }

private:
    Observable<T> TakeUntilDisabled(Component* owner, bool waitWhileDisabled) const {
        auto src = Obs();
        Ref<Component> ref(owner);
        return Observable<T>([src, ref, waitWhileDisabled](Observer<T> o) {
            auto g = std::make_shared<detail::Gate<T>>(std::move(o));
            struct Watch final : Disposable {
                explicit Watch(std::weak_ptr<detail::Gate<T>> w) : gate(std::move(w)) {}
                ~Watch() override {
                    if (auto s = gate.lock()) s->Complete();
                }
                std::weak_ptr<detail::Gate<T>> gate;
            };
            if (Component* c = ref.Get()) {
                if (waitWhileDisabled)
                    c->AddUntilNextDisable(std::make_unique<Watch>(g));
                else
                    c->AddUntilDisabled(std::make_unique<Watch>(g));
            } else {
                g->Complete();
            }
            if (g->done) return Subscription();
            g->Attach(src.Subscribe(Observer<T>{[g](const T& v) { g->Next(v); }, [g] { g->Complete(); }}));
            return detail::GateSubscription(g);
        });
    }

public:
    // Delivers each value (and the completion) on the engine's main thread, at the start
    // of the next frame. The source may publish on another thread.
    Observable<T> ObserveOnMainThread() const {
        auto src = Obs();
        return Observable<T>([src](Observer<T> o) {
            auto post = detail::MainThreadPoster();
            // `live` is read and written on the main thread only; other threads merely
            // carry the pointer into the posted call.
            auto live = std::make_shared<bool>(true);
            auto down = std::make_shared<Observer<T>>(std::move(o));
            auto up = std::make_shared<Subscription>(src.Subscribe(Observer<T>{[post, live, down](const T& v) {
                                                                                   post([live, down, v] {
                                                                                       if (*live) down->onNext(v);
                                                                                   });
                                                                               },
                                                                               [post, live, down] {
                                                                                   post([live, down] {
                                                                                       if (*live && down->onCompleted)
                                                                                           down->onCompleted();
                                                                                   });
                                                                               }}));
            return Subscription([live, up] {
                *live = false;
                up->Dispose();
            });
        });
    }

private:
    Observable<T> Obs() const { return static_cast<const Self&>(*this).AsObservable(); }
};

template <class T> class Observable : public Source<Observable<T>, T> {
public:
    using SubscribeFn = std::function<Subscription(Observer<T>)>;

    Observable() = default;  // never delivers anything
    explicit Observable(SubscribeFn fn) : fn_(std::make_shared<const SubscribeFn>(std::move(fn))) {}

    Observable AsObservable() const { return *this; }
    Subscription SubscribeWith(Observer<T> o) const {
        if (!o.onNext) o.onNext = [](const T&) {};
        return fn_ ? (*fn_)(std::move(o)) : Subscription();
    }

private:
    std::shared_ptr<const SubscribeFn> fn_;
};

}  // namespace rx
