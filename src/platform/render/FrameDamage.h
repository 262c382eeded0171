// Which pixels a new draw list changes against the last painted one: the renderer's
// dirty rectangles. Pure arithmetic over two lists and the pixel bounds of their items
// (a backend says how far an item reaches, see ItemBounds), so it is checked without
// drawing.
//
// The promise: every pixel whose colour can differ between the two frames lies inside
// the damage. The lists are matched in order (an item equal to one of the other list,
// with at most a few items inserted or removed between two matches); an item without a
// match damages its bounds in the list it is in. A pixel outside every unmatched item
// is covered by the same items, in the same order, in both frames, so it keeps its
// colour. The rectangles are merged into a few; when they would cover most of the frame
// the damage is the whole frame.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/render/RgbaImage.h"
#include "platform/ui/DrawList.h"

struct FrameDamage {
    bool whole = false;
    std::vector<PixelRect> rects;  // when not whole: a few rectangles inside the frame

    bool Empty() const { return !whole && rects.empty(); }
    void Clear() {
        whole = false;
        rects.clear();
    }
};

// Rectangle helpers (an empty rectangle has no width or no height).
inline bool IsEmpty(const PixelRect& r) { return r.width <= 0 || r.height <= 0; }
PixelRect Union(const PixelRect& a, const PixelRect& b);
PixelRect Intersection(const PixelRect& a, const PixelRect& b);
bool Overlap(const PixelRect& a, const PixelRect& b);
bool Contains(const PixelRect& outer, const PixelRect& inner);
inline long long Area(const PixelRect& r) { return IsEmpty(r) ? 0 : static_cast<long long>(r.width) * r.height; }

struct DamageLimits {
    std::size_t maxRects = 12;   // more are merged, the pair that grows least first
    double wholeFraction = 0.6;  // damage over this share of the frame: the whole frame
    std::size_t lookahead = 4;   // items inserted or removed between two matches
};

// Adds `r` (clamped to the frame) to the damage, merging as the limits say.
void AddDamage(FrameDamage& damage, PixelRect r, Vector2Int frame, const DamageLimits& limits = {});
// Merges rectangles that overlap and applies the whole-frame rule.
void SettleDamage(FrameDamage& damage, Vector2Int frame, const DamageLimits& limits = {});

// The damage between `before` (its items' bounds in `beforeBounds`) and `after`. Fills
// `afterBounds` with the bounds of every item of `after`: carried over for a matched item,
// from `bounds` for the others. A change of the screen size or the clear colour damages
// the whole frame.
// `damage` is cleared first (its buffer is kept: a frame allocates nothing).
void DamageBetween(const DrawList& before, const std::vector<PixelRect>& beforeBounds, const DrawList& after,
                   std::vector<PixelRect>& afterBounds, const std::function<PixelRect(const DrawItem&)>& bounds,
                   Vector2Int frame, FrameDamage& damage, const DamageLimits& limits = {});
inline FrameDamage DamageBetween(const DrawList& before, const std::vector<PixelRect>& beforeBounds,
                                 const DrawList& after, std::vector<PixelRect>& afterBounds,
                                 const std::function<PixelRect(const DrawItem&)>& bounds, Vector2Int frame,
                                 const DamageLimits& limits = {}) {
    FrameDamage damage;
    DamageBetween(before, beforeBounds, after, afterBounds, bounds, frame, damage, limits);
    return damage;
}
