#include "platform/render/sdl/SdlPainter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

#include "platform/engine/Log.h"
#include "platform/render/sdl/TtfFonts.h"

namespace {

constexpr uint64_t kSweepEvery = 120;  // painted frames between looks for dead sprites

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

int Round(float v) { return static_cast<int>(std::lround(v)); }

}  // namespace

void SdlPainter::TextureDeleter::operator()(SDL_Texture* t) const {
    if (t) SDL_DestroyTexture(t);
}

std::size_t SdlPainter::TextKeyHash::operator()(const TextKey& k) const {
    std::size_t h = std::hash<std::string>{}(k.text);
    HashMix(h, static_cast<std::size_t>(k.size) * 2 + (k.bold ? 1 : 0));
    return h;
}

std::size_t SdlPainter::LayoutKeyHash::operator()(const LayoutKey& k) const {
    std::size_t h = std::hash<std::string>{}(k.text);
    for (float f : {k.fontSize, k.minSize, k.maxSize, k.lineSpacing, k.width, k.height})
        HashMix(h, std::hash<float>{}(f));
    HashMix(h, (k.richText ? 1u : 0u) | (k.bold ? 2u : 0u) | (k.bestFit ? 4u : 0u) | (k.wrap ? 8u : 0u) |
                   static_cast<unsigned>(k.hAlign) << 4 | static_cast<unsigned>(k.vAlign) << 6);
    return h;
}

SdlPainter::SdlPainter(SDL_Renderer* renderer, TtfFonts& fonts, const RendererOptions& options, RenderStats& stats)
    : renderer_(renderer),
      fonts_(fonts),
      stats_(stats),
      texts_(std::max<std::size_t>(options.textCacheEntries, 1)),
      layouts_(std::max<std::size_t>(options.layoutCacheEntries, 1)) {}

SdlPainter::~SdlPainter() = default;

void SdlPainter::DropTextures() {
    sprites_.clear();
    texts_.Clear();
}

void SdlPainter::Paint(const DrawList& list) {
    clip_.reset();
    SDL_RenderSetClipRect(renderer_, nullptr);
    const Color& c = list.clearColor;
    SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const auto& item : list.items) {
        if (const auto* image = std::get_if<ImageDraw>(&item)) DrawImage(*image);
        else DrawText(std::get<TextDraw>(item));
    }
    if (clip_) SDL_RenderSetClipRect(renderer_, nullptr);
    clip_.reset();
    if (++paints_ % kSweepEvery == 0) SweepSprites();
}

void SdlPainter::SetClip(const std::optional<ScreenRect>& clip) {
    if (clip == clip_) return;
    clip_ = clip;
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const ScreenRect r = Normalized(*clip);
    const int x0 = Round(r.x), y0 = Round(r.y), x1 = Round(r.x + r.width), y1 = Round(r.y + r.height);
    // An empty clip rectangle would mean "no clipping" to SDL; one pixel off screen clips all.
    const SDL_Rect rect = x1 > x0 && y1 > y0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_, &rect);
}

void SdlPainter::DrawImage(const ImageDraw& image) {
    const Color8 color{ToByte(image.color.r), ToByte(image.color.g), ToByte(image.color.b), ToByte(image.color.a)};
    if (color.a == 0) return;
    const ScreenRect r = Normalized(image.rect);
    if (r.width <= 0 || r.height <= 0) return;
    SDL_Texture* texture = nullptr;
    int texW = 1, texH = 1;
    if (image.sprite) {
        texture = SpriteTexture(image.sprite, texW, texH);
        if (!texture) return;
    }
    SetClip(image.clip);

    quads_.clear();
    const float x1 = r.x + r.width, y1 = r.y + r.height;
    const Quad whole{r.x, r.y, x1, y1, 0, 0, 1, 1};
    switch (image.type) {
    case ImageType::Simple:
        quads_.push_back(whole);
        break;
    case ImageType::Sliced: {
        const SpriteBorder& sb = image.sprite ? image.sprite->border : SpriteBorder{};
        if (!texture || sb.IsZero()) {
            quads_.push_back(whole);
            break;
        }
        // Corners keep their size, edges stretch one way, the middle both ways.
        const SpriteBorder& db = image.sliceBorder;
        const float xs[4] = {r.x, r.x + db.left, x1 - db.right, x1};
        const float ys[4] = {r.y, r.y + db.top, y1 - db.bottom, y1};
        const auto w = static_cast<float>(texW), h = static_cast<float>(texH);
        const float us[4] = {0, sb.left / w, 1 - sb.right / w, 1};
        const float vs[4] = {0, sb.top / h, 1 - sb.bottom / h, 1};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                if (xs[col + 1] > xs[col] && ys[row + 1] > ys[row] && us[col + 1] > us[col] && vs[row + 1] > vs[row])
                    quads_.push_back({xs[col], ys[row], xs[col + 1], ys[row + 1], us[col], vs[row], us[col + 1],
                                      vs[row + 1]});
        break;
    }
    case ImageType::Filled: {
        const float a = std::clamp(image.fillAmount, 0.0f, 1.0f);
        if (a <= 0) return;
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
            DrawRadial(texture, image, r, a, color);
            return;
        }
        break;
    }
    }
    DrawQuads(texture, texW, texH, quads_, color, image.rotation, image.pivot);
}

void SdlPainter::DrawQuads(SDL_Texture* texture, int texW, int texH, std::span<const Quad> quads, Color8 color,
                           float rotation, Vector2 pivot) {
    if (rotation == 0) {
        // Whole pixels, edges rounded, so neighbouring pieces meet without gaps or overlaps.
        if (texture) {
            SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
            SDL_SetTextureAlphaMod(texture, color.a);
        } else {
            SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        }
        for (const Quad& q : quads) {
            const int x0 = Round(q.x0), y0 = Round(q.y0), x1 = Round(q.x1), y1 = Round(q.y1);
            if (x1 <= x0 || y1 <= y0) continue;
            const SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
            if (!texture) {
                SDL_RenderFillRect(renderer_, &dst);
                continue;
            }
            const int u0 = Round(q.u0 * static_cast<float>(texW)), v0 = Round(q.v0 * static_cast<float>(texH));
            const int u1 = std::max(Round(q.u1 * static_cast<float>(texW)), u0 + 1);
            const int v1 = std::max(Round(q.v1 * static_cast<float>(texH)), v0 + 1);
            const SDL_Rect src{u0, v0, u1 - u0, v1 - v0};
            SDL_RenderCopy(renderer_, texture, &src, &dst);
        }
        return;
    }
    // Turned: every piece as two triangles whose corners turn about the pivot together.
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
        for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
    }
    SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

void SdlPainter::DrawRadial(SDL_Texture* texture, const ImageDraw& image, const ScreenRect& r, float amount,
                            Color8 color) {
    // Angles in degrees, clockwise on screen from straight up. The filled sector starts at
    // the origin's side and sweeps `amount` of the full turn; its edge runs along the
    // rectangle, so the rectangle's corners inside the sector are points of the fan.
    static constexpr float kOriginAngle[4] = {180, 90, 0, 270};  // bottom, right, top, left
    const float origin = kOriginAngle[std::clamp(image.fillOrigin, 0, 3)];
    const float sweep = 360.0f * amount;
    const float from = image.fillClockwise ? origin : origin - sweep;
    const float to = from + sweep;
    const float cx = r.x + r.width / 2, cy = r.y + r.height / 2, hw = r.width / 2, hh = r.height / 2;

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
        auto deg = static_cast<float>(std::atan2(sx * hw, -sy * hh) * 180.0 / std::numbers::pi);
        while (deg < from) deg += 360;
        while (deg >= from + 360) deg -= 360;
        if (deg > from && deg < to) cornerAngles.push_back(deg);
    }
    std::sort(cornerAngles.begin(), cornerAngles.end());
    for (float deg : cornerAngles) rim.push_back(edgePoint(deg));
    rim.push_back(edgePoint(to));

    const double rad = image.rotation * std::numbers::pi / 180.0;
    const auto cosA = static_cast<float>(std::cos(rad)), sinA = static_cast<float>(std::sin(rad));
    const SDL_Color c{color.r, color.g, color.b, color.a};
    auto vertex = [&](Vector2 p) {
        return SDL_Vertex{Rotated(p.x, p.y, image.pivot, cosA, sinA), c, {(p.x - r.x) / r.width, (p.y - r.y) / r.height}};
    };
    std::vector<SDL_Vertex> vertices{vertex({cx, cy})};
    std::vector<int> indices;
    for (size_t i = 0; i < rim.size(); ++i) {
        vertices.push_back(vertex(rim[i]));
        if (i > 0) indices.insert(indices.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
    }
    SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

const TextLayoutResult& SdlPainter::LayoutOf(const TextDraw& text) {
    LayoutKey key{text.text,     text.richText, text.bold,        text.bestFit,    text.wrap,
                  text.fontSize, text.minSize,  text.maxSize,     text.lineSpacing, text.rect.width,
                  text.rect.height, text.hAlign, text.vAlign};
    if (const auto* cached = layouts_.Find(key)) return *cached;
    ++stats_.layouts;
    return layouts_.Put(key, TextLayout::Layout(text, fonts_));
}

void SdlPainter::DrawText(const TextDraw& text) {
    const Color8 color{ToByte(text.color.r), ToByte(text.color.g), ToByte(text.color.b), ToByte(text.color.a)};
    if (color.a == 0 || text.text.empty() || !fonts_.Available()) return;
    const TextLayoutResult& layout = LayoutOf(text);
    SetClip(text.clip);
    const int size = layout.fontSize;
    for (const auto& line : layout.lines) {
        for (const auto& run : line.runs) {
            if (run.text.find_first_not_of(' ') == std::string::npos) continue;
            const TextEntry* entry = TextTexture(run.text, size, run.bold);
            if (!entry || !entry->texture) continue;
            const float x = std::round(text.rect.x + line.x + run.x), y = std::round(text.rect.y + line.y);
            const Quad q{x, y, x + static_cast<float>(entry->width), y + static_cast<float>(entry->height), 0, 0, 1, 1};
            DrawQuads(entry->texture.get(), entry->width, entry->height, {&q, 1}, color, text.rotation, text.pivot);
        }
    }
}

const SdlPainter::TextEntry* SdlPainter::TextTexture(const std::string& text, int size, bool bold) {
    TextKey key{text, size, bold};
    if (const auto* cached = texts_.Find(key)) return cached;
    TextEntry entry;
    ++stats_.textRasters;
    if (SDL_Surface* surface = fonts_.Render(text, size, bold)) {
        entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface));
        entry.width = surface->w;
        entry.height = surface->h;
        SDL_FreeSurface(surface);
        if (entry.texture) SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
    }
    if (!entry.texture) Log::Warning("Render: the text \"" + text + "\" cannot be drawn (" + SDL_GetError() + ")");
    return &texts_.Put(key, std::move(entry));
}

SDL_Texture* SdlPainter::SpriteTexture(const std::shared_ptr<const Sprite>& sprite, int& width, int& height) {
    const int w = sprite->Width(), h = sprite->Height();
    if (w <= 0 || h <= 0) return nullptr;
    SpriteEntry& e = sprites_[sprite->Id()];
    width = w;
    height = h;
    if (e.texture && e.version == sprite->Version()) return e.texture.get();
    if (!e.texture || e.width != w || e.height != h) {
        // The renderers blend ARGB8888 fastest (the software one has direct paths for it).
        e.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h));
        if (!e.texture) {
            Log::Error("Render: no texture for the sprite " + sprite->Name() + " (" + SDL_GetError() + ")");
            sprites_.erase(sprite->Id());
            return nullptr;
        }
        SDL_SetTextureBlendMode(e.texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(e.texture.get(), SDL_ScaleModeLinear);
        e.width = w;
        e.height = h;
    }
    std::vector<uint8_t> argb(static_cast<size_t>(w) * h * 4);
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, sprite->Pixels().data(), w * 4, SDL_PIXELFORMAT_ARGB8888,
                      argb.data(), w * 4);
    SDL_UpdateTexture(e.texture.get(), nullptr, argb.data(), w * 4);
    e.version = sprite->Version();
    e.sprite = sprite;
    ++stats_.spriteUploads;
    return e.texture.get();
}

void SdlPainter::SweepSprites() {
    std::erase_if(sprites_, [](const auto& entry) { return entry.second.sprite.expired(); });
}
