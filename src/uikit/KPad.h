// A side panel that slides in horizontally when it opens and slides out, then turns its
// content off, when it closes; opening one closes the pads linked to it. The pad follows
// isOpen alone: whoever wants it open sets the value (KPadController does so for the
// click stream), the pad animates.
//
// Each time the pad becomes enabled: its tweens ("pad_" + namePad) stop, the panel moves
// by deltaMoveX from where it stands (a panel resting at 0 starts at deltaMoveX), and until
// it is disabled the pad follows isOpen, the current value at once:
//   true  -> Show(): the panel slides to x 0 over timeA with OutBack, the linked pads are
//            set closed, and it is a scene-loading moment for interstitials;
//   false -> Hide(): the panel slides to deltaMoveX over timeA / 2; at the end the content
//            (mainObj) goes off.
// A new slide always stops the running one first, so a pad reopened while it slides out
// turns round and slides back in. A panel that slid out rests at deltaMoveX, and the shift
// on the next enabling takes it to twice that before it slides in again.
// The motion runs on game time: it stands still while a window holds the game.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/rx/Property.h"

class KPad : public Component {
public:
    static constexpr const char* kTweenPrefix = "pad_";

    Ref<GameObject> mainObj;  // the content: on while open, off when the slide-out ends
    std::string namePad;
    std::vector<Ref<KPad>> linkPads;  // closed when this one opens
    rx::Property<bool> isOpen{false};
    Ref<GameObject> panelRect;  // the sliding panel (a UI object)
    float deltaMoveX = -360;    // the closed panel's x, and the shift on enabling
    float timeA = 0.4f;         // the slide-in; the slide-out takes half

    void Show();
    void Hide();
    std::string TweenId() const { return kTweenPrefix + namePad; }

    std::unique_ptr<Component> Clone() const override { return std::make_unique<KPad>(*this); }

protected:
    void OnEnable() override;
};
