// The one show and hide animation of the overlay panels that are not windows (the pause
// overlay, the shop, tap-to-continue). Showing: the dimming image clear at once, the panel
// collapsed to (0, 0, 1), the content on, then the panel grows back to 1 over timeA —
// vertically with OutBack, horizontally with Linear. Hiding: the panel scales to 2 with
// InSine while the dimming image and the alpha group fade out; the content goes off when
// the group's fade ends (at once without a group). Every tween carries the panel's id and
// a new show or hide first kills the running ones; a missing part is logged once through
// the owner's KNeed and skipped.
#pragma once

#include "platform/engine/Object.h"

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
