// A small full-screen overlay with a panel that pops in and out; a tap on it lets play go
// on. No code of the game opens it: its show, hide and tap are bound to scene controls.
//
//   Show()  the dimming image at alpha 0 at once, the panel at scale (0, 0, 1), the alpha
//           group at 0; the content on and the group at 1; the panel grows back to 1 over
//           timeA, vertically with OutBack and horizontally with Linear.
//   Hide()  the panel scales to 2 with InSine, the dimming image and the alpha group fade
//           to 0, all over timeA; the content goes off at the end of the group's fade.
//   BtnClickScreen()  GameManager's isTapToContinue false, then isGameOn true.
// A Show or Hide during another stops the tweens of the one before. It is listed among
// the windows (KWindows) as "tapToContinue", shown while its content is active.
#pragma once

#include "uikit/KOverlayPanel.h"

class TapToContinue : public KOverlayPanel {
public:
    static constexpr const char* kWindowName = "tapToContinue";
    static constexpr const char* kTweenId = "tap_to_continue";

    // The live instance, else the first active one in the loaded scenes.
    static TapToContinue* Inst();

    TapToContinue() : KOverlayPanel(kWindowName, kTweenId, 0.3f, false) {}

    void BtnClickScreen();
};
