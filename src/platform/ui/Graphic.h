// The base of everything a canvas draws (images, texts). A graphic fills its object's
// rectangle. Its colour is the game's; `tintColor` is multiplied in on top of it and
// belongs to the widget transitions (a button's pressed tint), so neither overwrites the
// other.
#pragma once

#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/DrawList.h"

class Canvas;

// Where and how a graphic is drawn this frame; worked out by the draw-list builder.
struct GraphicPlacement {
    ScreenRect rect;     // unrotated, screen pixels
    Vector2 pivot;       // screen pixels
    float rotation = 0;  // degrees, clockwise on screen
    Vector2 pixelScale;  // screen pixels per local unit, per axis
    float alpha = 1;     // the alpha groups' product
    std::optional<ScreenRect> clip;
};

class Graphic : public Component {
public:
    Color color = Color::White();
    Color tintColor = Color::White();
    bool raycastTarget = true;

    // The colour drawn: colour x tint, with the groups' alpha multiplied in.
    Color FinalColor(float groupAlpha) const;

    // Appends this graphic's draw item(s).
    virtual void AppendDraw(const GraphicPlacement& at, DrawList& out) const = 0;
    // Extra hit test after the rectangle test (screen point, local point from the pivot).
    virtual bool AcceptsPoint(Vector2 screenPoint, Vector2 localPoint) const;

protected:
    void Awake() override;
};
