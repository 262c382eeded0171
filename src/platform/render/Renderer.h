// The drawing seam: a renderer draws the frame's draw list, shows it, and can hand back
// what it drew. A new backend (a phone's GPU, say) implements this and nothing else.
//
// A frame goes: Draw(list) in the engine's draw phase, then Present() once per frame.
// A list equal to the previous one costs almost nothing: nothing is redrawn or uploaded,
// LastFrameChanged() turns false and Present() has nothing to show, so the app may wait
// for events instead of drawing again.
//
// A list that changed costs what changed: a backend may repaint only the pixels the
// changed items covered in the last frame or cover in this one (dirty rectangles), and
// show only those, as long as the frame comes out byte for byte as a whole repaint would
// paint it. It paints the whole frame when it cannot be sure: the first frame, after
// Invalidate (a resize, an exposure, a lost target), or when the changes cover most of
// it. A list that differs only in what draws nothing (a fully transparent item) paints
// nothing and counts as unchanged. The SDL backends do this on SDL's software renderer
// (SdlRendererBase.h says how); the window then shows only the repainted areas.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/engine/Math.h"
#include "platform/render/FontMetrics.h"
#include "platform/render/RgbaImage.h"

struct DrawList;

struct RendererOptions {
    // Where DejaVuSans.ttf and DejaVuSans-Bold.ttf are. When the regular face is missing
    // texts draw nothing (one error line says so); a missing bold face falls back to the
    // regular one.
    std::filesystem::path fontsDir = "/usr/share/fonts/truetype/dejavu";
    // The painter's caches, least recently used first out. The byte caps count what an
    // entry really holds: its pixels, plus SdlPainter::kEntryOverheadBytes for the
    // texture's and the entry's own bookkeeping (so a cache of many small pieces stays
    // within its cap as well as one of a few large ones).
    // Rendered text runs (their coverage, and the texture made of it): at most so many,
    // and at most so many bytes.
    std::size_t textCacheEntries = 512;
    std::size_t textCacheBytes = std::size_t{4} << 20;
    // Laid-out texts (a few hundred bytes each).
    std::size_t layoutCacheEntries = 256;
    // On a software renderer: bytes of the baked, tinted copies kept (see SdlPainter).
    std::size_t tintCacheBytes = std::size_t{16} << 20;
};

// Counters for tests and benchmarks; they only ever go up.
struct RenderStats {
    uint64_t framesDrawn = 0;    // Draw calls that painted
    uint64_t framesSkipped = 0;  // Draw calls with an unchanged list (or one changed only
                                 // where nothing shows)
    uint64_t framesPartial = 0;  // of the frames drawn, those that painted only what changed
    uint64_t pixelsPainted = 0;  // the areas those frames painted, in pixels
    uint64_t presents = 0;
    uint64_t presentsPartial = 0;  // of those, the ones that showed only the repainted areas
    uint64_t spriteUploads = 0;    // textures made from a sprite's pixels (on a software
                                   // renderer: each tinted copy at a drawn size)
    uint64_t textRasters = 0;      // text runs rasterised into a texture
    uint64_t layouts = 0;          // texts laid out (not found in the layout cache)
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // Paints the list into the frame, unless it equals the list of the last painted
    // frame and nothing invalidated that frame since.
    virtual void Draw(const DrawList& list) = 0;
    // Whether the last Draw painted.
    virtual bool LastFrameChanged() const = 0;
    // Shows the last painted frame if it has not been shown yet (or the window asked to be
    // shown again). True when it presented. Offscreen, presenting only counts.
    virtual bool Present() = 0;
    // The next Draw paints even an unchanged list (after the output was lost or resized).
    virtual void Invalidate() = 0;

    // The last painted frame, whole or the part inside `area` (clamped to the frame).
    // Nullopt, with a log line, when nothing has been painted yet or the area is empty.
    virtual std::optional<RgbaImage> Capture(std::optional<PixelRect> area = std::nullopt) = 0;

    // Size of what is drawn into, in pixels (a window's drawable size may differ from its
    // size in screen units on high-density displays).
    virtual Vector2Int OutputSize() const = 0;
    // The fonts texts are measured with (and whether they were found).
    virtual FontMetrics& Fonts() = 0;
    virtual const RenderStats& Stats() const = 0;
    virtual const char* BackendName() const = 0;
};
