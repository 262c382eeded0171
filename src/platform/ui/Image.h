// An image: a sprite (or, without one, a solid rectangle) in a colour, drawn simple,
// sliced by the sprite's 9-slice border, or filled part-way (bars, countdown rings).
#pragma once

#include <functional>
#include <memory>

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiClone.h"

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;  // see FillMethod in DrawList.h
    bool fillClockwise = true;
    float fillAmount = 1;
    // Optional hit test: the pointer position in the image's local space (from the
    // pivot); false lets the pointer through. Set by code for this image, so a copy of
    // the image starts without it.
    std::function<bool(Vector2 localPoint)> hitTest;

    // Size the rectangle to the sprite's pixels (one canvas unit per pixel).
    void SetNativeSize();

    void AppendDraw(const GraphicPlacement& at, DrawList& out) const override;
    bool AcceptsPoint(Vector2 screenPoint, Vector2 localPoint) const override;
    std::unique_ptr<Component> Clone() const override;
};
