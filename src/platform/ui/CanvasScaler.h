// The reference canvas of 1080 x 1920 units scaled to the window: the scale keeps the
// whole reference canvas visible (min of the two ratios), so on a wider or taller window
// the canvas grows in the other direction and the reference area sits in its centre.
//
// Canvas space (the world space of UI objects): canvas units, origin at the lower-left
// corner of the window, y up. Screen space: pixels, origin at the top-left, y down.
#pragma once

#include "platform/engine/Math.h"

class CanvasScaler {
public:
    static constexpr Vector2 kReference{1080, 1920};

    // Screen pixels per canvas unit for a window of this size.
    static float ScaleFor(Vector2 screenSize, Vector2 reference = kReference);
    // The running engine's window.
    static float Scale();
    static Vector2 ScreenSize();
    static Vector2 CanvasSize();  // the window in canvas units
    // Lower-left corner of the reference area in canvas space (centred in the window).
    static Vector2 ReferenceOrigin();

    static Vector2 ScreenToCanvas(Vector2 screenPoint);
    static Vector2 CanvasToScreen(Vector2 canvasPoint);
};
