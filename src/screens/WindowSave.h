// The store the settings and exit windows ask for as they open and close: MSG_SAVE_GAME,
// the record to be continued at the next start. A game that has been lost stays lost: when
// the record was last stored as not to be continued (the result window or the continue
// offer did so) and its board still holds that game's blocks, the data is false, so an app
// left from the exit window over the result window starts a new game next time rather than
// the lost board with nothing left to play. A new game (empty board) is stored to continue.
#pragma once

class Component;
class KWindow;

// The data MSG_SAVE_GAME carries from the windows now.
bool WindowSaveContinues();
// Posts MSG_SAVE_GAME with that data and `sender` as its sender.
void PostWindowSave(Component* sender);
// For the window's lifetime, from its isShow's current value on and at every change: game
// time stands still while it shows (the window holds KTimeStop), then PostWindowSave.
void StopTimeAndSaveOnShow(KWindow* window);
