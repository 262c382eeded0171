/*
 * Keeps a surface and the software renderer that draws into it as one unit, made and freed
 * together. BeginPaint remakes both when the draw list's rounded screen size differs from the
 * surface's, which drops the painter and its textures too. Present has nothing to show and only
 * settles the pending flag, the damage and the count.
 */
#include "platform/render/sdl/SdlOffscreenRenderer.h"

#include <SDL.h>

#include <cmath>
#include <string>

#include "platform/engine/Log.h"

SdlOffscreenRenderer::SdlOffscreenRenderer(const RendererOptions& options) : SdlRendererBase(options) {}

SdlOffscreenRenderer::~SdlOffscreenRenderer() { FreeTarget(); }

std::unique_ptr<SdlOffscreenRenderer> SdlOffscreenRenderer::Create(Vector2Int size, const RendererOptions& options) {
    std::unique_ptr<SdlOffscreenRenderer> r(new SdlOffscreenRenderer(options));
    if (!r->MakeTarget(size)) return nullptr;
    return r;
}

// Also cleans up a half-made target, so either pointer may be null here. The renderer goes before
// the surface because it draws into it.
void SdlOffscreenRenderer::FreeTarget() {
    DropPainter();  // its textures belong to the renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    renderer_ = nullptr;
    surface_ = nullptr;
    painted_ = false;
}

bool SdlOffscreenRenderer::MakeTarget(Vector2Int size) {
    FreeTarget();
    if (size.x <= 0 || size.y <= 0) {
        Log::Error("Render: an offscreen frame of " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                   " pixels cannot be made");
        return false;
    }
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    // One check covers both failures: FreeTarget left renderer_ null, and it stays null when there
    // is no surface.
    if (!renderer_) {
        Log::Error(std::string("Render: no offscreen renderer (") + SDL_GetError() + ")");
        FreeTarget();
        return false;
    }
    UsePainter(renderer_);
    return true;
}

bool SdlOffscreenRenderer::BeginPaint(const DrawList& list) {
    const Vector2Int want{static_cast<int>(std::lround(list.screenSize.x)),
                          static_cast<int>(std::lround(list.screenSize.y))};
    // A size that rounds to zero keeps the present target instead of failing.
    if (want.x > 0 && want.y > 0 && want != OutputSize()) return MakeTarget(want);
    return renderer_ != nullptr;
}

bool SdlOffscreenRenderer::Present() {
    if (!presentPending_) return false;
    presentPending_ = false;
    PresentDamage().Clear();  // a surface in memory: nothing to show
    ++stats_.presents;
    return true;
}

Vector2Int SdlOffscreenRenderer::OutputSize() const {
    return surface_ ? Vector2Int{surface_->w, surface_->h} : Vector2Int{};
}
