// The window that asks whether to leave the game, toggled by the back key (Escape on the
// desktop): every frame in which the back key went down flips isShow.
//
//   isShow (the current value at once, then every change) -> game time stops while the
//       window shows and runs again when it closes (KTimeStop: it stays stopped while any
//       other window holds it), then MSG_SAVE_GAME: the record is stored to be continued
//       (a lost game on the board stays lost, see WindowSave.h).
//   "exit_screen_continue" -> BtnContinue(): the tap clip, hidden.
//   "exit_screen_exit"     -> BtnExit(): the tap clip, the record stored (as on opening),
//       then the engine is asked to quit; the program then tells every component the app
//       quits and flushes the store.
#pragma once

#include "uikit/KWindow.h"

class ExitScreen : public KWindow {
public:
    static constexpr const char* kContinueAction = "exit_screen_continue";
    static constexpr const char* kExitAction = "exit_screen_exit";

    // The live instance, else the first active one in the loaded scenes.
    static ExitScreen* Inst();

    void BtnContinue();
    void BtnExit();

protected:
    void Rx() override;
    void Update() override;
};
