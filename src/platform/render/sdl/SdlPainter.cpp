/*
 * Turns a draw list into SDL calls, item by item in list order. Images become quads or a triangle
 * fan; texts are laid out, rasterised run by run and drawn as quads too. With bakeTints_ set,
 * unrotated pieces other than large solid fills are scaled and coloured on the CPU by Tinted, then
 * copied unscaled; otherwise SDL scales and tints while drawing. Layouts, text runs, tinted copies
 * and sprite textures are cached between frames. Paint redraws the whole target and PaintAreas
 * only given rectangles, and both keep clip_ in step with the clip set in SDL.
 */
#include "platform/render/sdl/SdlPainter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <numbers>

#include "platform/engine/Log.h"
#include "platform/render/FrameDamage.h"
#include "platform/render/sdl/TtfFonts.h"

namespace {

constexpr uint64_t kSweepEvery = 120;  // painted frames between looks for dead sprites
// SDL's software fill streams past the cache row by row, which is slow for small
// rectangles and fine for large ones; up to this many pixels a fill is a baked copy.
constexpr int kLargestBakedFill = 256 * 256;
// The source image of every solid colour in Tinted, which stretches this one pixel to the size
// asked for and multiplies the colour in.
constexpr uint8_t kWhitePixel[4] = {255, 255, 255, 255};

// The pixels of a w x h ARGB8888 texture.
std::size_t TextureBytes(int w, int h) { return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4; }

// Values outside 0 to 1 are clamped first; 0.5 gives 127.5, which rounds to 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

void HashMix(std::size_t& seed, std::size_t v) { seed ^= v + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); }

// Positive width and height, whichever way the rectangle was given.
ScreenRect Normalized(ScreenRect r) {
    if (r.width < 0) {
        r.x += r.width;
        r.width = -r.width;
    }
    if (r.height < 0) {
        r.y += r.height;
        r.height = -r.height;
    }
    return r;
}

SDL_FPoint Rotated(float x, float y, Vector2 pivot, float cosA, float sinA) {
    const float dx = x - pivot.x, dy = y - pivot.y;
    // y points down, so this turns clockwise on screen for a positive angle
    return {pivot.x + dx * cosA - dy * sinA, pivot.y + dx * sinA + dy * cosA};
}

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
int Round(float v) { return static_cast<int>(std::lround(v)); }

// Whether the first item is an opaque solid rectangle over the whole target.
bool CoversTarget(const DrawList& list, int width, int height) {
    if (list.items.empty()) return false;
    const auto* first = std::get_if<ImageDraw>(&list.items.front());
    // A sprite may have transparent pixels, and a clip or a turn may leave some of the target
    // bare, so each of them counts as not covering. A wrong no costs one needless clear; a wrong
    // yes would leave old pixels showing.
    if (!first || first->sprite || first->clip || first->rotation != 0 || ToByte(first->color.a) != 255) return false;
    if (first->type == ImageType::Filled && first->fillAmount < 1) return false;
    const ScreenRect r = Normalized(first->rect);
    // The edges are rounded as DrawQuads rounds them, so a left edge at 0.4 still covers column 0.
    return std::lround(r.x) <= 0 && std::lround(r.y) <= 0 && std::lround(r.x + r.width) >= width &&
        std::lround(r.y + r.height) >= height;
}

}  // namespace

// SDL_DestroyRenderer frees its textures as well, so these pointers have to be gone before the
// renderer is.
void SdlPainter::TextureDeleter::operator()(SDL_Texture* t) const {
    if (t) SDL_DestroyTexture(t);
}

std::size_t SdlPainter::TextKeyHash::operator()(const TextKey& k) const {
    std::size_t h = std::hash<std::string>{}(k.text);
    // Doubling the size leaves the lowest bit for the face: size 20 gives 40 when plain and 41
    // when bold.
    HashMix(h, static_cast<std::size_t>(k.size) * 2 + (k.bold ? 1 : 0));
    return h;
}

std::size_t SdlPainter::LayoutKeyHash::operator()(const LayoutKey& k) const {
    std::size_t h = std::hash<std::string>{}(k.text);
    for (float f : {k.fontSize, k.minSize, k.maxSize, k.lineSpacing, k.width, k.height})
        HashMix(h, std::hash<float>{}(f));
    HashMix(h,
            (k.richText ? 1u : 0u) | (k.bold ? 2u : 0u) | (k.bestFit ? 4u : 0u) | (k.wrap ? 8u : 0u) |
                static_cast<unsigned>(k.hAlign) << 4 | static_cast<unsigned>(k.vAlign) << 6);
    return h;
}

std::size_t SdlPainter::TintKeyHash::operator()(const TintKey& k) const {
    std::size_t h = std::hash<uint64_t>{}(k.source);
    // Two ints share each 64-bit value. The step through uint32_t keeps a negative number in the
    // low half from spreading its sign over the high half.
    for (uint64_t v :
         {k.version, uint64_t(uint32_t(k.sx)) << 32 | uint32_t(k.sy), uint64_t(uint32_t(k.sw)) << 32 | uint32_t(k.sh),
          uint64_t(uint32_t(k.dw)) << 32 | uint32_t(k.dh), uint64_t(k.color)})
        HashMix(h, std::hash<uint64_t>{}(v));
    return h;
}

// Cache limits of zero in the options are raised to one.
SdlPainter::SdlPainter(SDL_Renderer* renderer, bool bakeTints, TtfFonts& fonts, const RendererOptions& options,
                       RenderStats& stats)
    : renderer_(renderer), bakeTints_(bakeTints), fonts_(fonts), stats_(stats),
      texts_(std::max<std::size_t>(options.textCacheBytes, 1), std::max<std::size_t>(options.textCacheEntries, 1)),
      layouts_(std::max<std::size_t>(options.layoutCacheEntries, 1)),
      tints_(std::max<std::size_t>(options.tintCacheBytes, 1)) {}

SdlPainter::~SdlPainter() = default;

void SdlPainter::Paint(const DrawList& list) {
    // SetClip skips its SDL call when clip_ already equals the wanted clip, so clip_ and SDL's own
    // state have to start out the same.
    area_.reset();
    clip_.reset();
    SDL_RenderSetClipRect(renderer_, nullptr);
    // A screen usually starts with an opaque background over all of it; clearing under
    // that would be a whole frame of pixels written for nothing.
    SDL_Rect target{};
    SDL_RenderGetViewport(renderer_, &target);
    if (!CoversTarget(list, target.w, target.h)) {
        const Color& c = list.clearColor;
        SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
        SDL_RenderClear(renderer_);
    }
    DrawItems(list, nullptr);
    if (clip_) SDL_RenderSetClipRect(renderer_, nullptr);
    clip_.reset();
    // paints_ is shared with PaintAreas, so full and partial paints count towards the same sweep.
    if (++paints_ % kSweepEvery == 0) SweepSprites();
}

// Runs the list once for each area with drawing clipped to it, so items that overlap there still
// blend in list order. `bounds` holds one rectangle per item, by index, and lets DrawItems pass
// over those that miss the area.
void SdlPainter::PaintAreas(const DrawList& list, std::span<const PixelRect> areas,
                            const std::vector<PixelRect>& bounds) {
    SDL_Rect target{};
    SDL_RenderGetViewport(renderer_, &target);
    const bool covered = CoversTarget(list, target.w, target.h);
    for (const PixelRect& area : areas) {
        if (IsEmpty(area)) continue;
        area_ = area;
        // With clip_ empty, an item without a clip returns early from SetClip and keeps the area's
        // rectangle in force, which is what it needs.
        clip_.reset();
        const SDL_Rect rect{area.x, area.y, area.width, area.height};
        SDL_RenderSetClipRect(renderer_, &rect);
        if (!covered) {
            // What SDL_RenderClear writes, but only here (it would ignore the clip).
            const Color& c = list.clearColor;
            // Without blending, the clear colour replaces the old pixels even when its alpha is
            // below 255.
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
            SDL_RenderFillRect(renderer_, &rect);
        }
        // Bounds that don't match the list in length can't be paired with the items by index, so
        // every item is drawn and the clip alone limits the result.
        DrawItems(list, bounds.size() == list.items.size() ? &bounds : nullptr);
    }
    area_.reset();
    clip_.reset();
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (++paints_ % kSweepEvery == 0) SweepSprites();
}

void SdlPainter::DrawItems(const DrawList& list, const std::vector<PixelRect>* bounds) {
    for (std::size_t k = 0; k < list.items.size(); ++k) {
        if (bounds && area_ && !Overlap((*bounds)[k], *area_)) continue;
        const DrawItem& item = list.items[k];
        if (const auto* image = std::get_if<ImageDraw>(&item))
            DrawImage(*image);
        else
            DrawText(std::get<TextDraw>(item));
    }
}

namespace {
// The whole pixels SetClip clips to; empty for a clip with no area.
PixelRect ClipPixels(const ScreenRect& clip) {
    const ScreenRect r = Normalized(clip);
    // Both edges are rounded rather than the position and the width, as in DrawQuads. From 0.4
    // with a width of 1.2 the edges are 0 and 2, two pixels, though the width alone would round to
    // one.
    const int x0 = Round(r.x), y0 = Round(r.y), x1 = Round(r.x + r.width), y1 = Round(r.y + r.height);
    return x1 > x0 && y1 > y0 ? PixelRect{x0, y0, x1 - x0, y1 - y0} : PixelRect{};
}

// Pixels a turned rectangle can reach: its corners' bounds and a pixel of slack around.
PixelRect TurnedBounds(float x0, float y0, float x1, float y1, float rotation, Vector2 pivot) {
    const double rad = rotation * std::numbers::pi / 180.0;
    const auto cosA = static_cast<float>(std::cos(rad)), sinA = static_cast<float>(std::sin(rad));
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    for (const auto& [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}) {
        const SDL_FPoint p = Rotated(x, y, pivot, cosA, sinA);
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // With corners between 10.2 and 19.6 the result runs from 9 to 21, a width of 12.
    const int ix0 = static_cast<int>(std::floor(minX)) - 1, iy0 = static_cast<int>(std::floor(minY)) - 1;
    const int ix1 = static_cast<int>(std::ceil(maxX)) + 1, iy1 = static_cast<int>(std::ceil(maxY)) + 1;
    return {ix0, iy0, ix1 - ix0, iy1 - iy0};
}

// A full radial fill is left out because DrawImage draws it as an ordinary quad.
bool IsRadialPart(const ImageDraw& image) {
    return image.type == ImageType::Filled && image.fillMethod == FillMethod::Radial360 && image.fillAmount < 1;
}
}  // namespace

// The pixels an item can change, empty when it draws nothing. The early returns and the rounding
// mirror DrawImage and DrawText and have to change with them: PaintAreas skips items by such
// rectangles, and one that is too small would leave stale pixels behind. Text is measured through
// LayoutOf and TextRun, so asking for its bounds also fills the caches that drawing uses.
PixelRect SdlPainter::Bounds(const DrawItem& item) {
    PixelRect b;
    const std::optional<ScreenRect>* clip = nullptr;
    if (const auto* image = std::get_if<ImageDraw>(&item)) {
        clip = &image->clip;
        if (ToByte(image->color.a) == 0) return {};
        const ScreenRect r = Normalized(image->rect);
        if (r.width <= 0 || r.height <= 0) return {};
        if (image->sprite && (image->sprite->Width() <= 0 || image->sprite->Height() <= 0)) return {};
        if (image->type == ImageType::Filled && image->fillAmount <= 0) return {};
        float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
        if (image->type == ImageType::Sliced) {  // borders wider than the rectangle reach past it
            const SpriteBorder& db = image->sliceBorder;
            // For a rectangle from 0 to 10 with a left border of 15, DrawImage draws the left
            // column from 0 to 15, so x1 grows to 15. The second step starts from r.x because x0
            // may have moved by then.
            x0 = std::min(x0, x1 - db.right), x1 = std::max(x1, r.x + db.left);
            y0 = std::min(y0, y1 - db.bottom), y1 = std::max(y1, r.y + db.top);
        }
        if (image->rotation == 0 && !IsRadialPart(*image))
            b = {Round(x0), Round(y0), Round(x1) - Round(x0), Round(y1) - Round(y0)};
        else
            b = TurnedBounds(x0, y0, x1, y1, image->rotation, image->pivot);
    } else {
        const TextDraw& text = std::get<TextDraw>(item);
        clip = &text.clip;
        if (ToByte(text.color.a) == 0 || text.text.empty() || !fonts_.Available()) return {};
        const TextLayoutResult& layout = LayoutOf(text);
        const int size = layout.fontSize;
        for (const auto& line : layout.lines)
            for (const auto& run : line.runs) {
                // DrawText skips the same runs, so spaces at the end of a line don't widen the
                // bounds.
                if (run.text.find_first_not_of(' ') == std::string::npos) continue;
                TextEntry* entry = TextRun(run.text, size, run.bold);
                if (!entry || entry->width == 0) continue;
                const float x = std::round(text.rect.x + line.x + run.x), y = std::round(text.rect.y + line.y);
                const auto w = static_cast<float>(entry->width), h = static_cast<float>(entry->height);
                b = Union(b,
                          text.rotation == 0 ? PixelRect{Round(x), Round(y), entry->width, entry->height}
                                             : TurnedBounds(x, y, x + w, y + h, text.rotation, text.pivot));
            }
    }
    if (*clip) b = Intersection(b, ClipPixels(**clip));
    return IsEmpty(b) ? PixelRect{} : b;
}

// True for items drawn as whole-pixel fills or as baked copies already at their final size, where
// a clip only cuts pixels off. Turned items and partial radial fills go through
// SDL_RenderGeometry, and without baking SDL scales during the copy, so these answer false.
bool SdlPainter::ClipsExactly(const DrawItem& item) const {
    if (!bakeTints_) return false;
    if (const auto* image = std::get_if<ImageDraw>(&item)) return image->rotation == 0 && !IsRadialPart(*image);
    return std::get<TextDraw>(item).rotation == 0;
}

void SdlPainter::SetClip(const std::optional<ScreenRect>& clip) {
    if (clip == clip_) return;
    // Only the item's own clip is remembered, without the area. A change of area therefore has to
    // reset clip_, as PaintAreas does for each one.
    clip_ = clip;
    std::optional<PixelRect> r = area_;
    // With an area from 0 to 100 and a clip from 50 to 150, drawing is limited to 50 to 100.
    if (clip) r = area_ ? Intersection(ClipPixels(*clip), *area_) : ClipPixels(*clip);
    if (!r) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // An empty clip rectangle would mean "no clipping" to SDL; one pixel off screen clips all.
    const SDL_Rect rect = !IsEmpty(*r) ? SDL_Rect{r->x, r->y, r->width, r->height} : SDL_Rect{-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_, &rect);
}

// Reduces each image type to quads with texture coordinates from 0 to 1 and leaves rounding,
// tinting and turning to DrawQuads; a partial radial fill goes to DrawRadial instead. Images that
// would draw nothing return before SetClip and so leave the clip as it was.
void SdlPainter::DrawImage(const ImageDraw& image) {
    const Color8 color{ToByte(image.color.r), ToByte(image.color.g), ToByte(image.color.b), ToByte(image.color.a)};
    if (color.a == 0) return;
    const ScreenRect r = Normalized(image.rect);
    if (r.width <= 0 || r.height <= 0) return;
    Source source;
    if (image.sprite) {
        if (image.sprite->Width() <= 0 || image.sprite->Height() <= 0) return;
        // Points at the item's own shared_ptr without taking a share, so a Source is good only
        // while the draw list item lives.
        source.sprite = &image.sprite;
        source.width = image.sprite->Width();
        source.height = image.sprite->Height();
    }
    SetClip(image.clip);

    // A member used again for every image, so its storage is kept between calls. Nothing called
    // from here may refill it while DrawQuads reads it.
    quads_.clear();
    const float x1 = r.x + r.width, y1 = r.y + r.height;
    const Quad whole{r.x, r.y, x1, y1, 0, 0, 1, 1};
    switch (image.type) {
        case ImageType::Simple: quads_.push_back(whole); break;
        case ImageType::Sliced: {
            const SpriteBorder& sb = image.sprite ? image.sprite->border : SpriteBorder{};
            if (!image.sprite || sb.IsZero()) {
                quads_.push_back(whole);
                break;
            }
            // Corners keep their size, edges stretch one way, the middle both ways.
            const SpriteBorder& db = image.sliceBorder;
            // The sprite's border cuts the picture and sliceBorder cuts the rectangle, so corners
            // can be drawn at another size than in the sprite. A 40 pixel wide sprite with borders
            // of 10 has cuts at 0, 0.25, 0.75 and 1; drawn 100 wide from 0 with slice borders of
            // 20, they land at 0, 20, 80 and 100.
            const float xs[4] = {r.x, r.x + db.left, x1 - db.right, x1};
            const float ys[4] = {r.y, r.y + db.top, y1 - db.bottom, y1};
            const auto w = static_cast<float>(source.width), h = static_cast<float>(source.height);
            const float us[4] = {0, sb.left / w, 1 - sb.right / w, 1};
            const float vs[4] = {0, sb.top / h, 1 - sb.bottom / h, 1};
            // Cells without a positive size are dropped. In a 15 wide rectangle with borders of 10
            // the cuts are 0, 10, 5 and 15: the middle column would run backwards and is left out,
            // while the outer two overlap.
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 3; ++col)
                    if (xs[col + 1] > xs[col] && ys[row + 1] > ys[row] && us[col + 1] > us[col] &&
                        vs[row + 1] > vs[row])
                        quads_.push_back(
                            {xs[col], ys[row], xs[col + 1], ys[row + 1], us[col], vs[row], us[col + 1], vs[row + 1]});
            break;
        }
        case ImageType::Filled: {
            const float a = std::clamp(image.fillAmount, 0.0f, 1.0f);
            if (a <= 0) return;
            // The rectangle and the texture coordinates are cut by the same share, so the picture
            // is uncovered bit by bit and not squeezed. For 200 pixels from 0 and an amount of
            // 0.25, filling from the right gives 150 to 200 with u from 0.75 to 1.
            Quad q = whole;
            if (a >= 1) {
                quads_.push_back(q);
            } else if (image.fillMethod == FillMethod::Horizontal) {
                if (image.fillOrigin == 1) {  // from the right
                    q.x0 = x1 - r.width * a;
                    q.u0 = 1 - a;
                } else {
                    q.x1 = r.x + r.width * a;
                    q.u1 = a;
                }
                quads_.push_back(q);
            } else if (image.fillMethod == FillMethod::Vertical) {
                if (image.fillOrigin == 1) {  // from the top
                    q.y1 = r.y + r.height * a;
                    q.v1 = a;
                } else {
                    q.y0 = y1 - r.height * a;
                    q.v0 = 1 - a;
                }
                quads_.push_back(q);
            } else {
                DrawRadial(source, image, r, a, color);
                return;
            }
            break;
        }
    }
    DrawQuads(source, quads_, color, image.rotation, image.pivot);
}

// Draws pieces of one source in one colour. Unrotated pieces become pixel-aligned fills or copies,
// turned ones a single batch of triangles; both ways draw nothing when a needed texture cannot be
// made.
void SdlPainter::DrawQuads(const Source& source, std::span<const Quad> quads, Color8 color, float rotation,
                           Vector2 pivot) {
    const bool solid = !source.sprite && !source.text;
    if (rotation == 0) {
        // Whole pixels, edges rounded, so neighbouring pieces meet without gaps or overlaps.
        SDL_Texture* texture = nullptr;
        if (solid) {
            // An opaque fill needs no blending (small ones are baked on software renderers).
            SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        } else if (!bakeTints_) {
            texture = TextureOf(source);
            if (!texture) return;
            // The texture is cached and shared by draws in different colours, so the tint is set
            // anew each time.
            SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
            SDL_SetTextureAlphaMod(texture, color.a);
        }
        const auto w = static_cast<float>(source.width), h = static_cast<float>(source.height);
        for (const Quad& q : quads) {
            // Pieces that share an edge round it to the same pixel: with an edge at 20.6, one ends
            // at 21 and the next starts there.
            const int x0 = Round(q.x0), y0 = Round(q.y0), x1 = Round(q.x1), y1 = Round(q.y1);
            // A piece thinner than its rounding disappears, such as one from 10.1 to 10.4.
            if (x1 <= x0 || y1 <= y0) continue;
            const SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
            // The limit is inclusive: 256 by 256 pixels are baked and 257 by 256 are filled
            // directly.
            if (solid && !(bakeTints_ && dst.w * dst.h <= kLargestBakedFill)) {
                SDL_RenderFillRect(renderer_, &dst);
                continue;
            }
            const int u0 = Round(q.u0 * w), v0 = Round(q.v0 * h);
            // At least one source pixel is read, even when a thin slice of the sprite rounds to
            // nothing.
            const int u1 = std::max(Round(q.u1 * w), u0 + 1), v1 = std::max(Round(q.v1 * h), v0 + 1);
            if (bakeTints_) {
                const TintEntry* baked = Tinted(source, u0, v0, u1 - u0, v1 - v0, dst.w, dst.h, color);
                // An entry without a texture is a copy that is wholly transparent or could not be
                // made, so there is nothing to draw.
                if (baked && baked->texture) SDL_RenderCopy(renderer_, baked->texture.get(), nullptr, &dst);
            } else {
                const SDL_Rect src{u0, v0, u1 - u0, v1 - v0};
                SDL_RenderCopy(renderer_, texture, &src, &dst);
            }
        }
        return;
    }
    // Turned: every piece as two triangles whose corners turn about the pivot together.
    // Geometry takes its colour from the vertices.
    SDL_Texture* texture = solid ? nullptr : TextureOf(source);
    if (!solid && !texture) return;
    const double rad = rotation * std::numbers::pi / 180.0;
    const auto cosA = static_cast<float>(std::cos(rad)), sinA = static_cast<float>(std::sin(rad));
    const SDL_Color c{color.r, color.g, color.b, color.a};
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    vertices.reserve(quads.size() * 4);
    indices.reserve(quads.size() * 6);
    for (const Quad& q : quads) {
        const int base = static_cast<int>(vertices.size());
        vertices.push_back({Rotated(q.x0, q.y0, pivot, cosA, sinA), c, {q.u0, q.v0}});
        vertices.push_back({Rotated(q.x1, q.y0, pivot, cosA, sinA), c, {q.u1, q.v0}});
        vertices.push_back({Rotated(q.x1, q.y1, pivot, cosA, sinA), c, {q.u1, q.v1}});
        vertices.push_back({Rotated(q.x0, q.y1, pivot, cosA, sinA), c, {q.u0, q.v1}});
        // Two triangles share the diagonal from the first corner to the third. The second quad has
        // base 4 and gets 4, 5, 6 and 4, 6, 7.
        for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
    }
    SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

void SdlPainter::DrawRadial(const Source& source, const ImageDraw& image, const ScreenRect& r, float amount,
                            Color8 color) {
    // Angles in degrees, clockwise on screen from straight up. The filled sector starts at
    // the origin's side and sweeps `amount` of the full turn; its edge runs along the
    // rectangle, so the rectangle's corners inside the sector are points of the fan.
    static constexpr float kOriginAngle[4] = {180, 90, 0, 270};  // bottom, right, top, left
    SDL_Texture* texture = nullptr;
    if (source.sprite && !(texture = TextureOf(source))) return;
    const float origin = kOriginAngle[std::clamp(image.fillOrigin, 0, 3)];
    const float sweep = 360.0f * amount;
    // A quarter from the top runs from 0 to 90 clockwise and from -90 to 0 the other way. Keeping
    // from below to in both cases lets the rest of the code ignore the direction.
    const float from = image.fillClockwise ? origin : origin - sweep;
    const float to = from + sweep;
    const float cx = r.x + r.width / 2, cy = r.y + r.height / 2, hw = r.width / 2, hh = r.height / 2;

    // Follows a ray from the centre until it meets the nearer pair of sides. With half sizes 50
    // and 20 at 45 degrees, the sides are 70.7 and 28.3 away, so the ray ends on the top edge at
    // 20 right and 20 up. A direction almost parallel to a pair of sides skips that pair, which
    // avoids dividing by almost zero.
    auto edgePoint = [&](double deg) {
        const double rad = deg * std::numbers::pi / 180.0;
        const double dx = std::sin(rad), dy = -std::cos(rad);
        double t = std::numeric_limits<double>::infinity();
        if (std::abs(dx) > 1e-9) t = std::min(t, hw / std::abs(dx));
        if (std::abs(dy) > 1e-9) t = std::min(t, hh / std::abs(dy));
        return Vector2{cx + static_cast<float>(dx * t), cy + static_cast<float>(dy * t)};
    };
    std::vector<Vector2> rim{edgePoint(from)};
    std::vector<float> cornerAngles;
    for (const auto& [sx, sy] : {std::pair{1, -1}, {1, 1}, {-1, 1}, {-1, -1}}) {
        // The arguments are swapped against the usual atan2 order to measure clockwise from
        // straight up: a square's top right corner is at 45 and its bottom right at 135. The loops
        // then bring the angle into the full turn that starts at from.
        auto deg = static_cast<float>(std::atan2(sx * hw, -sy * hh) * 180.0 / std::numbers::pi);
        while (deg < from) deg += 360;
        while (deg >= from + 360) deg -= 360;
        // Corners exactly at either end are left out because the rim already has those points.
        if (deg > from && deg < to) cornerAngles.push_back(deg);
    }
    // Moving angles into the turn can break their order. Starting at 180, the corners arrive as
    // 405, 495, 225 and 315, and a fan built in that order would fold over itself.
    std::sort(cornerAngles.begin(), cornerAngles.end());
    for (float deg : cornerAngles) rim.push_back(edgePoint(deg));
    rim.push_back(edgePoint(to));

    const double rad = image.rotation * std::numbers::pi / 180.0;
    const auto cosA = static_cast<float>(std::cos(rad)), sinA = static_cast<float>(std::sin(rad));
    const SDL_Color c{color.r, color.g, color.b, color.a};
    auto vertex = [&](Vector2 p) {
        // Texture coordinates come from the position before turning, so the picture turns with the
        // shape.
        return SDL_Vertex{
            Rotated(p.x, p.y, image.pivot, cosA, sinA), c, {(p.x - r.x) / r.width, (p.y - r.y) / r.height}};
    };
    std::vector<SDL_Vertex> vertices{vertex({cx, cy})};
    std::vector<int> indices;
    // The centre is vertex 0 and rim point i is vertex i + 1, so each triangle joins the centre to
    // two neighbouring rim points. Three rim points give 0, 1, 2 and 0, 2, 3.
    for (size_t i = 0; i < rim.size(); ++i) {
        vertices.push_back(vertex(rim[i]));
        if (i > 0) indices.insert(indices.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
    }
    SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

// The key leaves out position, colour, clip and rotation, so text that only moves, fades or turns
// reuses its layout. The result is a reference into the cache; callers hold it while TextRun fills
// a different cache.
const TextLayoutResult& SdlPainter::LayoutOf(const TextDraw& text) {
    LayoutKey key{text.text,        text.richText, text.bold,    text.bestFit,     text.wrap,
                  text.fontSize,    text.minSize,  text.maxSize, text.lineSpacing, text.rect.width,
                  text.rect.height, text.hAlign,   text.vAlign};
    if (const auto* cached = layouts_.Find(key)) return *cached;
    ++stats_.layouts;
    return layouts_.Put(key, TextLayout::Layout(text, fonts_));
}

void SdlPainter::DrawText(const TextDraw& text) {
    const Color8 color{ToByte(text.color.r), ToByte(text.color.g), ToByte(text.color.b), ToByte(text.color.a)};
    if (color.a == 0 || text.text.empty() || !fonts_.Available()) return;
    const TextLayoutResult& layout = LayoutOf(text);
    SetClip(text.clip);
    for (const auto& line : layout.lines) {
        for (const auto& run : line.runs) {
            if (run.text.find_first_not_of(' ') == std::string::npos) continue;
            TextEntry* entry = TextRun(run.text, layout.fontSize, run.bold);
            if (!entry || entry->width == 0) continue;
            // The raster starts on a whole pixel and the quad has exactly its size, so unrotated
            // text is copied pixel for pixel without scaling.
            const float x = std::round(text.rect.x + line.x + run.x), y = std::round(text.rect.y + line.y);
            const Quad q{x, y, x + static_cast<float>(entry->width), y + static_cast<float>(entry->height), 0, 0, 1, 1};
            DrawQuads(Source{nullptr, entry, entry->width, entry->height}, {&q, 1}, color, text.rotation, text.pivot);
        }
    }
}

// Finds or rasterises one run. A run that cannot be drawn is cached as well, with width 0, so the
// attempt and its warning are not repeated on every frame while the entry stays cached. The
// pointer leads into the cache and should not be kept past later calls that may evict the entry.
SdlPainter::TextEntry* SdlPainter::TextRun(const std::string& text, int size, bool bold) {
    TextKey key{text, size, bold};
    if (auto* cached = texts_.Find(key)) return cached;
    TextEntry entry;
    entry.key = key;
    // Tinted names text by this number, so a run rasterised again after eviction never matches
    // tinted copies of the earlier raster.
    entry.serial = nextTextSerial_++;
    ++stats_.textRasters;
    SDL_Surface* surface = fonts_.Render(text, size, bold);
    SDL_Surface* rgba = surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (rgba) {
        entry.width = rgba->w;
        entry.height = rgba->h;
        SDL_LockSurface(rgba);
        // Baking reads the pixels on the CPU, so they are kept and a texture waits until TextureOf
        // needs one. Otherwise only the texture is kept.
        if (bakeTints_) {
            entry.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
            // Rows are copied one by one because a surface's pitch may be larger than its width
            // times 4, while Tinted expects tightly packed rows.
            for (int y = 0; y < rgba->h; ++y)
                std::copy_n(static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                            static_cast<size_t>(rgba->w) * 4,
                            entry.rgba.begin() + static_cast<ptrdiff_t>(y) * rgba->w * 4);
        } else {
            entry.texture = MakeTexture(static_cast<const uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch, true);
            if (!entry.texture) entry.width = entry.height = 0;
        }
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
    }
    if (surface) SDL_FreeSurface(surface);
    if (entry.width == 0) Log::Warning("Render: the text \"" + text + "\" cannot be drawn (" + SDL_GetError() + ")");
    // The text counts twice because the entry holds a key of its own beside the one given to the
    // cache. A 100 by 20 run adds 8000 bytes for its pixels or its texture.
    const std::size_t cost = entry.rgba.size() + (entry.texture ? TextureBytes(entry.width, entry.height) : 0) +
        sizeof(TextEntry) + 2 * key.text.size() + kEntryOverheadBytes;
    return &texts_.Put(key, std::move(entry), cost);
}

SDL_Texture* SdlPainter::TextureOf(const Source& source) {
    if (source.sprite) return SpriteTexture(*source.sprite);
    if (!source.text) return nullptr;
    TextEntry& e = *source.text;
    // On baking painters a text texture is made at the first turned draw, since upright text never
    // needs one.
    if (!e.texture && !e.rgba.empty()) {
        e.texture = MakeTexture(e.rgba.data(), e.width, e.height, e.width * 4, true);
        // Counted now (it may evict older runs, never this one).
        if (e.texture) texts_.AddCost(e.key, TextureBytes(e.width, e.height));
    }
    return e.texture.get();
}

SdlPainter::TexturePtr SdlPainter::MakeTexture(const uint8_t* rgba, int w, int h, int pitch, bool blend) {
    // The renderers copy and blend ARGB8888 fastest (the software one has direct paths for it).
    TexturePtr t(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h));
    if (!t) {
        Log::Error(std::string("Render: no texture of ") + std::to_string(w) + "x" + std::to_string(h) + " (" +
                   SDL_GetError() + ")");
        return t;
    }
    // The converted copy has no padding between rows, whatever the pitch of the input, so its own
    // pitch is w * 4.
    std::vector<uint8_t> argb(static_cast<size_t>(w) * h * 4);
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, rgba, pitch, SDL_PIXELFORMAT_ARGB8888, argb.data(), w * 4);
    SDL_UpdateTexture(t.get(), nullptr, argb.data(), w * 4);
    SDL_SetTextureBlendMode(t.get(), blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    return t;
}

SDL_Texture* SdlPainter::SpriteTexture(const std::shared_ptr<const Sprite>& sprite) {
    // The lookup creates an entry for a new id, which is why a failed upload erases it again
    // below. A sprite whose version has changed is uploaded anew into the same entry.
    SpriteEntry& e = sprites_[sprite->Id()];
    if (e.texture && e.version == sprite->Version()) return e.texture.get();
    e.texture = MakeTexture(sprite->Pixels().data(), sprite->Width(), sprite->Height(), sprite->Width() * 4, true);
    if (!e.texture) {
        sprites_.erase(sprite->Id());
        return nullptr;
    }
    // Here SDL scales the sprite during the copy, so smooth filtering is asked for; upright baked
    // copies are scaled in Tinted instead.
    if (!bakeTints_) SDL_SetTextureScaleMode(e.texture.get(), SDL_ScaleModeLinear);
    e.version = sprite->Version();
    // Held weakly, so the cache doesn't keep a sprite alive and SweepSprites can tell when it is
    // gone.
    e.sprite = sprite;
    ++stats_.spriteUploads;
    return e.texture.get();
}

// Returns the given part of a source, scaled to dw x dh and multiplied by the colour, from the
// cache when possible. Every size and colour makes its own copy, so an item that keeps changing
// either one is baked again each time.
const SdlPainter::TintEntry* SdlPainter::Tinted(const Source& source, int sx, int sy, int sw, int sh, int dw, int dh,
                                                Color8 color) {
    TintKey key{0, 0, sx, sy, sw, sh, dw, dh, color.Packed()};
    const uint8_t* pixels = nullptr;
    int pitch = 0;
    if (!source.sprite && !source.text) {
        pixels = kWhitePixel;  // a solid colour: source 0
        pitch = 4;
    } else if (source.sprite) {
        const Sprite& s = **source.sprite;
        key.source = s.Id();
        key.version = s.Version();
        pixels = s.Pixels().data();
        pitch = s.Width() * 4;
    } else {
        // The top bit keeps text serials apart from the 0 of solid colours and from sprite ids
        // that don't use that bit.
        key.source = source.text->serial | uint64_t{1} << 63;
        pixels = source.text->rgba.data();
        pitch = source.text->width * 4;
    }
    if (const auto* cached = tints_.Find(key)) return cached;

    // Nearest source pixel for each drawn one, per axis; then the colour multiplied in.
    sx = std::clamp(sx, 0, source.width - 1);
    // Rounding in DrawQuads can put the start just past the last pixel. In a 16 pixel row a start
    // of 16 becomes 15 with a length of 1, so no read leaves the source.
    sy = std::clamp(sy, 0, source.height - 1);
    sw = std::clamp(sw, 1, source.width - sx);
    sh = std::clamp(sh, 1, source.height - sy);
    std::vector<int> columns(static_cast<size_t>(dw));
    // Takes the source pixel under the centre of each drawn one, as a byte offset. Stretching 2
    // pixels to 4 picks 0, 0, 1, 1; the result stays below sw because 2x + 1 is less than 2dw.
    for (int x = 0; x < dw; ++x) columns[x] = (sx + static_cast<int>((2LL * x + 1) * sw / (2LL * dw))) * 4;
    bake_.resize(static_cast<size_t>(dw) * dh);
    const uint32_t cr = color.r, cg = color.g, cb = color.b, ca = color.a;
    // Multiplies two bytes as fractions of 255 and rounds to the nearest: 255 leaves the other
    // value unchanged, and 128 times 128 gives 64.
    auto mul = [](uint32_t v, uint32_t c) { return (v * c + 127) / 255; };
    uint32_t alphaOr = 0;
    for (int y = 0; y < dh; ++y) {
        const uint8_t* row =
            pixels + static_cast<size_t>(sy + static_cast<int>((2LL * y + 1) * sh / (2LL * dh))) * pitch;
        uint32_t* out = bake_.data() + static_cast<size_t>(y) * dw;
        for (int x = 0; x < dw; ++x) {
            const uint8_t* p = row + columns[x];
            const uint32_t a = mul(p[3], ca);
            alphaOr |= a;
            out[x] = a << 24 | mul(p[0], cr) << 16 | mul(p[1], cg) << 8 | mul(p[2], cb);
        }
    }
    TintEntry entry;
    // The combined alpha is zero only when every pixel is transparent. Such a copy gets no texture
    // but is still cached, so it isn't computed again at each draw.
    if (alphaOr != 0) {
        entry.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, dw, dh));
        if (entry.texture) {
            SDL_UpdateTexture(entry.texture.get(), nullptr, bake_.data(), dw * 4);
            // Blending even an opaque copy: SDL's plain software copy streams past the
            // cache and comes out slower than its blender, which skips opaque pixels.
            SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
        } else {
            Log::Error(std::string("Render: no texture for a tinted copy (") + SDL_GetError() + ")");
        }
    }
    // Baked sprite copies count as uploads too, next to those SpriteTexture makes.
    if (source.sprite) ++stats_.spriteUploads;
    // An entry without a texture still costs its overhead, so the byte limit bounds their number
    // as well.
    const std::size_t cost = (entry.texture ? TextureBytes(dw, dh) : 0) + kEntryOverheadBytes;
    return &tints_.Put(key, std::move(entry), cost);
}

void SdlPainter::SweepSprites() {
    // Erasing an entry destroys its texture, so this has to run while the renderer exists. Sprites
    // still in use keep theirs, however long ago they were drawn.
    std::erase_if(sprites_, [](const auto& entry) { return entry.second.sprite.expired(); });
}
