// Event streams: multicast, no replay, synchronous delivery in subscription order.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/ListenerList.h"
#include "platform/rx/Observable.h"

namespace rx {

namespace detail {

// The subscriber list of one stream: a ListenerList (safe against changes made during its
// own delivery) and whether the stream has completed. Whoever delivers holds a shared_ptr
// to the Core, so destroying the owning Subject or Property during its own delivery leaves
// the Core alive until the delivery unwinds.
template <class T> class Core {
public:
    // With `replay`, the new subscriber alone gets *replay at once (an observable value's
    // current value).
    Subscription Add(Observer<T> o, const T* replay = nullptr) {
        if (completed_) {
            if (o.onCompleted) o.onCompleted();
            return {};
        }
        if (!replay) return list_.Add(std::move(o));
        return list_.Add(std::move(o), [replay](Observer<T>& first) { first.onNext(*replay); });
    }

    void Next(const T& v) {
        if (completed_) return;
        list_.ForEach([&v](Observer<T>& o) { o.onNext(v); });
    }

    void Complete() {
        if (completed_) return;
        completed_ = true;
        list_.EndAll([](Observer<T>& o) {
            if (o.onCompleted) o.onCompleted();
        });
    }

    std::size_t LiveCount() const { return list_.Count(); }
    bool Completed() const { return completed_; }

private:
    ListenerList<Observer<T>> list_;
    bool completed_ = false;
};

}  // namespace detail

template <class T> class Subject : public Source<Subject<T>, T> {
public:
    Subject() : core_(std::make_shared<detail::Core<T>>()) {}
    // A copied component starts with a stream of its own, without subscribers.
    Subject(const Subject&) : Subject() {}
    Subject& operator=(const Subject&) = delete;

    void OnNext(const T& v) const {
        auto keep = core_;
        keep->Next(v);
    }
    // Ends the stream: every subscriber gets its completion; later subscribers get it at
    // once, and later values go nowhere.
    void OnCompleted() const {
        auto keep = core_;
        keep->Complete();
    }
    std::size_t ObserverCount() const { return core_->LiveCount(); }

    Observable<T> AsObservable() const {
        return Observable<T>([w = std::weak_ptr<detail::Core<T>>(core_)](Observer<T> o) {
            auto core = w.lock();
            return core ? core->Add(std::move(o)) : Subscription();
        });
    }

private:
    std::shared_ptr<detail::Core<T>> core_;
};

}  // namespace rx
