// Event streams: multicast, no replay, synchronous delivery in subscription order.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "platform/rx/Observable.h"

namespace rx {

namespace detail {

// The subscriber list of one stream. Safe against changes made during its own delivery:
//  - a subscriber added during a delivery does not get that value (the count is taken
//    when the delivery starts, and slots are only appended);
//  - one removed during it gets nothing more (it is marked dead at once);
//  - slots are erased only when no delivery is running, so a callback never outlives
//    its own slot, even when it ends its own link.
// Whoever delivers holds a shared_ptr to the Core, so destroying the owning Subject or
// Property during its own delivery leaves the Core alive until the delivery unwinds.
template <class T> class Core {
public:
    struct Slot {
        explicit Slot(Observer<T> o) : observer(std::move(o)) {}
        Observer<T> observer;
        bool live = true;
    };

    // With `replay`, the new subscriber alone gets *replay at once (an observable value's
    // current value).
    Subscription Add(Observer<T> o, const T* replay = nullptr) {
        if (completed_) {
            if (o.onCompleted) o.onCompleted();
            return {};
        }
        if (depth_ == 0 && slots_.size() >= 16 && slots_.size() == slots_.capacity()) Compact();
        auto slot = std::make_shared<Slot>(std::move(o));
        slots_.push_back(slot);
        Subscription link(std::make_unique<SlotLink>(slot));
        if (replay) {
            ++depth_;
            slot->observer.onNext(*replay);
            Leave(false);
        }
        return link;
    }

    void Next(const T& v) {
        if (completed_) return;
        ++depth_;
        const std::size_t n = slots_.size();
        bool sawDead = false;
        for (std::size_t i = 0; i < n; ++i) {
            Slot& s = *slots_[i];
            if (s.live)
                s.observer.onNext(v);
            else
                sawDead = true;
        }
        Leave(sawDead);
    }

    void Complete() {
        if (completed_) return;
        completed_ = true;
        ++depth_;
        const std::size_t n = slots_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Slot& s = *slots_[i];
            if (!s.live) continue;
            s.live = false;
            if (s.observer.onCompleted) s.observer.onCompleted();
        }
        Leave(true);
    }

    // Ending a link only marks its slot: erasing happens when the Core is not delivering.
    struct SlotLink final : Link {
        explicit SlotLink(const std::shared_ptr<Slot>& s) : slot(s) {}
        void Dispose() override {
            if (auto s = slot.lock()) s->live = false;
        }
        bool Ended() const override {
            auto s = slot.lock();
            return !s || !s->live;
        }
        std::weak_ptr<Slot> slot;
    };

    std::size_t LiveCount() const {
        std::size_t c = 0;
        for (auto& s : slots_) c += s->live ? 1 : 0;
        return c;
    }
    bool Completed() const { return completed_; }

private:
    // Dead slots seen by a delivery are erased when the outermost one ends; others wait
    // for the next delivery or for the list to grow.
    void Leave(bool compact) {
        if (--depth_ == 0 && compact) Compact();
    }
    void Compact() {
        std::erase_if(slots_, [](const std::shared_ptr<Slot>& s) { return !s->live; });
    }

    std::vector<std::shared_ptr<Slot>> slots_;
    int depth_ = 0;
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
