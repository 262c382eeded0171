/*
 * Supplies the defaults a graphic inherits: multiplied colours and a hit test that accepts every
 * point.
 */
#include "platform/ui/Graphic.h"

#include "platform/engine/GameObject.h"

Color Graphic::FinalColor(float groupAlpha) const {
    return {color.r * tintColor.r, color.g * tintColor.g, color.b * tintColor.b, color.a * tintColor.a * groupAlpha};
}

bool Graphic::AcceptsPoint(Vector2, Vector2) const { return true; }

// Layout groups pass over children without this flag.
void Graphic::Awake() { gameObject()->isRect = true; }
