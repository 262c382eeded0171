// The one show and hide animation of the overlay panels that are not windows (the pause
// overlay, the shop, tap-to-continue). Showing: the dimming image clear at once, the panel
// collapsed to (0, 0, 1), the content on, then the panel grows back to 1 over timeA —
// vertically with OutBack, horizontally with Linear. Hiding: the panel scales to 2 with
// InSine while the dimming image and the alpha group fade out; the content goes off when
// the group's fade ends (at once without a group). Every tween carries the panel's id and
// a new show or hide first kills the running ones; a missing part is logged once through
// the owner's KNeed and skipped.
//
// KOverlayPanel is the component such a panel is: the parts the scene fills, its Show and
// Hide, and its place among the windows (KWindows) under its name, shown while its content
// is active in the hierarchy. A derived panel names itself, its tweens, its default timeA and
// whether its tweens run on unscaled time; it calls KOverlayPanel::Awake from its own Awake.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "uikit/KNeed.h"

class CanvasGroup;
class GameObject;
class Image;
class KNeed;

namespace kit {

struct OverlayParts {
    Ref<GameObject> content;  // mainObj
    Ref<GameObject> panel;    // panelTrans
    Ref<Image> fadeImage;
    Ref<CanvasGroup> group;
};

struct OverlayMotion {
    float duration = 0.3f;  // timeA
    const char* tweenId = "";
    bool unscaled = false;
};

void ShowOverlay(const OverlayParts& parts, const OverlayMotion& motion, KNeed& need);
void HideOverlay(const OverlayParts& parts, const OverlayMotion& motion, KNeed& need);

}  // namespace kit

class KOverlayPanel : public Component {
public:
    Ref<GameObject> mainObj;     // the overlay's content
    Ref<GameObject> panelTrans;  // the panel that scales in and out
    Ref<Image> fadeImage;        // dims what lies behind the panel
    Ref<CanvasGroup> canvasGroup;
    float timeA;

    void Show();
    void Hide();
    // The content is active in the hierarchy.
    bool Shown() const;

protected:
    KOverlayPanel(const char* windowName, const char* tweenId, float duration, bool unscaled);
    KOverlayPanel(const KOverlayPanel& other);

    void Awake() override;

    KNeed need;

private:
    const char* windowName_;
    const char* tweenId_;
    bool unscaled_;
};
