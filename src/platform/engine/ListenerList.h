// The one listener list of the project: rx streams, widget events (UiEvent) and the
// engine's frame and resize hooks all keep their listeners in one of these. Adding hands
// back an owned Subscription; ending it removes the listener.
//
// Safe against changes made during its own delivery:
//  - a listener added during a delivery does not get that delivery (the count is taken
//    when it starts, and slots are only appended);
//  - one removed during it gets nothing more (its slot is marked dead at once);
//  - slots are erased only when no delivery is running, so a callback never outlives its
//    own slot, even when it ends its own link;
//  - the list may be destroyed during its own delivery (a widget destroyed by its own
//    click): the delivery holds the list's state until it unwinds, and handles that
//    outlive the list end nothing.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/Subscription.h"

template <class Item> class ListenerList {
public:
    ListenerList() : state_(std::make_shared<State>()) {}
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;
    ~ListenerList() {
        for (auto& s : state_->slots) s->live = false;
    }

    Subscription Add(Item item) {
        return Add(std::move(item), [](Item&) {});
    }
    // Adds, then calls first(item) for the new listener alone (an observable value's current
    // value), as a delivery of its own.
    template <class F> Subscription Add(Item item, F&& first) {
        State& st = *state_;
        if (st.depth == 0 && st.slots.size() >= 16 && st.slots.size() == st.slots.capacity()) st.Compact();
        auto slot = std::make_shared<Slot>(std::move(item));
        st.slots.push_back(slot);
        Subscription link(std::make_unique<SlotLink>(slot));
        auto keep = state_;
        ++keep->depth;
        first(slot->item);
        keep->Leave(false);
        return link;
    }

    // Calls f(item) for every listener live at the start that is still live when its
    // turn comes.
    template <class F> void ForEach(F&& f) const {
        auto keep = state_;
        ++keep->depth;
        const std::size_t n = keep->slots.size();
        bool sawDead = false;
        for (std::size_t i = 0; i < n; ++i) {
            Slot& s = *keep->slots[i];
            if (s.live)
                f(s.item);
            else
                sawDead = true;
        }
        keep->Leave(sawDead);
    }

    // Ends every listener live now, then calls f(item) for each (a stream's completion).
    // Listeners added meanwhile stay.
    template <class F> void EndAll(F&& f) {
        auto keep = state_;
        ++keep->depth;
        const std::size_t n = keep->slots.size();
        for (std::size_t i = 0; i < n; ++i) {
            Slot& s = *keep->slots[i];
            if (!s.live) continue;
            s.live = false;
            f(s.item);
        }
        keep->Leave(true);
    }
    void Clear() {
        EndAll([](Item&) {});
    }

    std::size_t Count() const {
        std::size_t c = 0;
        for (auto& s : state_->slots) c += s->live ? 1 : 0;
        return c;
    }
    bool Empty() const { return Count() == 0; }

private:
    struct Slot {
        explicit Slot(Item i) : item(std::move(i)) {}
        Item item;
        bool live = true;
    };
    struct State {
        std::vector<std::shared_ptr<Slot>> slots;
        int depth = 0;
        // Dead slots seen by a delivery are erased when the outermost one ends; others
        // wait for the next delivery or for the list to grow.
        void Leave(bool compact) {
            if (--depth == 0 && compact) Compact();
        }
        void Compact() {
            std::erase_if(slots, [](const std::shared_ptr<Slot>& s) { return !s->live; });
        }
    };
    // Ending a link only marks its slot: erasing happens when the list is not delivering.
    struct SlotLink final : SubscriptionLink {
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

    std::shared_ptr<State> state_;
};
