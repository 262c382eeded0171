// The pause overlay of the Game scene: a dimmed screen with a panel that pops in and out.
// No code of the game opens or closes it: its Show and Hide are bound to scene controls
// (the scene shows it when the app goes to the background, and its buttons hide it). It
// leaves game time alone.
//
//   Show()  the dimming image at alpha 0 at once, the panel at scale (0, 0, 1), the alpha
//           group at 0; the content on and the group at 1; the panel grows back to 1 over
//           timeA, vertically with OutBack and horizontally with Linear.
//   Hide()  the panel scales to 2 with InSine, the dimming image and the alpha group fade
//           to 0, all over timeA; the content goes off at the end of the group's fade.
// The tweens run on unscaled time, so the overlay also pops over a window that has
// stopped the game. A Show or Hide during another stops the tweens of the one before. It
// is listed among the windows (KWindows) as "pause", shown while its content is active.
#pragma once

#include "uikit/KOverlayPanel.h"

class Pause : public KOverlayPanel {
public:
    static constexpr const char* kWindowName = "pause";
    static constexpr const char* kTweenId = "pause";

    // The live instance, else the first active one in the loaded scenes.
    static Pause* Inst();

    Pause() : KOverlayPanel(kWindowName, kTweenId, 0.5f, true) {}
};
