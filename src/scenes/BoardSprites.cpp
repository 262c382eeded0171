/*
 * Paints the board's tiles, glow, particles and frames pixel by pixel. Each public method captures
 * its sizes in a shader and passes it to PaintShaded, which returns the registered sprite of that
 * name or paints and registers a new one. The shaders measure the distance to a rounded box,
 * negative inside, and turn it into alpha; grey carries the shading that an image's colour later
 * multiplies.
 */
#include "scenes/BoardSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Sprite.h"
#include "platform/ui/SpritePainter.h"
#include "platform/ui/Sprites.h"

namespace {
// Grey level and alpha (0 … 1) of the pixel centred at p (x right, y up, in pixels).
using Shader = std::function<void(Vector2 p, float& grey, float& alpha)>;

std::shared_ptr<Sprite> PaintShaded(const std::string& name, int side, const Shader& shade) {
    // On a hit, side and shade are ignored, so the name must contain every value that affects the
    // pixels. Otherwise one size would be returned for another.
    if (auto known = Sprites::Find(name)) return known;
    std::vector<uint8_t> px(static_cast<std::size_t>(side) * side * 4);
    for (int row = 0; row < side; ++row)
        for (int x = 0; x < side; ++x) {
            float grey = 1, alpha = 0;
            // Samples the pixel's centre and flips the rows, since row 0 is the top of the buffer:
            // with side 80, row 0 gives y = 79.5 and row 79 gives 0.5.
            shade({x + 0.5f, side - row - 0.5f}, grey, alpha);
            uint8_t* o = px.data() + (static_cast<std::size_t>(row) * side + x) * 4;
            o[0] = o[1] = o[2] = static_cast<uint8_t>(std::lround(std::clamp(grey, 0.0f, 1.0f) * 255));
            o[3] = static_cast<uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255));
        }
    auto sprite = std::make_shared<Sprite>(name, side, side, std::move(px));
    Sprites::Register(sprite);
    return sprite;
}

// Smooths an edge over one pixel: a distance of -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }
}  // namespace

std::shared_ptr<Sprite> BoardSprites::Cell(int side) {
    const float h = side / 2.0f, r = side * 0.18f;
    return PaintShaded("board/cell/" + std::to_string(side), side, [=](Vector2 p, float& grey, float& alpha) {
        alpha = Coverage(SpritePainter::Box(p, {h, h}, {h, h}, r));
        grey = 0.9f + 0.1f * (p.y / side);
    });
}

std::shared_ptr<Sprite> BoardSprites::Block(int side) {
    const float h = side / 2.0f, r = side * 0.18f, rim = side * 0.07f;
    return PaintShaded("board/block/" + std::to_string(side), side, [=](Vector2 p, float& grey, float& alpha) {
        const float d = SpritePainter::Box(p, {h, h}, {h, h}, r);
        alpha = Coverage(d);
        const float v = p.y / side;  // 0 at the bottom, 1 at the top
        // Base tone, which survives only on the rim between a quarter and half of the height; the
        // tests below overwrite it elsewhere.
        grey = 0.78f + 0.2f * v;
        // Inside the rim: the face, a touch lighter toward the top.
        if (d < -rim) grey = 0.86f + 0.14f * v;
        // The lit top rim and the shaded bottom rim.
        if (d >= -rim && p.y > h) grey = 1.0f;
        // The edge line has to follow this step because it multiplies the tone chosen so far: the
        // bottom edge ends at 0.68 * 0.85 = 0.578, the top at 0.85.
        if (d >= -rim && p.y <= h * 0.5f) grey = 0.68f;
        // A soft edge line keeps neighbouring blocks apart.
        if (d > -1.5f) grey *= 0.85f;
    });
}

std::shared_ptr<Sprite> BoardSprites::Glow(int side, int inner) {
    // The lower limit of 1 keeps the division by reach valid when inner is as large as side.
    const float h = side / 2.0f, ih = inner / 2.0f, r = inner * 0.2f, reach = std::max(1.0f, h - ih);
    return PaintShaded("board/glow/" + std::to_string(side) + "/" + std::to_string(inner), side,
                       [=](Vector2 p, float& grey, float& alpha) {
                           grey = 1;
                           const float d = SpritePainter::Box(p, {h, h}, {ih, ih}, r);
                           if (d <= 0) {
                               alpha = 0.55f;
                           } else {
                               // For side 136 and inner 80, reach is 28, so 14 pixels out t is 0.5
                               // and alpha 0.55 * 0.25 = 0.1375. Without the clamp the square
                               // would grow again in the corners, beyond reach.
                               const float t = std::clamp(d / reach, 0.0f, 1.0f);
                               alpha = 0.55f * (1 - t) * (1 - t);
                           }
                       });
}

std::shared_ptr<Sprite> BoardSprites::Particle(int side) {
    const float h = side / 2.0f, r = side * 0.25f;
    return PaintShaded("board/particle/" + std::to_string(side), side, [=](Vector2 p, float& grey, float& alpha) {
        grey = 1;
        alpha = Coverage(SpritePainter::Box(p, {h, h}, {h, h}, r));
    });
}

std::shared_ptr<Sprite> BoardSprites::Frame(int radius, int thickness) {
    // Limits come before the name is built, so requests that end up equal share one sprite. A
    // radius of at least 2 also keeps the range of the next clamp valid.
    radius = std::max(radius, 2);
    thickness = std::clamp(thickness, 1, radius);
    // Two pixels remain between the corners as the part that stretches: radius 10 gives a side of
    // 22 with borders of 10.
    const int side = 2 * radius + 2;
    const float h = side / 2.0f, t = static_cast<float>(thickness);
    auto sprite = PaintShaded("board/frame/" + std::to_string(radius) + "/" + std::to_string(thickness), side,
                              [=](Vector2 p, float& grey, float& alpha) {
                                  const float d = SpritePainter::Box(p, {h, h}, {h, h}, static_cast<float>(radius));
                                  // Inside the outer edge and no deeper than the line.
                                  alpha = Coverage(std::max(d, -d - t));
                                  grey = 1;
                              });
    const float b = static_cast<float>(radius);
    sprite->border = {b, b, b, b};
    return sprite;
}
