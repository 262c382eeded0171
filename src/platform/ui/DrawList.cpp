/*
 * Turns the UI tree into a frame's draw items. After the layout pass it collects the graphics in
 * drawing order, converts each one's rectangle from canvas space to screen pixels, skips what
 * cannot show, and lets the graphic append its own items.
 */
#include "platform/ui/DrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace {
// The world rectangle's top edge becomes the screen rectangle's y. At scale 1 and height 1920, a
// rectangle at y 100 with height 50 lands at 1770.
ScreenRect ToScreen(const Rect& world, float k, float screenHeight) {
    return {world.x * k, screenHeight - world.YMax() * k, world.width * k, world.height * k};
}

// Strict comparisons: rectangles that merely share an edge do not overlap.
bool Overlaps(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
}  // namespace

void BuildDrawList(Engine& engine, DrawList& out) {
    (void)engine;  // the UI system belongs to the running engine
    UiSystem& ui = UiSystem::Get();
    // Must come before the graphics are collected, or their rectangles could be stale.
    ui.LayoutForDrawing();
    out.BeginBuild();
    out.screenSize = CanvasScaler::ScreenSize();
    out.canvasScale = CanvasScaler::Scale();
    out.clearColor = ui.clearColor;
    const float k = out.canvasScale, screenHeight = out.screenSize.y;

    std::vector<GraphicEntry>& entries = ui.DrawEntries();
    ui.CollectGraphics(entries);
    for (const GraphicEntry& e : entries) {
        if (e.group.alpha <= 0) continue;
        const GameObject& o = *e.graphic->gameObject();
        const Rect r = ui.RectOf(o);
        const Vector3 s = o.LossyScale();
        float x0 = r.x * s.x, x1 = r.XMax() * s.x, y0 = r.y * s.y, y1 = r.YMax() * s.y;
        // A negative scale mirrors the rectangle and swaps its edges; reordering them keeps width
        // and height positive.
        if (x0 > x1) std::swap(x0, x1);
        if (y0 > y1) std::swap(y0, y1);
        const Vector2 at = o.WorldPosition().XY();
        GraphicPlacement p;
        p.rect = ToScreen({at.x + x0, at.y + y0, x1 - x0, y1 - y0}, k, screenHeight);
        if (p.rect.width <= 0 || p.rect.height <= 0) continue;
        p.pivot = {at.x * k, screenHeight - at.y * k};
        // Screen y points down, so the sense of rotation is reversed.
        p.rotation = -o.WorldRotationZ();
        p.pixelScale = {s.x * k, s.y * k};
        p.alpha = e.group.alpha;
        if (e.clip) {
            p.clip = ToScreen(*e.clip, k, screenHeight);
            // p.rect is the unrotated rectangle, so this test says nothing about where a rotated
            // graphic ends up; those are kept.
            if (p.rotation == 0 && !Overlaps(*p.clip, p.rect)) continue;
        }
        e.graphic->AppendDraw(p, out);
    }
    out.EndBuild();
}

DrawList BuildDrawList(Engine& engine) {
    DrawList list;
    BuildDrawList(engine, list);
    return list;
}
