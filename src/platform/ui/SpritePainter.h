// Draws sprites in code from signed distance functions: a shape says how far a point is
// from its edge (negative inside), and the painter turns that into anti-aliased alpha.
// Sprites come out white on transparent (straight alpha), so an image's colour tints them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/ui/Sprite.h"

class SpritePainter {
public:
    // A shape in pixel units: point (x right, y up, origin at the lower-left corner of
    // the sprite) -> signed distance in pixels.
    using Shape = std::function<float(Vector2 p)>;

    static std::shared_ptr<Sprite> Paint(std::string name, int width, int height, const Shape& shape);

    // Primitives (distances in the units of the point).
    static float Circle(Vector2 p, Vector2 centre, float radius);
    static float Box(Vector2 p, Vector2 centre, Vector2 halfSize, float cornerRadius = 0);
    static float Segment(Vector2 p, Vector2 a, Vector2 b, float halfThickness);
    static float Polygon(Vector2 p, const std::vector<Vector2>& points);
    static float Ring(Vector2 p, Vector2 centre, float radius, float halfThickness);
    // Turns p by -degrees about centre (so a shape evaluated at the result appears turned
    // by +degrees).
    static Vector2 Turn(Vector2 p, Vector2 centre, float degrees);

    static float Union(float a, float b) { return a < b ? a : b; }
    static float Subtract(float a, float b) { return a > -b ? a : -b; }
    static float Intersect(float a, float b) { return a > b ? a : b; }
};
