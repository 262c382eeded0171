// What the window and offscreen backends share: the skip of unchanged frames, the fonts,
// the painter and the read-back of the last frame. Each backend says how its target is
// made ready and shown.
//
// Dirty rectangles: where the painter bakes its pieces (SDL's software renderer) and the
// target still holds the last painted frame, a changed list repaints only its damage
// (FrameDamage: the union of the bounds of the items that came, went or changed, merged
// into a few rectangles), each area cleared and painted with everything reaching it,
// clipped to it; so the frame comes out byte for byte as a whole repaint would. An area
// that cuts a turned piece or a radial fill grows over it (those are not cut exactly).
// The whole frame is painted instead on the first frame of a target, after Invalidate
// (a resize, an exposure, a lost target), when the screen size or clear colour changed,
// when the damage would cover most of the frame, and on accelerated renderers. A list
// that differs only in what shows nothing paints nothing. What was painted since the
// last Present is kept (PresentDamage) so a backend that can show parts of a frame shows
// only those.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/render/FrameDamage.h"
#include "platform/render/Renderer.h"
#include "platform/render/sdl/SdlPainter.h"
#include "platform/render/sdl/TtfFonts.h"
#include "platform/ui/DrawList.h"

struct SDL_Renderer;

class SdlRendererBase : public Renderer {
public:
    ~SdlRendererBase() override;

    void Draw(const DrawList& list) override;
    bool LastFrameChanged() const override { return lastChanged_; }
    void Invalidate() override { invalid_ = true; }
    std::optional<RgbaImage> Capture(std::optional<PixelRect> area) override;
    FontMetrics& Fonts() override { return fonts_; }
    const RenderStats& Stats() const override { return stats_; }

protected:
    explicit SdlRendererBase(const RendererOptions& options);

    // (Re)makes the painter for this SDL renderer; the old painter's textures go first.
    void UsePainter(SDL_Renderer* renderer);
    void DropPainter() { painter_.reset(); }
    // Grows every damage rectangle that cuts an item the painter cannot cut exactly over it.
    void GrowOverInexactItems(const DrawList& list, FrameDamage& damage, Vector2Int size);
    // Gets the target ready for a frame of this list; false: nothing can be painted.
    virtual bool BeginPaint(const DrawList& list) = 0;
    // Makes the last painted frame the current read target, for Capture.
    virtual SDL_Renderer* ReadTarget() = 0;
    // Whether the target still holds the last painted frame, so that painting only what
    // changed gives the new one.
    virtual bool KeepsFrame() const = 0;
    // What was painted since the last Present; a backend's Present takes it (and clears it).
    FrameDamage& PresentDamage() { return presentDamage_; }

    RendererOptions options_;
    RenderStats stats_;
    TtfFonts fonts_;
    std::unique_ptr<SdlPainter> painter_;
    DrawList last_;                      // the list of the last painted frame
    std::vector<PixelRect> lastBounds_;  // the bounds of its items (when the painter bakes)
    std::vector<PixelRect> nextBounds_;
    FrameDamage damage_;  // the last Draw's, kept for its buffer
    FrameDamage presentDamage_;
    bool painted_ = false;  // a frame has been painted since the target was made
    bool lastChanged_ = false;
    bool invalid_ = false;
    bool presentPending_ = false;
};
