/*
 * Forwards to the reactive layer's timers with game time fixed; the component overload also ends
 * the timer on disable.
 */
#include "gameflow/Rx.h"

rx::Observable<rx::Unit> Rx::Timer(double dueTime) { return rx::Timer(dueTime, rx::TimeKind::Game); }

rx::Observable<rx::Unit> Rx::Timer(double dueTime, Component* mb) {
    return rx::Timer(dueTime, rx::TimeKind::Game).TakeUntilNextDisable(mb);
}

rx::Observable<rx::Unit> Rx::Interval(double period) { return rx::Interval(period, rx::TimeKind::Game); }
