/*
 * Derives the canvas scale from the window size on every call and converts points between screen
 * pixels and canvas units; nothing is cached.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>

#include "platform/engine/Engine.h"

float CanvasScaler::ScaleFor(Vector2 screenSize, Vector2 reference) {
    // A minimised window reports nothing useful; keep the arithmetic finite.
    if (screenSize.x <= 0 || screenSize.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    // A 1080 x 2400 window has ratios 1 and 1.25, so the scale is 1, the canvas 1080 x 2400 and
    // the reference origin (0, 240).
    return std::min(screenSize.x / reference.x, screenSize.y / reference.y);
}

Vector2 CanvasScaler::ScreenSize() { return Engine::Exists() ? Engine::Current().screenSize : kReference; }

float CanvasScaler::Scale() { return ScaleFor(ScreenSize()); }

Vector2 CanvasScaler::CanvasSize() {
    const Vector2 s = ScreenSize();
    // Scale() falls back to 1 here, so dividing would pass on the empty size.
    if (s.x <= 0 || s.y <= 0) return kReference;
    return s / Scale();
}

Vector2 CanvasScaler::ReferenceOrigin() { return (CanvasSize() - kReference) / 2; }

Vector2 CanvasScaler::ScreenToCanvas(Vector2 p) {
    const float k = Scale();
    // The flip happens in pixels, before the division; CanvasToScreen undoes the two steps in
    // reverse.
    return {p.x / k, (ScreenSize().y - p.y) / k};
}

Vector2 CanvasScaler::CanvasToScreen(Vector2 p) {
    const float k = Scale();
    return {p.x * k, ScreenSize().y - p.y * k};
}
