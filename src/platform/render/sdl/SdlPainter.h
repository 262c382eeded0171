// Paints a draw list with an SDL_Renderer, whichever target it draws into (a window's
// back buffer, a target texture, a software surface). Keeps what makes repeated frames
// cheap: sprite textures by (id, version), text runs by (string, size, face) as white
// coverage tinted at draw time, and laid-out texts.
//
// On a software renderer a tinted or scaled copy costs several times a plain one, so
// there each image piece and text run is baked once into a texture of its drawn size
// with its colour in the pixels (kept by size, colour and source, least recently used
// out first), and then copied one to one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/LruCache.h"
#include "platform/render/Renderer.h"
#include "platform/render/RgbaImage.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;
class TtfFonts;

class SdlPainter {
public:
    // What a cached texture costs besides its pixels: SDL's texture and its software
    // surface (measured: some 570 bytes with SDL 2.26's software renderer) and the cache's
    // own entry (its list and index nodes, some 150 bytes).
    static constexpr std::size_t kEntryOverheadBytes = 768;

    // `bakeTints`: the renderer is a software one (see above).
    SdlPainter(SDL_Renderer* renderer, bool bakeTints, TtfFonts& fonts, const RendererOptions& options,
               RenderStats& stats);
    ~SdlPainter();
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    // Clears the current render target to the list's clear colour and draws every item.
    void Paint(const DrawList& list);
    // Paints only inside `areas` (whole pixels inside the target), each as the whole frame
    // would come out there: cleared, then every item reaching it (`bounds`, one per item, as
    // Bounds gives them) drawn clipped to it. Leaves the rest of the target as it was.
    void PaintAreas(const DrawList& list, std::span<const PixelRect> areas, const std::vector<PixelRect>& bounds);

    // The pixels an item can touch when painted (its clip applied); empty for an item that
    // draws nothing.
    PixelRect Bounds(const DrawItem& item);
    // Whether painting the item clipped to an area gives, inside it, exactly the pixels the
    // unclipped item gives: one-to-one copies and fills do; turned pieces and radial fills
    // (triangles) are painted whole, so an area that cuts one grows over it.
    bool ClipsExactly(const DrawItem& item) const;
    bool BakesTints() const { return bakeTints_; }

    // The layout a text gets when painted (from the cache when it was laid out before).
    const TextLayoutResult& LayoutOf(const TextDraw& text);

private:
    struct TextureDeleter {
        void operator()(SDL_Texture* t) const;
    };
    using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

    struct SpriteEntry {
        std::weak_ptr<const Sprite> sprite;  // expired: the sprite is gone, so is the texture
        TexturePtr texture;
        uint64_t version = 0;
        int width = 0, height = 0;
    };
    struct TextKey {
        std::string text;
        int size = 0;
        bool bold = false;
        bool operator==(const TextKey&) const = default;
    };
    struct TextKeyHash {
        std::size_t operator()(const TextKey& k) const;
    };
    struct TextEntry {
        TextKey key;                // its own key (its cost grows when a texture is made of it)
        uint64_t serial = 0;        // tells this rendering from any later one of the same key
        std::vector<uint8_t> rgba;  // white with coverage in alpha (software renderers)
        TexturePtr texture;         // made when first needed
        int width = 0, height = 0;  // 0: the run could not be rendered (tried once)
    };
    // Everything a layout depends on: the text and its box, not where or in which colour.
    struct LayoutKey {
        std::string text;
        bool richText, bold, bestFit, wrap;
        float fontSize, minSize, maxSize, lineSpacing, width, height;
        HorizontalAlign hAlign;
        VerticalAlign vAlign;
        bool operator==(const LayoutKey&) const = default;
    };
    struct LayoutKeyHash {
        std::size_t operator()(const LayoutKey& k) const;
    };
    // A baked piece: which pixels of which source, at which size, in which colour.
    struct TintKey {
        uint64_t source = 0;  // sprite id, or a text rendering's serial with the top bit set
        uint64_t version = 0;
        int sx, sy, sw, sh;  // source pixels
        int dw, dh;          // drawn size
        uint32_t color;      // r, g, b, a bytes
        bool operator==(const TintKey&) const = default;
    };
    struct TintKeyHash {
        std::size_t operator()(const TintKey& k) const;
    };
    struct TintEntry {
        TexturePtr texture;  // null: nothing visible
    };
    // A piece of a picture: where it goes on screen (unrotated) and which part of the
    // source it shows, in fractions of the source's size.
    struct Quad {
        float x0, y0, x1, y1;
        float u0, v0, u1, v1;
    };
    struct Color8 {
        uint8_t r, g, b, a;
        uint32_t Packed() const { return uint32_t(r) << 24 | uint32_t(g) << 16 | uint32_t(b) << 8 | a; }
    };
    // Where a quad's pixels come from: a sprite, a text run, or nothing (a solid colour).
    struct Source {
        const std::shared_ptr<const Sprite>* sprite = nullptr;
        TextEntry* text = nullptr;
        int width = 1, height = 1;
    };

    void DrawImage(const ImageDraw& image);
    void DrawText(const TextDraw& text);
    void DrawQuads(const Source& source, std::span<const Quad> quads, Color8 color, float rotation, Vector2 pivot);
    void DrawRadial(const Source& source, const ImageDraw& image, const ScreenRect& rect, float amount, Color8 color);
    void SetClip(const std::optional<ScreenRect>& clip);
    void DrawItems(const DrawList& list, const std::vector<PixelRect>* bounds);
    // The source as a texture (for the GPU path and for turned pieces); null for none.
    SDL_Texture* TextureOf(const Source& source);
    SDL_Texture* SpriteTexture(const std::shared_ptr<const Sprite>& sprite);
    TextEntry* TextRun(const std::string& text, int size, bool bold);
    const TintEntry* Tinted(const Source& source, int sx, int sy, int sw, int sh, int dw, int dh, Color8 color);
    TexturePtr MakeTexture(const uint8_t* rgba, int w, int h, int pitch, bool blend);
    void SweepSprites();

    SDL_Renderer* renderer_;
    bool bakeTints_;
    TtfFonts& fonts_;
    RenderStats& stats_;
    std::unordered_map<uint64_t, SpriteEntry> sprites_;
    LruCache<TextKey, TextEntry, TextKeyHash> texts_;
    LruCache<LayoutKey, TextLayoutResult, LayoutKeyHash> layouts_;
    LruCache<TintKey, TintEntry, TintKeyHash> tints_;
    std::optional<ScreenRect> clip_;
    std::optional<PixelRect> area_;  // PaintAreas: the area being painted
    uint64_t paints_ = 0;
    uint64_t nextTextSerial_ = 1;
    std::vector<Quad> quads_;  // reused from image to image
    std::vector<uint32_t> bake_;
};
