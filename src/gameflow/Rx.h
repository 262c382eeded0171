// Timer shortcuts in seconds over the reactive layer's timers (game time). The game's
// components use rx::Timer and rx::Interval directly; these stay for callers that want
// the short form.
#pragma once

#include "platform/rx/Frame.h"

class Component;

class Rx {
public:
    Rx() = delete;

    // One empty value `dueTime` seconds after subscription, then completion.
    static rx::Observable<rx::Unit> Timer(double dueTime);
    // The same, but completing without a value when `mb` is disabled (or destroyed) while
    // the timer runs. A timer started while `mb` is not enabled runs as well: it ends
    // early only if `mb` is enabled and then disabled before it is due.
    static rx::Observable<rx::Unit> Timer(double dueTime, Component* mb);
    // An empty value every `period` seconds, without end.
    static rx::Observable<rx::Unit> Interval(double period);
};
