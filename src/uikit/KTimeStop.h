// Game time stopped by windows. A window that stops the game while it shows holds the
// stop; the time scale is 0 while at least one living holder holds it and goes back to 1
// when the last one lets go, so closing one window never starts the game under another
// that is still open. A holder destroyed while it holds (its scene unloaded) counts no more;
// the scale follows at the next Hold.
// One set of holders per engine run.
#pragma once

class Component;

class KTimeStop {
public:
    KTimeStop() = delete;

    // `holder` holds the stop (on) or lets go (off), and the time scale follows: 0 while
    // anyone holds, 1 otherwise. Letting go of a stop not held sets the scale all the same.
    static void Hold(Component* holder, bool on);
    // Whether any living holder holds the stop.
    static bool Stopped();
};
