/*
 * Rasterises signed distance functions into white sprites whose alpha carries the shape. Paint
 * asks the shape for the distance at each pixel centre and turns it into coverage, so a shape must
 * measure in pixels for its edge to come out one pixel wide. The primitives are negative inside,
 * which lets callers combine them by minimum and maximum.
 */
#include "platform/ui/SpritePainter.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<Sprite> SpritePainter::Paint(std::string name, int width, int height, const Shape& shape) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    std::vector<uint8_t> px(static_cast<std::size_t>(width) * height * 4);
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            // Pixel centres; rows are stored top first, shapes think y up.
            const Vector2 p{x + 0.5f, height - row - 0.5f};
            // Distance 0 gives half coverage; -0.5 or less is solid and 0.5 or more is clear.
            const float coverage = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
            uint8_t* o = px.data() + (static_cast<std::size_t>(row) * width + x) * 4;
            o[0] = o[1] = o[2] = 255;
            o[3] = static_cast<uint8_t>(std::lround(coverage * 255.0f));
        }
    }
    return std::make_shared<Sprite>(std::move(name), width, height, std::move(px));
}

float SpritePainter::Circle(Vector2 p, Vector2 centre, float radius) { return Vector2::Distance(p, centre) - radius; }

float SpritePainter::Box(Vector2 p, Vector2 centre, Vector2 halfSize, float r) {
    // Measures to a box shrunk by r, then takes r off again, which rounds the corners. With half
    // size 10 and r 3, a point 12 to the right of the centre has qx 5 and qy -7, so the result is
    // 5 - 3 = 2.
    const float qx = std::fabs(p.x - centre.x) - halfSize.x + r;
    const float qy = std::fabs(p.y - centre.y) - halfSize.y + r;
    const float outside = Vector2{std::max(qx, 0.0f), std::max(qy, 0.0f)}.Length();
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

float SpritePainter::Segment(Vector2 p, Vector2 a, Vector2 b, float halfThickness) {
    const Vector2 pa = p - a, ba = b - a;
    const float len2 = ba.x * ba.x + ba.y * ba.y;
    const float h = len2 > 0 ? std::clamp((pa.x * ba.x + pa.y * ba.y) / len2, 0.0f, 1.0f) : 0.0f;
    return (pa - ba * h).Length() - halfThickness;
}

float SpritePainter::Polygon(Vector2 p, const std::vector<Vector2>& v) {
    const std::size_t n = v.size();
    // Too few points for an area: a huge distance leaves the sprite empty.
    if (n < 3) return 1e9f;
    Vector2 d0 = p - v[0];
    float d = d0.x * d0.x + d0.y * d0.y;
    // The sign flips at each edge that a horizontal ray from p crosses, so an odd count ends
    // negative, inside; d stays squared until the end.
    float s = 1;
    for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        const Vector2 e = v[j] - v[i], w = p - v[i];
        const float t = std::clamp((w.x * e.x + w.y * e.y) / (e.x * e.x + e.y * e.y), 0.0f, 1.0f);
        const Vector2 b = w - e * t;
        d = std::min(d, b.x * b.x + b.y * b.y);
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float SpritePainter::Ring(Vector2 p, Vector2 centre, float radius, float halfThickness) {
    return std::fabs(Vector2::Distance(p, centre) - radius) - halfThickness;
}

Vector2 SpritePainter::Turn(Vector2 p, Vector2 centre, float degrees) {
    const float a = -degrees * 3.14159265358979f / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    const Vector2 v = p - centre;
    return centre + Vector2{v.x * c - v.y * s, v.x * s + v.y * c};
}
