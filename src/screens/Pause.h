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

#include "platform/engine/Component.h"
#include "uikit/KNeed.h"
#include "uikit/KOverlayPanel.h"

class CanvasGroup;
class GameObject;
class Image;

class Pause : public Component {
public:
    static constexpr const char* kWindowName = "pause";
    static constexpr const char* kTweenId = "pause";

    // The live instance, else the first active one in the loaded scenes.
    static Pause* Inst();

    Pause() { need.SetOwner(this); }
    Pause(const Pause& other);

    Ref<GameObject> mainObj;     // the overlay's content
    Ref<GameObject> panelTrans;  // the panel that scales in and out
    Ref<Image> fadeImage;        // dims what lies behind the panel
    Ref<CanvasGroup> canvasGroup;
    float timeA = 0.5f;

    void Show();
    void Hide();
    bool Shown() const;

protected:
    void Awake() override;

private:
    kit::OverlayParts Parts() const;
    kit::OverlayMotion Motion() const;
    KNeed need;
};
