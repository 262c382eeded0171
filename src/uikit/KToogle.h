// A two-state switch: a picker that slides between two places and two captions that fade
// over each other. Its state isOn is kept in the key-value store under the toggle's name
// (1 or 0) each time it is shown, and read back from there when the toggle is made. A
// press on mainImage flips it, with the tap sound on the way on and the back sound on the
// way off. The state animation's tweens carry the toggle's name as their id. The store is
// read when the toggle wakes, so its name is set before then (as a scene builder does).
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/rx/Property.h"

class CanvasGroup;
class GameObject;
class Image;

class KToogle : public Component {
public:
    // The first loaded toggle (inactive ones too, templates never) with that name; none,
    // with an error, when there is none.
    static KToogle* GetToggle(const std::string& nameObject);

    std::string nameToggle;  // lookup name, tween id and store key
    rx::Property<bool> isOn{false};
    Ref<Image> mainImage;                // the tap area
    Ref<GameObject> pickerRect;          // the sliding picker
    Vector2 moveXRange;                  // the picker's anchored x: .x off, .y on
    float timeAnimation = 0.3f;          // seconds
    Ref<CanvasGroup> textOnCanvasGroup;  // caption of the on state
    Ref<CanvasGroup> textOffCanvasGroup;

    // Stores the state, then moves the picker and fades the captions to it (over
    // timeAnimation, or at the next tween update without animation).
    void ShowState(bool on, bool isAnmimation);

protected:
    void Awake() override;
    void OnEnable() override;
};
