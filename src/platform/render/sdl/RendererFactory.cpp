/*
 * Hands each request to the SDL class that serves it and passes the result on as the
 * backend-neutral type, failures included.
 */
#include "platform/render/sdl/RendererFactory.h"

#include "platform/render/sdl/SdlOffscreenRenderer.h"
#include "platform/render/sdl/SdlWindowRenderer.h"

std::unique_ptr<Renderer> RendererFactory::CreateOffscreen(Vector2Int size, const RendererOptions& options) {
    return SdlOffscreenRenderer::Create(size, options);
}

WindowOpenResult RendererFactory::OpenWindow(const WindowOptions& window, const RendererOptions& options) {
    return SdlWindowRenderer::Open(window, options);
}
