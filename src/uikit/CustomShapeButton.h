// Makes only the drawn pixels of an image take the pointer: a round or irregular button
// reacts where it is painted, and a pointer on a transparent pixel of its sprite passes
// through to whatever lies below. It is a hit-test filter of the UI layer
// (IRaycastFilter): the event system asks it for every pointer test on the object.
//
// The screen point becomes a point of the image's rectangle measured from its lower-left
// corner, p, and then a pixel of the sprite: for a sliced image the borders keep their
// pixels (left of the left border px = p.x, right of the right one counted from the
// right edge, between them scaled across the sprite's middle), for every other image the
// rectangle is scaled onto the sprite; both are floored. The pointer is taken where that
// pixel's alpha is above 0. An image without a sprite is a plain rectangle: taken.
//
// A sprite whose pixels cannot be read: the error is logged once ("Mask texture not
// readable, ..." followed by the reason), the component removes itself, and the button
// takes the pointer on its whole rectangle from that test on.
#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Sprite.h"

class Image;

class CustomShapeButton : public Component, public IRaycastFilter {
public:
    static constexpr const char* kUnreadableText =
        "Mask texture not readable, set your sprite to Texture Type 'Advanced' and check 'Read/Write Enabled'\n";

    bool IsRaycastLocationValid(Vector2 screenPoint) override;

    // The sprite pixel under a point p of a rectangle of size r (p from its lower-left
    // corner), for a sprite of `size` pixels drawn sliced by `border` or scaled whole.
    static Vector2Int PixelAt(Vector2 p, Vector2 r, Vector2 size, SpriteBorder border, bool sliced);

    std::unique_ptr<Component> Clone() const override { return std::make_unique<CustomShapeButton>(*this); }

protected:
    void Start() override;

private:
    Ref<Image> image_;
    bool removed_ = false;
};
