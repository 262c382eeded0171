// What the window and offscreen backends share: the skip of unchanged frames, the fonts,
// the painter and the read-back of the last frame. Each backend says how its target is
// made ready and shown.
#pragma once

#include <memory>
#include <optional>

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
    // Gets the target ready for a frame of this list; false: nothing can be painted.
    virtual bool BeginPaint(const DrawList& list) = 0;
    // Makes the last painted frame the current read target, for Capture.
    virtual SDL_Renderer* ReadTarget() = 0;

    RendererOptions options_;
    RenderStats stats_;
    TtfFonts fonts_;
    std::unique_ptr<SdlPainter> painter_;
    DrawList last_;         // the list of the last painted frame
    bool painted_ = false;  // a frame has been painted since the target was made
    bool lastChanged_ = false;
    bool invalid_ = false;
    bool presentPending_ = false;
};
