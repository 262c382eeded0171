// Porting template of the drawing seam (its only backend is SDL's): a new platform's renderer
// starts from this one, which draws a whole frame with nothing but a surface in memory.
// Draws into a surface in memory with SDL's software renderer: real pixels without a
// display. Tests and the headless app use it. The surface follows the draw list's screen
// size.
#pragma once

#include <memory>

#include "platform/render/sdl/SdlRendererBase.h"

struct SDL_Surface;

class SdlOffscreenRenderer : public SdlRendererBase {
public:
    // Null, with an error line, when the surface or the renderer cannot be made.
    static std::unique_ptr<SdlOffscreenRenderer> Create(Vector2Int size, const RendererOptions& options);
    ~SdlOffscreenRenderer() override;

    bool Present() override;
    Vector2Int OutputSize() const override;
    const char* BackendName() const override { return "offscreen"; }

private:
    explicit SdlOffscreenRenderer(const RendererOptions& options);
    bool MakeTarget(Vector2Int size);
    void FreeTarget();
    bool BeginPaint(const DrawList& list) override;
    SDL_Renderer* ReadTarget() override { return renderer_; }
    bool KeepsFrame() const override { return surface_ != nullptr; }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};
