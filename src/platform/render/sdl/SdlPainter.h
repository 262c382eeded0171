// Paints a draw list with an SDL_Renderer, whichever target it draws into (a window's
// back buffer, a target texture, a software surface). Keeps the textures that make
// repeated frames cheap: sprites by (id, version), text runs by (string, size, face) as
// white coverage tinted at draw time, and laid-out texts.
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
#include "platform/render/TextLayout.h"
#include "platform/ui/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;
class TtfFonts;

class SdlPainter {
public:
    SdlPainter(SDL_Renderer* renderer, TtfFonts& fonts, const RendererOptions& options, RenderStats& stats);
    ~SdlPainter();
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    // Clears the current render target to the list's clear colour and draws every item.
    void Paint(const DrawList& list);
    // Forgets every texture (the renderer lost them, or is about to go).
    void DropTextures();

    // The layout a text gets when painted (from the cache when it was laid out before).
    const TextLayoutResult& LayoutOf(const TextDraw& text);

    std::size_t SpriteTextures() const { return sprites_.size(); }
    std::size_t TextTextures() const { return texts_.Size(); }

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
        TexturePtr texture;  // null: the run could not be rendered (tried once)
        int width = 0, height = 0;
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
    // A piece of a picture: where it goes on screen (unrotated) and which part of the
    // texture it shows, in texture fractions.
    struct Quad {
        float x0, y0, x1, y1;
        float u0, v0, u1, v1;
    };
    struct Color8 {
        uint8_t r, g, b, a;
    };

    void DrawImage(const ImageDraw& image);
    void DrawText(const TextDraw& text);
    void DrawQuads(SDL_Texture* texture, int texW, int texH, std::span<const Quad> quads, Color8 color,
                   float rotation, Vector2 pivot);
    void DrawRadial(SDL_Texture* texture, const ImageDraw& image, const ScreenRect& rect, float amount, Color8 color);
    void SetClip(const std::optional<ScreenRect>& clip);
    SDL_Texture* SpriteTexture(const std::shared_ptr<const Sprite>& sprite, int& width, int& height);
    const TextEntry* TextTexture(const std::string& text, int size, bool bold);
    void SweepSprites();

    SDL_Renderer* renderer_;
    TtfFonts& fonts_;
    RenderStats& stats_;
    std::unordered_map<uint64_t, SpriteEntry> sprites_;
    LruCache<TextKey, TextEntry, TextKeyHash> texts_;
    LruCache<LayoutKey, TextLayoutResult, LayoutKeyHash> layouts_;
    std::optional<ScreenRect> clip_;
    uint64_t paints_ = 0;
    std::vector<Quad> quads_;  // reused from image to image
};
