/*
 * Paints interface sprites in code and hands out one shared copy per name from a cache reached
 * through the current engine. Each request clamps its sizes, builds a name from them, and runs the
 * painter only when Find has nothing under that name. Icons are composed from SpritePainter
 * primitives on a unit square: minimum joins shapes, maximum cuts them. Cached sprites are shared,
 * so changing the pixels or border of one shows wherever it is used.
 */
#include "platform/ui/Sprites.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/SpritePainter.h"

namespace {
using P = SpritePainter;
constexpr float kPi = 3.14159265358979f;

// Icons are laid out on a unit square (y up) and measured in units of it.
float Speaker(Vector2 u) {
    const float body = P::Box(u, {0.24f, 0.5f}, {0.08f, 0.12f}, 0.02f);
    // The cone starts at x 0.3 while the body reaches 0.32, so the overlap leaves no seam.
    const float cone = P::Polygon(u, {{0.3f, 0.38f}, {0.5f, 0.2f}, {0.5f, 0.8f}, {0.3f, 0.62f}});
    return P::Union(body, cone);
}

float Waves(Vector2 u) {
    // Two arcs to the right of the cone.
    const Vector2 c{0.5f, 0.5f};
    const float arcs = P::Union(P::Ring(u, c, 0.14f, 0.035f), P::Ring(u, c, 0.27f, 0.035f));
    const Vector2 v = u - c;
    const float angle = std::atan2(v.y, v.x);
    // Outside the +-45 degree wedge the arcs fade out at the wedge's edges.
    const float wedge = (std::fabs(angle) - kPi / 4) * v.Length();
    return P::Intersect(arcs, P::Intersect(wedge, 0.56f - u.x));
}

float Star(Vector2 u) {
    std::vector<Vector2> pts;
    for (int i = 0; i < 10; ++i) {
        // Starts at the top and steps 36 degrees, so even points are the five tips and odd points
        // the notches between them.
        const float a = kPi / 2 + i * kPi / 5;
        const float r = i % 2 == 0 ? 0.44f : 0.18f;
        pts.push_back({0.5f + r * std::cos(a), 0.47f + r * std::sin(a)});
    }
    return P::Polygon(u, pts);
}

float Gear(Vector2 u) {
    const Vector2 c{0.5f, 0.5f};
    float d = P::Circle(u, c, 0.29f);
    for (int i = 0; i < 8; ++i) {
        const float deg = i * 45.0f;
        // Turning the point back by deg lets one upright tooth serve for all eight; it spans 0.2
        // to 0.4 from the centre and so is rooted in the disc of radius 0.29.
        const Vector2 t = P::Turn(u, c, deg);
        d = P::Union(d, P::Box(t, {0.5f, 0.8f}, {0.07f, 0.1f}, 0.02f));
    }
    return P::Subtract(d, P::Circle(u, c, 0.12f));
}

float Gift(Vector2 u) {
    const float body = P::Box(u, {0.5f, 0.31f}, {0.28f, 0.18f});
    const float lid = P::Box(u, {0.5f, 0.59f}, {0.34f, 0.07f});
    float d = P::Union(body, lid);
    d = P::Subtract(d, P::Box(u, {0.5f, 0.4f}, {0.035f, 0.4f}));  // the ribbon shows as a gap
    const float bow = P::Union(P::Ring(u, {0.4f, 0.75f}, 0.07f, 0.03f), P::Ring(u, {0.6f, 0.75f}, 0.07f, 0.03f));
    // Added after the ribbon is cut, which would otherwise slice the inner sides of both loops.
    return P::Union(d, bow);
}

float Hammer(Vector2 u) {
    // The hammer is laid out upright; turning the sample point makes it lean 45 degrees to the
    // left.
    const Vector2 t = P::Turn(u, {0.5f, 0.5f}, 45.0f);
    const float handle = P::Box(t, {0.5f, 0.36f}, {0.05f, 0.3f}, 0.03f);
    const float head = P::Box(t, {0.5f, 0.72f}, {0.22f, 0.09f}, 0.02f);
    return P::Union(handle, head);
}

float Share(Vector2 u) {
    const Vector2 a{0.72f, 0.78f}, b{0.28f, 0.5f}, c{0.72f, 0.22f};
    float d = P::Union(P::Circle(u, a, 0.11f), P::Union(P::Circle(u, b, 0.11f), P::Circle(u, c, 0.11f)));
    d = P::Union(d, P::Segment(u, b, a, 0.035f));
    return P::Union(d, P::Segment(u, b, c, 0.035f));
}

float Music(Vector2 u) {
    const float head = P::Circle(u, {0.36f, 0.27f}, 0.12f);
    const float stem = P::Segment(u, {0.45f, 0.3f}, {0.45f, 0.82f}, 0.035f);
    const float flag = P::Segment(u, {0.45f, 0.82f}, {0.7f, 0.64f}, 0.05f);
    return P::Union(head, P::Union(stem, flag));
}

float Vibration(Vector2 u) {
    const float phone =
        P::Subtract(P::Box(u, {0.5f, 0.5f}, {0.15f, 0.28f}, 0.04f), P::Box(u, {0.5f, 0.52f}, {0.1f, 0.19f}));
    float d = phone;
    for (float x : {0.24f, 0.76f}) d = P::Union(d, P::Segment(u, {x, 0.38f}, {x, 0.62f}, 0.03f));
    for (float x : {0.12f, 0.88f}) d = P::Union(d, P::Segment(u, {x, 0.43f}, {x, 0.57f}, 0.03f));
    return d;
}

float Restart(Vector2 u) {
    const Vector2 c{0.5f, 0.5f};
    const Vector2 v = u - c;
    float angle = std::atan2(v.y, v.x);  // the gap sits between 20 and 80 degrees
    const float gapLo = 20 * kPi / 180, gapHi = 80 * kPi / 180;
    float ring = P::Ring(u, c, 0.28f, 0.055f);
    if (angle > gapLo && angle < gapHi) {
        // Halfway through the gap, at 50 degrees and 0.28 from the centre, this is 0.52 * 0.28,
        // about 0.15: positive, hence outside. It falls to 0 at both edges, where the ring
        // resumes.
        const float toEdge = std::min(angle - gapLo, gapHi - angle) * v.Length();
        ring = std::max(ring, toEdge);
    }
    // Arrow head at the gap's upper end, pointing along the turn.
    const Vector2 tip{c.x + 0.28f * std::cos(gapHi), c.y + 0.28f * std::sin(gapHi)};
    const float head =
        P::Polygon(u, {{tip.x + 0.13f, tip.y + 0.1f}, {tip.x + 0.13f, tip.y - 0.14f}, {tip.x - 0.1f, tip.y - 0.02f}});
    return P::Union(ring, head);
}

float IconShape(SpriteIcon icon, Vector2 u) {
    constexpr float t = 0.07f;  // stroke half thickness
    switch (icon) {
        case SpriteIcon::Check:
            return P::Union(P::Segment(u, {0.2f, 0.5f}, {0.42f, 0.28f}, t),
                            P::Segment(u, {0.42f, 0.28f}, {0.8f, 0.7f}, t));
        case SpriteIcon::Cross:
            return P::Union(P::Segment(u, {0.25f, 0.25f}, {0.75f, 0.75f}, t),
                            P::Segment(u, {0.25f, 0.75f}, {0.75f, 0.25f}, t));
        case SpriteIcon::Plus:
            return P::Union(P::Segment(u, {0.5f, 0.2f}, {0.5f, 0.8f}, t), P::Segment(u, {0.2f, 0.5f}, {0.8f, 0.5f}, t));
        case SpriteIcon::Minus: return P::Segment(u, {0.2f, 0.5f}, {0.8f, 0.5f}, t);
        case SpriteIcon::ArrowBack: {
            float d = P::Segment(u, {0.25f, 0.5f}, {0.8f, 0.5f}, t);
            d = P::Union(d, P::Segment(u, {0.25f, 0.5f}, {0.48f, 0.73f}, t));
            return P::Union(d, P::Segment(u, {0.25f, 0.5f}, {0.48f, 0.27f}, t));
        }
        case SpriteIcon::Gear: return Gear(u);
        case SpriteIcon::Speaker: return P::Union(Speaker(u), Waves(u));
        case SpriteIcon::SpeakerOff: {
            const float cross = P::Union(P::Segment(u, {0.6f, 0.38f}, {0.84f, 0.62f}, 0.045f),
                                         P::Segment(u, {0.6f, 0.62f}, {0.84f, 0.38f}, 0.045f));
            return P::Union(Speaker(u), cross);
        }
        case SpriteIcon::Music: return Music(u);
        case SpriteIcon::Vibration: return Vibration(u);
        case SpriteIcon::Pause:
            return P::Union(P::Box(u, {0.36f, 0.5f}, {0.08f, 0.27f}, 0.02f),
                            P::Box(u, {0.64f, 0.5f}, {0.08f, 0.27f}, 0.02f));
        case SpriteIcon::Play: return P::Polygon(u, {{0.3f, 0.2f}, {0.8f, 0.5f}, {0.3f, 0.8f}});
        case SpriteIcon::Star: return Star(u);
        case SpriteIcon::Gift: return Gift(u);
        case SpriteIcon::Hammer: return Hammer(u);
        case SpriteIcon::Share: return Share(u);
        case SpriteIcon::Restart: return Restart(u);
    }
    // An icon without a case counts as 1 unit outside everywhere, which gives an empty sprite.
    return 1;
}

std::shared_ptr<Sprite> Cached(const std::string& key, const std::function<std::shared_ptr<Sprite>()>& make) {
    // Register files the sprite under its own name, so make must name it exactly key; otherwise
    // the next call misses the cache and paints again.
    if (auto s = Sprites::Find(key)) return s;
    auto s = make();
    Sprites::Register(s);
    return s;
}
}  // namespace

Sprites::Cache& Sprites::State() { return Engine::Current().State<Cache>(); }

void Sprites::Register(std::shared_ptr<Sprite> sprite) {
    if (!sprite) return;
    // An earlier sprite of that name is replaced here, though holders of its pointer keep it.
    // std::move is only a cast, so Name() is still read from a valid pointer.
    State().byName[sprite->Name()] = std::move(sprite);
}

std::shared_ptr<Sprite> Sprites::Find(std::string_view name) {
    auto& m = State().byName;
    // Unlike operator[], find adds no empty entry for an unknown name, which would also distort
    // CachedCount.
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second;
}

std::size_t Sprites::CachedCount() { return State().byName.size(); }

std::shared_ptr<Sprite> Sprites::RoundedRect(int radius) {
    radius = std::max(radius, 1);
    return Cached("rounded/" + std::to_string(radius), [radius] {
        // Two pixels lie between the corners as the stretchable middle: radius 8 gives side 18
        // with borders of 8.
        const int side = 2 * radius + 2;
        const float half = side / 2.0f;
        auto s = SpritePainter::Paint("rounded/" + std::to_string(radius), side, side, [=](Vector2 p) {
            return SpritePainter::Box(p, {half, half}, {half, half}, static_cast<float>(radius));
        });
        const float b = static_cast<float>(radius);
        s->border = {b, b, b, b};
        return s;
    });
}

std::shared_ptr<Sprite> Sprites::Circle(int diameter) {
    diameter = std::max(diameter, 1);
    const std::string key = "circle/" + std::to_string(diameter);
    // Capturing by reference works because Cached calls the lambda before it returns.
    return Cached(key, [&] {
        const float r = diameter / 2.0f;
        return SpritePainter::Paint(key, diameter, diameter, [=](Vector2 p) {
            return SpritePainter::Circle(p, {r, r}, r);
        });
    });
}

std::shared_ptr<Sprite> Sprites::Ring(int diameter, int thickness) {
    diameter = std::max(diameter, 1);
    // The limit is half the diameter rounded up, at which the hole has closed. Clamping before the
    // key is built lets oversized requests share one sprite.
    thickness = std::clamp(thickness, 1, (diameter + 1) / 2);
    const std::string key = "ring/" + std::to_string(diameter) + "/" + std::to_string(thickness);
    return Cached(key, [&] {
        const float r = diameter / 2.0f, half = thickness / 2.0f;
        return SpritePainter::Paint(key, diameter, diameter, [=](Vector2 p) {
            // The band is centred half a thickness inside the rim: diameter 20 and thickness 3
            // cover radii 7 to 10.
            return SpritePainter::Ring(p, {r, r}, r - half, half);
        });
    });
}

// These names go into the cache key, so each icon needs its own; two sharing one would get
// whichever was painted first at that size.
std::string_view Sprites::IconName(SpriteIcon icon) {
    switch (icon) {
        case SpriteIcon::Check: return "check";
        case SpriteIcon::Cross: return "cross";
        case SpriteIcon::Plus: return "plus";
        case SpriteIcon::Minus: return "minus";
        case SpriteIcon::ArrowBack: return "arrow_back";
        case SpriteIcon::Gear: return "gear";
        case SpriteIcon::Speaker: return "speaker";
        case SpriteIcon::SpeakerOff: return "speaker_off";
        case SpriteIcon::Music: return "music";
        case SpriteIcon::Vibration: return "vibration";
        case SpriteIcon::Pause: return "pause";
        case SpriteIcon::Play: return "play";
        case SpriteIcon::Star: return "star";
        case SpriteIcon::Gift: return "gift";
        case SpriteIcon::Hammer: return "hammer";
        case SpriteIcon::Share: return "share";
        case SpriteIcon::Restart: return "restart";
    }
    return "unknown";
}

std::shared_ptr<Sprite> Sprites::Icon(SpriteIcon icon, int size) {
    size = std::max(size, 4);
    const std::string key = "icon/" + std::string(IconName(icon)) + "/" + std::to_string(size);
    return Cached(key, [&] {
        const float k = static_cast<float>(size);
        // Points shrink to the unit square and distances grow back to pixels. At size 64 a
        // stroke's half thickness of 0.07 becomes 4.48 pixels; without the second step the
        // one-pixel edge would blur across the whole icon.
        return SpritePainter::Paint(key, size, size, [=](Vector2 p) { return IconShape(icon, p / k) * k; });
    });
}
