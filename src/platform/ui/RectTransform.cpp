/*
 * Derives UI rectangles on demand from anchors, pivot, anchored position and size delta, keeping
 * no cached result. A size request climbs the parents through ParentRect and LocalRect until it
 * meets a root canvas, sized by CanvasScaler, or an object without rect data, which counts as
 * empty. The setters change only rect settings, while the world and screen conversions also read
 * the object's present world position, rotation and scale. A changed anchoredPosition therefore
 * reaches those conversions only after the layout pass has written the local position.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/UiSystem.h"

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

Vector2 Rotate(Vector2 v, float degrees) {
    if (degrees == 0) return v;
    const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
}  // namespace

GameObject* RectTransform::Create(std::string name, GameObject* parent) {
    GameObject* o = GameObject::Create(std::move(name), parent);
    o->isRect = true;
    return o;
}

bool RectTransform::IsRootCanvas(const GameObject& o) {
    auto hasCanvas = [](const GameObject& g) {
        return Engine::Exists() ? UiSystem::Get().PartsOf(g).canvas != nullptr : g.GetComponent<Canvas>() != nullptr;
    };
    if (!hasCanvas(o)) return false;
    // A canvas below another canvas is not a root: it is sized by its own anchors like an ordinary
    // object.
    for (const GameObject* g = o.Parent(); g; g = g->Parent())
        if (hasCanvas(*g)) return false;
    return true;
}

Vector2 RectTransform::Size(const GameObject& o) {
    if (!o.isRect) return {};
    if (IsRootCanvas(o)) return CanvasScaler::CanvasSize();
    const Rect pr = ParentRect(o);
    // With a parent 200 wide, anchors 0.25 and 0.75 and a sizeDelta of 10, the width is 200 * 0.5
    // + 10 = 110; equal anchors leave sizeDelta alone.
    return Vector2{pr.width, pr.height}.Scale(o.rect.anchorMax - o.rect.anchorMin) + o.rect.sizeDelta;
}

Rect RectTransform::LocalRect(const GameObject& o) {
    const Vector2 size = Size(o);
    // A root canvas is measured from its centre whatever pivot is stored, so a width of 800 runs
    // from -400 to 400.
    const Vector2 pivot = IsRootCanvas(o) ? Vector2{0.5f, 0.5f} : o.rect.pivot;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::ParentRect(const GameObject& o) {
    const GameObject* p = o.Parent();
    if (p == nullptr || !p->isRect) return {};
    return LocalRect(*p);
}

Vector2 RectTransform::AnchorReference(const GameObject& o) {
    const Rect pr = ParentRect(o);
    const Vector2 t = Lerp(o.rect.anchorMin, o.rect.anchorMax, o.rect.pivot);
    return {pr.x + pr.width * t.x, pr.y + pr.height * t.y};
}

void RectTransform::SetSize(GameObject& o, Vector2 size) {
    const Rect pr = ParentRect(o);
    const Vector2 parent{pr.width, pr.height};
    o.rect.sizeDelta = size - parent.Scale(o.rect.anchorMax - o.rect.anchorMin);
}

Vector2 RectTransform::OffsetMin(const GameObject& o) {
    return o.rect.anchoredPosition - o.rect.sizeDelta.Scale(o.rect.pivot);
}

Vector2 RectTransform::OffsetMax(const GameObject& o) {
    return o.rect.anchoredPosition + o.rect.sizeDelta.Scale(Vector2{1, 1} - o.rect.pivot);
}

void RectTransform::SetOffsetMin(GameObject& o, Vector2 v) {
    // Moves the lower-left corner and leaves the upper-right one where it is. With pivot 0.5,
    // position 20 and sizeDelta 100 the offsets are -30 and 70; setting the first to -10 gives
    // offset 20, sizeDelta 80 and position 30, and 30 + 40 is still 70.
    const Vector2 offset = v - OffsetMin(o);
    o.rect.sizeDelta = o.rect.sizeDelta - offset;
    o.rect.anchoredPosition = o.rect.anchoredPosition + offset.Scale(Vector2{1, 1} - o.rect.pivot);
}

void RectTransform::SetOffsetMax(GameObject& o, Vector2 v) {
    const Vector2 offset = v - OffsetMax(o);
    o.rect.sizeDelta = o.rect.sizeDelta + offset;
    o.rect.anchoredPosition = o.rect.anchoredPosition + offset.Scale(o.rect.pivot);
}

void RectTransform::Stretch(GameObject& o, RectOffset insets) {
    o.isRect = true;
    o.rect.anchorMin = {0, 0};
    o.rect.anchorMax = {1, 1};
    // Each call keeps the other corner's offset, so the pair may run in either order; right and
    // top are negated because an inset of 10 lies at -10 from the upper-right anchor.
    SetOffsetMin(o, {insets.left, insets.bottom});
    SetOffsetMax(o, {-insets.right, -insets.top});
}

void RectTransform::Place(GameObject& o, Vector2 anchor, Vector2 pivot, Vector2 anchoredPosition, Vector2 size) {
    o.isRect = true;
    o.rect.anchorMin = o.rect.anchorMax = anchor;
    o.rect.pivot = pivot;
    o.rect.anchoredPosition = anchoredPosition;
    o.rect.sizeDelta = size;
}

Vector2 RectTransform::LocalToWorld(const GameObject& o, Vector2 local) {
    const Vector3 s = o.LossyScale();
    return o.WorldPosition().XY() + Rotate({local.x * s.x, local.y * s.y}, o.WorldRotationZ());
}

Vector2 RectTransform::WorldToLocal(const GameObject& o, Vector2 world) {
    const Vector3 s = o.LossyScale();
    // Undoes LocalToWorld in reverse order: position, then rotation, then scale.
    const Vector2 v = Rotate(world - o.WorldPosition().XY(), -o.WorldRotationZ());
    // A collapsed axis (scale 0, a panel about to grow) maps everything to its line.
    return {s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0};
}

void RectTransform::WorldCorners(const GameObject& o, Vector2 corners[4]) {
    const Rect r = LocalRect(o);
    corners[0] = LocalToWorld(o, {r.x, r.y});
    corners[1] = LocalToWorld(o, {r.x, r.YMax()});
    corners[2] = LocalToWorld(o, {r.XMax(), r.YMax()});
    corners[3] = LocalToWorld(o, {r.XMax(), r.y});
}

Rect RectTransform::WorldRect(const GameObject& o) {
    Vector2 c[4];
    WorldCorners(o, c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vector2 RectTransform::ScreenCenter(const GameObject& o) {
    const Rect r = LocalRect(o);
    return CanvasScaler::CanvasToScreen(LocalToWorld(o, r.Center()));
}

Vector2 RectTransform::ScreenToLocal(const GameObject& o, Vector2 screenPoint) {
    return WorldToLocal(o, CanvasScaler::ScreenToCanvas(screenPoint));
}

bool RectTransform::ContainsScreenPoint(const GameObject& o, Vector2 screenPoint) {
    const Vector3 s = o.LossyScale();
    // WorldToLocal would give 0 on a collapsed axis, which can lie inside the rectangle, so an
    // object with no visible extent could be hit.
    if (s.x == 0 || s.y == 0) return false;
    return LocalRect(o).Contains(ScreenToLocal(o, screenPoint));
}
