#include "platform/render/sdl/RendererFactory.h"

#include "platform/render/sdl/SdlOffscreenRenderer.h"
#include "platform/render/sdl/SdlWindowRenderer.h"

std::unique_ptr<Renderer> RendererFactory::CreateOffscreen(Vector2Int size, const RendererOptions& options) {
    return SdlOffscreenRenderer::Create(size, options);
}

WindowOpenResult RendererFactory::OpenWindow(const WindowOptions& window, const RendererOptions& options) {
    WindowOpenResult result;
    std::string why;
    if (auto opened = SdlWindowRenderer::Open(window, options, result.noDisplay, why))
        result.renderer = std::unique_ptr<Renderer>(std::move(opened));
    else
        result.renderer = Failure(why);
    return result;
}
