/*
 * Turns the differences between two draw lists into a small set of pixel rectangles to repaint.
 * DamageBetween walks both lists in step and passes the bounds of each unmatched item to
 * AddDamage, which clamps them to the frame and folds them into the rectangles collected so far.
 * Those may still overlap, so SettleDamage has to run once after the last addition. Once the
 * damage is whole, the rectangle list stays empty and further additions are ignored.
 */
#include "platform/render/FrameDamage.h"

#include <algorithm>
#include <limits>

PixelRect Union(const PixelRect& a, const PixelRect& b) {
    // An empty rectangle must not count, or its corner, often 0,0, would stretch the result.
    if (IsEmpty(a)) return b;
    if (IsEmpty(b)) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect Intersection(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that only share an edge end here: x 0 to 4 and x 4 to 8 give x0 = x1 = 4.
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlap(const PixelRect& a, const PixelRect& b) { return !IsEmpty(Intersection(a, b)); }

bool Contains(const PixelRect& outer, const PixelRect& inner) {
    return IsEmpty(inner) ||
        (inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height);
}

namespace {
long long FrameArea(Vector2Int frame) { return static_cast<long long>(std::max(frame.x, 0)) * std::max(frame.y, 0); }

// Merges the two rectangles whose union grows least over their own areas.
void MergeCheapestPair(std::vector<PixelRect>& rects) {
    // Needs at least two rectangles, which the caller's limit of one or more ensures. As bj is
    // above bi, erasing it leaves bi in place.
    std::size_t bi = 0, bj = 1;
    long long best = std::numeric_limits<long long>::max();
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            const long long growth = Area(Union(rects[i], rects[j])) - Area(rects[i]) - Area(rects[j]);
            if (growth < best) best = growth, bi = i, bj = j;
        }
    rects[bi] = Union(rects[bi], rects[bj]);
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
}
}  // namespace

void AddDamage(FrameDamage& damage, PixelRect r, Vector2Int frame, const DamageLimits& limits) {
    if (damage.whole) return;
    r = Intersection(r, {0, 0, frame.x, frame.y});
    if (IsEmpty(r)) return;
    for (PixelRect& d : damage.rects) {
        if (Contains(d, r)) return;
        // Touching or overlapping, or the union costs no more than the two apart.
        const PixelRect u = Union(d, r);
        // Two 10x10 squares side by side have a union of 200, equal to their sum, and merge; with
        // a one-pixel gap it is 210 and they stay apart.
        if (Overlap(d, r) || Area(u) <= Area(d) + Area(r)) {
            d = u;
            return;
        }
    }
    damage.rects.push_back(r);
    while (damage.rects.size() > std::max<std::size_t>(limits.maxRects, 1)) MergeCheapestPair(damage.rects);
}

void SettleDamage(FrameDamage& damage, Vector2Int frame, const DamageLimits& limits) {
    if (damage.whole) {
        damage.rects.clear();
        return;
    }
    // A merge can make a rectangle reach another: merge until none overlap.
    for (bool merged = true; merged;) {
        // Start over after each merge: the grown rectangle may now reach one already compared, and
        // the erase has shifted the indices.
        merged = false;
        for (std::size_t i = 0; i < damage.rects.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < damage.rects.size() && !merged; ++j)
                if (Overlap(damage.rects[i], damage.rects[j])) {
                    damage.rects[i] = Union(damage.rects[i], damage.rects[j]);
                    damage.rects.erase(damage.rects.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
    }
    // Nothing overlaps any more, so the sum counts no pixel twice.
    long long area = 0;
    for (const PixelRect& r : damage.rects) area += Area(r);
    if (!damage.rects.empty() && static_cast<double>(area) > limits.wholeFraction * FrameArea(frame)) {
        damage.whole = true;
        damage.rects.clear();
    }
}

void DamageBetween(const DrawList& before, const std::vector<PixelRect>& beforeBounds, const DrawList& after,
                   std::vector<PixelRect>& afterBounds, const std::function<PixelRect(const DrawItem&)>& bounds,
                   Vector2Int frame, FrameDamage& damage, const DamageLimits& limits) {
    damage.Clear();
    const std::size_t n = before.items.size(), m = after.items.size();
    afterBounds.resize(m);
    // The size check also guards the indexing of beforeBounds below.
    const bool sameFrame =
        before.screenSize == after.screenSize && before.clearColor == after.clearColor && beforeBounds.size() == n;
    if (!sameFrame) {
        damage.whole = true;
        for (std::size_t j = 0; j < m; ++j) afterBounds[j] = bounds(after.items[j]);
        return;
    }
    const auto damageBefore = [&](std::size_t i) { AddDamage(damage, beforeBounds[i], frame, limits); };
    const auto damageAfter = [&](std::size_t j) {
        afterBounds[j] = bounds(after.items[j]);
        AddDamage(damage, afterBounds[j], frame, limits);
    };
    std::size_t i = 0, j = 0;
    while (i < n && j < m) {
        // Equal items reuse the stored bounds, so `bounds` is called just for unmatched ones.
        if (before.items[i] == after.items[j]) {
            afterBounds[j++] = beforeBounds[i++];
            continue;
        }
        // Items removed before the next match, or items inserted: the nearest resync wins.
        std::size_t removed = 0, inserted = 0;
        // With A B C before and B C after, d = 1 finds B one step ahead: A is removed and only its
        // old bounds are damaged. At equal distance a removal wins over an insertion.
        for (std::size_t d = 1; d <= limits.lookahead && !removed && !inserted; ++d) {
            if (i + d < n && before.items[i + d] == after.items[j])
                removed = d;
            else if (j + d < m && before.items[i] == after.items[j + d])
                inserted = d;
        }
        if (removed) {
            for (; removed > 0; --removed) damageBefore(i++);
        } else if (inserted) {
            for (; inserted > 0; --inserted) damageAfter(j++);
        } else {  // changed in place
            // Both places count: the old one must be cleared, the new one painted.
            damageBefore(i++);
            damageAfter(j++);
        }
    }
    // One list has run out; what remains in the other has no partner.
    for (; i < n; ++i) damageBefore(i);
    for (; j < m; ++j) damageAfter(j);
    SettleDamage(damage, frame, limits);
}
