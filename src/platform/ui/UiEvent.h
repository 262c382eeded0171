// A widget's event (a button's click, a slider's value change): listeners are plain
// functions called in the order they were added. AddListener hands back the listener's
// owned Subscription: ending it removes the listener (Detach() keeps it for as long as the
// widget lives). A listener removed while the event is being delivered is not called any
// more; one added during a delivery waits for the next (ListenerList.h).
// Copying a widget (Instantiate of a live object) does not copy its listeners: they were
// added by code for the original.
#pragma once

#include <cstddef>
#include <functional>

#include "platform/engine/ListenerList.h"
#include "platform/engine/Subscription.h"

template <class... Args> class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    UiEvent() = default;
    UiEvent(const UiEvent&) {}
    UiEvent& operator=(const UiEvent&) { return *this; }

    Subscription AddListener(Listener fn) { return listeners_.Add(std::move(fn)); }
    // Ends every listener's link (what code of the widget's own does when it is reset).
    void RemoveAllListeners() { listeners_.Clear(); }
    std::size_t ListenerCount() const { return listeners_.Count(); }

    void Invoke(Args... args) const {
        listeners_.ForEach([&](const Listener& fn) { fn(args...); });
    }

private:
    ListenerList<Listener> listeners_;
};
