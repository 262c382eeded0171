// A touch area that turns the presses, drags and releases on one image into three
// observable positions, so a component can follow a finger without handling pointer
// events. Positions are the image rectangle's local ones (from its pivot) or, with
// isGlobalPosition, canvas-space (world) ones on the image's plane.
//
// While enabled (the links end when it is disabled and with it):
// - a press sets downPos and notifies even when the position repeats;
// - a drag sets dragPos, which notifies only on a change;
// - a release sets upPos and notifies even when the position repeats.
// The values keep their last positions between gestures. An unset image is taken from the
// touch pad's own object when it is enabled.
#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/rx/Property.h"

class Image;

class KTouchPad : public Component {
public:
    // The stored instance while it lives, else the first active one.
    static KTouchPad* Inst();

    Ref<Image> image;
    bool isGlobalPosition = false;
    rx::Property<Vector2> downPos;
    rx::Property<Vector2> dragPos;
    rx::Property<Vector2> upPos;

    // A screen position (pixels, top-left origin) in the pad's coordinates; (0, 0) without
    // an image.
    Vector2 Convert(Vector2 screenPoint) const;

    std::unique_ptr<Component> Clone() const override { return std::make_unique<KTouchPad>(*this); }

protected:
    void OnEnable() override;
};
