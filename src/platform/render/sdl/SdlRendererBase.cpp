/*
 * Paints each new draw list with as little work as still gives the full frame, and reads the last
 * frame back on request. Draw compares the list with the last painted one, has the backend ready
 * its target, derives the damage from old and new item bounds, and hands the painter the whole
 * list or just the damaged areas. The list, its bounds and the painted flag are recorded together,
 * as the next Draw measures its damage against them. UsePainter must come before the first Draw,
 * which paints nothing without a painter.
 */
#include "platform/render/sdl/SdlRendererBase.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/engine/Log.h"

SdlRendererBase::SdlRendererBase(const RendererOptions& options) : options_(options), fonts_(options.fontsDir) {}

SdlRendererBase::~SdlRendererBase() = default;

void SdlRendererBase::UsePainter(SDL_Renderer* renderer) {
    painter_.reset();
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    const bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    painter_ = std::make_unique<SdlPainter>(renderer, software, fonts_, options_, stats_);
    // A new painter means no earlier frame can be built upon, so the next Draw paints everything.
    painted_ = false;
}

void SdlRendererBase::Draw(const DrawList& list) {
    if (painted_ && !invalid_ && list == last_) {
        lastChanged_ = false;
        ++stats_.framesSkipped;
        return;
    }
    // Must come before painted_ is tested for partial painting: a backend may remake its target
    // here and reset that flag, which forces a whole repaint.
    if (!BeginPaint(list) || !painter_) {
        lastChanged_ = false;
        return;
    }
    const Vector2Int size = OutputSize();
    const bool bakes = painter_->BakesTints();
    FrameDamage& damage = damage_;
    damage.Clear();
    if (bakes && painted_ && !invalid_ && KeepsFrame()) {
        DamageBetween(
            last_, lastBounds_, list, nextBounds_, [this](const DrawItem& item) { return painter_->Bounds(item); },
            size, damage);
        GrowOverInexactItems(list, damage, size);
    } else {
        damage.whole = true;
        // Bounds serve partial painting only, so a painter that does not bake gets none.
        nextBounds_.resize(bakes ? list.items.size() : 0);
        for (std::size_t k = 0; k < nextBounds_.size(); ++k) nextBounds_[k] = painter_->Bounds(list.items[k]);
    }
    if (damage.whole) {
        painter_->Paint(list);
        stats_.pixelsPainted += static_cast<uint64_t>(size.x) * static_cast<uint64_t>(std::max(size.y, 0));
    } else if (!damage.Empty()) {
        painter_->PaintAreas(list, damage.rects, nextBounds_);
        ++stats_.framesPartial;
        for (const PixelRect& r : damage.rects) stats_.pixelsPainted += static_cast<uint64_t>(Area(r));
    }
    last_ = list;
    // The new bounds now belong to last_; swapping keeps both buffers for reuse.
    std::swap(lastBounds_, nextBounds_);
    painted_ = true;
    invalid_ = false;
    if (damage.Empty()) {  // only what shows nothing changed
        lastChanged_ = false;
        ++stats_.framesSkipped;
        return;
    }
    // Damage adds up over several Draws, so one Present after two of them shows the changes of
    // both.
    if (damage.whole)
        presentDamage_.whole = true;
    else
        for (const PixelRect& r : damage.rects) AddDamage(presentDamage_, r, size);
    SettleDamage(presentDamage_, size);
    lastChanged_ = true;
    presentPending_ = true;
    ++stats_.framesDrawn;
}

void SdlRendererBase::GrowOverInexactItems(const DrawList& list, FrameDamage& damage, Vector2Int size) {
    const PixelRect frame{0, 0, size.x, size.y};
    // Repeats until nothing grows, since a grown or merged rectangle may cut another item. Damage
    // {0,0,10,10} cutting a turned piece at {5,5,20,20} becomes {0,0,25,25}. Needs one entry in
    // nextBounds_ per list item.
    for (bool grown = !damage.Empty(); grown && !damage.whole;) {
        grown = false;
        for (std::size_t k = 0; k < list.items.size(); ++k) {
            if (painter_->ClipsExactly(list.items[k])) continue;
            const PixelRect b = Intersection(nextBounds_[k], frame);
            if (IsEmpty(b)) continue;
            for (PixelRect& r : damage.rects)
                if (Overlap(r, b) && !Contains(r, b)) {
                    r = Union(r, b);
                    grown = true;
                }
        }
        if (grown) SettleDamage(damage, size);
    }
}

std::optional<RgbaImage> SdlRendererBase::Capture(std::optional<PixelRect> area) {
    if (!painted_) {
        Log::Warning("Render: nothing has been drawn yet, so there is nothing to capture");
        return std::nullopt;
    }
    const Vector2Int size = OutputSize();
    PixelRect r = area.value_or(PixelRect{0, 0, size.x, size.y});
    // Cuts the area to the frame: {-10,20,50,30} in an 800x600 frame reads x 0 to 40 and y 20 to
    // 50, a 40x30 image.
    const int x0 = std::clamp(r.x, 0, size.x), y0 = std::clamp(r.y, 0, size.y);
    const int x1 = std::clamp(r.x + std::max(r.width, 0), 0, size.x);
    const int y1 = std::clamp(r.y + std::max(r.height, 0), 0, size.y);
    if (x1 <= x0 || y1 <= y0) {
        Log::Warning("Render: the capture area " + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
                     std::to_string(r.width) + "x" + std::to_string(r.height) + " lies outside the " +
                     std::to_string(size.x) + "x" + std::to_string(size.y) + " frame");
        return std::nullopt;
    }
    SDL_Renderer* renderer = ReadTarget();
    if (!renderer) return std::nullopt;
    RgbaImage image(x1 - x0, y1 - y0);
    const SDL_Rect rect{x0, y0, image.width, image.height};
    if (SDL_RenderReadPixels(renderer, &rect, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), image.width * 4) != 0) {
        Log::Error(std::string("Render: the frame cannot be read back (") + SDL_GetError() + ")");
        return std::nullopt;
    }
    return image;
}
