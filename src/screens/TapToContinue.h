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

#include "platform/engine/Component.h"
#include "uikit/KNeed.h"
#include "uikit/KOverlayPanel.h"

class CanvasGroup;
class GameObject;
class Image;

class TapToContinue : public Component {
public:
    static constexpr const char* kWindowName = "tapToContinue";
    static constexpr const char* kTweenId = "tap_to_continue";

    // The live instance, else the first active one in the loaded scenes.
    static TapToContinue* Inst();

    TapToContinue() { need.SetOwner(this); }
    TapToContinue(const TapToContinue& other);

    Ref<GameObject> mainObj;     // the overlay's content
    Ref<GameObject> panelTrans;  // the panel that scales in and out
    Ref<Image> fadeImage;        // dims what lies behind the panel
    Ref<CanvasGroup> canvasGroup;
    float timeA = 0.3f;

    void Show();
    void Hide();
    void BtnClickScreen();

protected:
    void Awake() override;

private:
    kit::OverlayParts Parts() const;
    kit::OverlayMotion Motion() const;
    KNeed need;
};
