// A widget's event (a button's click, a slider's value change): listeners are plain
// functions called in the order they were added. A listener removed while the event is
// being delivered is not called any more; one added during a delivery waits for the next.
// Copying a widget (Instantiate of a live object) does not copy its listeners: they were
// added by code for the original.
#pragma once

#include <functional>
#include <memory>
#include <vector>

template <class... Args> class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    UiEvent() = default;
    UiEvent(const UiEvent&) {}
    UiEvent& operator=(const UiEvent&) { return *this; }

    // Returns an id for RemoveListener.
    int AddListener(Listener fn) {
        auto slot = std::make_shared<Slot>(Slot{nextId_++, std::move(fn), true});
        slots_.push_back(slot);
        return slot->id;
    }
    void RemoveListener(int id) {
        for (auto& s : slots_)
            if (s->id == id) s->live = false;
        std::erase_if(slots_, [id](const std::shared_ptr<Slot>& s) { return s->id == id; });
    }
    void RemoveAllListeners() {
        for (auto& s : slots_) s->live = false;
        slots_.clear();
    }
    std::size_t ListenerCount() const { return slots_.size(); }

    void Invoke(Args... args) const {
        auto snapshot = slots_;
        for (auto& s : snapshot)
            if (s->live) s->fn(args...);
    }

private:
    struct Slot {
        int id;
        Listener fn;
        bool live;
    };
    std::vector<std::shared_ptr<Slot>> slots_;
    int nextId_ = 1;
};
